// The library's own message handler on a terminal: the text on standard error, the question asked
// until the answer is Retry or Cancel, and the end of the input taken as Cancel. The library runs
// in a child process whose standard input, output and error are a pseudo-terminal.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "pelkhid.h"
#include "pelkhid_sim.h"

namespace {

struct TerminalRun {
    std::string shown;   // everything the terminal showed: the typed input echoed, the boxes, the questions
    int connected = -1;  // what pelkHID_connect returned in the child
};

// A connect without boards in a child on a terminal, with `typed` typed there.
TerminalRun connectOnTerminal(const std::string &typed)
{
    TerminalRun run;
    int controller = -1;
    const pid_t child = forkpty(&controller, nullptr, nullptr, nullptr);
    if (child == 0) {
        pelkHID_setMessageHandler(nullptr, nullptr);
        pelkSim_reset(0);
        _exit(pelkHID_connect());
    }
    if (child < 0)
        return run;
    if (!typed.empty() && write(controller, typed.data(), typed.size()) < 0)
        return run;
    char buffer[512];
    for (;;) {
        const ssize_t got = read(controller, buffer, sizeof buffer);
        if (got > 0)
            run.shown.append(buffer, static_cast<std::size_t>(got));
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break;  // EIO: the child has ended and closed the terminal
    }
    close(controller);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        run.connected = WEXITSTATUS(status);
    return run;
}

int occurrences(const std::string &text, const std::string &part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(DefaultMessageHandler, AsksOnTheTerminalUntilRetryOrCancel)
{
    const std::string box = "pelkhid: Please check USB connection.";
    const std::string question = "[R]etry or [C]ancel? ";
    struct Case {
        const char *typed;
        int boxes;      // Retry searches again, and the box comes again
        int questions;  // other answers are asked again
    };
    // "\x04" is the terminal's end of input.
    for (const Case &c :
         {Case{"c\n", 1, 1}, Case{"x\n\nCancel\n", 1, 3}, Case{"r\nR\nc\n", 3, 3}, Case{"\x04", 1, 1}}) {
        const TerminalRun run = connectOnTerminal(c.typed);
        EXPECT_EQ(run.connected, 0) << c.typed;
        EXPECT_EQ(occurrences(run.shown, box), c.boxes) << run.shown;
        EXPECT_EQ(occurrences(run.shown, question), c.questions) << run.shown;
    }
}

}  // namespace
