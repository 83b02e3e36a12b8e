// One bridge board as connect() returned it: its number, device path, USB serial number and
// firmware version, and the raw bus and LED commands. A Board belongs to the process and thread
// that connected it and to that connection: in another process (after fork), on another thread,
// or after the next connect() or close(), it raises NoBoardError and sends nothing. Its first use
// makes the board this process's own; a board another program owns raises BoardBusyError.
#pragma once

#include "bridge_host/board_info.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelkhidpy {

class Board {
public:
    Board(const bridgehost::BoardInfo &info, std::uint64_t connection);

    int number() const { return number_; }
    const std::string &path() const { return path_; }
    const std::optional<std::string> &serial() const { return serial_; }
    // Asked of the board at its first use (which makes the board this process's own).
    std::optional<std::string> firmwareVersion() const;

    // The board's number for a library call, the board claimed for this process; NoBoard when the
    // board is not open for the caller, BoardBusy when another program owns it.
    std::int16_t checkedNumber() const;

    void i2cWrite(int address, const pybind11::object &data, std::optional<int> reg) const;
    pybind11::bytes i2cRead(int address, int count, std::optional<int> reg) const;
    std::vector<int> scan() const;
    bool led(int led) const;
    void setLed(int led, bool on) const;

private:
    std::int16_t number_;
    std::string path_;
    std::optional<std::string> serial_;                           // empty when the board has none
    mutable std::optional<std::optional<std::string>> firmware_;  // empty until asked
    std::thread::id owner_;
    long process_;
    std::uint64_t connection_;
};

}  // namespace pelkhidpy
