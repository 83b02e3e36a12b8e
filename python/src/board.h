// One bridge board as connect() returned it: its number, device path, USB serial number and
// firmware version, and
// the raw bus and LED commands. A Board belongs to the thread that connected it and to that
// connection: on another thread, or after the next connect() or close(), it raises NoBoardError
// and sends nothing.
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
    const std::optional<std::string> &firmwareVersion() const { return firmware_; }

    // The board's number for a library call; NoBoard when the board is not open for the caller.
    std::int16_t checkedNumber() const;

    void i2cWrite(int address, const pybind11::object &data, std::optional<int> reg) const;
    pybind11::bytes i2cRead(int address, int count, std::optional<int> reg) const;
    std::vector<int> scan() const;
    bool led(int led) const;
    void setLed(int led, bool on) const;

private:
    std::int16_t number_;
    std::string path_;
    std::optional<std::string> serial_;  // empty when the board has none
    std::optional<std::string> firmware_;
    std::thread::id owner_;
    std::uint64_t connection_;
};

}  // namespace pelkhidpy
