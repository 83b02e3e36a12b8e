// sim meter: a bench meter for the simulated bench. It serves SCPI over TCP (or, with --listen pty,
// on a pseudo-terminal as a meter on a serial line) and reads a board's DAC code from the bench at
// each query, so that whatever a tune writes through the library shows in the next reading:
// MEAS:VOLT:DC? is the board's VOUT through its divider (with its gain, offset and noise),
// MEAS:FLIC? the flicker of a simulated panel (sim_divider.h) whose optimum is the VOUT at the
// chosen code, with 0.2 % noise of its own. Each measurement takes the meter's integration time
// before it is answered, as a real meter's does.
// sim divider: sets what the meter reads a board through.
#include "sim/sim_meter_command.h"

#include "exit_status.h"
#include "output/json_writer.h"
#include "numbers.h"
#include "pelkhid_sim.h"
#include "sim/sim_arguments.h"
#include "sim/sim_divider.h"
#ifndef _WIN32
#include "sim/sim_meter_server.h"
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

namespace vcxctl {

namespace {

// The longest integration time a meter takes: a reading a tune can still wait for.
constexpr int kIntegrationMaxMs = 10000;

#ifndef _WIN32
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// SCPI's long and short forms of the queries the meter knows.
bool isVoltageQuery(const std::string &command)
{
    return command == "MEAS:VOLT:DC?" || command == "MEASURE:VOLTAGE:DC?" || command == "MEAS:VOLT?" ||
           command == "MEASURE:VOLTAGE?" || command == "READ?";
}

bool isFlickerQuery(const std::string &command)
{
    return command == "MEAS:FLIC?" || command == "MEASURE:FLICKER?";
}

std::string scpiNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.9E", value);
    return text;
}
#endif

std::optional<int> boardOperand(const std::vector<std::string> &operands, Console &console, const char *action)
{
    if (operands.size() > 1 || (operands.empty() && std::string(action) == "divider")) {
        console.err << "vcxctl: sim " << action << " takes one board number\n";
        return std::nullopt;
    }
    const std::optional<int> board = operands.empty() ? 1 : parseBenchBoard(operands[0]);
    if (!board)
        console.err << "vcxctl: sim " << action << ": '" << operands[0] << "' is no board number (1.."
                    << kBenchBoardsMax << ")\n";
    return board;
}

// Reads board B of the bench into `state`; when it cannot, says why and gives the exit status:
// 1 when a file of the bench could not be read, 3 when there is no such board.
std::optional<int> readBenchBoard(const std::string &bench, int board, pelkBench_Board &state, Console &console)
{
    const std::int32_t result = pelkBench_getBoard(bench.c_str(), board, &state);
    if (result == pelkBench_ok)
        return std::nullopt;
    console.err << "vcxctl: bench " << bench << ", board " << board << ": " << pelkBench_resultText(result) << '\n';
    return result == pelkBench_fileError ? kFailed : kNoBoard;
}

}  // namespace

#ifdef _WIN32
int serveSimMeter(const std::string &, const std::vector<std::string> &, const Arguments &, Console &console)
{
    // The meter's server speaks BSD sockets; on Windows vcxctl reads meters, it serves none.
    console.err << "vcxctl: sim meter runs on Linux; on Windows point --meter at a meter served there\n";
    return kFailed;
}

#else
int serveSimMeter(const std::string &bench, const std::vector<std::string> &operands, const Arguments &arguments,
                  Console &console)
{
    const std::optional<int> board = boardOperand(operands, console, "meter");
    if (!board)
        return kUsage;
    const vcx5120a::BitMode bits = arguments.bits;
    const int top = vcx5120a::topCode(bits);
    int optimum = (top + 1) / 2;
    if (arguments.flickerOptimum) {
        const CodeParse parsed = parseCode(*arguments.flickerOptimum, bits);
        if (!parsed.code) {
            console.err << "vcxctl: --flicker-optimum: " << parsed.error << '\n';
            return kUsage;
        }
        optimum = *parsed.code;
    }
    double floor = kSimFlickerFloor;
    if (arguments.noiseFloor) {
        if (!(*arguments.noiseFloor >= 0.0)) {
            console.err << "vcxctl: --noise-floor takes a flicker of 0 or more\n";
            return kUsage;
        }
        floor = *arguments.noiseFloor;
    }
    std::chrono::milliseconds integration{0};
    if (arguments.integration) {
        const std::optional<int> ms = parseInteger(*arguments.integration);
        if (!ms || *ms < 0 || *ms > kIntegrationMaxMs) {
            console.err << "vcxctl: --integration takes milliseconds, 0.." << kIntegrationMaxMs << '\n';
            return kUsage;
        }
        integration = std::chrono::milliseconds(*ms);
    }
    // "--listen pty": a pseudo-terminal, the stand-in of a meter on a serial line.
    const bool onTerminal = arguments.listen == "pty";
    const std::optional<ListenAddress> address =
        onTerminal ? std::nullopt : parseListenAddress(arguments.listen.value_or("127.0.0.1:0"));
    if (!onTerminal && !address) {
        console.err << "vcxctl: --listen takes ADDRESS:PORT (a numeric address; port 0 picks one) or pty, not '"
                    << *arguments.listen << "'\n";
        return kUsage;
    }
    pelkBench_Board state{};
    if (const std::optional<int> failed = readBenchBoard(bench, *board, state, console))
        return *failed;
    const std::string identity = std::string("PELKHID,SIMULATED-METER,") + state.serial + ",1.0";

    ScpiServer server;
    PtyScpiServer terminal;
    if (std::string error = onTerminal ? terminal.open() : server.listen(*address); !error.empty()) {
        console.err << "vcxctl: sim meter: " << error << '\n';
        return kFailed;
    }
    // The URL first, alone on its line, for scripts that start the meter in the background.
    console.out << (onTerminal ? terminal.url() : server.url()) << std::endl;
    console.err << "sim meter: board " << *board << " of " << bench << " (" << identity << "), flicker optimum code "
                << optimum << ", noise floor " << shortestText(floor) << ", integration " << integration.count()
                << " ms; stop it with Ctrl-C or SIGTERM\n";

    std::mt19937 random{std::random_device{}()};
    std::string readError;
    const ScpiAnswer answer = [&](const std::string &line) -> std::optional<std::string> {
        const std::string command = upper(line);
        if (command == "*IDN?")
            return identity;
        const bool voltage = isVoltageQuery(command);
        if (!voltage && !isFlickerQuery(command))
            return std::nullopt;
        // The board as it is now: a tune may have written a code since the last query.
        pelkBench_Board now{};
        const std::optional<SimDivider> divider = loadSimDivider(bench, *board);
        if (pelkBench_getBoard(bench.c_str(), *board, &now) != pelkBench_ok || !divider)
            return std::nullopt;
        std::this_thread::sleep_for(integration);
        // A board pulled from USB has no supply: its output is 0 V.
        const int code = vcx5120a::codeFromRegisterByte(now.dac, bits);
        const double vout = now.plugged ? simulatedVout(*divider, code, bits) : 0.0;
        if (voltage) {
            const double noise =
                divider->noise > 0.0 ? std::normal_distribution<double>(0.0, divider->noise)(random) : 0.0;
            return scpiNumber(now.plugged ? vout + noise : 0.0);
        }
        // The panel's optimum is the board's VOUT at the optimum code, through the divider as it is
        // now: whatever gain and offset the board has, the flicker is smallest at that code.
        const SimPanel panel{simulatedVout(*divider, optimum, bits), floor};
        return scpiNumber(flickerReading(panel, simulatedFlicker(panel, vout), random));
    };
    struct sigaction stop {};
    stop.sa_handler = requestStop;
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);
    if (onTerminal)
        terminal.serve(answer, stopRequested);
    else
        server.serve(answer, stopRequested);
    return kDone;
}
#endif

int setSimDivider(const std::string &bench, const std::vector<std::string> &operands, const Arguments &arguments,
                  Console &console)
{
    const std::optional<int> board = boardOperand(operands, console, "divider");
    if (!board)
        return kUsage;
    pelkBench_Board state{};
    if (const std::optional<int> failed = readBenchBoard(bench, *board, state, console))
        return *failed;
    std::optional<SimDivider> divider = loadSimDivider(bench, *board);
    if (!divider) {
        console.err << "vcxctl: bench " << bench << ", board " << *board << ": its divider file cannot be read\n";
        return kFailed;
    }
    const auto take = [&](const std::optional<double> &given, double SimDivider::*field) {
        if (given)
            (*divider).*field = *given;
    };
    take(arguments.avdd, &SimDivider::avdd);
    take(arguments.rset, &SimDivider::rset);
    take(arguments.r1, &SimDivider::r1);
    take(arguments.r2, &SimDivider::r2);
    take(arguments.gain, &SimDivider::gain);
    take(arguments.offset, &SimDivider::offset);
    take(arguments.noise, &SimDivider::noise);
    if (!(divider->avdd > 0.0 && divider->rset > 0.0 && divider->r1 > 0.0 && divider->r2 > 0.0 && divider->gain > 0.0 &&
          divider->noise >= 0.0)) {
        console.err << "vcxctl: sim divider: AVDD, RSET, R1, R2 and the gain must be above 0, the noise not "
                       "negative\n";
        return kUsage;
    }
    if (std::string error = saveSimDivider(bench, *board, *divider); !error.empty()) {
        console.err << "vcxctl: " << error << '\n';
        return kFailed;
    }
    if (arguments.json) {
        console.out << JsonObject()
                           .integer("board", *board)
                           .number("avdd", divider->avdd)
                           .number("rset", divider->rset)
                           .number("r1", divider->r1)
                           .number("r2", divider->r2)
                           .number("gain", divider->gain)
                           .number("offset", divider->offset)
                           .number("noise", divider->noise)
                           .str()
                    << '\n';
    } else {
        console.out << "board " << *board << ": AVDD " << shortestText(divider->avdd) << " V, RSET "
                    << shortestText(divider->rset) << ", R1 " << shortestText(divider->r1) << ", R2 "
                    << shortestText(divider->r2) << " ohm; gain " << shortestText(divider->gain) << ", offset "
                    << shortestText(divider->offset) << " V, noise " << shortestText(divider->noise) << " V\n";
    }
    return kDone;
}

}  // namespace vcxctl
