// The command line as the tool reads it: where options may stand, how their values are taken,
// and the usage errors, each of which ends the tool with status 2 before anything is sent.
#include "arguments.h"
#include "commands.h"
#include "exit_status.h"
#include "run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace vcxctl;

// The parser is made once per thread and reads every command line of it; what it keeps from a
// parse is let go at the next, so a host that parses many lines does not grow with them.
TEST(Arguments, TheParserKeepsNothingOfEarlierLines)
{
    const std::vector<std::string> line = {"set", "42", "--board", "1", "--json", "--r1", "5e3"};
    ASSERT_EQ(parseArguments(line).error, "");
    const std::size_t afterOne = parserOptionsRemembered();
    EXPECT_GT(afterOne, 0u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(parseArguments(line).error, "");
    EXPECT_EQ(parserOptionsRemembered(), afterOne);
}

// Lines that are understood, and what they give.
TEST(Arguments, OptionsStandAnywhereAndTakeTheirValueInEitherForm)
{
    {
        const std::vector<std::string> line = {"set", "--vcom=4.2", "--board", "3", "--r1", "-5e3", "--clamp"};
        const ParsedArguments parsed = parseArguments(line);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.arguments.command, "set");
        EXPECT_TRUE(parsed.arguments.operands.empty());
        EXPECT_EQ(parsed.arguments.vcom, 4.2);
        EXPECT_EQ(parsed.arguments.r1, -5e3);
        EXPECT_EQ(parsed.arguments.board, 3);
        EXPECT_TRUE(parsed.arguments.clamp);
        // The tool's own options are not the command's business.
        EXPECT_EQ(parsed.arguments.given, (std::set<std::string>{"--vcom", "--r1", "--clamp"}));
    }
    {
        // Negative numbers are operands; a value is the next word whatever it looks like.
        const std::vector<std::string> line = {"--yes", "store", "-1", "--operator", "-x", "--json", "7"};
        const ParsedArguments parsed = parseArguments(line);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.arguments.command, "store");
        EXPECT_EQ(parsed.arguments.operands, (std::vector<std::string>{"-1", "7"}));
        EXPECT_EQ(parsed.arguments.operatorName, "-x");
        EXPECT_TRUE(parsed.arguments.yes);
        EXPECT_TRUE(parsed.arguments.json);
        // --yes is -y to the commands that take it.
        EXPECT_EQ(parsed.arguments.given, (std::set<std::string>{"-y", "--operator"}));
    }
    {
        // A repeated option keeps its last value; "--name=" is an empty value, not the next word.
        const std::vector<std::string> line = {"--bits", "8", "--bits=7", "tune", "--panel=", "P1"};
        const ParsedArguments parsed = parseArguments(line);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.arguments.bits, vcx5120a::BitMode::sevenBit);
        EXPECT_EQ(parsed.arguments.panel, "");
        EXPECT_EQ(parsed.arguments.operands, std::vector<std::string>{"P1"});
    }
    {
        const std::vector<std::string> line = {"-h", "sim", "--bench", "/tmp/b", "show", "2"};
        const ParsedArguments parsed = parseArguments(line);
        ASSERT_EQ(parsed.error, "");
        EXPECT_TRUE(parsed.arguments.help);
        EXPECT_EQ(parsed.arguments.benchFolder, "/tmp/b");
        EXPECT_EQ(parsed.arguments.operands, (std::vector<std::string>{"show", "2"}));
        EXPECT_TRUE(parsed.arguments.given.empty());
    }
    {
        // Nothing stays from the lines read before, nor from one that was refused.
        EXPECT_NE(parseArguments(std::vector<std::string>{"--yes", "--bits=7", "get", "--fast"}).error, "");
        const ParsedArguments parsed = parseArguments(std::vector<std::string>{"get"});
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.arguments.command, "get");
        EXPECT_TRUE(parsed.arguments.operands.empty());
        EXPECT_FALSE(parsed.arguments.yes || parsed.arguments.json || parsed.arguments.help);
        EXPECT_EQ(parsed.arguments.bits, vcx5120a::BitMode::eightBit);
        EXPECT_FALSE(parsed.arguments.panel || parsed.arguments.benchFolder || parsed.arguments.operatorName);
        EXPECT_TRUE(parsed.arguments.given.empty());
    }
}

// Where the command and its action are found: the first two words that are neither an option nor
// an option's value. Operands that spell a command or an action stay operands.
TEST(Arguments, TheCommandAndItsActionAreTheFirstWordsThatAreNoOption)
{
    const struct {
        std::vector<std::string> line;
        const char *command;
        std::vector<std::string> operands;
        std::set<std::string> given;
    } cases[] = {
        {{"--listen", "127.0.0.1:0", "--bench", "b", "sim", "meter", "2"}, "sim", {"meter", "2"}, {"--listen"}},
        {{"--by", "day", "records", "summary", "--csv"}, "records", {"summary"}, {"--by", "--csv"}},
        {{"trace", "set"}, "trace", {"set"}, {}},
        {{"i2c", "dump", "set"}, "i2c", {"dump", "set"}, {}},
        {{"records", "old", "summary"}, "records", {"old", "summary"}, {}},
        {{"--operator", "list", "store", "5"}, "store", {"5"}, {"--operator"}},
        // A word the tool has no command for is named as such, whatever options follow it.
        {{"flash", "--vcom", "4", "x"}, "flash", {"4", "x"}, {}},
        // An option of a command without one: the tool says that no command was given.
        {{"--vcom", "4"}, "", {}, {}},
    };
    for (const auto &c : cases) {
        const ParsedArguments parsed = parseArguments(c.line);
        ASSERT_EQ(parsed.error, "") << c.line.front();
        EXPECT_EQ(parsed.arguments.command, c.command);
        EXPECT_EQ(parsed.arguments.operands, c.operands) << c.line.front();
        EXPECT_EQ(parsed.arguments.given, c.given) << c.line.front();
    }
}

// What the table gives each command is what its help and the manual page describe.
TEST(Arguments, EveryOptionACommandTakesIsInItsHelpAndTheManualPage)
{
    std::ifstream file(VCXCTL_MAN_PAGE);
    ASSERT_TRUE(file) << VCXCTL_MAN_PAGE;
    const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The page writes each '-' of a name as "\-".
    const auto manual = [](const std::string &name) {
        std::string escaped;
        for (const char c : name)
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        return escaped;
    };
    for (const Command &command : commands()) {
        std::vector<const CommandOptions *> lists = {&command.options};
        for (const CommandAction &action : command.actions)
            lists.push_back(&action.options);
        for (const CommandOptions *options : lists)
            for (const CommandOption &option : *options) {
                EXPECT_NE(command.help.find(option.givenName()), std::string::npos)
                    << command.name << " takes " << option.givenName() << " but its help does not say so";
                EXPECT_NE(page.find(manual(option.givenName())), std::string::npos)
                    << command.name << " takes " << option.givenName() << " but the manual page does not say so";
            }
    }
}

struct UsageError {
    const char *name;
    std::vector<std::string> args;
    const char *says;
};

void PrintTo(const UsageError &c, std::ostream *os)
{
    *os << c.name;
}

class ArgumentsRefused : public ::testing::TestWithParam<UsageError> {};

// The parse names the fault, and the tool ends with status 2 and says it on standard error with
// nothing on standard output.
TEST_P(ArgumentsRefused, NamesTheFaultAndEndsWithStatusTwo)
{
    const UsageError &c = GetParam();
    EXPECT_EQ(parseArguments(c.args).error, c.says);

    std::ostringstream out, err;
    Console console{out, err, {}};
    EXPECT_EQ(run(c.args, console), kUsage);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), std::string("vcxctl: ") + c.says + "\n(vcxctl --help lists the commands and options)\n");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ArgumentsRefused,
    ::testing::Values(
        UsageError{"value_missing_at_the_end", {"set", "--vcom"}, "--vcom needs a value"},
        UsageError{"tool_value_missing", {"get", "--board"}, "--board needs a value"},
        UsageError{"unknown_option", {"get", "--fast"}, "unknown option --fast"},
        UsageError{"unknown_option_with_value", {"get", "--fast=1"}, "unknown option --fast"},
        UsageError{"unknown_short_option", {"get", "-q"}, "unknown option -q"},
        UsageError{"unknown_in_a_flag_group", {"store", "-yq"}, "unknown option -q"},
        UsageError{"no_prefix_matching", {"set", "--vc", "4"}, "unknown option --vc"},
        UsageError{"flag_with_a_value", {"--json=yes", "get"}, "--json takes no value"},
        // Not read as "without --store": a flag is only there or not.
        UsageError{"flag_with_false", {"tune", "--store=false"}, "--store takes no value"},
        UsageError{"long_yes_with_a_value", {"store", "--yes=1"}, "--yes takes no value"},
        UsageError{"not_a_number", {"set", "--vcom", "4V"}, "--vcom: '4V' is not a number"},
        UsageError{"empty_inline_value", {"set", "--vcom="}, "--vcom: '' is not a number"},
        UsageError{"empty_bench", {"--bench=", "sim", "show"}, "--bench: the bench needs a folder"},
        UsageError{"board_negative", {"--board", "-1", "get"}, "--board: board number '-1' is not a number from 0"},
        UsageError{"board_too_large", {"--board=32768", "get"}, "--board: board number '32768' is not a number from 0"},
        UsageError{"bits_word", {"--bits", "eight", "get"}, "--bits: bits must be 8 or 7, not 'eight'"},
        UsageError{"sim_and_bench",
                   {"--sim", "1", "--bench", "/tmp/b", "get"},
                   "--sim and --bench name different simulated boards; give one of them"},
        UsageError{"board_and_serial",
                   {"get", "--serial", "S1", "--board", "0"},
                   "--board and --serial both choose the board; give one of them"},
        UsageError{"end_of_options", {"get", "--", "1"}, "unknown option --"},
        // A command refuses what it does not take, wherever the option stands; an action with
        // options of its own refuses its command's.
        UsageError{"other_commands_option", {"get", "--vcom", "4"}, "get does not take --vcom"},
        UsageError{"before_the_command", {"--clamp", "get"}, "get does not take --clamp"},
        UsageError{"long_name_as_given", {"get", "--yes"}, "get does not take --yes"},
        UsageError{"in_a_flag_group", {"recall", "-yr"}, "recall does not take -y"},
        UsageError{"action_without_options", {"i2c", "get", "0x28", "-y"}, "i2c does not take -y"},
        UsageError{"action_with_options", {"i2c", "set", "0x28", "0", "1", "--csv"}, "i2c set does not take --csv"},
        UsageError{
            "commands_option_to_its_action", {"records", "report", "--csv"}, "records report does not take --csv"},
        UsageError{
            "sync_takes_only_records", {"records", "sync", "--station", "s"}, "records sync does not take --station"},
        UsageError{"meter_takes_no_divider", {"sim", "meter", "--avdd", "8"}, "sim meter does not take --avdd"},
        // The value check belongs to the option, whichever command takes it.
        UsageError{"search_word", {"tune", "--search", "fast"}, "--search: the search is golden or model, not 'fast'"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
