#include "arguments.h"

#include "numbers.h"
#include "pelkhid.h"
#include "station/minimize.h"
#include "station/recipe.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace vcxctl {

namespace {

// Reads an option's value into the arguments; gives the reason when the value is refused.
using Setter = std::function<std::string(Arguments &, const std::string &value)>;

Setter realInto(std::optional<double> Arguments::*member)
{
    return [member](Arguments &a, const std::string &value) -> std::string {
        const std::optional<double> number = parseReal(value);
        if (!number)
            return "'" + value + "' is not a number";
        a.*member = number;
        return {};
    };
}

Setter textInto(std::optional<std::string> Arguments::*member)
{
    return [member](Arguments &a, const std::string &value) -> std::string {
        a.*member = value;
        return {};
    };
}

struct ValueOption {
    std::string name;
    std::string valueName;  // what the value is, in the parser's "needs a value" message
    bool tool;              // the tool's own option, which every command takes
    Setter set;
};

// Options that take a value.
const std::vector<ValueOption> &valueOptions()
{
    static const std::vector<ValueOption> options = {
        {"--board", "N", true,
         [](Arguments &a, const std::string &value) -> std::string {
             const std::optional<int> n = parseInteger(value);
             if (!n || *n < 0 || *n > std::numeric_limits<std::int16_t>::max())
                 return "board number '" + value + "' is not a number from 0";
             a.board = static_cast<std::int16_t>(*n);
             return {};
         }},
        {"--serial", "S", true,
         [](Arguments &a, const std::string &value) -> std::string {
             if (value.empty())
                 return "the serial number is empty";
             a.serial = value;
             return {};
         }},
        {"--bits", "8|7", true,
         [](Arguments &a, const std::string &value) -> std::string {
             const std::optional<vcx5120a::BitMode> mode =
                 value.size() == 1 ? vcx5120a::bitModeOf(value[0] - '0') : std::nullopt;
             if (!mode)
                 return "bits must be 8 or 7, not '" + value + "'";
             a.bits = *mode;
             return {};
         }},
        {"--sim", "N", true,
         [](Arguments &a, const std::string &value) -> std::string {
             const std::optional<int> n = parseInteger(value);
             // No board at all is no simulation: --sim never falls back to the USB devices.
             if (!n || *n < 1 || *n > PELKHID_SIM_BOARDS_MAX) {
                 std::string error = "simulated boards must be 1..";
                 error += std::to_string(PELKHID_SIM_BOARDS_MAX);
                 error += ", not '";
                 error += value;
                 error += "'";
                 return error;
             }
             a.simulatedBoards = *n;
             return {};
         }},
        {"--bench", "DIR", true,
         [](Arguments &a, const std::string &value) -> std::string {
             if (value.empty())
                 return "the bench needs a folder";
             a.benchFolder = value;
             return {};
         }},
        {"--trace", "FILE", true, textInto(&Arguments::traceFile)},
        {"--vcom", "VOLTS", false, realInto(&Arguments::vcom)},
        {"--avdd", "V", false, realInto(&Arguments::avdd)},
        {"--rset", "OHM", false, realInto(&Arguments::rset)},
        {"--r1", "OHM", false, realInto(&Arguments::r1)},
        {"--r2", "OHM", false, realInto(&Arguments::r2)},
        {"--vmax", "V", false, realInto(&Arguments::vmax)},
        {"--vmin", "V", false, realInto(&Arguments::vmin)},
        {"--target", "VOLTS", false, realInto(&Arguments::target)},
        {"--tolerance", "V", false, realInto(&Arguments::tolerance)},
        {"--measure-timeout", "S", false, realInto(&Arguments::measureTimeout)},
        {"--code", "CODE", false, textInto(&Arguments::code)},
        {"--series", "E24|E96", false, textInto(&Arguments::series)},
        {"--measure", "COMMAND", false, textInto(&Arguments::measure)},
        {"--gain", "G", false, realInto(&Arguments::gain)},
        {"--offset", "V", false, realInto(&Arguments::offset)},
        {"--noise", "V", false, realInto(&Arguments::noise)},
        {"--meter", "URL", false, textInto(&Arguments::meter)},
        {"--query", "Q", false, textInto(&Arguments::query)},
        {"--settle", "MS", false, textInto(&Arguments::settle)},
        {"--average", "N", false, textInto(&Arguments::average)},
        {"--records", "WHERE", false, textInto(&Arguments::records)},
        {"--station", "S", false, textInto(&Arguments::station)},
        {"--operator", "NAME", false, textInto(&Arguments::operatorName)},
        {"--panel", "ID", false, textInto(&Arguments::panel)},
        {"--since", "TIME", false, textInto(&Arguments::since)},
        {"--until", "TIME", false, textInto(&Arguments::until)},
        {"--mode", "MODE", false, textInto(&Arguments::mode)},
        {"--verdict", "VERDICT", false, textInto(&Arguments::verdict)},
        {"--by", "GROUP", false, textInto(&Arguments::groupBy)},
        {"--shifts", "SPEC", false, textInto(&Arguments::shifts)},
        {"--html", "FILE", false, textInto(&Arguments::html)},
        {"--listen", "ADDRESS:PORT", false, textInto(&Arguments::listen)},
        {"--flicker-optimum", "CODE", false, textInto(&Arguments::flickerOptimum)},
        {"--code-window", "LO..HI", false, textInto(&Arguments::codeWindow)},
        {"--recipe", "FILE", false, textInto(&Arguments::recipe)},
        {"--max-reading", "X", false, realInto(&Arguments::maxReading)},
        {"--integration", "MS", false, textInto(&Arguments::integration)},
        {"--noise-floor", "X", false, realInto(&Arguments::noiseFloor)},
        {"--search", "golden|model", false,
         [](Arguments &a, const std::string &value) -> std::string {
             if (!station::searchNamed(value))
                 return "the search is golden or model, not '" + value + "'";
             a.search = value;
             return {};
         }},
    };
    return options;
}

struct Flag {
    std::string names;  // as the parser takes them: "-y,--yes"
    std::string longName;
    std::string given;  // the name a command's list of the options it takes uses
    bool tool;
    bool Arguments::*member;
};

const std::vector<Flag> &flags()
{
    static const std::vector<Flag> list = {
        {"--json", "--json", "--json", true, &Arguments::json},
        {"-h,--help", "--help", "--help", true, &Arguments::help},
        {"--version", "--version", "--version", true, &Arguments::version},
        {"--store", "--store", "--store", false, &Arguments::store},
        {"-y,--yes", "--yes", "-y", false, &Arguments::yes},
        {"--clamp", "--clamp", "--clamp", false, &Arguments::clamp},
        {"--no-verify", "--no-verify", "--no-verify", false, &Arguments::noVerify},
        {"-r,--read-back", "--read-back", "-r", false, &Arguments::readBack},
        {"--minimize", "--minimize", "--minimize", false, &Arguments::minimize},
        {"--csv", "--csv", "--csv", false, &Arguments::csv},
        {"--store-on-fail", "--store-on-fail", "--store-on-fail", false, &Arguments::storeOnFail},
    };
    return list;
}

bool takesValue(std::string_view name)
{
    const std::vector<ValueOption> &options = valueOptions();
    return std::any_of(options.begin(), options.end(), [&](const ValueOption &o) { return o.name == name; });
}

// The parser's words, last first as it takes them. "--name=" with nothing after the sign is an
// empty value, as it reads; the parser would take the next word instead, so it gets the empty
// value as a word of its own.
std::vector<std::string> parserWords(std::span<const std::string> args)
{
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    for (const std::string &arg : args) {
        if (arg.size() > 3 && arg.starts_with("--") && arg.find('=') == arg.size() - 1 &&
            takesValue(std::string_view(arg).substr(0, arg.size() - 1))) {
            words.push_back(arg.substr(0, arg.size() - 1));
            words.emplace_back();
        } else {
            words.push_back(arg);
        }
    }
    std::reverse(words.begin(), words.end());
    return words;
}

// The option that a word the parser did not know names: "--name" of "--name=VALUE".
std::string unknownOptionName(const std::string &word)
{
    if (word.starts_with("--"))
        return word.substr(0, word.find('='));
    return word;
}

// The parser's two mismatches in the tool's words: an option that takes a value ends the line
// without one (the parser takes the next word as the value whatever it is), or a flag was given
// one ("--json=yes").
std::string mismatchError(std::span<const std::string> args, const CLI::ArgumentMismatch &error)
{
    if (!args.empty())
        for (const ValueOption &option : valueOptions())
            if (args.back() == option.name)
                return option.name + " needs a value";
    for (const std::string &arg : args) {
        const std::string name = arg.substr(0, arg.find('='));
        if (name.size() < arg.size())
            for (const Flag &flag : flags())
                if (name == flag.longName)
                    return name + " takes no value";
    }
    return error.what();
}

// CLI11 2.1's clear() keeps the list of the options each earlier parse read, so a parser used
// for many command lines grows by every word it has ever read; this one forgets that list before
// each parse (later CLI11 versions clear it themselves).
class ReusableApp : public CLI::App {
public:
    void forgetEarlierParses() { parse_order_.clear(); }
    std::size_t optionsReadSoFar() const { return parse_order().size(); }
};

// The parser, its options bound to a scratch Arguments that each parse starts afresh. Options
// stand anywhere after the program name: the command and its operands are the words that are no
// option, in their order. The help is the tool's own (help.cpp), so the parser's is left out;
// options it does not know are collected, to be named in the tool's words.
class CommandLine {
public:
    CommandLine()
    {
        app_.set_help_flag();
        app_.allow_extras();
        app_.add_option("words", words_)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        for (const ValueOption &option : valueOptions()) {
            CLI::Option *added =
                app_.add_option_function<std::string>(option.name, [this, &option](const std::string &value) {
                    if (std::string error = option.set(scratch_, value); !error.empty())
                        throw CLI::ValidationError(option.name, error);
                });
            // A repeated option keeps its last value.
            added->type_name(option.valueName)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
            if (!option.tool)
                commandOptions_.emplace_back(added, &option.name);
        }
        for (const Flag &flag : flags()) {
            // A flag takes no value: "--json=false" is refused rather than read as no --json (the
            // parser lets "--json=true" through, which says the same as "--json").
            CLI::Option *added = app_.add_flag(flag.names, scratch_.*flag.member)->disable_flag_override();
            if (!flag.tool)
                commandOptions_.emplace_back(added, &flag.given);
        }
    }
    CommandLine(const CommandLine &) = delete;
    CommandLine &operator=(const CommandLine &) = delete;

    std::size_t optionsRemembered() const { return app_.optionsReadSoFar(); }

    ParsedArguments parse(std::span<const std::string> args)
    {
        scratch_ = Arguments{};
        words_.clear();
        ParsedArguments parsed;
        parsed.error = read(args);
        parsed.arguments = std::move(scratch_);
        return parsed;
    }

private:
    std::string read(std::span<const std::string> args)
    {
        try {
            app_.forgetEarlierParses();
            app_.parse(parserWords(args));
        } catch (const CLI::ArgumentMismatch &error) {
            return mismatchError(args, error);
        } catch (const CLI::Error &error) {
            return error.what();
        }
        if (const std::vector<std::string> unknown = app_.remaining(); !unknown.empty())
            return "unknown option " + unknownOptionName(unknown.front());
        Arguments &a = scratch_;
        if (!words_.empty()) {
            a.command = words_.front();
            a.operands.assign(words_.begin() + 1, words_.end());
        }
        a.bitsGiven = app_.count("--bits") > 0;
        for (const auto &[option, name] : commandOptions_)
            if (option->count() > 0)
                a.given.insert(*name);
        // The library takes the boards of a bench only without PELKHID_SIM; both at once is a mistake.
        if (a.simulatedBoards && a.benchFolder)
            return "--sim and --bench name different simulated boards; give one of them";
        // A number and a serial number might name two boards; the tool does not guess which one.
        if (app_.count("--board") > 0 && a.serial)
            return "--board and --serial both choose the board; give one of them";
        return {};
    }

    ReusableApp app_;
    Arguments scratch_;
    std::vector<std::string> words_;
    // The commands' options, with the name a command's list of the options it takes uses.
    std::vector<std::pair<const CLI::Option *, const std::string *>> commandOptions_;
};

}  // namespace

namespace {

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

std::string refuseOtherOptions(const Arguments &arguments, const std::set<std::string> &allowed)
{
    for (const std::string &name : arguments.given)
        if (!allowed.contains(name))
            return arguments.command + " does not take " + name;
    return {};
}

std::string withRecipe(Arguments &arguments)
{
    if (!arguments.recipe)
        return {};
    const station::LoadedRecipe loaded = station::loadRecipe(*arguments.recipe);
    if (!loaded.recipe)
        return "--recipe: " + loaded.error;
    const station::Recipe &recipe = *loaded.recipe;
    Arguments &a = arguments;
    const auto unless = [&](const char *option) { return !a.given.contains(option); };
    arguments.recipeName = recipe.name;
    if (!a.bitsGiven)
        a.bits = recipe.bits;
    if (unless("--avdd"))
        a.avdd = recipe.avdd;
    if (unless("--rset"))
        a.rset = recipe.rset;
    if (unless("--r1"))
        a.r1 = recipe.r1;
    if (unless("--r2"))
        a.r2 = recipe.r2;
    // The mode is the recipe's unless the command line chooses one (--target or --minimize); its
    // limits are taken only with it.
    if (a.command == "tune" && unless("--target") && unless("--minimize")) {
        if (recipe.mode == station::RunMode::flicker) {
            a.minimize = true;
            if (unless("--max-reading"))
                a.maxReading = recipe.maxReading;
            if (unless("--search") && recipe.search)
                a.search = std::string(station::searchName(*recipe.search));
        } else {
            a.target = recipe.target;
            if (unless("--tolerance"))
                a.tolerance = recipe.tolerance;
        }
    }
    if (a.command == "tune") {
        if (unless("--code-window") && recipe.codeLow)
            a.codeWindow = std::to_string(*recipe.codeLow) + ".." + std::to_string(*recipe.codeHigh);
        if (unless("--meter") && unless("--measure") && recipe.meter.url)
            a.meter = recipe.meter.url;
        if (unless("--query") && unless("--measure") && recipe.meter.query)
            a.query = recipe.meter.query;
        if (unless("--settle") && recipe.meter.settleMs)
            a.settle = std::to_string(*recipe.meter.settleMs);
        if (unless("--average") && recipe.meter.average)
            a.average = std::to_string(*recipe.meter.average);
        if (unless("--measure-timeout") && recipe.meter.timeoutS)
            a.measureTimeout = recipe.meter.timeoutS;
    }
    if (unless("--records") && recipe.recordsLocation)
        a.records = recipe.recordsLocation;
    if (unless("--station") && recipe.station)
        a.station = recipe.station;
    if (recipe.panelPattern) {
        if (!a.panel)
            return "the recipe " + recipe.name + " (" + recipe.file + ") takes panel IDs matching " +
                   *recipe.panelPattern + ": give --panel ID";
        if (!recipe.panelMatches(*a.panel))
            return "the panel ID '" + *a.panel + "' does not match the recipe " + recipe.name + "'s pattern " +
                   *recipe.panelPattern;
    }
    return {};
}

}  // namespace vcxctl
