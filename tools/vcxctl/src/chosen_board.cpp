/*
 * Opens the one board a command works on and reports what goes wrong with it or with the
 * calibrator. open() narrows the choice step by step: bench boards checked, boards connected, a
 * number settled from the serial number or the board option, the board claimed, and only then
 * selected. Each step can end the call with a status after which the command must not go on.
 * Library messages gather in the session's capture and are printed by reportBoxes().
 */
#include "chosen_board.h"

#include "bridge_host/library_api.h"
#include "commands.h"
#include "exit_status.h"
#include "output/printable.h"

#include <vector>

namespace vcxctl {

void reportBox(Console &console, const bridgehost::CapturedMessage &message)
{
    // Line breaks become spaces before printable() sees the text, so that a box of several lines
    // stays one line of output.
    std::string line = message.text;
    for (char &c : line)
        if (c == '\n')
            c = ' ';
    console.err << "vcxctl: library: " << printable(line) << (message.retryCancel ? " [answered Cancel]" : "") << '\n';
}

std::string boardName(const bridgehost::BoardSession &boards, std::int16_t number)
{
    std::string name = "board " + std::to_string(number);
    if (const std::string serial = boards.serialNumber(number); !serial.empty())
        name += " (" + printable(serial) + ")";
    return name;
}

ChosenBoard::ChosenBoard(Console &console) : console_(console), boards_(bridgehost::linkedLibraryApi()) {}

void ChosenBoard::reportBoxes()
{
    for (const bridgehost::CapturedMessage &message : capture().take())
        reportBox(console_, message);
}

std::optional<std::int16_t> ChosenBoard::boardWithSerial(const std::string &serial)
{
    const std::vector<std::int16_t> matching = boards_.findSerial(serial);
    // Exactly one match is accepted; none and several are told apart below, each with its own
    // message.
    if (matching.size() == 1)
        return matching.front();
    std::string found;
    for (std::int16_t number = 0; number < boards_.boardCount(); ++number) {
        const std::string own = boards_.serialNumber(number);
        // "(none)" marks a board without a serial number and also keeps `found` non-empty, so the
        // comma is placed correctly: "" and "B2" give "(none), B2".
        found += (found.empty() ? "" : ", ") + (own.empty() ? std::string("(none)") : own);
    }
    if (matching.empty()) {
        console_.err << "vcxctl: no board with serial number " << printable(serial)
                     << " (serial numbers found: " << printable(found) << ")\n";
        return std::nullopt;
    }
    // Boards of one batch may share a serial number; guessing one would program a board nobody chose.
    console_.err << "vcxctl: serial number " << printable(serial) << " is carried by " << matching.size()
                 << " boards; nothing was sent to any of them:\n";
    // The boards share their serial number here, so the device path is what tells them apart; the
    // number can be passed as the board option instead.
    for (const std::int16_t number : matching)
        console_.err << "vcxctl:   board " << number << " at " << printable(boards_.devicePath(number)) << '\n';
    return std::nullopt;
}

int ChosenBoard::open(const Arguments &arguments)
{
    // Runs before connect(), and its status is passed on unchanged, so open() can return other
    // values than kDone and kNoBoard.
    if (const int status = checkBenchBoards(console_); status != kDone)
        return status;
    const std::int16_t count = boards_.connect();
    // Empties the capture whether or not boards were found, so that the boxes printed after a
    // refused claim are those raised since the connect.
    reportBoxes();
    if (count <= 0) {
        console_.err << "vcxctl: no bridge board found\n";
        return kNoBoard;
    }
    std::int16_t board = arguments.board;
    // The serial number decides when both are given, and the board number is then not looked at.
    // Without one, a count of 1 allows board 0 only.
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
    // The chosen board is this process's own from now on; one that another program holds is
    // refused before anything is sent, with the holder named in the library's line.
    if (boards_.claim(board) != PELKHID_CLAIM_OWNED) {
        // The library's line comes first, so the reader sees who holds the board before the
        // refusal.
        reportBoxes();
        console_.err << "vcxctl: " << boardName(boards_, board) << " is not available; nothing was sent\n";
        return kNoBoard;
    }
    // Selected only after the claim succeeded; name(), board() and the calibrator then refer to
    // this board.
    boards_.select(board);
    return kDone;
}

int ChosenBoard::failed(const vcx5120a::CalibratorResult &result)
{
    const bool differs = result.failure == vcx5120a::CalibratorFailure::readBackDiffers;
    Failure &failure = console_.failure;
    // "verify" is kept for a read-back that differs, the one case that also gets the supply advice
    // and the code facts; every other failure is "bus".
    failure.kind = differs ? "verify" : "bus";
    failure.message = name() + ": " + vcx5120a::describe(result) + (differs ? verifyAdvice() : std::string());
    failure.facts.text("step", vcx5120a::failureName(result.failure));
    if (differs) {
        failure.facts.integer("code", result.code);
        if (result.readBack)
            failure.facts.integer("read_back", *result.readBack);
    }
    console_.err << "vcxctl: " << failure.message << '\n';
    // The library's text goes both into the failure's detail and to standard error, and is left
    // out of both when empty.
    if (!boards_.port().libraryText().empty()) {
        failure.detail = boards_.port().libraryText();
        console_.err << "vcxctl: library: " << failure.detail << '\n';
    }
    return kFailed;
}

std::string verifyAdvice()
{
    // Begins with a space because failed() appends it directly to the description.
    return " (the EEPROM programs only with its programming supply, AVDD + VGH above 20 V; the DAC now holds "
           "the code the EEPROM gave back)";
}

}  // namespace vcxctl
