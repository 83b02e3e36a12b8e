// The code width a Python caller gives (bits=8 or 7) as the calibrator component's mode.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "vcx5120a/dcp_code.h"

namespace pelkhidpy {

// The mode of `bits`; ValueError for any width but 8 or 7.
inline vcx5120a::BitMode requireBitMode(int bits)
{
    const std::optional<vcx5120a::BitMode> mode = vcx5120a::bitModeOf(bits);
    if (!mode)
        throw pybind11::value_error("bits must be 8 or 7, got " + std::to_string(bits));
    return *mode;
}

}  // namespace pelkhidpy
