// The connection a board command works over: the library's boxes captured and written to standard
// error as lines (answered at once: Cancel where there is one, else OK), the boards connected,
// the asked-for board found (by number, or by USB serial number), and the calibrator over that board's I2C port.
#pragma once

#include "arguments.h"
#include "bridge_host/message_capture.h"
#include "bridge_host/pelkhid_i2c_port.h"
#include "console.h"
#include "vcx5120a/calibrator.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vcxctl {

class BoardSession {
public:
    explicit BoardSession(Console &console);

    // Connects, finds the board the arguments choose (the one with serial number --serial when
    // given, else board number --board) and makes it this process's own. Returns kDone, or
    // kNoBoard after saying why: no such board, a serial number that several boards carry, or a
    // board that another program holds (named with its process id). Nothing is sent then.
    int open(const Arguments &arguments);

    std::int16_t board() const { return board_; }
    vcx5120a::Calibrator &calibrator() { return *calibrator_; }
    bridgehost::MessageCapture &capture() { return capture_; }

    // Writes the boxes captured since the last call to standard error, one line each.
    void reportBoxes();

    // Reports a failed calibrator operation (its words on standard error, its facts in the
    // console's failure) and returns kFailed.
    int failed(const vcx5120a::CalibratorResult &result);

private:
    // The number the connect gave the board with this serial number; nothing when no board has
    // it (says which serial numbers it found instead) or when several have it (names them by path).
    std::optional<std::int16_t> boardWithSerial(const std::string &serial, std::int16_t count);

    Console &console_;
    bridgehost::MessageCapture capture_;
    std::int16_t board_ = 0;
    std::optional<bridgehost::PelkhidI2cPort> port_;
    std::optional<vcx5120a::Calibrator> calibrator_;
};

// What a store whose read-back differs reminds the user of, as a parenthesis after the facts.
std::string verifyAdvice();

// Writes a captured box to standard error as one line.
void reportBox(Console &console, const bridgehost::CapturedMessage &message);

}  // namespace vcxctl
