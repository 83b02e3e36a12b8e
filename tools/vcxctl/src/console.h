// Where a command writes: its result on standard output, messages on standard error, and the
// user's terminal for a question (absent when there is none, as in a script or a pipe).
#pragma once

#include "output/json_writer.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace vcxctl {

// What a failing command tells a script besides its words on standard error. With --json the
// tool prints it as one object on standard output: {"error": {"status", "kind", "message", ...}}.
struct Failure {
    std::string kind;     // "bus", "verify" or "measure"; empty: from the exit status (usage, board)
    std::string message;  // in the tool's words; empty: the command's error lines
    std::string detail;   // the library's box texts, when it showed any
    JsonObject facts;     // further members of the error object (the failed step, codes)
    // The command's result as far as it got (a tune's steps): printed with the error inside it.
    std::optional<JsonObject> result;
};

struct Console {
    std::ostream &out;
    std::ostream &err;
    // Asks a yes/no question; true for yes. Empty when no terminal is there to answer.
    std::function<bool(const std::string &question)> ask;
    // Filled by a command that fails, for the JSON error object.
    Failure failure{};
};

}  // namespace vcxctl
