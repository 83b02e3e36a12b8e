// The public report layout (pelkhid_report.h) against the library: a C host that builds a request
// from the layout's names alone gets the very report the library sends for the same call. The
// library writes a set command's data bytes as a list after the subcommand, not by their names,
// so each set command has a row.
#include <functional>
#include <ostream>

#include "report_layout_host.h"
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

const std::int16_t kBoard = 0;

struct LayoutCase {
    const char *name;
    std::function<void()> send;                 // the export call, to board 0
    std::function<void(std::uint8_t *)> build;  // the C host's request for it
};

void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

pelkHID_Tagged tagged(std::int64_t value)
{
    return pelkHID_Tagged{PELKHID_TAG_I16, {}, value};
}

class ReportLayout : public SimBoards, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ReportLayout, AHostBuildsTheLibrarysRequestFromTheNames)
{
    connectTo(1);
    pelkSim_clearLog();
    GetParam().send();
    const std::vector<Report64> requests = requestsOf(0);
    ASSERT_FALSE(requests.empty());
    Report64 expected{};
    GetParam().build(expected.data());
    EXPECT_EQ(requests.back(), expected);
}

// Distinct values in every field, so a field named at a neighbour's byte shows.
INSTANTIATE_TEST_SUITE_P(
    SetAndGet, ReportLayout,
    ::testing::Values(LayoutCase{"led",
                                 [] {
                                     const std::uint8_t on = 1;
                                     const std::int16_t led = 1;
                                     pelkHID_setLEDState(&on, &led, &kBoard);  // the other LED is off
                                 },
                                 [](std::uint8_t *r) { hostLedRequest(r, 0x02); }},
                      LayoutCase{"gpio_configuration",
                                 [] {
                                     const std::uint8_t first = 0xA1, second = 0xB2;
                                     const std::int16_t flag = PELKHID_TRUE;
                                     pelkHID_setGPIOConfiguration(&first, &second, &flag, &kBoard);
                                 },
                                 [](std::uint8_t *r) { hostGpioConfigurationRequest(r, 0xA1, 0xB2, 1); }},
                      LayoutCase{"gpio_value",
                                 [] {
                                     const std::uint8_t first = 0xC3, second = 0xD4;
                                     pelkHID_setGPIOValue(&first, &second, &kBoard);
                                 },
                                 [](std::uint8_t *r) { hostGpioValueRequest(r, 0xC3, 0xD4); }},
                      LayoutCase{"gpio_value_query",
                                 [] {
                                     pelkHID_ByteArray values{};
                                     const std::int16_t flag = PELKHID_TRUE;
                                     pelkHID_getGPIOValue(&values, &flag, &kBoard);
                                 },
                                 [](std::uint8_t *r) { hostGpioValueQuery(r, 1); }},
                      LayoutCase{"i2c_options_with_scl_toggle",
                                 [] {
                                     const std::uint8_t options = 6, toggle = 1;
                                     pelkHID_setI2COptions(&options, &toggle, &kBoard);
                                 },
                                 [](std::uint8_t *r) { hostI2cOptionsRequest(r, 6, 1); }},
                      LayoutCase{"smbus_timer_count",
                                 [] {
                                     const std::uint8_t count = 0x2A;
                                     pelkHID_setSMBusTimerCount(&count, &kBoard);
                                 },
                                 [](std::uint8_t *r) { hostSmbusTimerCountRequest(r, 0x2A); }},
                      LayoutCase{"spi_options",
                                 [] {
                                     const pelkHID_Tagged options = tagged(5), board = tagged(kBoard);
                                     pelkHID_setSPIOptions(&options, &board);
                                 },
                                 [](std::uint8_t *r) { hostSpiOptionsRequest(r, 5); }},
                      LayoutCase{"spi_clock_divisor",
                                 [] {
                                     const std::uint8_t divisor = 9;
                                     pelkHID_setSPIClockDivisor(&divisor, &kBoard);
                                 },
                                 [](std::uint8_t *r) { hostSpiDivisorRequest(r, 9); }}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

}  // namespace
