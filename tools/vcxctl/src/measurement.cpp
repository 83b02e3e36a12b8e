/*
 * Runs a shell command and turns the first line it prints into a voltage. measure() spawns the
 * shell with its output on a pipe, reads under a deadline, judges how the command ended and hands
 * the text to readingInVolts(), which looks for a number and its unit. One deadline covers both
 * the reading and the wait for the exit. Problems come back as a Measurement without a value and
 * with a message.
 */
#include "measurement.h"

#include "numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace vcxctl {

namespace {

using Clock = std::chrono::steady_clock;

// ---- The reading --------------------------------------------------------------------------------

bool isDigit(char c)
{
    // The cast matters because std::isdigit is undefined for negative values, which a plain char
    // above 0x7F can have.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The length of the number at the start of `text`: [+-] digits [. digits] [e [+-] digits], with at
// least one digit before the exponent; 0 when it does not start with one.
std::size_t numberLength(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    // Digits on either side of the point are enough: "5." and ".5" are numbers, while "+" and "."
    // are not.
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        // The exponent counts only if a digit follows. "1.5e-3" has length 6, but "5e" has length
        // 1 and leaves "e" to be judged as a unit.
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// The factor of a volt unit as meters print it; nothing for any other text.
std::optional<double> voltUnit(std::string_view unit)
{
    // The case of the prefix is compared exactly, so "MV" is not taken for millivolts.
    if (unit == "V" || unit == "v")
        return 1.0;
    if (unit == "mV" || unit == "mv")
        return 1e-3;
    // "µV" with the micro sign or the Greek small mu, in UTF-8.
    if (unit == "uV" || unit == "uv" || unit == "\xC2\xB5V" || unit == "\xCE\xBCV")
        return 1e-6;
    return std::nullopt;
}

std::vector<std::string_view> tokensOf(std::string_view line)
{
    // The tokens are views into the line and hold only as long as its text does.
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::string quoted(std::string_view text)
{
    std::string out = "'";
    // Control characters become '?', so that the command's output cannot act on the terminal;
    // bytes from 0x80 up stay, which keeps a UTF-8 "µV" readable.
    for (const char c : text)
        out += std::isprint(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80 ? c : '?';
    return out + "'";
}

// ---- The command --------------------------------------------------------------------------------

// A pipe whose ends close when it goes.
struct Pipe {
    std::array<int, 2> ends{-1, -1};
    ~Pipe()
    {
        for (const int end : ends)
            if (end >= 0)
                ::close(end);
    }
    void closeEnd(int which)
    {
        if (ends[which] >= 0)
            ::close(ends[which]);
        // Marks the end as closed, so the destructor does not close the same number again after
        // the system may have given it to another file.
        ends[which] = -1;
    }
};

std::string describeStatus(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// The child's status once it has exited; nothing while it runs.
std::optional<int> exited(pid_t child)
{
    int status = 0;
    pid_t got = 0;
    // WNOHANG makes waitpid return 0 while the child runs. Success also reaps the child, so the
    // caller must keep the status: a later call would find no child and report nothing.
    while ((got = ::waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {}
    if (got == child)
        return status;
    return std::nullopt;
}

// Ends the command and everything it started (its own process group), and reaps it.
void endGroup(pid_t child)
{
    ::kill(-child, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait ends soon; without it the child would stay
    // behind as a zombie.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // At most 50 ms, so the caller looks at the child and the clock regularly even when the pipe
    // is silent: 2000 ms left gives 50, 30 gives 30, and a passed deadline gives 0.
    return static_cast<int>(std::clamp<long long>(left, 0, 50));
}

bool enoughRead(const std::string &text)
{
    return text.find('\n') != std::string::npos || text.size() >= kMeasurementOutputMax;
}

// Appends what the pipe holds now, without waiting; false at its end.
bool readAvailable(int fd, std::string &text)
{
    std::array<char, 1024> buffer{};
    // Needs a non-blocking descriptor, or the read after the last available byte would wait. The
    // loop condition also keeps the room below above 0.
    while (!enoughRead(text)) {
        const std::size_t room = std::min(buffer.size(), kMeasurementOutputMax - text.size());
        const ssize_t n = ::read(fd, buffer.data(), room);
        if (n > 0)
            text.append(buffer.data(), static_cast<std::size_t>(n));
        else if (n == 0)
            return false;
        else if (errno != EINTR)
            return true;  // EAGAIN: nothing more now
    }
    return true;
}

}  // namespace

// The first token with a digit decides. "DC 1250 mV" skips "DC" and gives 1.25, but "CH1 2.5" is
// refused at "CH1" instead of guessing that the later number is meant.
Measurement readingInVolts(std::string_view output)
{
    std::string_view line = output.substr(0, output.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::vector<std::string_view> tokens = tokensOf(line);
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::string_view token = tokens[t];
        const bool hasDigit = std::any_of(token.begin(), token.end(), isDigit);
        if (!hasDigit)
            continue;
        const std::size_t length = numberLength(token);
        const std::string_view rest = token.substr(length);
        // A unit may be attached, as in "1250mV"; a number alone counts as volts for now.
        std::optional<double> factor = rest.empty() ? std::optional<double>(1.0) : voltUnit(rest);
        if (length == 0 || !factor)
            return {std::nullopt, "the measurement command printed " + quoted(line) + ": " + quoted(token) +
                                      " is no number in volts"};
        // A following word changes the factor only if it is a volt unit, so "1.5 stable" stays 1.5
        // V.
        if (rest.empty() && t + 1 < tokens.size())
            if (const std::optional<double> unit = voltUnit(tokens[t + 1]))
                factor = unit;
        // std::from_chars takes a leading minus but not a plus, so the plus is cut off.
        const std::string_view digits = token.substr(token[0] == '+' ? 1 : 0, length - (token[0] == '+' ? 1 : 0));
        double value = 0.0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        const double volts = value * *factor;
        // Catches numbers too large for a double, such as "1e999".
        if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(volts))
            return {std::nullopt, "the measurement command printed " + quoted(line) + ": " + quoted(token) +
                                      " is not a finite number"};
        return {volts, {}};
    }
    return {std::nullopt,
            "the measurement command printed no number" + (line.empty() ? std::string() : " (" + quoted(line) + ")")};
}

Measurement measure(const std::string &command, int code, std::chrono::milliseconds timeout)
{
    ::setenv("VCX_CODE", std::to_string(code).c_str(), 1);
    Pipe output;
    if (::pipe(output.ends.data()) != 0)
        return {std::nullopt, std::string("cannot create a pipe: ") + std::strerror(errno)};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child first gets the write end as its standard output, then drops both original
    // descriptors, so that it holds no spare copy of the pipe.
    posix_spawn_file_actions_adddup2(&actions, output.ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output.ends[0]);
    posix_spawn_file_actions_addclose(&actions, output.ends[1]);
    // A process group of its own, so that a command that does not answer ends with its children.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child, which is what the negative pid in
    // endGroup addresses.
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string shell = "/bin/sh", dashC = "-c", script = command;
    std::array<char *, 4> argv{shell.data(), dashC.data(), script.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns its error number, so the message uses that and not errno.
    if (spawned != 0)
        return {std::nullopt, std::string("cannot run /bin/sh: ") + std::strerror(spawned)};
    // While the parent held a write end, the pipe would never report its end.
    output.closeEnd(1);
    ::fcntl(output.ends[0], F_SETFL, ::fcntl(output.ends[0], F_GETFL) | O_NONBLOCK);

    const Clock::time_point deadline = Clock::now() + timeout;
    const auto timedOut = [&] {
        endGroup(child);
        return Measurement{std::nullopt, "the measurement command did not end within " +
                                             shortestText(static_cast<double>(timeout.count()) / 1000.0) +
                                             " s; it was stopped"};
    };

    // Read until a line, the size limit, the pipe's end, or the command's exit: a background child
    // that keeps the pipe open does not hold the tune.
    std::string text;
    std::optional<int> status;
    bool pipeOpen = true;
    while (pipeOpen && !enoughRead(text)) {
        pollfd watch{output.ends[0], POLLIN, 0};
        const int ready = ::poll(&watch, 1, millisecondsUntil(deadline));
        if (ready > 0)
            pipeOpen = readAvailable(output.ends[0], text);
        // The command may have written between the last read and its exit, so the pipe is emptied
        // once more before leaving the loop.
        if ((status = exited(child))) {
            readAvailable(output.ends[0], text);
            break;
        }
        if (Clock::now() >= deadline)
            return timedOut();
    }
    // True when reading stopped because there was enough text, with the command perhaps still
    // writing.
    const bool stoppedEarly = pipeOpen && !status;
    // Closed before the wait, so that a command with more to print gets SIGPIPE instead of
    // blocking on a full pipe until the deadline.
    output.closeEnd(0);
    // A command that has printed its line must still exit in time, since its status decides
    // whether the reading counts.
    while (!status) {
        if (Clock::now() >= deadline)
            return timedOut();
        ::usleep(5000);
        status = exited(child);
    }
    // A command whose output was cut after its first line may die of the closed pipe.
    const bool closedPipe = stoppedEarly && ((WIFSIGNALED(*status) && WTERMSIG(*status) == SIGPIPE) ||
                                             (WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGPIPE));
    // A number printed by a command that then fails is not used. The exception is death by the
    // closed pipe, seen as the signal itself or as the shell's 128 plus the signal number.
    if (!closedPipe && (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0))
        return {std::nullopt, "the measurement command failed (" + describeStatus(*status) + ")"};
    return readingInVolts(text);
}

}  // namespace vcxctl
