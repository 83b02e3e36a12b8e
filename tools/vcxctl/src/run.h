// The tool as a function: the command line (without the program name) in, the exit status out.
#pragma once

#include "console.h"

#include <span>
#include <string>

namespace vcxctl {

int run(std::span<const std::string> args, Console &console);

}  // namespace vcxctl
