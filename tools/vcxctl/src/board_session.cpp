/*
 * Opens the bridge board that a command line chose, and turns a failed calibrator result into the
 * console's failure and its error lines. open() connects first, because the serial search and the
 * range check both work on the boards that connect() found, and it reaches select() only with a
 * choice that passed. Messages the library raises meanwhile wait in the capture until
 * reportBoxes() takes and prints them.
 */
#include "board_session.h"

#include "bridge_host/library_api.h"
#include "exit_status.h"

namespace vcxctl {

void reportBox(Console &console, const bridgehost::CapturedMessage &message)
{
    // Works on a copy, so the captured message keeps its line breaks; "No\nboard" is printed as
    // "No board".
    std::string line = message.text;
    for (char &c : line)
        if (c == '\n')
            c = ' ';
    console.err << "vcxctl: library: " << line << (message.retryCancel ? " [answered Cancel]" : "") << '\n';
}

BoardSession::BoardSession(Console &console) : console_(console), boards_(bridgehost::linkedLibraryApi()) {}

void BoardSession::reportBoxes()
{
    for (const bridgehost::CapturedMessage &message : capture().take())
        reportBox(console_, message);
}

std::optional<std::int16_t> BoardSession::boardWithSerial(const std::string &serial)
{
    // The first of the boards that have it.
    if (const std::vector<std::int16_t> matches = boards_.findSerial(serial); !matches.empty())
        return matches.front();
    std::string found;
    for (std::int16_t number = 0; number < boards_.boardCount(); ++number) {
        const std::string own = boards_.serialNumber(number);
        // A missing serial number becomes "(none)", so `found` is never empty after the first
        // board and the comma test holds: "A1" and "" give "A1, (none)".
        found += (found.empty() ? "" : ", ") + (own.empty() ? std::string("(none)") : own);
    }
    console_.err << "vcxctl: no board with serial number " << serial << " (serial numbers found: " << found << ")\n";
    return std::nullopt;
}

int BoardSession::open(const Arguments &arguments)
{
    const std::int16_t count = boards_.connect();
    // Printed before the count is checked, so that the library's own words come ahead of "no
    // bridge board found".
    reportBoxes();
    if (count <= 0) {
        console_.err << "vcxctl: no bridge board found\n";
        return kNoBoard;
    }
    std::int16_t board = arguments.board;
    // A serial number takes precedence over the board number; the range check applies to the
    // number alone. With two boards, 0 and 1 pass and 2 is refused.
    if (arguments.serial) {
        const std::optional<std::int16_t> found = boardWithSerial(*arguments.serial);
        if (!found)
            return kNoBoard;
        board = *found;
    } else if (board >= count) {
        console_.err << "vcxctl: no board " << board << " (" << count << (count == 1 ? " board" : " boards")
                     << " found, numbered from 0)\n";
        return kNoBoard;
    }
    boards_.select(board);
    return kDone;
}

int BoardSession::failed(const vcx5120a::CalibratorResult &result)
{
    const bool differs = result.failure == vcx5120a::CalibratorFailure::readBackDiffers;
    Failure &failure = console_.failure;
    failure.kind = differs ? "verify" : "bus";
    failure.message = "board " + std::to_string(board()) + ": " + vcx5120a::describe(result) +
                      (differs ? verifyAdvice() : std::string());
    failure.facts.text("step", vcx5120a::failureName(result.failure));
    if (differs) {
        failure.facts.integer("code", result.code);
        // The read-back byte is a fact only when there is one; otherwise the failure carries the
        // code alone.
        if (result.readBack)
            failure.facts.integer("read_back", *result.readBack);
    }
    console_.err << "vcxctl: " << failure.message << '\n';
    if (!boards_.port().libraryText().empty()) {
        failure.detail = boards_.port().libraryText();
        console_.err << "vcxctl: library: " << failure.detail << '\n';
    }
    return kFailed;
}

std::string verifyAdvice()
{
    return " (the EEPROM programs only with its programming supply, AVDD + VGH above 20 V; the DAC now holds "
           "the code the EEPROM gave back)";
}

}  // namespace vcxctl
