// Runs the built vcxctl as its own process in a fresh folder, and reads what it left: exit
// status, standard output and error, and the requests of its trace file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vcxctltest {

using Report = std::array<std::uint8_t, 64>;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class ToolProcess {
public:
    ToolProcess();
    ~ToolProcess();

    // Runs `vcxctl --trace <folder>/trace.log ARGS` with standard input from /dev/null (no terminal).
    ToolRun run(const std::vector<std::string> &args) const;
    // The same through `script`, so that standard input is a terminal; `answer` is typed into it.
    ToolRun runOnTerminal(const std::vector<std::string> &args, const std::string &answer) const;

    // The requests written so far ("<board> > <hex>" lines), and the whole trace text.
    std::vector<Report> requests() const;
    std::string traceText() const;
    std::filesystem::path folder() const { return folder_; }
    std::filesystem::path tracePath() const { return folder_ / "trace.log"; }

private:
    std::string commandLine(const std::vector<std::string> &args) const;
    ToolRun collect(int systemResult) const;

    std::filesystem::path folder_;
};

// A request of an I2C transfer as the library sends it: 01 06 <address byte> <count> 00 <bytes>.
Report i2cRequest(std::uint8_t addressByte, std::uint8_t count, std::initializer_list<std::uint8_t> bytes);

// One line of the tool's JSON without the member `key` (the record's place, which holds a UUID and
// a path of the test's own), written back as the tool writes it; the line as it is when it is no
// JSON object.
std::string jsonWithout(const std::string &line, const std::string &key);

}  // namespace vcxctltest
