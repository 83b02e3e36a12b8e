// Where a command writes: its result on standard output, messages on standard error, and the
// user's terminal for a question (absent when there is none, as in a script or a pipe).
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace vcxctl {

struct Console {
    std::ostream &out;
    std::ostream &err;
    // Asks a yes/no question; true for yes. Empty when no terminal is there to answer.
    std::function<bool(const std::string &question)> ask;
};

}  // namespace vcxctl
