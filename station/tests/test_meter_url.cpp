// The forms of meter text the table of transports reads: each URL and VISA alias into the URL it
// stands for (compared as its canonical text, which spells out every field), and the texts that
// are refused with the reason naming what is wrong.
#include "station/meter.h"
#include "station/meter_url.h"

#include <gtest/gtest.h>

namespace {

// Each row is checked by a round trip: text goes through parseMeterUrl, the result through
// canonicalMeterUrl, and what comes back must equal canonical exactly. A default that the text
// leaves out therefore has to be written out in canonical, such as port 5025 or baud=9600.
struct Accepted {
    const char *text;
    const char *canonical;
};

TEST(MeterUrl, FormsAndAliasesReadAsTheirCanonicalUrl)
{
    // Serial settings may be given in any order, but the canonical text puts them as baud, data,
    // parity, stop, eol: the first ttyS1 row gives eol first and gets it back last. A setting left
    // out is filled in, as stop=1 in the ttyACM0 row. The words of a VISA alias are read in upper
    // or lower case, and an IPv6 address keeps its brackets.
    const Accepted cases[] = {
        {"scpi-tcp://dmm.lab", "scpi-tcp://dmm.lab:5025"},
        {"scpi-tcp://127.0.0.1:6000/", "scpi-tcp://127.0.0.1:6000"},
        {"scpi-tcp://[::1]:6000", "scpi-tcp://[::1]:6000"},
        {"usbtmc:///dev/usbtmc3", "usbtmc:///dev/usbtmc3"},
        {"serial:///dev/ttyUSB0", "serial:///dev/ttyUSB0?baud=9600&data=8&parity=none&stop=1&eol=lf"},
        {"serial:///dev/ttyS1?eol=crlf&baud=115200&parity=even&data=7&stop=2",
         "serial:///dev/ttyS1?baud=115200&data=7&parity=even&stop=2&eol=crlf"},
        {"serial:///dev/ttyACM0?baud=300&data=5&parity=odd&eol=cr",
         "serial:///dev/ttyACM0?baud=300&data=5&parity=odd&stop=1&eol=cr"},
        {"TCPIP0::192.168.1.20::5025::SOCKET", "scpi-tcp://192.168.1.20:5025"},
        {"TCPIP::dmm.lab::5025::SOCKET", "scpi-tcp://dmm.lab:5025"},
        {"tcpip0::dmm.lab::1234::socket", "scpi-tcp://dmm.lab:1234"},
        {"TCPIP0::[fe80::1]::5025::SOCKET", "scpi-tcp://[fe80::1]:5025"},
        {"ASRL/dev/ttyUSB0::INSTR", "serial:///dev/ttyUSB0?baud=9600&data=8&parity=none&stop=1&eol=lf"},
        {"asrl/dev/ttyACM1::instr", "serial:///dev/ttyACM1?baud=9600&data=8&parity=none&stop=1&eol=lf"},
    };
    for (const Accepted &c : cases) {
        const station::ParsedMeterUrl parsed = station::parseMeterUrl(c.text);
        // This must be an ASSERT, because the next line dereferences parsed.url. A refused row
        // ends the test, so the rows after it are not checked in that run.
        ASSERT_TRUE(parsed.url) << c.text << ": " << parsed.error;
        EXPECT_EQ(station::canonicalMeterUrl(*parsed.url), c.canonical) << c.text;
    }
    // The rows above compare text only, so a mistake made alike by the parser and by
    // canonicalMeterUrl would cancel out. Here the fields themselves are read. The text gives
    // neither baud nor eol, so the 9600 and lf expected below are the defaults.
    const station::ParsedMeterUrl serial = station::parseMeterUrl("serial:///dev/ttyS1?data=7&parity=even&stop=2");
    ASSERT_TRUE(serial.url);
    EXPECT_EQ(serial.url->path, "/dev/ttyS1");
    // The outer parentheses keep the commas within the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(serial.url->serial, (station::SerialSettings{9600, 7, station::Parity::even, 2, station::LineEnd::lf}));
}

// The reason is looked for anywhere in the error, so rows can check different stretches of one
// message, as the USB0 and ASRL1 rows do.
struct Refused {
    const char *text;
    const char *reason;  // a part of it
};

TEST(MeterUrl, RefusedTextsNameWhatIsWrong)
{
    // Being a number is not enough for a baud: 9601 is refused in the same words as 'fast'. A '?'
    // with nothing after it counts as one empty setting, not as a URL without settings.
    const Refused cases[] = {
        {"tcp://127.0.0.1", "give scpi-tcp://HOST[:PORT], usbtmc:///dev/usbtmcN, serial:///dev/ttyUSB0"},
        {"serial://ttyUSB0", "serial:// needs a device path"},
        {"serial:///dev/ttyUSB0?baud=9601", "baud '9601' is no serial rate"},
        {"serial:///dev/ttyUSB0?baud=fast", "baud 'fast' is no serial rate"},
        {"serial:///dev/ttyUSB0?baud=460800", "baud '460800' is no serial rate"},
        {"serial:///dev/ttyUSB0?data=9", "data '9' must be 5, 6, 7 or 8 bits"},
        {"serial:///dev/ttyUSB0?data=4", "data '4' must be 5, 6, 7 or 8 bits"},
        {"serial:///dev/ttyUSB0?parity=mark", "parity 'mark' must be none, even or odd"},
        {"serial:///dev/ttyUSB0?stop=1.5", "stop '1.5' must be 1 or 2 bits"},
        {"serial:///dev/ttyUSB0?eol=nl", "eol 'nl' must be lf, crlf or cr"},
        {"serial:///dev/ttyUSB0?speed=9600", "unknown setting 'speed'"},
        {"serial:///dev/ttyUSB0?baud=9600&baud=19200", "baud is given twice"},
        {"serial:///dev/ttyUSB0?baud", "'baud' is no setting"},
        {"serial:///dev/ttyUSB0?", "'' is no setting"},
        {"USB0::0x0957::0x0607::MY123::INSTR", "a VISA resource this station cannot open; it serves scpi-tcp://"},
        {"GPIB0::22::INSTR", "a VISA resource this station cannot open"},
        {"TCPIP0::dmm.lab::inst0::INSTR", "a VISA resource this station cannot open"},
        {"TCPIP1::dmm.lab::5025::SOCKET", "a VISA resource this station cannot open"},
        {"ASRL1::INSTR", "it serves scpi-tcp://HOST[:PORT], usbtmc:///dev/usbtmcN, serial:///dev/ttyUSB0"},
        {"TCPIP0::dmm.lab::SOCKET", "a VISA socket needs its port"},
        {"TCPIP0::dmm.lab::99999::SOCKET", "the port must be 1..65535"},
        {"TCPIP0::::5025::SOCKET", "no host name or address"},
    };
    for (const Refused &c : cases) {
        const station::ParsedMeterUrl parsed = station::parseMeterUrl(c.text);
        EXPECT_FALSE(parsed.url) << c.text;
        // The common phrase and the row's reason are looked for separately, so their order within
        // the error is not checked.
        EXPECT_NE(parsed.error.find("is no meter: "), std::string::npos) << c.text << ": " << parsed.error;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.text << ": " << parsed.error;
    }
}

TEST(MeterUrl, SchemeWithoutTransportIsNotOpened)
{
    // Filling in the struct by hand skips parseMeterUrl, so it is the scheme check in Meter::open
    // itself that has to refuse.
    station::MeterUrl url;
    url.scheme = "gpib";
    const station::OpenedMeter opened = station::Meter::open(url);
    EXPECT_FALSE(opened.meter);
    EXPECT_NE(opened.error.find("no transport opens a meter of the scheme 'gpib'"), std::string::npos) << opened.error;
    // An unknown scheme has no canonical text; the result is empty, not an error.
    EXPECT_EQ(station::canonicalMeterUrl(url), "");
}

}  // namespace
