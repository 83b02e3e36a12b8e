// One host's hold on the bridge boards, over a table of the library's exports: connect and list
// the boards, find one by number or serial number, choose it (its LED and GPIO set-up), lend the
// boards to other programs and take them back, watch whether the chosen board is still there, and
// the calibrator over the chosen board's I2C port.
//
// The library keeps its boards per thread, so a session belongs to the thread that made it. A
// session made with a capture records the library's boxes and answers them at once (hosts
// without a user); one made without leaves them to the handler the host installed.
#pragma once

#include "bridge_host/board_info.h"
#include "bridge_host/library_api.h"
#include "bridge_host/library_i2c_port.h"
#include "bridge_host/message_capture.h"
#include "vcx5120a/calibrator.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bridgehost {

// Whether the chosen board is still plugged in, from the device list alone.
enum class Presence { present, gone, notOpen };

class BoardSession {
public:
    struct Options {
        // Record the library's boxes and answer them (answerer: Retry when it returns true).
        bool captureBoxes = true;
        MessageCapture::Answerer answerer;
        // The calibrator's EEPROM programming pause; empty: the calibrator's own.
        std::function<void(std::chrono::milliseconds)> pause;
    };

    explicit BoardSession(const LibraryApi &api);
    BoardSession(const LibraryApi &api, Options options);
    BoardSession(const BoardSession &) = delete;
    BoardSession &operator=(const BoardSession &) = delete;

    const LibraryApi &api() const { return api_; }
    // The capture of the library's boxes; nullptr for a session made without one.
    MessageCapture *capture() { return capture_ ? &*capture_ : nullptr; }

    // Connects (the library's connect with its boxes) and returns the number of boards found. The
    // chosen board follows its USB serial number (its device path where it has none) across the
    // connect, not its number; when it is not found, board 0 is chosen.
    std::int16_t connect();
    // The watch's connect, which must reach the chosen board alone: true when the board chosen
    // before is found again (same serial number, or same path where it has none) and this process
    // could take it; it is chosen then. Otherwise the boards are closed again, so that no request
    // reaches another board, and the board waited for is kept; `found` names the boards that were
    // there (serial number, or path where none).
    bool reconnectChosen(std::vector<std::string> &found);
    // Closes the boards but keeps waiting for the chosen one (its identity is kept for the next
    // connect), as after an unplug.
    void waitForChosen();
    // The board waited for (serial number, or path where none); empty when none is.
    std::string waitedFor() const;
    // The boards the last connect opened; `withFirmware` asks each for its version.
    std::vector<BoardInfo> boards(bool withFirmware) const;
    std::int16_t boardCount() const { return count_; }

    // The board with this number, when it is open.
    std::optional<std::int16_t> findNumber(std::int16_t number) const;
    // Every open board with this USB serial number, in number order.
    std::vector<std::int16_t> findSerial(const std::string &serial) const;

    // Makes an open board the chosen one, without marking it. False for a number not open.
    bool select(std::int16_t number);
    // Makes board `number` this process's own now (pelkHID_claimBoard: PELKHID_CLAIM_*); a board
    // another program holds is named in the library's box.
    std::int16_t claim(std::int16_t number) const;
    // How the Board menu names a board: its serial number, or its device path where it has none.
    std::string nameOf(std::int16_t number) const;
    // Selects it and marks it: its LED 0 on and every other board's LEDs off, and its GPIO
    // configured for the calibrator. False (nothing sent) for a number not open.
    bool choose(std::int16_t number);
    // Marks the chosen board again (after a connect).
    void markChosen();
    std::int16_t chosen() const { return chosen_; }

    // Closes every board so that other programs may open them (none is open then; the chosen
    // number stays); take them back with connect().
    void lend();
    bool lent() const { return lent_; }

    Presence presence() const;
    // Bridge boards in the device list now, open or not.
    std::int16_t attachedBoards() const;
    // Whether the chosen board is the one chosen before the last connect: the same USB serial
    // number, or the same device path where it has none.
    bool sameBoardAfterConnect() const;

    std::string devicePath(std::int16_t number) const;
    std::string serialNumber(std::int16_t number) const;
    std::optional<FirmwareVersion> firmwareVersion(std::int16_t number) const;

    // The calibrator over the chosen board (the board that is chosen at each transfer). Quiet: a
    // calibrator that does not acknowledge fails without the library's box.
    vcx5120a::Calibrator &calibrator(bool quiet = false) { return quiet ? quietCalibrator_ : calibrator_; }
    // The port of calibrator(): the library's text of its last failed transfer.
    const LibraryI2cPort &port() const { return port_; }

private:
    struct Identity {
        std::string serial;
        std::string path;
        bool operator==(const Identity &) const = default;
    };
    Identity identityOf(std::int16_t number) const;
    // The one board with this identity; nothing when none has it, or when several boards share
    // its serial number (none of them is taken for it then).
    std::optional<std::int16_t> numberOf(const Identity &identity) const;

    const LibraryApi &api_;
    std::optional<MessageCapture> capture_;
    std::int16_t count_ = 0;
    std::int16_t chosen_ = 0;
    bool lent_ = false;
    std::optional<Identity> before_;
    LibraryI2cPort port_;
    LibraryI2cPort quietPort_;
    vcx5120a::Calibrator calibrator_;
    vcx5120a::Calibrator quietCalibrator_;
};

}  // namespace bridgehost
