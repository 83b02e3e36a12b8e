/*
 * Each run builds one shell command from quoted words, executes it in a temporary folder owned by
 * the object, and reads the results back from files there. Both ways of running share the command
 * builder and the collector, so they differ only in what the tool's standard streams are connected
 * to. The free functions at the end build and normalise values for comparison.
 */
#include "tool_process.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace vcxctltest {

namespace {

// Inside single quotes only the quote itself is special, so it closes the string, adds an escaped
// quote and reopens: it's becomes 'it'\''s'.
std::string quoted(const std::string &text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::filesystem::path &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ToolProcess::ToolProcess()
{
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("vcxctl-test-" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
}

ToolProcess::~ToolProcess()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string ToolProcess::commandLine(const std::vector<std::string> &args) const
{
    // The calibration records of tune and store, and their spool, go to the test's own folder.
    std::string line = "XDG_DATA_HOME=" + quoted(folder_.string()) + " XDG_STATE_HOME=" + quoted(folder_.string()) +
                       " " + quoted(VCXCTL_PATH) + " --trace " + quoted(tracePath().string());
    for (const std::string &arg : args) {
        line += ' ';
        line += quoted(arg);
    }
    return line;
}

ToolRun ToolProcess::collect(int systemResult) const
{
    ToolRun run;
    // A shell that did not exit normally has no exit code, so it reports -1.
    run.status = WIFEXITED(systemResult) ? WEXITSTATUS(systemResult) : -1;
    run.out = readAll(folder_ / "out");
    run.err = readAll(folder_ / "err");
    return run;
}

ToolRun ToolProcess::run(const std::vector<std::string> &args) const
{
    const std::string shell = "cd " + quoted(folder_.string()) + " && " + commandLine(args) + " >out 2>err </dev/null";
    return collect(std::system(shell.c_str()));
}

// The command line is quoted a second time because two shells parse it. Standard error is
// redirected inside, before the terminal would merge it with standard output.
ToolRun ToolProcess::runOnTerminal(const std::vector<std::string> &args, const std::string &answer) const
{
    // `script` gives the tool a terminal; the answer is typed once the question had time to show.
    const std::string shell = "cd " + quoted(folder_.string()) + " && (sleep 0.3; printf '%s\\n' " + quoted(answer) +
                              ") | script -qec " + quoted(commandLine(args) + " 2>err") + " /dev/null >out";
    return collect(std::system(shell.c_str()));
}

std::string ToolProcess::traceText() const
{
    return readAll(tracePath());
}

std::vector<Report> ToolProcess::requests() const
{
    std::vector<Report> out;
    std::istringstream lines(traceText());
    std::string board, direction, hex;
    while (lines >> board >> direction >> hex) {
        // 128 hex digits are the 64 bytes of one report.
        if (direction != ">" || hex.size() != 128)
            continue;
        Report r{};
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
        out.push_back(r);
    }
    return out;
}

Report i2cRequest(std::uint8_t addressByte, std::uint8_t count, std::initializer_list<std::uint8_t> bytes)
{
    // Bytes after the header stay zero; at most 59 fit.
    Report r{1, 6, addressByte, count, 0};
    std::size_t i = 5;
    for (const std::uint8_t b : bytes)
        r[i++] = b;
    return r;
}

std::string jsonWithout(const std::string &line, const std::string &key)
{
    // With exceptions off, a parse error gives a discarded value, which is no object. The ordered
    // type keeps the members' order.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(line, nullptr, false);
    if (!json.is_object())
        return line;
    json.erase(key);
    return json.dump() + (line.ends_with('\n') ? "\n" : "");
}

}  // namespace vcxctltest
