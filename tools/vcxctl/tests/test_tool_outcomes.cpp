// The real vcxctl's exit statuses, its store confirmation and its JSON for the calculator.
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

using namespace vcxctltest;

// Checks the tool from outside: by its exit status, by what it prints on its two streams, and by
// the requests its simulated boards received. The StatusCase rows go through one parameterised
// test body, which runs each row twice, plain and with --json. The confirmation test compares
// whole request lists, so it makes a new ToolProcess for each run. The calculator tests split flat
// JSON with members() and turn the text back into doubles, so they see the digits just as they
// were printed.
struct StatusCase {
    const char *name;
    std::vector<std::string> args;
    int status;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of StatusCase. Without it a failing case would be shown as raw bytes instead of
// its name.
void PrintTo(const StatusCase &c, std::ostream *os)
{
    *os << c.name;
}

class ToolStatus : public ::testing::TestWithParam<StatusCase> {};

// Usage errors and missing boards send nothing at all. With --json the same failure is also one
// JSON object on standard output whose kind follows the status.
TEST_P(ToolStatus, EndsWithItsStatusAndSendsNothing)
{
    const StatusCase &c = GetParam();
    ToolProcess tool;
    const ToolRun run = tool.run(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_FALSE(run.err.empty());
    // The reason belongs on standard error alone, so a script that reads standard output of the
    // plain run gets nothing it could take for a result.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_TRUE(tool.requests().empty());

    // The option goes in front of the row's own words, so it comes before the command and also
    // works for the row that has no command: "--sim 1" becomes "--json --sim 1".
    std::vector<std::string> withJson{"--json"};
    withJson.insert(withJson.end(), c.args.begin(), c.args.end());
    const ToolRun json = tool.run(withJson);
    EXPECT_EQ(json.status, c.status);
    // The error object alone, or inside what the command had to say (an empty board list).
    const std::string error = "\"error\":{\"status\":" + std::to_string(c.status) + ",\"kind\":\"" +
                              (c.status == 2 ? "usage" : "board") + "\",\"message\":\"";
    // The expected text stops at the opening quote of the message, so the wording may change while
    // status and kind may not. Status 3 gives "error":{"status":3,"kind":"board","message":" and
    // status 2 the same with "usage".
    EXPECT_TRUE(json.out.starts_with("{" + error) || json.out.starts_with("{\"boards\":[]," + error)) << json.out;
    // The first newline is also the last character, so the output is a single line.
    EXPECT_EQ(json.out.find('\n'), json.out.size() - 1) << json.out;
    // One brace closes the error object and one the object around it. This holds with a board list
    // too, since that list comes before the error.
    EXPECT_EQ(json.out.substr(json.out.size() - 3), "}}\n") << json.out;
    EXPECT_TRUE(tool.requests().empty());
}

// Some values sit just past a limit: 256 is one above the 8-bit top of 255, and 0x80 is 128, one
// above the 7-bit top of 127. With --sim 2 the boards are 0 and 1, so board 2 is missing and gives
// status 3. The bad dividers break R1 + R2: -133000 against the default R2 of 133000 makes it
// zero, and twice 1e308 overflows a double. The names become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, ToolStatus,
    ::testing::Values(
        StatusCase{"code_too_large", {"--sim", "1", "set", "256"}, 2},
        StatusCase{"code_too_large_7bit", {"--sim", "1", "--bits", "7", "set", "0x80"}, 2},
        StatusCase{"code_not_a_number", {"--sim", "1", "set", "12a"}, 2},
        StatusCase{"negative_code", {"--sim", "1", "store", "-1", "-y"}, 2},
        StatusCase{"code_and_vcom", {"--sim", "1", "set", "5", "--vcom", "4"}, 2},
        StatusCase{"unknown_command", {"--sim", "1", "write", "5"}, 2},
        StatusCase{"unknown_option", {"--sim", "1", "get", "--fast"}, 2},
        StatusCase{"option_of_another_command", {"--sim", "1", "get", "--r1", "5"}, 2},
        StatusCase{"bits_9", {"--sim", "1", "--bits", "9", "get"}, 2},
        StatusCase{"missing_value", {"--sim", "1", "set", "--vcom"}, 2},
        StatusCase{"store_without_terminal_or_y", {"--sim", "1", "store", "5"}, 2},
        StatusCase{
            "tune_store_without_y", {"--sim", "1", "tune", "--target", "4", "--measure", "echo 4", "--store"}, 2},
        StatusCase{"tune_without_measure", {"--sim", "1", "tune", "--target", "4"}, 2},
        StatusCase{"calc_unknown_series", {"calc", "--vmax", "5", "--series", "E12"}, 2},
        StatusCase{"trace_missing_file", {"trace", "/nonexistent/trace.log"}, 2},
        // No simulated board is no simulation: refused, never the USB devices.
        StatusCase{"sim_zero", {"--sim", "0", "store", "5", "-y"}, 2},
        StatusCase{"sim_nine", {"--sim", "9", "list"}, 2},
        StatusCase{"board_number_too_high", {"--sim", "2", "--board", "2", "set", "1"}, 3},
        StatusCase{"board_and_serial", {"--sim", "2", "--board", "1", "--serial", "SIM1001", "get"}, 2},
        StatusCase{"serial_and_board", {"--sim", "2", "--serial=SIM1001", "--board=0", "get"}, 2},
        StatusCase{"empty_serial", {"--sim", "2", "--serial", "", "get"}, 2},
        StatusCase{"unknown_serial", {"--sim", "2", "--serial", "SIM1002", "set", "1"}, 3},
        StatusCase{"no_command", {"--sim", "1"}, 2},
        StatusCase{"vcom_above_the_range", {"--sim", "1", "set", "--vcom", "6"}, 2},
        StatusCase{"vcom_below_the_range", {"--sim", "1", "set", "--vcom", "2.5"}, 2},
        StatusCase{"vcom_divider_without_range", {"--sim", "1", "set", "--vcom", "4", "--r1", "-133000"}, 2},
        StatusCase{
            "vcom_divider_not_finite", {"--sim", "1", "set", "--vcom", "4", "--r1", "1e308", "--r2", "1e308"}, 2},
        StatusCase{"calc_divider_without_range", {"calc", "--r1", "-200000"}, 2},
        StatusCase{"tune_divider_without_range",
                   {"--sim", "1", "tune", "--target", "4", "--measure", "echo 4", "--r2", "-83000"},
                   2},
        StatusCase{"tune_negative_timeout",
                   {"--sim", "1", "tune", "--target", "4", "--measure", "echo 4", "--measure-timeout", "0"},
                   2},
        StatusCase{"store_no_verify_without_y", {"--sim", "1", "store", "5", "--no-verify"}, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ToolHelp, EveryCommandHasItsHelpAndTheToolItsVersion)
{
    ToolProcess tool;
    for (const char *command : {"list", "scan", "get", "set", "store", "recall", "calc", "tune", "i2c", "spi", "gpio",
                                "led", "trace", "sim"}) {
        const ToolRun run = tool.run({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the rest of the help text is free.
        EXPECT_EQ(run.out.rfind(std::string("usage: vcxctl ") + command, 0), 0u) << run.out;
    }
    EXPECT_EQ(tool.run({"--help"}).status, 0);
    EXPECT_EQ(tool.run({"--version"}).out.rfind("vcxctl 1.3.0 (libpelkhid 1.3.0)", 0), 0u);
    EXPECT_TRUE(tool.requests().empty());
}

// On a terminal store asks; only "y" stores. The EEPROM access mode is selected only after a yes.
TEST(ToolStoreConfirmation, AsksOnATerminalAndStoresOnlyAfterYes)
{
    const Report eepromMode = i2cRequest(0x50, 2, {0x02, 0x00});
    const Report versionRequest = {0x01, 0x00, 0x01};
    {
        ToolProcess tool;
        const ToolRun run = tool.runOnTerminal({"--sim", "1", "store", "7"}, "n");
        // A declined question ends with the same status as a usage error, so a caller cannot take
        // it for a finished store.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("Store code 7 into the EEPROM of board 0 (SIM1000)? [y/N]"), std::string::npos)
            << run.err;
        // Only the firmware version that the record of the declined store asks for.
        EXPECT_EQ(tool.requests(), std::vector<Report>{versionRequest});
    }
    {
        ToolProcess tool;
        const ToolRun run = tool.runOnTerminal({"--sim", "1", "store", "7"}, "y");
        EXPECT_EQ(run.status, 0) << run.err;
        // The whole list is compared, so order and number count as well: the access mode is
        // selected anew before the write and again before the read that follows it, and the
        // version request comes last.
        const std::vector<Report> expected = {eepromMode,
                                              i2cRequest(0x50, 2, {0x00, 0x83}),
                                              eepromMode,
                                              i2cRequest(0x50, 1, {0x00}),
                                              i2cRequest(0x51, 1, {}),
                                              versionRequest};
        EXPECT_EQ(tool.requests(), expected);
    }
    {
        ToolProcess tool;  // -y: no question even on a terminal
        const ToolRun run = tool.runOnTerminal({"--sim", "1", "store", "7", "-y"}, "n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("[y/N]"), std::string::npos);
        // Six is the length of the list expected after a typed "y", so -y skips the question but
        // none of the requests.
        EXPECT_EQ(tool.requests().size(), 6u);
    }
}

// The JSON object's members as text, for objects without nesting.
std::map<std::string, std::string> members(std::string json)
{
    std::map<std::string, std::string> out;
    // Keeps what lies between the first and the last brace, which also drops the newline at the
    // end.
    json = json.substr(json.find('{') + 1, json.rfind('}') - json.find('{') - 1);
    std::size_t at = 0;
    // Each turn starts with `at` on the opening quote of a name. In "r1":83000,"r2":133000 the
    // colon is at 4 and the comma at 10, so the name is the 2 characters from 1, the value the 5
    // from 5, and the next turn starts at 11. Values stay raw text, and a comma inside one would
    // split it.
    while (at < json.size()) {
        const std::size_t colon = json.find(':', at);
        const std::size_t comma = json.find(',', colon);
        // After the last member there is no comma; the length is then huge, and substr cuts it at
        // the end of the text.
        out[json.substr(at + 1, colon - at - 2)] = json.substr(colon + 1, comma - colon - 1);
        at = comma == std::string::npos ? json.size() : comma + 1;
    }
    return out;
}

TEST(ToolCalc, GivesTheRangeOfTheDefaultDividerUnrounded)
{
    ToolProcess tool;
    const ToolRun run = tool.run({"--json", "calc", "--code", "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::string> m = members(run.out);
    // Code 0 draws the full AVDD / 20 through RSET: 0.4 V, 0.04 mA, scaled by 255/256.
    EXPECT_DOUBLE_EQ(std::strtod(m["vrset"].c_str(), nullptr), 0.4 * 255 / 256);
    EXPECT_DOUBLE_EQ(std::strtod(m["iout_ma"].c_str(), nullptr), 0.4 * 255 / 256 / 10000 * 1000);
    // Code 0 draws the largest current, so the output is at the bottom of its range. Both are
    // compared as text and must be printed with the same digits.
    EXPECT_EQ(m["vout"], m["vmin"]);
    // Doubles near 4.93 are about 9e-16 apart, so the tolerance leaves room for one step and fails
    // on a value rounded for display.
    EXPECT_NEAR(std::strtod(m["vmax"].c_str(), nullptr), 8.0 * 133000 / 216000, 1e-15);
    EXPECT_EQ(m["r1"], "83000");
    EXPECT_EQ(m["r2"], "133000");
    EXPECT_EQ(m["avdd"], "8");
    EXPECT_EQ(m["rset"], "10000");
    EXPECT_EQ(m["code"], "0");
    EXPECT_EQ(m["bits"], "8");
    // Looking up a missing name in the map adds it, but the checks above would then fail on its
    // empty text. The count shows that there is no twelfth member.
    EXPECT_EQ(m.size(), 11u);
}

TEST(ToolCalc, GivesTheNearestSeriesResistorsAndTheirRange)
{
    ToolProcess tool;
    struct Case {
        const char *series;
        double r1, r2;
    };
    // 5 V .. 3 V from 8 V, 10 kohm: R1 = 80313.7, R2 = 133856.2 ohm.
    for (const Case c : {Case{"E96", 80600, 133000}, Case{"E24", 82000, 130000}}) {
        const ToolRun run = tool.run({"--json", "calc", "--vmax", "5", "--vmin", "3", "--series", c.series});
        ASSERT_EQ(run.status, 0) << run.err;
        std::map<std::string, std::string> m = members(run.out);
        // These fit the wanted range: 8 V * 133856.2 / 214169.9 is 5 V, and the full current of
        // 0.03984375 mA through R1 parallel to R2, 50196 ohm, drops the 2 V down to 3 V.
        EXPECT_NEAR(std::strtod(m["r1"].c_str(), nullptr), 80313.72549, 1e-4);
        EXPECT_NEAR(std::strtod(m["r2"].c_str(), nullptr), 133856.2092, 1e-4);
        EXPECT_EQ(std::strtod(m["r1_series"].c_str(), nullptr), c.r1) << c.series;
        EXPECT_EQ(std::strtod(m["r2_series"].c_str(), nullptr), c.r2) << c.series;
        const double vmax = 8.0 * c.r2 / (c.r1 + c.r2);  // no current at the top code
        EXPECT_NEAR(std::strtod(m["vmax_series"].c_str(), nullptr), vmax, 1e-12);
        const double vmin = std::strtod(m["vmin_series"].c_str(), nullptr);
        // The bounds are loose because series values move the range: the bottom is about 2.98 V
        // for E96 and 2.90 V for E24.
        EXPECT_GT(vmin, 2.8);
        EXPECT_LT(vmin, 3.2);
    }
}

}  // namespace
