// The bus-traffic log (PELKHID_TRACE): never blocks, never kills the host, tells a failed write
// apart from a request written.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "env_var.h"
#include "core/exchange.h"
#include "sim_fixture.h"
#include "core/trace.h"

using namespace pelkhid;
using namespace pelkhid_test;

namespace {

std::vector<std::string> linesOf(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct ChildOutcome {
    bool finished = false;  // exited by itself within the time limit
    int status = 0;         // wait status when finished
    std::string stderrText;
};

// Runs fn in a child process with standard error in a file; kills it after the time limit.
ChildOutcome runInChild(const std::function<void()> &fn, std::chrono::milliseconds limit)
{
    const std::string errPath = ::testing::TempDir() + "pelkhid_trace_child_stderr.txt";
    std::remove(errPath.c_str());
    // Unwritten stdio buffers are copied by fork, so text still pending here would come out twice,
    // once from the parent and once from the flush at the child's end.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        fn();
        std::fflush(nullptr);
        // _exit skips the exit handlers and static destructors inherited from the test program, so
        // the child cannot go on as a second test run. It does not flush stdio either, hence the
        // flush before it.
        _exit(0);
    }
    ChildOutcome out;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // With WNOHANG the call returns 0 while the child still runs, so the loop looks again
        // every 5 ms until the deadline. A plain waitpid would hang the test together with a
        // blocked child.
        if (waitpid(pid, &out.status, WNOHANG) == pid) {
            out.finished = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!out.finished) {
        kill(pid, SIGKILL);
        // Collects the killed child so that no zombie stays behind; its status is not kept, and
        // finished remains false.
        waitpid(pid, nullptr, 0);
    }
    std::ostringstream text;
    text << std::ifstream(errPath).rdbuf();
    out.stderrText = text.str();
    return out;
}

void traceRequests(int n)
{
    const Report request{1, 2, 3};
    for (int i = 0; i < n; ++i)
        traceReport(0, TraceKind::requestWritten, request);
}

int countLinesNaming(const std::string &text, const std::string &word)
{
    int n = 0;
    std::istringstream in(text);
    // Adds 1 for a line that holds the word, however often it occurs in that line.
    for (std::string line; std::getline(in, line);)
        n += line.find(word) != std::string::npos;
    return n;
}

struct Target {
    const char *name;
    // Prepares the target in the child and returns its path.
    std::function<std::string()> prepare;
};

std::string freshFifo()
{
    const std::string path = ::testing::TempDir() + "pelkhid_trace_fifo";
    // mkfifo refuses a name that exists, and two of the targets use this same path one after the
    // other.
    std::remove(path.c_str());
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

// A reader that takes what arrives within a moment and then goes away.
std::string fifoWithReaderThatLeaves()
{
    const std::string path = freshFifo();
    // O_NONBLOCK lets the open return with no writer present; otherwise it would wait for the
    // trace to open the other end, which happens only after this function returns.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    // The thread waits at most 200 ms for the first bytes, drains the pipe until a read gives
    // nothing, and closes it. That is shorter than the test's 250 ms pause, so the second batch of
    // requests meets a pipe without a reader.
    std::thread([reader] {
        pollfd p{reader, POLLIN, 0};
        poll(&p, 1, 200);
        char buffer[512];
        while (read(reader, buffer, sizeof buffer) > 0) {}
        close(reader);
    }).detach();
    return path;
}

TEST(Trace, TargetsThatAreNotARegularFileNeitherBlockNorKillAndAreNamedOnce)
{
    const std::vector<Target> targets = {
        {"FIFO without a reader", freshFifo},
        {"FIFO whose reader goes away", fifoWithReaderThatLeaves},
        {"directory", [] { return ::testing::TempDir(); }},
        {"file in a missing folder", [] { return ::testing::TempDir() + "no/such/folder/trace.txt"; }},
    };
    for (const Target &target : targets) {
        SCOPED_TRACE(target.name);
        const ChildOutcome outcome = runInChild(
            [&] {
                // Runs in the child because fork copies only the calling thread: a reader thread
                // started in the parent would not exist here.
                const std::string path = target.prepare();
                setenv("PELKHID_TRACE", path.c_str(), 1);
                traceRequests(300);
                std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the reader has left
                traceRequests(300);
            },
            std::chrono::seconds(5));
        ASSERT_TRUE(outcome.finished) << "the trace blocked the host";
        // Writing to a pipe whose reader has gone raises SIGPIPE, which by default ends the
        // process; that would show here as a signal instead of an exit.
        ASSERT_TRUE(WIFEXITED(outcome.status)) << "killed by signal " << WTERMSIG(outcome.status);
        EXPECT_EQ(countLinesNaming(outcome.stderrText, "PELKHID_TRACE"), 1) << outcome.stderrText;
    }
}

TEST(Trace, AnotherFileAfterAFailureIsTracedAgain)
{
    const std::string good = ::testing::TempDir() + "pelkhid_trace_good.txt";
    std::remove(good.c_str());
    const std::string folder = ::testing::TempDir() + "pelkhid_trace_folder";
    mkdir(folder.c_str(), 0700);
    ::testing::internal::CaptureStderr();
    {
        EnvVar bad("PELKHID_TRACE", folder.c_str());
        traceRequests(2);
    }
    {
        EnvVar ok("PELKHID_TRACE", good.c_str());
        traceRequests(2);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLinesNaming(err, "PELKHID_TRACE"), 1) << err;
    EXPECT_EQ(linesOf(good).size(), 2u);
}

using TraceOfExchange = SimBoards;

TEST_F(TraceOfExchange, ARequestWhoseWriteFailedIsLoggedAsFailed)
{
    const std::string path = ::testing::TempDir() + "pelkhid_trace_failed.txt";
    std::remove(path.c_str());
    connectTo(1);
    {
        EnvVar trace("PELKHID_TRACE", path.c_str());
        Report reply{};
        getCommand(0, kCmdLed, {}, reply);
        pelkSim_setWriteFails(0, 1);
        getCommand(0, kCmdLed, {}, reply);  // its checkStatus box is answered Cancel
    }
    // A report is 64 bytes, thus 128 hex digits: 6 written out and 122 zeros here, 4 and 124 in
    // the reply. The failed request is logged with the same bytes behind "!", and no reply line
    // follows it.
    const std::string request = "010101" + std::string(122, '0');
    const std::vector<std::string> expected = {"0 > " + request, "0 < 0100" + std::string(124, '0'), "0 ! " + request};
    EXPECT_EQ(linesOf(path), expected);
}

}  // namespace
