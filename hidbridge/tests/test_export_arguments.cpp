// What every export does with an invalid board number and with arguments it cannot use.
#include <functional>

#include "byte_array.h"
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

// The wrappers of toggleSCL and showVersion return this so that they fit a call that yields an
// int. Comparing it with itself cannot fail, so for those two exports the test rests on the box
// and request checks. It lies apart from the results 0 and 1 that the other rows expect.
constexpr int kNoResult = 1000;  // the exports that return nothing

// Builds a tagged value with the type chosen freely, so that a test can also make one whose type
// the exports do not accept.
pelkHID_Tagged tagged(std::uint16_t type, std::int64_t value)
{
    pelkHID_Tagged t{};
    t.type = type;
    t.value = value;
    return t;
}

// The exports take their inputs by pointer, so even constants need an address. At namespace scope
// these can be used inside the lambdas without a capture, and they outlive each call. kByte stands
// in for several unrelated arguments (register, count, option, pin), because its value 1 is usable
// in each of those places.
const std::uint8_t kAddress = 0x28;
const std::uint8_t kByte = 1;
const std::int16_t kFlag = -1;
const std::int16_t kLed = 0;

// One row per export. The lambda hides the export's own signature and fills in usable arguments,
// leaving the board number as the one thing that is wrong.
struct ExportCase {
    const char *name;
    // The number comes in by value, and the lambda hands the export the address of its own
    // parameter, which is valid until the call returns.
    std::function<int(std::int16_t)> call;  // the export on board number n
    // This differs by export and does not follow from set or get: setLEDState gives 1, but
    // setGPIOValue gives 0.
    int invalidResult;
    // GoogleTest finds this through argument-dependent lookup and prints the row's name in a
    // failure instead of the raw bytes of the struct.
    friend void PrintTo(const ExportCase &c, std::ostream *os) { *os << c.name; }
};

class InvalidBoard : public SimBoards, public ::testing::WithParamInterface<ExportCase> {};

// Board numbers -1 and the board count: the box with that number, nothing sent, the result.
TEST_P(InvalidBoard, BoxNothingSentAndItsResult)
{
    const ExportCase &c = GetParam();
    // Two boards take the numbers 0 and 1, so 2 is the first number past the end and -1 the last
    // one before the start.
    connectTo(2);
    for (const std::int16_t n : {std::int16_t{-1}, std::int16_t{2}}) {
        // Both numbers run in one test, so the box of the first pass has to go before the second
        // pass expects exactly one box.
        boxes.shown.clear();
        EXPECT_EQ(c.call(n), c.invalidResult) << n;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Invalid HID Number: " + std::to_string(n)});
        // The EXPECT above does not end the test when no box came; at() then throws, where
        // operator[] would read past the end.
        EXPECT_EQ(boxes.shown.at(0).buttons, PELKHID_BUTTONS_OK);
    }
    // Counts cannot be negative, so a sum of 0 means that neither board got a request, and a call
    // that fell back to another board would show up too.
    EXPECT_EQ(pelkSim_requestCount(0) + pelkSim_requestCount(1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, InvalidBoard,
    ::testing::Values(
        ExportCase{"doI2CRead",
                   [](std::int16_t n) {
                       // Both arrays have a count of 0, which is within the accepted range, so the
                       // call is turned down for its board number.
                       pelkHID_ByteArray data{}, registers{};
                       return pelkHID_doI2CRead(&kAddress, &kByte, &kByte, &data, &registers, &n, &kFlag);
                   },
                   1},
        ExportCase{"doI2CWrite",
                   [](std::int16_t n) {
                       const pelkHID_ByteArray data = arrayOf({0});
                       pelkHID_ByteArray registers{};
                       return pelkHID_doI2CWrite(&kAddress, &kByte, &kByte, &data, &registers, &n, &kFlag);
                   },
                   1},
        ExportCase{"probeI2CAddress", [](std::int16_t n) { return pelkHID_probeI2CAddress(&kAddress, &n, &kByte); }, 1},
        ExportCase{"toggleSCL",
                   [](std::int16_t n) {
                       pelkHID_toggleSCL(&n);
                       return kNoResult;
                   },
                   kNoResult},
        ExportCase{"getI2COptions", [](std::int16_t n) { return int{pelkHID_getI2COptions(&n)}; }, 0},
        ExportCase{"setI2COptions", [](std::int16_t n) { return pelkHID_setI2COptions(&kByte, &kByte, &n); }, 1},
        ExportCase{"getSMBusFrequency", [](std::int16_t n) { return pelkHID_getSMBusFrequency(&n); }, 0},
        ExportCase{"getSMBusTimerCount", [](std::int16_t n) { return pelkHID_getSMBusTimerCount(&n); }, 0},
        ExportCase{"setSMBusTimerCount", [](std::int16_t n) { return pelkHID_setSMBusTimerCount(&kByte, &n); }, 1},
        ExportCase{"getSPIClockDivisor",
                   [](std::int16_t n) {
                       // The tagged exports take the board number with a type. The rows use I16,
                       // I32 and I64 between them, so the number, including -1 widened to 64 bits,
                       // is read correctly from more than one integer type.
                       const pelkHID_Tagged t = tagged(PELKHID_TAG_I16, n);
                       return int{pelkHID_getSPIClockDivisor(&t)};
                   },
                   0},
        ExportCase{"setSPIClockDivisor", [](std::int16_t n) { return pelkHID_setSPIClockDivisor(&kByte, &n); }, 1},
        ExportCase{"getSPIOptions",
                   [](std::int16_t n) {
                       const pelkHID_Tagged t = tagged(PELKHID_TAG_I32, n);
                       return int{pelkHID_getSPIOptions(&t)};
                   },
                   0},
        ExportCase{"setSPIOptions",
                   [](std::int16_t n) {
                       // The options are a whole number and therefore usable; the board in the
                       // next value is what fails.
                       const pelkHID_Tagged options = tagged(PELKHID_TAG_U8, 3);
                       const pelkHID_Tagged t = tagged(PELKHID_TAG_I64, n);
                       return pelkHID_setSPIOptions(&options, &t);
                   },
                   1},
        ExportCase{"doSPITransaction",
                   [](std::int16_t n) {
                       pelkHID_ByteArray data = arrayOf({0xAA});
                       return pelkHID_doSPITransaction(&kByte, &data, &kFlag, &n, &kFlag, &kByte);
                   },
                   1},
        ExportCase{"getSystemClockFrequency",
                   [](std::int16_t n) {
                       const pelkHID_Tagged t = tagged(PELKHID_TAG_I16, n);
                       return pelkHID_getSystemClockFrequency(&t);
                   },
                   0},
        ExportCase{"setGPIOConfiguration",
                   [](std::int16_t n) { return pelkHID_setGPIOConfiguration(&kByte, &kByte, &kFlag, &n); }, 0},
        ExportCase{"getGPIOConfiguration",
                   [](std::int16_t n) {
                       pelkHID_ByteArray a{};
                       return pelkHID_getGPIOConfiguration(&a, &n);
                   },
                   0},
        ExportCase{"setGPIOValue", [](std::int16_t n) { return pelkHID_setGPIOValue(&kByte, &kByte, &n); }, 0},
        ExportCase{"getGPIOValue",
                   [](std::int16_t n) {
                       pelkHID_ByteArray a{};
                       return pelkHID_getGPIOValue(&a, &kFlag, &n);
                   },
                   0},
        ExportCase{"getLEDState", [](std::int16_t n) { return pelkHID_getLEDState(&kLed, &n); }, 0},
        ExportCase{"setLEDState", [](std::int16_t n) { return pelkHID_setLEDState(&kByte, &kLed, &n); }, 1},
        ExportCase{"indicateSelectedModule", [](std::int16_t n) { return pelkHID_indicateSelectedModule(&n); }, 1},
        ExportCase{"showVersion",
                   [](std::int16_t n) {
                       pelkHID_showVersion(&n);
                       return kNoResult;
                   },
                   kNoResult}),
    [](const ::testing::TestParamInfo<ExportCase> &info) { return std::string(info.param.name); });

// The counterpart of ExportCase with the board fixed: the call takes no number, and each row
// spoils one argument while the others stay usable.
struct BadArguments {
    const char *name;
    std::function<int()> call;  // on board 0, which is open
    // The same value as invalidResult in that export's ExportCase row, so a change to one table
    // has to be made in the other as well.
    int result;
    friend void PrintTo(const BadArguments &c, std::ostream *os) { *os << c.name; }
};

class UnusableArguments : public SimBoards, public ::testing::WithParamInterface<BadArguments> {};

// A NULL pointer, an array count outside 0..256 or a tagged value that is no whole number:
// nothing sent, no box, the export's invalid-board result.
TEST_P(UnusableArguments, NothingSentNoBox)
{
    // With one board connected, number 0 is valid, so the result cannot come from the board number
    // check.
    connectTo(1);
    EXPECT_EQ(GetParam().call(), GetParam().result);
    EXPECT_TRUE(requestsOf(0).empty());
    // This is what sets the case apart from a bad board number, which gives the same result but
    // does show a box.
    EXPECT_TRUE(boxes.shown.empty());
}

const std::int16_t kBoard = 0;

// Sets the count alone and leaves the bytes zero, so the count may disagree with what the array
// can hold; arrayOf is for the rows that need a proper array.
pelkHID_ByteArray withCount(std::int32_t count)
{
    pelkHID_ByteArray a{};
    a.count = count;
    return a;
}

// Board 0 as a tagged value, for the exports that do not take a plain 16-bit number. One row also
// passes it as the options, where any whole number will do.
const pelkHID_Tagged kTaggedBoard = tagged(PELKHID_TAG_I16, 0);
// The value 0 would name the open board, so an export that read the value without looking at the
// type would carry on with board 0 instead of refusing.
const pelkHID_Tagged kDouble = tagged(5, 0);  // a floating-point value
const pelkHID_Tagged kText = tagged(8, 0);    // a string

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableArguments,
    ::testing::Values(
        BadArguments{"write_null_address",
                     [] {
                         // Data and registers are both in range here, which leaves the null
                         // address as the only reason to refuse.
                         const pelkHID_ByteArray data = arrayOf({0});
                         pelkHID_ByteArray registers{};
                         return pelkHID_doI2CWrite(nullptr, &kByte, &kByte, &data, &registers, &kBoard, &kFlag);
                     },
                     1},
        BadArguments{"write_null_data",
                     [] {
                         pelkHID_ByteArray registers{};
                         return pelkHID_doI2CWrite(&kAddress, &kByte, &kByte, nullptr, &registers, &kBoard, &kFlag);
                     },
                     1},
        BadArguments{"write_data_count_257",
                     [] {
                         // 257 is the first count above the limit of 256. The separate count
                         // argument is still 1, so the array's own count is what gets refused.
                         const pelkHID_ByteArray data = withCount(257);
                         pelkHID_ByteArray registers{};
                         return pelkHID_doI2CWrite(&kAddress, &kByte, &kByte, &data, &registers, &kBoard, &kFlag);
                     },
                     1},
        BadArguments{"write_registers_count_negative",
                     [] {
                         const pelkHID_ByteArray data = arrayOf({0});
                         // The registers array is checked as well as the data: -1 is the first
                         // count below the range, and the data beside it is in order.
                         pelkHID_ByteArray registers = withCount(-1);
                         return pelkHID_doI2CWrite(&kAddress, &kByte, &kByte, &data, &registers, &kBoard, &kFlag);
                     },
                     1},
        BadArguments{"write_null_silent_nack",
                     [] {
                         // The null is the last argument, so this row fails if the pointer checks
                         // stop before the end of the list.
                         const pelkHID_ByteArray data = arrayOf({0});
                         pelkHID_ByteArray registers{};
                         return pelkHID_doI2CWrite(&kAddress, &kByte, &kByte, &data, &registers, &kBoard, nullptr);
                     },
                     1},
        BadArguments{"read_null_board",
                     [] {
                         // A null board pointer is treated as an unusable argument and not as a
                         // bad number, so no "Invalid HID Number" box is expected.
                         pelkHID_ByteArray data{}, registers{};
                         return pelkHID_doI2CRead(&kAddress, &kByte, &kByte, &data, &registers, nullptr, &kFlag);
                     },
                     1},
        BadArguments{"read_data_count_negative",
                     [] {
                         // Only data gets the count of -5; registers is a declarator of its own
                         // and stays zeroed.
                         pelkHID_ByteArray data = withCount(-5), registers{};
                         return pelkHID_doI2CRead(&kAddress, &kByte, &kByte, &data, &registers, &kBoard, &kFlag);
                     },
                     1},
        BadArguments{"probe_null_register", [] { return pelkHID_probeI2CAddress(&kAddress, &kBoard, nullptr); }, 1},
        BadArguments{"toggle_null",
                     [] {
                         pelkHID_toggleSCL(nullptr);
                         return kNoResult;
                     },
                     kNoResult},
        BadArguments{"get_i2c_options_null", [] { return int{pelkHID_getI2COptions(nullptr)}; }, 0},
        BadArguments{"set_i2c_options_null_toggle", [] { return pelkHID_setI2COptions(&kByte, nullptr, &kBoard); }, 1},
        BadArguments{"smbus_frequency_null", [] { return pelkHID_getSMBusFrequency(nullptr); }, 0},
        BadArguments{"smbus_timer_null", [] { return pelkHID_getSMBusTimerCount(nullptr); }, 0},
        BadArguments{"set_smbus_timer_null", [] { return pelkHID_setSMBusTimerCount(nullptr, &kBoard); }, 1},
        BadArguments{"spi_divisor_null", [] { return int{pelkHID_getSPIClockDivisor(nullptr)}; }, 0},
        BadArguments{"spi_divisor_double", [] { return int{pelkHID_getSPIClockDivisor(&kDouble)}; }, 0},
        BadArguments{"set_spi_divisor_null", [] { return pelkHID_setSPIClockDivisor(nullptr, &kBoard); }, 1},
        BadArguments{"spi_options_text", [] { return int{pelkHID_getSPIOptions(&kText)}; }, 0},
        BadArguments{"set_spi_options_double_options", [] { return pelkHID_setSPIOptions(&kDouble, &kTaggedBoard); },
                     1},
        BadArguments{"set_spi_options_null_board", [] { return pelkHID_setSPIOptions(&kTaggedBoard, nullptr); }, 1},
        BadArguments{"spi_transaction_count_300",
                     [] {
                         // The array is also checked on the SPI path, here with a count well
                         // beyond 256 while the byte passed as the first argument stays 1.
                         pelkHID_ByteArray data = withCount(300);
                         return pelkHID_doSPITransaction(&kByte, &data, &kFlag, &kBoard, &kFlag, &kByte);
                     },
                     1},
        BadArguments{"spi_transaction_null_extra",
                     [] {
                         pelkHID_ByteArray data = arrayOf({0xAA});
                         return pelkHID_doSPITransaction(&kByte, &data, &kFlag, &kBoard, &kFlag, nullptr);
                     },
                     1},
        BadArguments{"system_clock_text", [] { return pelkHID_getSystemClockFrequency(&kText); }, 0},
        BadArguments{"gpio_configuration_null_flag",
                     [] { return pelkHID_setGPIOConfiguration(&kByte, &kByte, nullptr, &kBoard); }, 0},
        BadArguments{"get_gpio_configuration_null", [] { return pelkHID_getGPIOConfiguration(nullptr, &kBoard); }, 0},
        BadArguments{"get_gpio_configuration_count_257",
                     [] {
                         // The count is checked on the way in even for a get, so a caller has to
                         // set it before the call; an uninitialised array may be refused.
                         pelkHID_ByteArray a = withCount(257);
                         return pelkHID_getGPIOConfiguration(&a, &kBoard);
                     },
                     0},
        BadArguments{"gpio_value_null", [] { return pelkHID_setGPIOValue(&kByte, nullptr, &kBoard); }, 0},
        BadArguments{"get_gpio_value_null_flag",
                     [] {
                         // The zeroed array is usable, as its count of 0 is in range, so the null
                         // flag decides the result.
                         pelkHID_ByteArray a{};
                         return pelkHID_getGPIOValue(&a, nullptr, &kBoard);
                     },
                     0},
        BadArguments{"get_led_null", [] { return pelkHID_getLEDState(nullptr, &kBoard); }, 0},
        BadArguments{"set_led_null", [] { return pelkHID_setLEDState(nullptr, &kLed, &kBoard); }, 1},
        BadArguments{"indicate_null", [] { return pelkHID_indicateSelectedModule(nullptr); }, 1},
        BadArguments{"version_null",
                     [] {
                         // With no result to compare, this row shows that the call returns on a
                         // null pointer and leaves no request or box behind.
                         pelkHID_showVersion(nullptr);
                         return kNoResult;
                     },
                     kNoResult}),
    [](const ::testing::TestParamInfo<BadArguments> &info) { return std::string(info.param.name); });

}  // namespace
