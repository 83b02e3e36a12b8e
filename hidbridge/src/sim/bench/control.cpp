// The exported control functions of a shared simulated bench (pelkhid_sim.h).
#include <algorithm>
#include <cstring>

#include "pelkhid_sim.h"
#include "sim/bench/folder.h"

using namespace pelkhid::sim;

// The bench's own results are the exported ones, number for number.
static_assert(static_cast<int>(SimulatedBenchResult::ok) == pelkBench_ok);
// These checks stop the build when the two lists drift apart, which result() relies on: it casts
// the number and translates nothing.
static_assert(static_cast<int>(SimulatedBenchResult::badArgument) == pelkBench_badArgument);
static_assert(static_cast<int>(SimulatedBenchResult::noBench) == pelkBench_noBench);
static_assert(static_cast<int>(SimulatedBenchResult::noBoard) == pelkBench_noBoard);
static_assert(static_cast<int>(SimulatedBenchResult::fileError) == pelkBench_fileError);
static_assert(static_cast<int>(SimulatedBenchResult::exists) == pelkBench_exists);
static_assert(static_cast<int>(SimulatedBenchResult::full) == pelkBench_full);
static_assert(static_cast<int>(SimulatedBenchResult::damaged) == pelkBench_damaged);
static_assert(static_cast<int>(SimulatedBenchResult::unsafe) == pelkBench_unsafe);
static_assert(static_cast<int>(SimulatedBenchResult::notEmpty) == pelkBench_notEmpty);
static_assert(kSimulatedBenchMaxBoards == PELKBENCH_MAX_BOARDS);

namespace {

int32_t result(SimulatedBenchResult r)
{
    return static_cast<int32_t>(r);
}

// What went wrong in the calling thread's last call that failed.
thread_local std::string lastProblem;

bool validFolder(const char *folder)
{
    return folder != nullptr && *folder != '\0';
}

// Runs fn on the bench in folder; nothing escapes to the host, an allocation failure included.
template <typename Fn>
int32_t onSimulatedBench(const char *folder, Fn fn)
{
    // Cleared first, so that a call that succeeds does not leave an earlier failure's text behind.
    lastProblem.clear();
    if (!validFolder(folder)) {
        lastProblem = "no folder given";
        return result(SimulatedBenchResult::badArgument);
    }
    try {
        SimulatedBench bench(folder);
        const int32_t r = fn(bench);
        // A negative number marks a failure, which lets a count or a board number share the return
        // value with the error codes. The text is copied out because `bench` ends with this block.
        if (r < 0)
            lastProblem = bench.problem();
        return r;
    } catch (...) {
        lastProblem = "out of memory";
        return result(SimulatedBenchResult::fileError);
    }
}

// Hands the change to SimulatedBench::update, the call a device handle also uses to carry out its
// requests. The board number is passed on unchecked, and update's result is what the host gets.
template <typename Change>
int32_t changeBoard(const char *folder, int32_t board, Change change)
{
    return onSimulatedBench(folder, [&](SimulatedBench &bench) { return result(bench.update(board, change)); });
}

}  // namespace

extern "C" {

int32_t pelkBench_create(const char *folder, int32_t boards)
{
    return onSimulatedBench(folder, [&](SimulatedBench &bench) { return result(bench.create(boards)); });
}

// The return value is either the count or an error code: a bench of three boards gives 3.
int32_t pelkBench_boardCount(const char *folder)
{
    return onSimulatedBench(folder, [](SimulatedBench &bench) {
        int32_t count = 0;
        const SimulatedBenchResult r = bench.count(count);
        return r == SimulatedBenchResult::ok ? count : result(r);
    });
}

// Returns the new board's number on success, the one the other control functions take as `board`.
int32_t pelkBench_addBoard(const char *folder)
{
    return onSimulatedBench(folder, [](SimulatedBench &bench) {
        int number = 0;
        const SimulatedBenchResult r = bench.addBoard(number);
        return r == SimulatedBenchResult::ok ? number : result(r);
    });
}

int32_t pelkBench_plug(const char *folder, int32_t board)
{
    // A board that is already plugged in is left alone: running plugIn on it would reset its
    // settings and raise its plug count, which cuts off every handle open on it.
    return changeBoard(folder, board, [](SimulatedBenchBoard &b) {
        if (!b.plugged)
            plugIn(b);
    });
}

int32_t pelkBench_unplug(const char *folder, int32_t board)
{
    // Only the flag changes. Open handles test it on each write and fail from then on. A handle
    // opened at count 1 also stays dead after the next plug-in, which makes the count 2.
    return changeBoard(folder, board, [](SimulatedBenchBoard &b) { b.plugged = false; });
}

int32_t pelkBench_getBoard(const char *folder, int32_t board, pelkBench_Board *out)
{
    if (out == nullptr)
        return result(SimulatedBenchResult::badArgument);
    return onSimulatedBench(folder, [&](SimulatedBench &bench) {
        SimulatedBenchBoard b;
        if (SimulatedBenchResult r = bench.read(board, b); r != SimulatedBenchResult::ok)
            return result(r);
        // Filled as a local copy and handed over at the end, so a failed read leaves the caller's
        // structure untouched.
        pelkBench_Board copy{};
        copy.plugged = b.plugged ? 1 : 0;
        copy.plugCount = b.plugCount;
        // A serial longer than the field is cut to leave the last byte free; that byte is still
        // zero from the initialisation above and ends the string.
        const std::size_t n = std::min(b.serial.size(), sizeof copy.serial - 1);
        std::memcpy(copy.serial, b.serial.data(), n);
        copy.firmwareMajor = b.bridge.version.major;
        copy.firmwareMinor = b.bridge.version.minor;
        copy.firmwareYear = b.bridge.version.year;
        copy.firmwareMonth = b.bridge.version.month;
        copy.firmwareDay = b.bridge.version.day;
        copy.ledByte = b.bridge.ledByte;
        copy.dac = b.calibrator.dac;
        copy.eeprom = b.calibrator.eeprom;
        copy.accessMode = b.calibrator.mode;
        copy.eepromWrites = b.calibrator.eepromWrites;
        copy.noAcknowledge = b.bridge.nackTransfers;
        copy.silent = b.silent ? 1 : 0;
        copy.unplugNextRequest = b.unplugNextRequest ? 1 : 0;
        copy.ignoresEepromWrites = b.calibrator.ignoresEepromWrites ? 1 : 0;
        *out = copy;
        return result(SimulatedBenchResult::ok);
    });
}

int32_t pelkBench_setFault(const char *folder, int32_t board, int32_t fault, int32_t value)
{
    // These three faults are on or off; the remaining one, pelkBench_faultNoAcknowledge, takes a
    // number.
    const bool flag = fault == pelkBench_faultSilent || fault == pelkBench_faultUnplugNextRequest ||
                      fault == pelkBench_faultIgnoreEepromWrites;
    // Silent with value 2 is refused, and no-acknowledge with 5 is accepted. An unknown fault is
    // refused whatever its value, being neither a flag nor no-acknowledge. Nothing in the bench
    // has been touched at this point.
    if (value < 0 || (flag && value > 1) || (!flag && fault != pelkBench_faultNoAcknowledge))
        return result(SimulatedBenchResult::badArgument);
    return changeBoard(folder, board, [&](SimulatedBenchBoard &b) {
        switch (fault) {
        case pelkBench_faultNoAcknowledge: b.bridge.nackTransfers = value; break;
        case pelkBench_faultSilent: b.silent = value != 0; break;
        case pelkBench_faultIgnoreEepromWrites: b.calibrator.ignoresEepromWrites = value != 0; break;
        // Only pelkBench_faultUnplugNextRequest can get here, thanks to the check above. A new
        // fault needs its own case as well as a place in that check, or it would arm this one.
        default: b.unplugNextRequest = value != 0; break;
        }
    });
}

int32_t pelkBench_setFirmware(const char *folder, int32_t board, uint8_t major, uint8_t minor, uint16_t year,
                              uint8_t month, uint8_t day)
{
    // The version lives in the board's state, from which every request loads the bridge, so
    // handles already open see it on their next request, and plugIn keeps it. The parameter types
    // span the same ranges as the state file's parser, so whatever is set here can be read back.
    return changeBoard(folder, board, [&](SimulatedBenchBoard &b) {
        b.bridge.version = {major, minor, year, month, day};
    });
}

const char *pelkBench_lastProblem(void)
{
    // The pointer leads into this thread's own string. The thread's next call through
    // onSimulatedBench clears or replaces the text, so a host that wants to keep it must copy it;
    // it must not free it.
    return lastProblem.c_str();
}

const char *pelkBench_resultText(int32_t r)
{
    // Needs no bench and no earlier call: the texts are constants that stay valid. A result added
    // to the enum needs a case here too, or it reads as unknown.
    switch (r) {
    case pelkBench_ok: return "done";
    case pelkBench_badArgument: return "an argument is out of range (folder, board number or value)";
    case pelkBench_noBench: return "the folder is not a simulated bench";
    case pelkBench_noBoard: return "the bench has no such board";
    case pelkBench_fileError: return "a file of the bench could not be read or written";
    case pelkBench_exists: return "the folder is a simulated bench already";
    // The number is spelled out and does not follow PELKBENCH_MAX_BOARDS, so a change of the limit
    // has to be made here too.
    case pelkBench_full: return "the bench has 8 boards already";
    case pelkBench_damaged: return "a board's state file is damaged";
    case pelkBench_unsafe: return "the folder is a link, or not the user's own, or others can write to it";
    case pelkBench_notEmpty: return "the folder holds files but is not a simulated bench";
    default: return "unknown result";
    }
}

}  // extern "C"
