// Checks shared by the exports: argument pointers, byte arrays, tagged values, and the guard
// that keeps C++ exceptions from crossing the C interface.
#pragma once

#include <cstdint>
#include <optional>

#include "pelkhid.h"

namespace pelkhid {

template <typename... P>
bool allPresent(const P *...pointers)
{
    return ((pointers != nullptr) && ...);
}

inline bool arrayValid(const pelkHID_ByteArray *a)
{
    return a != nullptr && a->count >= 0 && a->count <= PELKHID_ARRAY_MAX;
}

// "Resize to n": n zero elements.
inline void resizeArray(pelkHID_ByteArray &a, int n)
{
    a.count = n;
    for (int i = 0; i < n; ++i)
        a.data[i] = 0;
}

// The whole number a tagged value holds; nothing for NULL or a type that is not a whole number.
inline std::optional<std::int64_t> taggedNumber(const pelkHID_Tagged *t)
{
    if (t == nullptr)
        return std::nullopt;
    switch (t->type) {
    case PELKHID_TAG_U8: return static_cast<std::uint8_t>(t->value & 0xFF);
    case PELKHID_TAG_I16: return static_cast<std::int16_t>(static_cast<std::uint16_t>(t->value & 0xFFFF));
    case PELKHID_TAG_I32: return static_cast<std::int32_t>(static_cast<std::uint32_t>(t->value & 0xFFFFFFFF));
    case PELKHID_TAG_I64: return t->value;
    default: return std::nullopt;
    }
}

// Runs body; any exception (out of memory) ends the export with `failure` instead of crossing
// into the host.
template <typename R, typename Body>
R guarded(R failure, Body body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <typename Body>
void guardedVoid(Body body) noexcept
{
    try {
        body();
    } catch (...) {}
}

}  // namespace pelkhid
