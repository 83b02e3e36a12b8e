// get, set, store and recall: the calibrator's four operations, each one sequence of the
// calibrator component on the chosen board.
#include "chosen_board.h"
#include "calibration_record.h"
#include "commands.h"
#include "divider_arguments.h"
#include "exit_status.h"
#include "output/json_writer.h"
#include "numbers.h"

namespace vcxctl {

namespace {

// Turns the bit mode into the number shown in the JSON; whatever is not sevenBit counts as 8.
int bitsOf(const Arguments &arguments)
{
    return arguments.bits == vcx5120a::BitMode::sevenBit ? 7 : 8;
}

// The members that the JSON results of all four commands begin with. It is returned by value, so
// set and store can append their own members before printing.
JsonObject codeObject(const Arguments &arguments, std::int16_t board, int code)
{
    JsonObject json;
    json.integer("board", board).integer("code", code).integer("bits", bitsOf(arguments));
    return json;
}

// The whole output of get and recall: a bare number for scripts, or the common object with --json.
void printCode(const Arguments &arguments, Console &console, std::int16_t board, int code)
{
    if (arguments.json)
        console.out << codeObject(arguments, board, code).str() << '\n';
    else
        console.out << code << '\n';
}

int usage(Console &console, const std::string &message)
{
    console.err << "vcxctl: " << message << '\n';
    return kUsage;
}

}  // namespace

int getCode(const Arguments &arguments, Console &console)
{
    if (!arguments.operands.empty())
        return usage(console, "get takes no operand");
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    // The bit mode goes along with the read, so the code that comes back is to be taken in that
    // mode. A failed sequence is handed to the session, which gives the exit status.
    const vcx5120a::CalibratorResult result = session.calibrator().readDac(arguments.bits);
    if (!result.ok())
        return session.failed(result);
    printCode(arguments, console, session.board(), result.code);
    return kDone;
}

int recallCode(const Arguments &arguments, Console &console)
{
    if (!arguments.operands.empty())
        return usage(console, "recall takes no operand");
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    // The printed code is the one the recall itself returned; no separate DAC read follows.
    const vcx5120a::CalibratorResult result = session.calibrator().recallEeprom(arguments.bits);
    if (!result.ok())
        return session.failed(result);
    printCode(arguments, console, session.board(), result.code);
    return kDone;
}

// The code comes either from the operand or from a wanted voltage. Both ways are settled before
// the session is opened, so a wrong operand or a voltage refused as out of range never reaches the
// board.
int setCode(const Arguments &arguments, Console &console)
{
    int code = 0;
    // Stays empty when a CODE was given; its presence later decides whether a voltage is reported.
    std::optional<double> vout;
    if (arguments.vcom) {
        if (!arguments.operands.empty())
            return usage(console, "set takes either CODE or --vcom VOLTS, not both");
        // The top code is only a placeholder here, since just the ends of the range and the
        // divider's values are used from the result.
        const vcx5120a::RangeComputation divider =
            dividerFromArguments(arguments, vcx5120a::topCode(arguments.bits), console);
        if (!dividerHasRange(divider, console))
            return kUsage;
        // The ends are sorted because the check below must hold whichever of the two is the
        // larger.
        const double low = std::min(divider.result.voutMin, divider.result.voutMax);
        const double high = std::max(divider.result.voutMin, divider.result.voutMax);
        // The test is written as "not inside" so that a NaN, for which every comparison is false,
        // counts as outside too.
        const bool outside = !(*arguments.vcom >= low && *arguments.vcom <= high);
        if (outside && !arguments.clamp)
            return usage(console, readableText(*arguments.vcom) + " V lies outside the divider's range " +
                                      readableText(low) + " .. " + readableText(high) +
                                      " V; nothing sent (--clamp takes the nearest end)");
        // With a range of 2 V to 4 V, --vcom 4.5 is refused above unless --clamp is given; with
        // it, the search still runs on 4.5 and the warning below tells that the nearest end is
        // used.
        code = vcx5120a::nearestCodeForVout(*arguments.vcom, divider.avdd, divider.rset, divider.r1, divider.r2,
                                            arguments.bits);
        // Computed back from the chosen code, so the report gives the voltage of that step and not
        // the one asked for, which may lie between two steps.
        vout = vcx5120a::voutAtCode(divider.avdd, divider.rset, divider.r1, divider.r2, code, arguments.bits);
        if (outside)
            console.err << "vcxctl: warning: " << readableText(*arguments.vcom)
                        << " V lies outside the divider's range " << readableText(low) << " .. " << readableText(high)
                        << " V; using the nearest end\n";
    } else {
        // Options listed in arguments.given are refused beside a CODE, so that they are not
        // silently ignored.
        if (!arguments.given.empty() || arguments.operands.size() != 1)
            return usage(console, "set needs one CODE, or --vcom VOLTS with the divider options");
        const CodeParse parsed = parseCode(arguments.operands.front(), arguments.bits);
        if (!parsed.code)
            return usage(console, parsed.error);
        code = *parsed.code;
    }

    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    const vcx5120a::CalibratorResult result = session.calibrator().writeDac(code, arguments.bits);
    if (!result.ok())
        return session.failed(result);
    if (arguments.json) {
        JsonObject json = codeObject(arguments, session.board(), code);
        if (vout)
            json.number("vout", *vout);
        console.out << json.str() << '\n';
    } else if (vout) {
        console.out << code << " (VOUT " << readableText(*vout) << " V)\n";
    } else {
        console.out << code << '\n';
    }
    return kDone;
}

int storeCode(const Arguments &commandLine, Console &console)
{
    // A recipe gives the bit mode and where the records go, and with a panel pattern needs --panel.
    Arguments arguments = commandLine;
    // This has to come before the code is parsed, since the recipe can change the bit mode that
    // parseCode checks against. It works on the copy, because the command line is const.
    if (std::string error = withRecipe(arguments); !error.empty())
        return usage(console, error);
    if (arguments.operands.size() > 1)
        return usage(console, "store takes at most one CODE");
    // Empty means that no CODE was given; the code now in the DAC is then read and stored.
    std::optional<int> code;
    if (!arguments.operands.empty()) {
        const CodeParse parsed = parseCode(arguments.operands.front(), arguments.bits);
        if (!parsed.code)
            return usage(console, parsed.error);
        code = parsed.code;
    }
    // Without a terminal nobody can confirm: a script has to say -y, and nothing is sent without it.
    if (!arguments.yes && !console.ask)
        return usage(console, "store writes the EEPROM; without a terminal to confirm on, give -y");

    // Every store leaves a record, kept at its end whatever the outcome; the records must take one
    // before anything reaches the board. The board's serial number and firmware are asked for after
    // the store's own bus sequence.
    station::CalibrationRecord record = beginRecord(arguments, station::RunMode::store);
    RecordKeeper keeper(arguments);
    // The one failure after the record is begun that returns without finish: the keeper is not
    // ready to take a record.
    if (keeper.prepare(console) != kDone)
        return kFailed;
    ChosenBoard session(console);
    // The record is captured by reference, so each call keeps whatever has been filled in up to
    // that moment. Every return from here on has to go through finish or through the status it
    // gave, or the run leaves no record.
    const auto finish = [&](int status) { return keeper.keep(record, console, status); };
    if (const int status = keeper.open(session, arguments); status != kDone)
        return finish(status);
    // Read before the question is asked, so that the user confirms an actual number.
    if (!code) {
        const vcx5120a::CalibratorResult read = session.calibrator().readDac(arguments.bits);
        if (!read.ok())
            return finish(session.failed(read));
        code = read.code;
    }
    // Set before the question, so a declined or failed store still records which code was meant.
    record.finalCode = code;
    if (!arguments.yes) {
        const std::string question =
            "Store code " + std::to_string(*code) + " into the EEPROM of " + session.name() + "? [y/N] ";
        if (!console.ask(question)) {
            console.err << "vcxctl: not stored\n";
            record.failure = "not stored: the user declined";
            record.verdict = station::Verdict::aborted;
            record.verdictReason = record.failure;
            return finish(kUsage);
        }
    }
    const vcx5120a::CalibratorResult result = session.calibrator().storeEeprom(
        *code, arguments.bits, arguments.noVerify ? vcx5120a::StoreCheck::noVerify : vcx5120a::StoreCheck::verify);
    // Taken over before the result is checked, because a failed store can have a read-back value
    // as well, and the record should show it.
    record.readBack = result.readBack;
    if (!result.ok()) {
        // The store's result as far as it got: what was stored and what the EEPROM gave back.
        JsonObject failed = codeObject(arguments, session.board(), *code);
        failed.boolean("verified", false);
        if (result.readBack)
            failed.integer("read_back", *result.readBack);
        else
            failed.null("read_back");
        console.failure.result = failed;
        return finish(session.failed(result));
    }
    // Reached only when the store succeeded. The verdict is pass even if result.verified is false;
    // the verified member keeps that distinction.
    record.stored = true;
    record.verified = result.verified;
    record.verdict = station::Verdict::pass;
    // The record is kept before the JSON is built, so that keeper.json() below describes it as it
    // was kept. From here on this status decides between printing the result and putting it into
    // the error object.
    const int kept = finish(kDone);
    JsonObject json = codeObject(arguments, session.board(), result.code);
    json.boolean("verified", result.verified);
    if (result.readBack)
        json.integer("read_back", *result.readBack);
    else
        json.null("read_back");
    json.object("record", keeper.json());
    // A record kept nowhere fails the command: its result then stands inside the one error object.
    if (kept != kDone)
        console.failure.result = json;
    else if (arguments.json)
        console.out << json.str() << '\n';
    else
        console.out << result.code << '\n';
    return kept;
}

}  // namespace vcxctl
