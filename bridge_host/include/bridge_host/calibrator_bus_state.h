// What a host can know of the calibrator's registers from the traffic it sees go by: the access
// mode last written, the byte last written to or read from the data register (the DAC register),
// and the EEPROM's byte as far as the traffic tells it. A store (a data write in EEPROM access)
// makes the EEPROM's byte known but not verified; a recall (a data read in EEPROM access) reads
// the EEPROM itself, so the byte it gives is known and verified. Only what the calibrator
// acknowledged counts: a request whose reply says "not acknowledged", or that was not written,
// changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include <pelkhid_report.h>
#include <vcx5120a/registers.h>

namespace bridgehost {

struct CalibratorRegisters {
    std::optional<vcx5120a::AccessMode> accessMode;
    std::optional<std::uint8_t> dacByte;
    std::optional<std::uint8_t> eepromByte;
    bool eepromVerified = false;

    bool operator==(const CalibratorRegisters &) const = default;
};

class CalibratorBusState {
public:
    using Report = std::array<std::uint8_t, PELKHID_REPORT_SIZE>;

    // One report of board `board` as the library's exchange observer gives it: marker '>' a
    // request written, '!' a request not written, '<' a reply read. True when the registers of
    // that board changed.
    bool take(int board, char marker, const Report &report);

    // The registers of a board as far as its traffic told them (all unknown for a board not seen).
    CalibratorRegisters registers(int board) const;

private:
    std::map<int, Report> pending_;  // the request written last, by board, until its reply
    std::map<int, CalibratorRegisters> boards_;
};

}  // namespace bridgehost
