// The user's measurement command: run through /bin/sh -c with the code just written in the
// environment variable VCX_CODE; its standard output is read, its standard error passes through.
#pragma once

#include <optional>
#include <string>

namespace vcxctl {

struct Measurement {
    std::optional<double> volts;  // the first number on standard output
    std::string error;            // why there is none: the command failed or printed no number
};

Measurement measure(const std::string &command, int code);

}  // namespace vcxctl
