#include "run.h"

#include "arguments.h"
#include "commands.h"
#include "exit_status.h"
#include "help.h"
#include "pelkhid.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <streambuf>

#ifndef VCXCTL_VERSION
#define VCXCTL_VERSION "unknown"
#endif

#ifdef _WIN32
#include <windows.h>
#endif

namespace vcxctl {

namespace {

// Sets `name` to `value` (removes it when `value` is null) for the library, which reads it later.
void setEnvironment(const char *name, const char *value)
{
#ifdef _WIN32
    // Both the C runtime's copy, which getenv reads, and the process's own.
    ::_putenv_s(name, value ? value : "");
    ::SetEnvironmentVariableA(name, value);
#else
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
#endif
}

// A stream buffer that writes to two others: the command's words reach standard error and are
// kept for the JSON error object.
class TeeBuffer final : public std::streambuf {
public:
    TeeBuffer(std::streambuf *first, std::streambuf *second) : first_(first), second_(second) {}

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        const auto ch = traits_type::to_char_type(c);
        first_->sputc(ch);
        second_->sputc(ch);
        return c;
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override
    {
        first_->sputn(s, n);
        second_->sputn(s, n);
        return n;
    }
    int sync() override { return first_->pubsync(); }

private:
    std::streambuf *first_;
    std::streambuf *second_;
};

std::string kindOfStatus(int status)
{
    switch (status) {
    case kUsage: return "usage";
    case kNoBoard: return "board";
    default: return "bus";
    }
}

// The error lines a command wrote ("vcxctl: ..." without warnings and the library's boxes), and
// the library's boxes, each joined by "; ".
void collectLines(const std::string &said, std::string &errors, std::string &library)
{
    std::istringstream lines(said);
    std::string line;
    const auto add = [](std::string &to, const std::string &text) { to += (to.empty() ? "" : "; ") + text; };
    while (std::getline(lines, line)) {
        if (!line.starts_with("vcxctl: ") || line.starts_with("vcxctl: warning: "))
            continue;
        line.erase(0, 8);
        if (line.starts_with("library: "))
            add(library, line.substr(9));
        else
            add(errors, line);
    }
}

// The JSON error object of a failed command, or the command's partial result with it inside.
std::string errorJson(int status, const Failure &failure, const std::string &said)
{
    std::string errors, library;
    collectLines(said, errors, library);
    JsonObject error;
    error.integer("status", status)
        .text("kind", failure.kind.empty() ? kindOfStatus(status) : failure.kind)
        .text("message", !failure.message.empty() ? failure.message
                         : !errors.empty()        ? errors
                                                  : "failed");
    if (!failure.detail.empty() || !library.empty())
        error.text("detail", failure.detail.empty() ? library : failure.detail);
    error.members(failure.facts);
    JsonObject outer = failure.result.value_or(JsonObject());
    outer.object("error", error);
    return outer.str();
}

bool jsonAsked(const ParsedArguments &parsed, std::span<const std::string> args)
{
    return parsed.arguments.json || std::find(args.begin(), args.end(), "--json") != args.end();
}

int runCommand(const ParsedArguments &parsed, Console &console);

}  // namespace

int run(std::span<const std::string> args, Console &console)
{
    const ParsedArguments parsed = parseArguments(args);
    if (!jsonAsked(parsed, args))
        return runCommand(parsed, console);
    // With --json a failure is also one object on standard output.
    std::ostringstream said;
    TeeBuffer tee(console.err.rdbuf(), said.rdbuf());
    std::ostream err(&tee);
    Console inner{console.out, err, console.ask};
    const int status = runCommand(parsed, inner);
    err.flush();
    if (status != kDone)
        console.out << errorJson(status, inner.failure, said.str()) << '\n';
    return status;
}

namespace {

int runCommand(const ParsedArguments &parsed, Console &console)
{
    if (!parsed.error.empty()) {
        console.err << "vcxctl: " << parsed.error << "\n(vcxctl --help lists the commands and options)\n";
        return kUsage;
    }
    const Arguments &arguments = parsed.arguments;
    if (arguments.version) {
        console.out << "vcxctl " VCXCTL_VERSION " (libpelkhid " << pelkHID_getLibraryVersion() << ")\n";
        return kDone;
    }
    if (arguments.command.empty()) {
        if (arguments.help) {
            console.out << toolHelp();
            return kDone;
        }
        console.err << toolHelp();
        console.failure.message = "no command given";
        return kUsage;
    }
    const Command *command = findCommand(arguments.command);
    if (command == nullptr) {
        console.err << "vcxctl: unknown command '" << arguments.command << "'\n(vcxctl --help lists the commands)\n";
        return kUsage;
    }
    if (arguments.help) {
        console.out << command->help;
        return kDone;
    }
    // The library reads these from the environment; the options are the same settings by name.
    // A bench's boards are used only without PELKHID_SIM, so --bench sets that one aside.
    if (arguments.simulatedBoards)
        setEnvironment("PELKHID_SIM", std::to_string(*arguments.simulatedBoards).c_str());
    if (arguments.benchFolder) {
        setEnvironment("PELKHID_SIM_BENCH", arguments.benchFolder->c_str());
        setEnvironment("PELKHID_SIM", nullptr);
    }
    if (arguments.traceFile)
        setEnvironment("PELKHID_TRACE", arguments.traceFile->c_str());
    return command->run(arguments, console);
}

}  // namespace

}  // namespace vcxctl
