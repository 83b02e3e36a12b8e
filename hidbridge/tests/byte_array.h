// Building and reading the library's host-owned byte arrays in tests.
#pragma once

#include <vector>

#include "pelkhid.h"
#include "sim_fixture.h"

namespace pelkhid_test {

inline pelkHID_ByteArray arrayOf(const Bytes &elements)
{
    pelkHID_ByteArray a{};
    a.count = static_cast<std::int32_t>(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        a.data[i] = elements[i];
    return a;
}

inline Bytes elementsOf(const pelkHID_ByteArray &a)
{
    return Bytes(a.data, a.data + (a.count < 0 ? 0 : a.count));
}

}  // namespace pelkhid_test
