// The board a command works on, as the command line chose it: the shared board session, with
// what is vcxctl's own on top: the options turned into a board choice (--serial, else --board),
// and the library's boxes written to standard error as lines (answered at once: Cancel where
// there is one, else OK).
#pragma once

#include "arguments.h"
#include "bridge_host/board_session.h"
#include "console.h"
#include "vcx5120a/calibrator.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vcxctl {

// How messages name board `number` of the session: its number, and its serial number after it
// where it has one ("board 0 (BENCH-1)").
std::string boardName(const bridgehost::BoardSession &boards, std::int16_t number);

// The chosen board of one command, over its own board session.
class ChosenBoard {
public:
    explicit ChosenBoard(Console &console);

    // Connects, finds the board the arguments choose (the one with serial number --serial when
    // given, else board number --board) and makes it this process's own. Returns kDone, or
    // kNoBoard after saying why: no such board, a serial number that several boards carry, or a
    // board that another program holds (named with its process id). Nothing is sent then.
    int open(const Arguments &arguments);

    std::int16_t board() const { return boards_.chosen(); }
    // How messages name the chosen board: "board 0 (BENCH-1)", or "board 0" where it has no
    // serial number. Users know a board by the serial number on its label; the number stays
    // because the other commands take it (--board).
    std::string name() const { return boardName(boards_, board()); }
    vcx5120a::Calibrator &calibrator() { return boards_.calibrator(); }
    bridgehost::MessageCapture &capture() { return *boards_.capture(); }
    bridgehost::BoardSession &boards() { return boards_; }
    const bridgehost::BoardSession &boards() const { return boards_; }

    // Writes the boxes captured since the last call to standard error, one line each.
    void reportBoxes();

    // Reports a failed calibrator operation (its words on standard error, its facts in the
    // console's failure) and returns kFailed.
    int failed(const vcx5120a::CalibratorResult &result);

private:
    // The number the connect gave the board with this serial number; nothing when no board has
    // it (says which serial numbers it found instead) or when several have it (names them by path).
    std::optional<std::int16_t> boardWithSerial(const std::string &serial);

    Console &console_;
    bridgehost::BoardSession boards_;
};

// What a store whose read-back differs reminds the user of, as a parenthesis after the facts.
std::string verifyAdvice();

// Writes a captured box to standard error as one line.
void reportBox(Console &console, const bridgehost::CapturedMessage &message);

}  // namespace vcxctl
