// The library's message boxes, shown through the host's handler (pelkHID_setMessageHandler).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/device_lock.h"

namespace pelkhid {

// Shows text with the buttons (PELKHID_BUTTONS_*) and returns the answer (PELKHID_ANSWER_*).
std::int32_t showMessage(const std::string &text, std::int32_t buttons);

// The texts of every box the library shows, lines broken with CR LF.
inline constexpr const char *kCrLf = "\r\n";

struct BoardIdentity;
struct VersionFields;

// "board <n> (serial number <serial>)", or "board <n> (<path>)" for a board without one.
std::string describeBoard(std::int64_t hidNumber, const BoardIdentity &identity);
// "Please check USB connection." and the reason on the next line, the first line of every box
// about the USB connection.
std::string checkUsbText(const std::string &reason);
// The connect found no bridge board.
std::string usbNotFoundText();
// A request could not be written (the reply wait's box).
std::string checkStatusText();
// An I2C transfer's request could not be written, or its reply not read.
std::string usbTransferErrorText(bool reading);
// An I2C transfer was not acknowledged.
std::string invalidI2cAddressText();
// A board number that names no open board.
std::string invalidHidNumberText(std::int64_t hidNumber);
// An LED number other than 0 or 1.
std::string ledNumberText();
// The board reported SDA held low after the SCL toggle.
std::string sdaErrorText();
// A repeated I2C transfer's board did not come back after Retry.
std::string boardGoneText(std::int64_t hidNumber, const BoardIdentity &identity);
// One line about a device that would not open: "<what> is in use by <program> (process <pid>)."
// when another process holds it, else "Cannot open <what>: <reason>.".
std::string cannotOpenLine(const std::string &what, const std::string &reason,
                           const std::optional<DeviceHolder> &heldBy);
// A handle this process inherited from the process that opened it (through fork) and will not use.
std::string openedElsewhereText(std::int64_t hidNumber, const BoardIdentity &identity, long opener, long self);
// The connect found no board: the not-found text and a line per device that would not open.
std::string notFoundText(const std::vector<std::string> &cannotOpenLines);
// Boards the table had would not open again (others may have): a line each and the choice.
std::string knownBoardsFailedText(const std::vector<std::string> &cannotOpenLines);
// "Firmware Version <major>.<minor> - <year>/<month name>/<day>" from the version get's reply;
// "Firmware Version <major>.<minor> - date unknown" when the month lies outside 1..12 or the year
// does not fit 16 bits signed (byte 4 of 128 or more); "Firmware Version unknown" without a reply.
std::string firmwareVersionText(const std::optional<VersionFields> &version);

}  // namespace pelkhid
