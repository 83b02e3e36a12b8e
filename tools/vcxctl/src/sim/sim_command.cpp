// sim: the simulated bench shared by processes, worked from outside them. It makes a bench, adds
// boards, plugs and unplugs them, arms faults, sets the firmware they report, and shows each
// board's state with the calibrator's registers. The only file of the tool that uses the bench's
// control API (pelkhid_sim.h); the other commands see a bench's boards through the library as
// they see real ones.
#include "bridge_host/board_info.h"
#include "commands.h"
#include "exit_status.h"
#include "output/json_writer.h"
#include "pelkhid_sim.h"
#include "output/printable.h"
#include "sim/sim_arguments.h"
#include "sim/sim_meter_command.h"
#include "vcx5120a/dcp_code.h"
#include "vcx5120a/registers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <map>

namespace vcxctl {

namespace {

static_assert(kBenchBoardsMax == PELKBENCH_MAX_BOARDS);

// What an action works on: the bench's folder, the operands after the action's name, and where
// it writes.
struct SimContext {
    std::string folder;
    std::vector<std::string> operands;
    bool json;
    vcx5120a::BitMode bits;  // of the codes show gives in JSON
    Console &console;
    const Arguments &arguments;
};

int usage(Console &console, const std::string &message)
{
    console.err << "vcxctl: sim " << message << "\n(vcxctl sim --help lists the actions)\n";
    return kUsage;
}

// The tool's status for a refusal of the bench: no bench or no such board as no board found, a
// file of the bench that could not be read or written, a damaged state or a folder that is not
// safe to use as a failure, the rest (a full bench, a bench made twice, a folder that holds other
// files) as a usage error, since nothing changed.
int refusalStatus(std::int32_t result)
{
    switch (result) {
    case pelkBench_noBench:
    case pelkBench_noBoard: return kNoBoard;
    case pelkBench_fileError:
    case pelkBench_damaged:
    case pelkBench_unsafe: return kFailed;
    default: return kUsage;
    }
}

// Says why the bench refused, in the library's words with the folder (and the board and file the
// library names), and gives the tool's status for it.
int refusedBy(const std::string &folder, Console &console, std::int32_t result, int board = 0)
{
    std::string problem = pelkBench_lastProblem();
    console.err << "vcxctl: bench " << printable(folder);
    if (board > 0) {
        console.err << ", board " << board;
        const std::string named = "board " + std::to_string(board) + ": ";
        if (problem.rfind(named, 0) == 0)
            problem.erase(0, named.size());
    }
    console.err << ": " << printable(problem.empty() ? pelkBench_resultText(result) : problem) << '\n';
    return refusalStatus(result);
}

int refused(const SimContext &sim, std::int32_t result, int board = 0)
{
    return refusedBy(sim.folder, sim.console, result, board);
}

std::string hexByte(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value & 0xFF);
    return text;
}

// A data-register byte and the codes it holds, as the trace decoder writes them.
std::string codeByteText(std::uint8_t byte)
{
    return hexByte(byte) + " (" + vcx5120a::registerByteCodes(byte) + ")";
}

std::string accessModeName(std::uint8_t mode)
{
    if (mode == static_cast<std::uint8_t>(vcx5120a::AccessMode::dacOnly))
        return "DAC only";
    if (mode == static_cast<std::uint8_t>(vcx5120a::AccessMode::eeprom))
        return "EEPROM";
    return "unknown";
}

std::string firmwareText(const pelkBench_Board &b)
{
    return bridgehost::FirmwareVersion{b.firmwareMajor, b.firmwareMinor, b.firmwareYear, b.firmwareMonth, b.firmwareDay}
        .text();
}

// The armed faults by the names the fault action takes, "none" when there is none.
std::string faultsText(const pelkBench_Board &b)
{
    std::string text;
    const auto add = [&text](const std::string &fault) { text += (text.empty() ? "" : ", ") + fault; };
    if (b.noAcknowledge > 0)
        add("nack " + std::to_string(b.noAcknowledge));
    if (b.silent)
        add("silent");
    if (b.unplugNextRequest)
        add("unplug-next");
    if (b.ignoresEepromWrites)
        add("ignore-eeprom");
    return text.empty() ? "none" : text;
}

void printBoard(int number, const pelkBench_Board &b, Console &console)
{
    const auto line = [&console](const char *name, const std::string &value) {
        console.out << "  " << std::left << std::setw(15) << name << value << '\n';
    };
    console.out << "board " << number << '\n';
    line("plugged", std::string(b.plugged ? "yes" : "no") + " (plugged in " + std::to_string(b.plugCount) +
                        (b.plugCount == 1 ? " time)" : " times)"));
    line("serial", printable(b.serial));
    line("firmware", firmwareText(b));
    line("DAC", codeByteText(b.dac));
    line("EEPROM", codeByteText(b.eeprom));
    line("access mode", accessModeName(b.accessMode) + " (" + hexByte(b.accessMode) + ")");
    line("EEPROM writes", std::to_string(b.eepromWrites));
    line("LEDs", hexByte(b.ledByte));
    line("faults", faultsText(b));
}

// The registers as bytes, and their codes in the mode of --bits.
JsonObject boardJson(int number, const pelkBench_Board &b, vcx5120a::BitMode bits)
{
    JsonObject json;
    json.integer("board", number)
        .boolean("plugged", b.plugged != 0)
        .integer("plug_count", b.plugCount)
        .text("serial", b.serial)
        .text("firmware", firmwareText(b))
        .integer("dac", b.dac)
        .integer("dac_code", vcx5120a::codeFromRegisterByte(b.dac, bits))
        .integer("eeprom", b.eeprom)
        .integer("eeprom_code", vcx5120a::codeFromRegisterByte(b.eeprom, bits))
        .integer("access_mode", b.accessMode)
        .text("access", accessModeName(b.accessMode))
        .integer("eeprom_writes", b.eepromWrites)
        .integer("leds", b.ledByte)
        .integer("nack", b.noAcknowledge)
        .boolean("silent", b.silent != 0)
        .boolean("unplug_next", b.unplugNextRequest != 0)
        .boolean("ignore_eeprom", b.ignoresEepromWrites != 0);
    return json;
}

// Shows boards first..last of the bench: a block of lines each, or one JSON object. With
// `existing`, numbers without a board are passed over and a board that cannot be read is named
// on standard error while the others are shown (the status then says so).
int showBoards(const SimContext &sim, int first, int last, bool existing = false)
{
    std::vector<JsonObject> list;
    int status = kDone;
    bool shown = false;
    for (int number = first; number <= last; ++number) {
        pelkBench_Board board{};
        if (const std::int32_t result = pelkBench_getBoard(sim.folder.c_str(), number, &board);
            result != pelkBench_ok) {
            if (!existing || result == pelkBench_noBench)
                return refused(sim, result, number);
            if (result != pelkBench_noBoard)
                status = refused(sim, result, number);
            continue;
        }
        if (!sim.json && shown)
            sim.console.out << '\n';
        shown = true;
        // The library's serial field is NUL-terminated; a bench file must not make it run on.
        board.serial[sizeof board.serial - 1] = '\0';
        if (sim.json)
            list.push_back(boardJson(number, board, sim.bits));
        else
            printBoard(number, board, sim.console);
    }
    if (sim.json)
        sim.console.out << JsonObject()
                               .text("bench", sim.folder)
                               .integer("bits", sim.bits == vcx5120a::BitMode::sevenBit ? 7 : 8)
                               .objects("boards", list)
                               .str()
                        << '\n';
    return status;
}

// The board number operand of a board action, or nothing after saying what is wrong.
std::optional<int> boardOperand(const SimContext &sim, const char *action)
{
    if (sim.operands.empty()) {
        usage(sim.console, std::string(action) + " needs a board number");
        return std::nullopt;
    }
    const std::optional<int> board = parseBenchBoard(sim.operands.front());
    if (!board)
        usage(sim.console, std::string(action) + ": board number '" + sim.operands.front() + "' is not 1.." +
                               std::to_string(kBenchBoardsMax));
    return board;
}

int create(const SimContext &sim)
{
    if (sim.operands.size() > 1)
        return usage(sim.console, "create takes at most one board count");
    int boards = 1;
    if (!sim.operands.empty()) {
        const std::optional<int> count = parseBenchBoard(sim.operands.front());
        if (!count)
            return usage(sim.console, "create: board count '" + sim.operands.front() + "' is not 1.." +
                                          std::to_string(kBenchBoardsMax));
        boards = *count;
    }
    if (const std::int32_t result = pelkBench_create(sim.folder.c_str(), boards); result != pelkBench_ok)
        return refused(sim, result);
    if (sim.json) {
        sim.console.out << JsonObject().text("bench", sim.folder).integer("boards", boards).str() << '\n';
    } else {
        sim.console.out << "bench " << printable(sim.folder) << ": " << boards << (boards == 1 ? " board" : " boards")
                        << " (1.." << boards
                        << "), plugged in\n"
#ifdef _WIN32
                        // In cmd's own words: set's quotes keep a folder with spaces whole.
                        << "use it in this prompt: set \"PELKHID_SIM_BENCH=" << printable(sim.folder) << "\"\n"
                        << "or for one command:    vcxctl --bench \"" << printable(sim.folder) << "\" COMMAND\n";
#else
                        << "use it in this shell:  export PELKHID_SIM_BENCH=" << printable(shellWord(sim.folder))
                        << '\n'
                        << "or for one command:    vcxctl --bench " << printable(shellWord(sim.folder)) << " COMMAND\n";
#endif
    }
    return kDone;
}

int add(const SimContext &sim)
{
    if (!sim.operands.empty())
        return usage(sim.console, "add takes no operand");
    const std::int32_t board = pelkBench_addBoard(sim.folder.c_str());
    if (board < 0)
        return refused(sim, board);
    if (sim.json)
        sim.console.out << JsonObject().text("bench", sim.folder).integer("board", board).str() << '\n';
    else
        sim.console.out << board << '\n';
    return kDone;
}

int show(const SimContext &sim)
{
    if (sim.operands.size() > 1)
        return usage(sim.console, "show takes at most one board number");
    if (!sim.operands.empty()) {
        const std::optional<int> board = boardOperand(sim, "show");
        return board ? showBoards(sim, *board, *board) : kUsage;
    }
    if (const std::int32_t count = pelkBench_boardCount(sim.folder.c_str()); count < 0)
        return refused(sim, count);
    return showBoards(sim, 1, kBenchBoardsMax, true);
}

// A change to one board, then that board as show shows it.
int changeBoard(const SimContext &sim, int board, std::int32_t result)
{
    if (result != pelkBench_ok)
        return refused(sim, result, board);
    return showBoards(sim, board, board);
}

// plug or unplug: the action's name and the bench function that does it.
int plugOrUnplug(const SimContext &sim, const char *action, decltype(&pelkBench_plug) change)
{
    const std::optional<int> board = boardOperand(sim, action);
    if (!board)
        return kUsage;
    if (sim.operands.size() != 1)
        return usage(sim.console, std::string(action) + " takes one board number");
    return changeBoard(sim, *board, change(sim.folder.c_str(), *board));
}

int plug(const SimContext &sim)
{
    return plugOrUnplug(sim, "plug", pelkBench_plug);
}

int unplug(const SimContext &sim)
{
    return plugOrUnplug(sim, "unplug", pelkBench_unplug);
}

int fault(const SimContext &sim)
{
    const std::optional<int> board = boardOperand(sim, "fault");
    if (!board)
        return kUsage;
    const std::vector<std::string> &o = sim.operands;
    const std::string kind = o.size() > 1 ? o[1] : "";
    const char *folder = sim.folder.c_str();
    if (kind == "nack" && o.size() <= 3) {
        const std::optional<int> count = o.size() == 3 ? parsePositiveCount(o[2]) : std::optional<int>(1);
        if (!count)
            return usage(sim.console, "fault nack: count '" + o[2] + "' is not a number from 1");
        return changeBoard(sim, *board, pelkBench_setFault(folder, *board, pelkBench_faultNoAcknowledge, *count));
    }
    if (kind == "silent" && o.size() == 2)
        return changeBoard(sim, *board, pelkBench_setFault(folder, *board, pelkBench_faultSilent, 1));
    if (kind == "unplug-next" && o.size() == 2)
        return changeBoard(sim, *board, pelkBench_setFault(folder, *board, pelkBench_faultUnplugNextRequest, 1));
    if (kind == "ignore-eeprom" && o.size() == 2)
        return changeBoard(sim, *board, pelkBench_setFault(folder, *board, pelkBench_faultIgnoreEepromWrites, 1));
    if (kind == "clear" && o.size() == 2) {
        for (const std::int32_t armed : {pelkBench_faultNoAcknowledge, pelkBench_faultSilent,
                                         pelkBench_faultUnplugNextRequest, pelkBench_faultIgnoreEepromWrites})
            if (const std::int32_t result = pelkBench_setFault(folder, *board, armed, 0); result != pelkBench_ok)
                return refused(sim, result, *board);
        return showBoards(sim, *board, *board);
    }
    return usage(sim.console, "fault needs B nack [COUNT], B silent, B unplug-next, B ignore-eeprom or B clear");
}

int firmware(const SimContext &sim)
{
    const std::optional<int> board = boardOperand(sim, "firmware");
    if (!board)
        return kUsage;
    if (sim.operands.size() != 3)
        return usage(sim.console, "firmware needs B MAJOR.MINOR YYYY-MM-DD");
    const std::optional<bridgehost::FirmwareVersion> version = parseFirmware(sim.operands[1], sim.operands[2]);
    if (!version)
        return usage(sim.console, "firmware: '" + sim.operands[1] + " " + sim.operands[2] +
                                      "' is not MAJOR.MINOR (0..255 each) and a date YYYY-MM-DD");
    return changeBoard(
        sim, *board,
        pelkBench_setFirmware(sim.folder.c_str(), *board, static_cast<std::uint8_t>(version->major),
                              static_cast<std::uint8_t>(version->minor), static_cast<std::uint16_t>(version->year),
                              static_cast<std::uint8_t>(version->month), static_cast<std::uint8_t>(version->day)));
}

int meter(const SimContext &sim)
{
    return serveSimMeter(sim.folder, sim.operands, sim.arguments, sim.console);
}

int divider(const SimContext &sim)
{
    return setSimDivider(sim.folder, sim.operands, sim.arguments, sim.console);
}

using Action = int (*)(const SimContext &);

const std::map<std::string, Action> &actions()
{
    static const std::map<std::string, Action> table = {
        {"create", create}, {"add", add},           {"plug", plug},   {"unplug", unplug},   {"show", show},
        {"fault", fault},   {"firmware", firmware}, {"meter", meter}, {"divider", divider},
    };
    return table;
}

// The bench's folder: --bench, else PELKHID_SIM_BENCH; absolute, so that what the tool prints
// names the same folder from any working directory.
std::optional<std::string> benchFolder(const Arguments &arguments)
{
    std::string folder;
    if (arguments.benchFolder)
        folder = *arguments.benchFolder;
    else if (const char *fromEnvironment = std::getenv("PELKHID_SIM_BENCH"))
        folder = fromEnvironment;
    if (folder.empty())
        return std::nullopt;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error).lexically_normal();
    if (error)
        return folder;
    if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path())
        absolute = absolute.parent_path();  // "/tmp/bench/" as "/tmp/bench"
    return absolute.string();
}

}  // namespace

int checkBenchBoards(Console &console)
{
    const char *folder = std::getenv("PELKHID_SIM_BENCH");
    const char *boards = std::getenv("PELKHID_SIM");
    if (folder == nullptr || *folder == '\0' || (boards != nullptr && *boards != '\0'))
        return kDone;
    for (int number = 1; number <= kBenchBoardsMax; ++number) {
        pelkBench_Board board{};
        const std::int32_t result = pelkBench_getBoard(folder, number, &board);
        if (result == pelkBench_noBench)
            return kDone;
        if (result == pelkBench_damaged)
            return refusedBy(folder, console, result, number);
    }
    return kDone;
}

int simulatedBench(const Arguments &arguments, Console &console)
{
    if (arguments.operands.empty())
        return usage(console, "needs an action: create, add, plug, unplug, show, fault, firmware, meter or divider");
    const auto action = actions().find(arguments.operands.front());
    if (action == actions().end())
        return usage(console, "has no action '" + arguments.operands.front() + "'");
    const std::optional<std::string> folder = benchFolder(arguments);
    if (!folder) {
        console.err << "vcxctl: sim needs a bench: give --bench DIR or set PELKHID_SIM_BENCH\n";
        return kUsage;
    }
    const SimContext sim{*folder,        {arguments.operands.begin() + 1, arguments.operands.end()},
                         arguments.json, arguments.bits,
                         console,        arguments};
    return action->second(sim);
}

}  // namespace vcxctl
