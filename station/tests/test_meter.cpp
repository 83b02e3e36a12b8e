// Meters against scripted SCPI servers on 127.0.0.1: the identity asked once, averaged readings,
// and the faults a bench meets (no answer, garbage, nobody listening, a reply that never ends, a
// reply that comes after the time-out); then a USBTMC meter whose device is a terminal that the
// test answers on.
#include "pty_meter.h"
#include "scripted_meter.h"
#include "station/meter.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using stationtest::PtyMeter;
using stationtest::ScriptedMeter;

// The tests expect this as "0.3 s" in the error texts, so both must change together.
constexpr auto kShortTimeout = 300ms;

// The replies alternate between 4.5 V and 4502 mV, with different line ends. Four readings give
// (4.5 + 4.502 + 4.5 + 4.502) / 4 = 4.501; with the unit ignored the mean would be 2253.25.
TEST(Meter, AsksItsIdentityOnceAndAveragesReadings)
{
    // Declared before the server, whose thread changes it through the reference until the server
    // is destroyed.
    int reading = 0;
    ScriptedMeter server([&](const std::string &line) -> std::string {
        if (line == "*IDN?")
            return "ACME,DMM-1,SN42,1.0\n";
        if (line == "MEAS:VOLT:DC?")
            return ++reading % 2 ? "+4.50000000E+00\n" : "4502 mV\r\n";
        return {};
    });
    station::OpenedMeter opened = station::Meter::open(server.url());
    ASSERT_TRUE(opened.meter) << opened.error;
    EXPECT_EQ(opened.meter->identity(), "ACME,DMM-1,SN42,1.0");
    const station::Reading averaged = opened.meter->read("MEAS:VOLT:DC?", 4);
    ASSERT_TRUE(averaged.value) << averaged.error;
    EXPECT_NEAR(*averaged.value, 4.501, 1e-12);
    // The single *IDN? shows that identity() returns what open() already asked for.
    const std::vector<std::string> expected{"*IDN?", "MEAS:VOLT:DC?", "MEAS:VOLT:DC?", "MEAS:VOLT:DC?",
                                            "MEAS:VOLT:DC?"};
    EXPECT_EQ(server.received(), expected);
}

// The command itself gets no reply, so its effect is checked by a query: the server remembers the
// range and gives it back for CONF?.
TEST(Meter, CommandsWithoutReplyAreSentAsLines)
{
    std::string range = "AUTO";
    ScriptedMeter server([&](const std::string &line) -> std::string {
        if (line == "*IDN?")
            return "ACME,DMM-1,SN42,1.0\n";
        if (line.starts_with("CONF:VOLT:DC "))
            range = line.substr(13);
        if (line == "CONF?")
            return "VOLT " + range + "\n";
        return {};
    });
    station::OpenedMeter opened = station::Meter::open(server.url());
    ASSERT_TRUE(opened.meter) << opened.error;
    EXPECT_EQ(opened.meter->write("CONF:VOLT:DC 10"), "");
    const station::LineReply reply = opened.meter->ask("CONF?");
    ASSERT_TRUE(reply.line) << reply.error;
    EXPECT_EQ(*reply.line, "VOLT 10");
}

TEST(Meter, UrlsThatAreNoMeter)
{
    // These have a wrong scheme, no host, a port outside 1 to 65535 or none after the colon, an
    // unclosed bracket, or a device path that is relative or empty.
    for (const char *url : {"tcp://127.0.0.1", "scpi-tcp://", "scpi-tcp://host:0", "scpi-tcp://host:70000",
                            "scpi-tcp://host:", "scpi-tcp://[::1", "usbtmc://dev/usbtmc0", "usbtmc://"}) {
        const station::OpenedMeter opened = station::Meter::open(url);
        EXPECT_FALSE(opened.meter) << url;
        EXPECT_NE(opened.error.find("is no meter"), std::string::npos) << url << ": " << opened.error;
    }
    // The brackets keep the address's own colons apart from the port's and are not part of the
    // host.
    const station::ParsedMeterUrl v6 = station::parseMeterUrl("scpi-tcp://[::1]:6000");
    ASSERT_TRUE(v6.url);
    EXPECT_EQ(v6.url->host, "::1");
    EXPECT_EQ(v6.url->port, 6000);
    // A URL without a port is expected to get 5025.
    EXPECT_EQ(station::parseMeterUrl("scpi-tcp://dmm.lab").url->port, 5025);
    EXPECT_EQ(station::parseMeterUrl("usbtmc:///dev/usbtmc3").url->path, "/dev/usbtmc3");
}

struct FaultCase {
    const char *name;
    std::string reply;  // to MEAS:VOLT:DC?
    const char *error;  // a part of the reason
};

// Each fault gets a server of its own that still answers *IDN?, so open() succeeds and the failure
// falls in the reading.
TEST(Meter, FaultsEndTheReadingWithTheirReason)
{
    // An empty reply sends nothing at all. The 20000 digits have no line end and pass the
    // 4096-byte limit, while 4.5 without a line end must time out and not count as a value.
    const std::vector<FaultCase> cases = {
        {"no answer", "", "no answer within 0.3 s"},
        {"garbage", "OVLD\n", "no number"},
        {"glued text", "CH1:4.5\n", "is no number in volts"},
        {"never-ending reply", std::string(20000, '7'), "no end within 4096 bytes"},
        {"reply cut short", "4.5", "did not end within 0.3 s"},
    };
    for (const FaultCase &c : cases) {
        ScriptedMeter server([&](const std::string &line) -> std::string {
            return line == "*IDN?" ? "ACME,DMM-1,SN42,1.0\n" : c.reply;
        });
        station::OpenedMeter opened = station::Meter::open(server.url(), kShortTimeout);
        ASSERT_TRUE(opened.meter) << c.name << ": " << opened.error;
        const auto started = std::chrono::steady_clock::now();
        const station::Reading reading = opened.meter->read("MEAS:VOLT:DC?");
        EXPECT_FALSE(reading.value) << c.name;
        EXPECT_NE(reading.error.find(c.error), std::string::npos) << c.name << ": " << reading.error;
        // The bound leaves slack over the 0.3 s time-out for a slow machine, yet catches a reading
        // that goes on far too long.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << c.name;
    }
}

// The meter answers the first reading after the time-out and the next one at once. The late reply
// arrives while the meter waits for the second: only a new connection keeps it from being taken
// for the second reply.
TEST(Meter, ReplyAfterTheTimeOutIsNeverTakenForTheNextQuery)
{
    // The first query gives up at 400 ms and the second waits until about 800 ms, so the reply
    // sent at 550 ms falls in the second wait. A time-out above 550 ms would let the first query
    // succeed.
    constexpr auto kTimeout = 400ms;
    int asked = 0;
    ScriptedMeter server([&](const std::string &line) -> std::string {
        if (line == "*IDN?")
            return "ACME,DMM-1,SN42,1.0\n";
        if (++asked == 1) {
            std::this_thread::sleep_for(550ms);
            return "1.0\n";
        }
        return "2.0\n";
    });
    station::OpenedMeter opened = station::Meter::open(server.url(), kTimeout);
    ASSERT_TRUE(opened.meter) << opened.error;
    const station::LineReply late = opened.meter->ask("MEAS:VOLT:DC?");
    EXPECT_FALSE(late.line);
    EXPECT_NE(late.error.find("no answer within 0.4 s"), std::string::npos) << late.error;
    const station::LineReply next = opened.meter->ask("MEAS:VOLT:DC?");
    ASSERT_TRUE(next.line) << next.error;
    EXPECT_EQ(*next.line, "2.0");
    // A third query shows that no stale reply is left behind.
    EXPECT_EQ(opened.meter->read("MEAS:VOLT:DC?").value, 2.0);
}

TEST(Meter, ConnectionRefusedAndSilentIdentity)
{
    const std::string url = "scpi-tcp://127.0.0.1:" + std::to_string(stationtest::closedPort());
    const station::OpenedMeter refused = station::Meter::open(url, kShortTimeout);
    EXPECT_FALSE(refused.meter);
    EXPECT_NE(refused.error.find("cannot connect to the meter at " + url + ": Connection refused"), std::string::npos)
        << refused.error;

    // This server accepts the connection and stays silent, so open() fails in its own identity
    // query, and the reason must name that query.
    ScriptedMeter silent([](const std::string &) { return std::string(); });
    const station::OpenedMeter mute = station::Meter::open(silent.url(), kShortTimeout);
    EXPECT_FALSE(mute.meter);
    EXPECT_NE(mute.error.find("did not give its identity (*IDN?): '*IDN?': no answer"), std::string::npos)
        << mute.error;
}

// A terminal stands in for the USBTMC device: the meter opens its far end by path, and the test
// reads the queries and writes the replies at the near end.
std::string usbtmcIdentity(const std::string &line, const std::string &reply)
{
    return line == "*IDN?" ? "USB,DMM-2,SN7,2.1\n" : reply;
}

TEST(Meter, UsbtmcDeviceAnswersQueries)
{
    PtyMeter device;
    // The three lines are the identity and the two readings averaged below; the thread ends after
    // the third.
    device.answer(3, "\n", [](const std::string &line) { return usbtmcIdentity(line, "-1.25E-1\n"); });
    station::OpenedMeter opened = station::Meter::open("usbtmc://" + device.path(), 2s);
    ASSERT_TRUE(opened.meter) << opened.error;
    EXPECT_EQ(opened.meter->identity(), "USB,DMM-2,SN7,2.1");
    EXPECT_EQ(opened.meter->address(), "usbtmc://" + device.path());
    const station::Reading reading = opened.meter->read("MEAS:FLIC?", 2);
    device.wait();
    ASSERT_TRUE(reading.value) << reading.error;
    // -0.125 is a binary fraction, so the mean of two equal readings is exact.
    EXPECT_DOUBLE_EQ(*reading.value, -0.125);
    EXPECT_EQ(device.received(), (std::vector<std::string>{"*IDN?", "MEAS:FLIC?", "MEAS:FLIC?"}));
}

TEST(Meter, UsbtmcDeviceThatStopsAnswering)
{
    PtyMeter device;
    // The one answer goes to the identity. Then the thread ends while the near end stays open, so
    // the meter meets silence and not a closed line.
    device.answer(1, "\n", [](const std::string &line) { return usbtmcIdentity(line, ""); });
    station::OpenedMeter opened = station::Meter::open("usbtmc://" + device.path(), kShortTimeout);
    device.wait();
    ASSERT_TRUE(opened.meter) << opened.error;
    const station::Reading reading = opened.meter->read("MEAS:VOLT:DC?");
    EXPECT_FALSE(reading.value);
    EXPECT_NE(reading.error.find("no answer within 0.3 s"), std::string::npos) << reading.error;

    // A path that does not exist has to fail at opening, with the system's own reason in the text.
    const station::OpenedMeter missing = station::Meter::open("usbtmc:///dev/usbtmc-none", kShortTimeout);
    EXPECT_FALSE(missing.meter);
    EXPECT_NE(missing.error.find("cannot open the meter /dev/usbtmc-none: No such file"), std::string::npos)
        << missing.error;
}

}  // namespace
