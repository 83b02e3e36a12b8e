// The command line read with CLI11: one subcommand per command of the command table, and one
// below it per action that takes options of its own ("records summary"), each with the options the
// table gives it and the tool's own. So a command refuses the options it does not take as the line
// is read.
#include "arguments.h"

#include "command_options.h"
#include "commands.h"
#include "numbers.h"
#include "pelkhid.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace vcxctl {

namespace {

// The tool's own options, which every command takes.
const CommandOptions &toolOptions()
{
    static const CommandOptions options = {
        checked("--board", "N",
                [](Arguments &a, const std::string &value) -> std::string {
                    const std::optional<int> n = parseInteger(value);
                    if (!n || *n < 0 || *n > std::numeric_limits<std::int16_t>::max())
                        return "board number '" + value + "' is not a number from 0";
                    a.board = static_cast<std::int16_t>(*n);
                    return {};
                }),
        checked("--serial", "S",
                [](Arguments &a, const std::string &value) -> std::string {
                    if (value.empty())
                        return "the serial number is empty";
                    a.serial = value;
                    return {};
                }),
        checked("--bits", "8|7",
                [](Arguments &a, const std::string &value) -> std::string {
                    const std::optional<vcx5120a::BitMode> mode =
                        value.size() == 1 ? vcx5120a::bitModeOf(value[0] - '0') : std::nullopt;
                    if (!mode)
                        return "bits must be 8 or 7, not '" + value + "'";
                    a.bits = *mode;
                    return {};
                }),
        checked("--sim", "N",
                [](Arguments &a, const std::string &value) -> std::string {
                    const std::optional<int> n = parseInteger(value);
                    // No board at all is no simulation: --sim never falls back to the USB devices.
                    if (!n || *n < 1 || *n > PELKHID_SIM_BOARDS_MAX)
                        return "simulated boards must be 1.." + std::to_string(PELKHID_SIM_BOARDS_MAX) + ", not '" +
                               value + "'";
                    a.simulatedBoards = *n;
                    return {};
                }),
        checked("--bench", "DIR",
                [](Arguments &a, const std::string &value) -> std::string {
                    if (value.empty())
                        return "the bench needs a folder";
                    a.benchFolder = value;
                    return {};
                }),
        text("--trace", "FILE", &Arguments::traceFile),
        flag("--json", &Arguments::json),
        flag("-h,--help", &Arguments::help),
        flag("--version", &Arguments::version),
    };
    return options;
}

// The option that a word the parser did not take names: "--name" of "--name=VALUE", "-y" of "-yq".
std::string optionNameOf(const std::string &word)
{
    if (word.starts_with("--"))
        return word.substr(0, word.find('='));
    return word.substr(0, 2);
}

// CLI11 2.1's clear() keeps the list of the options each earlier parse read, so a parser used
// for many command lines grows by every word it has ever read; this one forgets that list before
// each parse (later CLI11 versions clear it themselves).
class ReusableApp : public CLI::App {
public:
    explicit ReusableApp(std::string name = {}) : CLI::App("", std::move(name)) {}
    void forgetEarlierParses() { parse_order_.clear(); }
    std::size_t optionsReadSoFar() const { return parse_order().size(); }
};

// One level of the parser: the tool itself (no command yet), a command, or an action of one.
struct Level {
    std::shared_ptr<ReusableApp> app;
    const Command *command = nullptr;  // null for the tool
    std::string_view action;           // empty but for an action
    // Its own options as added, with the table's rows they came from (the tool's are not here).
    std::vector<std::pair<const CLI::Option *, const CommandOption *>> own;
    std::vector<std::string> words;  // the words that are no option, in their order

    // How messages name it: "set", "records summary".
    std::string name() const { return std::string(command->name) + (action.empty() ? "" : " " + std::string(action)); }
};

// Where the command and its action stand among the words, as the parser will read them.
struct Placement {
    std::optional<std::size_t> command;  // the first word that is no option nor an option's value
    std::optional<std::size_t> action;   // the next such word
    std::string error;
};

// The parser, its options bound to a scratch Arguments that each parse starts afresh. Options
// stand anywhere after the program name: the words are first placed (the command's word, then its
// action's, then the others in their order) since CLI11 reads a subcommand's options after its
// name. Only the subcommands of the placed command and action are enabled, so that an operand
// that happens to spell a command stays an operand. The help is the tool's own (help.cpp), so the
// parser's is left out; options a level does not take are collected, to be named in the tool's
// words.
class CommandLine {
public:
    CommandLine()
    {
        Level &tool = addLevel(nullptr, {}, nullptr, {});
        tool.app->require_subcommand(0, 1);
        for (const Command &command : commands()) {
            Level &commandLevel = addLevel(&command, {}, tool.app.get(), command.options);
            commandLevel.app->require_subcommand(0, 1);
            ReusableApp *parent = commandLevel.app.get();
            for (const CommandAction &action : command.actions)
                addLevel(&command, action.name, parent, action.options);
        }
        for (const CommandOption &option : toolOptions())
            noteNames(option);
    }
    CommandLine(const CommandLine &) = delete;
    CommandLine &operator=(const CommandLine &) = delete;

    std::size_t optionsRemembered() const
    {
        std::size_t read = 0;
        for (const Level &level : levels_)
            read += level.app->optionsReadSoFar();
        return read;
    }

    ParsedArguments parse(std::span<const std::string> args)
    {
        scratch_ = Arguments{};
        for (Level &level : levels_)
            level.words.clear();
        ParsedArguments parsed;
        parsed.error = read(args);
        parsed.arguments = std::move(scratch_);
        return parsed;
    }

private:
    Level &addLevel(const Command *command, std::string_view action, ReusableApp *parent, const CommandOptions &options)
    {
        Level &level = levels_.emplace_back();
        level.command = command;
        level.action = action;
        level.app = std::make_shared<ReusableApp>(std::string(action.empty() && command ? command->name : action));
        ReusableApp &app = *level.app;
        app.set_help_flag();
        app.allow_extras();
        app.add_option("words", level.words)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        for (const CommandOption &option : toolOptions())
            addOption(app, option);
        for (const CommandOption &option : options) {
            level.own.emplace_back(addOption(app, option), &option);
            noteNames(option);
        }
        if (parent)
            parent->add_subcommand(level.app);
        return level;
    }

    CLI::Option *addOption(ReusableApp &app, const CommandOption &option)
    {
        // A flag takes no value: "--json=false" is refused rather than read as no --json (the
        // parser lets "--json=true" through, which says the same as "--json").
        if (option.isFlag())
            return app.add_flag(option.names, scratch_.*option.flag)->disable_flag_override();
        CLI::Option *added =
            app.add_option_function<std::string>(option.names, [this, &option](const std::string &value) {
                if (std::string error = option.set(scratch_, value); !error.empty())
                    throw CLI::ValidationError(option.longName(), error);
            });
        // A repeated option keeps its last value.
        added->type_name(option.valueName)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        return added;
    }

    // Every name some level takes, and those of the options with a value.
    void noteNames(const CommandOption &option)
    {
        for (const std::string &name : {option.givenName(), option.longName()}) {
            known_.insert(name);
            if (!option.isFlag())
                takingValue_.insert(name);
        }
    }

    // "--name=" with nothing after the sign is an empty value, as it reads; the parser would take
    // the next word instead, so it gets the empty value as a word of its own.
    std::vector<std::string> splitEmptyValues(std::span<const std::string> args) const
    {
        std::vector<std::string> words;
        words.reserve(args.size() + 1);
        for (const std::string &arg : args) {
            if (arg.size() > 3 && arg.starts_with("--") && arg.find('=') == arg.size() - 1 &&
                takingValue_.contains(arg.substr(0, arg.size() - 1))) {
                words.push_back(arg.substr(0, arg.size() - 1));
                words.emplace_back();
            } else {
                words.push_back(arg);
            }
        }
        return words;
    }

    // Finds the command's and the action's words as CLI11 tells words apart: "--" and a word
    // that starts with '-' but not with "-<digit>" are options ("-1" is a word), and an option
    // that takes a value without "=" takes the next word whatever it is.
    Placement place(const std::vector<std::string> &words) const
    {
        Placement placed;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::string &word = words[i];
            if (word == "--") {
                // The parser has no use for the end of its options: no operand starts with "-".
                placed.error = "unknown option --";
                return placed;
            }
            const bool option = word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
            if (option) {
                if (word.find('=') == std::string::npos && takingValue_.contains(word))
                    ++i;
                continue;
            }
            if (!placed.command)
                placed.command = i;
            else {
                placed.action = i;
                break;
            }
        }
        return placed;
    }

    Level *levelOf(const Command *command, std::string_view action)
    {
        for (Level &level : levels_)
            if (level.command == command && level.action == action)
                return &level;
        return nullptr;
    }

    std::string read(std::span<const std::string> args)
    {
        std::vector<std::string> words = splitEmptyValues(args);
        Placement placed = place(words);
        if (!placed.error.empty())
            return placed.error;
        const Command *command = placed.command ? findCommand(words[*placed.command]) : nullptr;
        Level *commandLevel = command ? levelOf(command, {}) : nullptr;
        Level *actionLevel = commandLevel && placed.action ? levelOf(command, words[*placed.action]) : nullptr;
        for (Level &level : levels_)
            if (level.command)
                level.app->disabled(&level != commandLevel && &level != actionLevel);
        Level &tool = levels_.front();
        Level &leaf = actionLevel ? *actionLevel : commandLevel ? *commandLevel : tool;

        // The command's word first, then the action's, then the others; the parser takes them
        // last first.
        std::vector<std::string> ordered;
        ordered.reserve(words.size());
        if (commandLevel)
            ordered.push_back(words[*placed.command]);
        if (actionLevel)
            ordered.push_back(words[*placed.action]);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (!(commandLevel && i == placed.command) && !(actionLevel && i == placed.action))
                ordered.push_back(words[i]);
        std::reverse(ordered.begin(), ordered.end());
        try {
            for (Level &level : levels_)
                level.app->forgetEarlierParses();
            tool.app->parse(ordered);
        } catch (const CLI::ArgumentMismatch &error) {
            return mismatchError(args, error);
        } catch (const CLI::Error &error) {
            return error.what();
        }

        Arguments &a = scratch_;
        for (const std::string &extra : leaf.app->remaining()) {
            const std::string name = optionNameOf(extra);
            if (!known_.contains(name))
                return "unknown option " + name;
            // Without a command an option of one waits for it: the tool says no command was given.
            if (commandLevel)
                return leaf.name() + " does not take " + name;
        }
        if (placed.command)
            a.command = words[*placed.command];
        if (commandLevel) {
            if (actionLevel)
                a.operands.emplace_back(actionLevel->action);
            a.operands.insert(a.operands.end(), leaf.words.begin(), leaf.words.end());
            for (const auto &[option, row] : leaf.own)
                if (option->count() > 0)
                    a.given.insert(row->givenName());
        } else if (placed.command && !tool.words.empty()) {
            a.operands.assign(tool.words.begin() + 1, tool.words.end());
        }
        a.bitsGiven = leaf.app->count("--bits") + tool.app->count("--bits") > 0;
        // The library takes the boards of a bench only without PELKHID_SIM; both at once is a mistake.
        if (a.simulatedBoards && a.benchFolder)
            return "--sim and --bench name different simulated boards; give one of them";
        // A number and a serial number might name two boards; the tool does not guess which one.
        if (leaf.app->count("--board") + tool.app->count("--board") > 0 && a.serial)
            return "--board and --serial both choose the board; give one of them";
        return {};
    }

    // The parser's two mismatches in the tool's words: an option that takes a value ends the line
    // without one (the parser takes the next word as the value whatever it is), or a flag was
    // given one ("--json=yes").
    std::string mismatchError(std::span<const std::string> args, const CLI::ArgumentMismatch &error) const
    {
        if (!args.empty() && takingValue_.contains(args.back()))
            return args.back() + " needs a value";
        for (const std::string &arg : args) {
            const std::string name = arg.substr(0, arg.find('='));
            if (name.size() < arg.size() && name.starts_with("--") && known_.contains(name) &&
                !takingValue_.contains(name))
                return name + " takes no value";
        }
        return error.what();
    }

    // Levels are never moved: the parser holds their word lists.
    std::deque<Level> levels_;
    Arguments scratch_;
    std::set<std::string, std::less<>> known_;
    std::set<std::string, std::less<>> takingValue_;
};

CommandLine &threadsCommandLine()
{
    // Made once per thread: making the parser costs far more than a parse.
    thread_local CommandLine commandLine;
    return commandLine;
}

}  // namespace

ParsedArguments parseArguments(std::span<const std::string> args)
{
    return threadsCommandLine().parse(args);
}

std::size_t parserOptionsRemembered()
{
    return threadsCommandLine().optionsRemembered();
}

}  // namespace vcxctl
