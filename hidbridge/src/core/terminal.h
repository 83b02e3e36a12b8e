// Whether a user sits at the process's standard input: one implementation per platform
// (terminal_posix.cpp, terminal_windows.cpp).
#pragma once

namespace pelkhid {

// True when standard input is an interactive terminal (a console window on Windows), so the
// default message handler can ask for an answer there.
bool standardInputIsTerminal();

}  // namespace pelkhid
