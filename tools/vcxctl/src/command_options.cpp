/*
 * Builds the tables of command-line options that tie each option's names to a member of Arguments.
 * flag() makes an option without a value, while real() and text() wrap checked() with a setter
 * that stores the value. The tables are put together from these and can be merged with joined(),
 * so that commands share one definition of a group of options.
 */
#include "command_options.h"

#include "numbers.h"

namespace vcxctl {

std::string CommandOption::givenName() const
{
    // Without a comma, find() gives npos and substr() returns the whole string, so a single name
    // serves as both given and long name. "-b,--board" yields "-b" here and "--board" from
    // longName().
    return names.substr(0, names.find(','));
}

std::string CommandOption::longName() const
{
    const std::size_t comma = names.rfind(',');
    return comma == std::string::npos ? names : names.substr(comma + 1);
}

bool CommandOption::named(std::string_view name) const
{
    return name == givenName() || name == longName();
}

CommandOption flag(std::string names, bool Arguments::*member)
{
    // Value name and setter stay empty and the member pointer is set; checked() does the reverse,
    // with a null pointer.
    return {std::move(names), {}, {}, member};
}

CommandOption real(std::string names, std::string valueName, std::optional<double> Arguments::*member)
{
    // The setter returns an empty string for success and the complaint otherwise; on a bad number
    // the member keeps its old value. `member` is captured by value because the setter outlives
    // this call.
    return checked(std::move(names), std::move(valueName), [member](Arguments &a, const std::string &value) {
        const std::optional<double> number = parseReal(value);
        if (!number)
            return "'" + value + "' is not a number";
        a.*member = number;
        return std::string();
    });
}

CommandOption text(std::string names, std::string valueName, std::optional<std::string> Arguments::*member)
{
    return checked(std::move(names), std::move(valueName), [member](Arguments &a, const std::string &value) {
        a.*member = value;
        return std::string();
    });
}

CommandOption checked(std::string names, std::string valueName,
                      std::function<std::string(Arguments &, const std::string &value)> set)
{
    return {std::move(names), std::move(valueName), std::move(set), nullptr};
}

CommandOptions joined(std::initializer_list<CommandOptions> lists)
{
    CommandOptions all;
    // Order is kept and repeated options are not removed, so the lists should not overlap.
    for (const CommandOptions &list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

const CommandOptions &dividerOptions()
{
    // Built on the first call and kept for the whole run, so callers may hold on to the reference.
    static const CommandOptions options = {
        real("--avdd", "V", &Arguments::avdd),
        real("--rset", "OHM", &Arguments::rset),
        real("--r1", "OHM", &Arguments::r1),
        real("--r2", "OHM", &Arguments::r2),
    };
    return options;
}

const CommandOptions &recordOptions()
{
    static const CommandOptions options = {
        text("--records", "WHERE", &Arguments::records),
        text("--station", "S", &Arguments::station),
        text("--operator", "NAME", &Arguments::operatorName),
        text("--panel", "ID", &Arguments::panel),
    };
    return options;
}

const CommandOptions &recordFilterOptions()
{
    // joined() copies the record options, so an option added to recordOptions() appears here too.
    static const CommandOptions options = joined({
        recordOptions(),
        {
            text("--since", "TIME", &Arguments::since),
            text("--until", "TIME", &Arguments::until),
            text("--mode", "MODE", &Arguments::mode),
            text("--verdict", "VERDICT", &Arguments::verdict),
        },
    });
    return options;
}

}  // namespace vcxctl
