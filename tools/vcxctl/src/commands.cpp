/*
 * Holds the tool's command table and the two look-ups that read it. The first call of commands()
 * builds the table, putting each command's option lists together from shared lists and a few of
 * its own and adding the divider's help line where a command takes the divider. A command line
 * then goes through it in two steps: findCommand turns the command's name into its row, and
 * optionsTaken picks from that row the options that the operands allow. The row's run function
 * does the work, which this code does not call itself. Both look-ups return pointers or references
 * into the one static table, so nothing they return is owned by the caller.
 */
#include "commands.h"

#include "numbers.h"
#include "station/minimize.h"
#include "vcx5120a/divider.h"

#include <algorithm>
#include <vector>

namespace vcxctl {

// The line goes at the end of the help of set, calc and tune, the rows that also put
// dividerOptions() into their options; a command that gains or loses the divider needs both
// changed together. It ends with a newline and is appended to text that ends with one, so it
// stands as a line of its own. It is called while the command table is being built, so it must not
// call commands() itself.
std::string dividerHelp()
{
    // The numbers are made from the calculator's constants when the function runs, so a changed
    // default shows in the help with no edit here. The option names are literal text: an option
    // renamed in dividerOptions() has to be renamed here as well. The four values follow the order
    // of the four options, the first in volts, and the closing "ohm" is the unit of the other
    // three.
    return "DIVIDER: --avdd V --rset OHM --r1 OHM --r2 OHM (defaults " + shortestText(vcx5120a::kDefaultAvdd) + " V, " +
           shortestText(vcx5120a::kDefaultRset) + ", " + shortestText(vcx5120a::kDefaultR1) + ", " +
           shortestText(vcx5120a::kDefaultR2) + " ohm)\n";
}

namespace {

// These options sit in a function of their own because the table needs them as one finished list.
// The kinds differ in when a bad value is found: real and checked values are refused while the
// line is read, but text values such as --settle, --average and --code-window are taken as given,
// so tune has to read and refuse them itself. Values go to optional members, so an option left out
// can be told from one given as 0, which matters where an option overrides a recipe's field.
CommandOptions tuneOptions()
{
    // The list is the divider's options, then tune's own, then the records' options, in that
    // order. The names in the middle part must not repeat one from the shared lists: --panel,
    // --station, --operator and --records already come with recordOptions(). The options --yes,
    // --no-verify and --recipe are declared for store too and fill the same members, so a change
    // of their names or kind belongs in both places. Since -y stands first in "-y,--yes", that is
    // the name Arguments::given holds, even when the user typed --yes.
    return joined({
        dividerOptions(),
        {
            real("--target", "VOLTS", &Arguments::target),
            real("--tolerance", "V", &Arguments::tolerance),
            flag("--minimize", &Arguments::minimize),
            checked("--search", "golden|model",
                    [](Arguments &a, const std::string &value) -> std::string {
                        // The look-up serves only as a test here: a name it does not know ends the
                        // function with a message and leaves the arguments untouched. With "fast"
                        // the parser gets "the search is golden or model, not 'fast'". What is
                        // accepted is decided by station::searchNamed, while this message, the
                        // value name "golden|model" and tune's help spell the names out, so a new
                        // search has to be added to those three texts too.
                        if (!station::searchNamed(value))
                            return "the search is golden or model, not '" + value + "'";
                        // Only a name that passed the look-up gets here, so this option cannot put
                        // an unknown search into the arguments. What is kept is the name, not what
                        // the look-up returned. Without the option this function never runs and
                        // the member stays as it was, so the default search has to be chosen by
                        // the code that reads it.
                        a.search = value;
                        // An empty string tells the parser that the value was taken; a text would
                        // be shown as the reason for refusing it. The lambda's written return type
                        // is needed for this line, as the compiler cannot deduce a type from empty
                        // braces.
                        return {};
                    }),
            text("--measure", "COMMAND", &Arguments::measure),
            real("--measure-timeout", "S", &Arguments::measureTimeout),
            text("--meter", "URL", &Arguments::meter),
            text("--query", "Q", &Arguments::query),
            text("--settle", "MS", &Arguments::settle),
            text("--average", "N", &Arguments::average),
            flag("--store", &Arguments::store),
            flag("-y,--yes", &Arguments::yes),
            flag("--no-verify", &Arguments::noVerify),
            text("--code-window", "LO..HI", &Arguments::codeWindow),
            real("--max-reading", "X", &Arguments::maxReading),
            flag("--store-on-fail", &Arguments::storeOnFail),
            text("--recipe", "FILE", &Arguments::recipe),
        },
        recordOptions(),
    });
}

// The sim actions with options: the simulated meter's server and the divider it reads through.
std::vector<CommandAction> simActions()
{
    // Only the actions with options are listed. For the others, such as create, plug or fault,
    // optionsTaken falls back to sim's own list, which is empty, so "sim plug 2 --gain 1" is
    // refused while "sim divider 2 --gain 1" is taken. The names must be spelled exactly as the
    // first operand is typed, and they are string views, so they must be literals or other text
    // that outlives the table. --listen and --flicker-optimum are plain text here: an address
    // without a port, "pty" or a code out of range is for the command to judge.
    return {
        {"meter",
         {text("--listen", "ADDRESS:PORT", &Arguments::listen),
          text("--flicker-optimum", "CODE", &Arguments::flickerOptimum),
          real("--noise-floor", "X", &Arguments::noiseFloor), text("--integration", "MS", &Arguments::integration)}},
        {"divider", joined({dividerOptions(),
                            {real("--gain", "G", &Arguments::gain), real("--offset", "V", &Arguments::offset),
                             real("--noise", "V", &Arguments::noise)}})},
    };
}

}  // namespace

// The first call builds the table and later calls return the same one, so its rows can be kept by
// pointer or reference for as long as the program runs. The language makes this first build happen
// once even when several threads call at the same time. The functions called while it is built
// (dividerHelp, tuneOptions, simActions and the shared option lists) must not call commands(),
// since entering the initialization of a static again from within itself is undefined.
std::span<const Command> commands()
{
    // Each row fills the fields of Command by position: name, run function, own options, actions,
    // overview, help. Of two empty braces the first is the options and the second the actions, so
    // a new field in the struct must go into each row at the same place. An action has no run
    // function: the command's own function gets the whole line and must tell the actions apart. An
    // action's list replaces the command's, so "records summary" repeats the filters and --csv,
    // and "records sync" takes --records alone. The name and overview are views of literals; help
    // is a string because some rows append dividerHelp().
    static const std::vector<Command> table = {
        {"list",
         listBoards,
         {},
         {},
         "  list                  the bridge boards found\n",
         "usage: vcxctl list\n"
         "The bridge boards found: number, USB serial number (- when none), device path, firmware\n"
         "version. --json: {\"boards\": [{\"board\", \"serial\", \"path\", \"firmware\"}, ...]}, serial\n"
         "null when none. Exit 3 when none is found.\n"},
        {"scan",
         scanBus,
         {},
         {},
         "  scan                  the I2C addresses that acknowledge\n",
         "usage: vcxctl scan\n"
         "The 7-bit I2C addresses 0x03..0x77 that acknowledge an address-only write, as a grid\n"
         "(--json: {\"addresses\": [...]}). The write changes nothing in the devices.\n"},
        {"get",
         getCode,
         {},
         {},
         "  get                   the code in the DAC register\n",
         "usage: vcxctl get\n"
         "The code in the DAC register, read with the DAC-only access mode selected.\n"
         "--json: {\"board\", \"code\", \"bits\"}.\n"},
        {"set",
         setCode,
         joined({{real("--vcom", "VOLTS", &Arguments::vcom), flag("--clamp", &Arguments::clamp)}, dividerOptions()}),
         {},
         "  set CODE              write CODE to the DAC register (never the EEPROM)\n"
         "  set --vcom VOLTS      write the code whose VOUT is nearest to VOLTS\n",
         std::string("usage: vcxctl set CODE\n"
                     "       vcxctl set --vcom VOLTS [DIVIDER] [--clamp]\n"
                     "Writes CODE (decimal, or hexadecimal with 0x; 0..255, or 0..127 with --bits 7) to the\n"
                     "DAC register with the DAC-only access mode selected; the EEPROM keeps its code.\n"
                     "--vcom writes the code whose calculated VOUT is nearest to VOLTS. VOLTS outside the\n"
                     "divider's range VOUTmin..VOUTmax is refused (exit 2, nothing sent) unless --clamp takes\n"
                     "the nearest end; a divider without a finite range (R1 + R2 <= 0) is refused too.\n"
                     "--json: {\"board\", \"code\", \"bits\"} and \"vout\" with --vcom.\n") +
             dividerHelp()},
        {"store",
         storeCode,
         joined({{flag("-y,--yes", &Arguments::yes), flag("--no-verify", &Arguments::noVerify),
                  text("--recipe", "FILE", &Arguments::recipe)},
                 recordOptions()}),
         {},
         "  store [CODE] [-y]     store CODE (default: the DAC's) into the EEPROM, read back\n",
         "usage: vcxctl store [CODE] [-y] [--no-verify] [--panel ID] [--station S] [--operator NAME]\n"
         "                    [--records WHERE] [--recipe FILE]\n"
         "Stores CODE (default: the DAC register's code, read first) into the EEPROM, which also\n"
         "sets the DAC register. On a terminal it asks first; without one it needs -y and refuses\n"
         "otherwise (exit 2, nothing sent). After the programming time the EEPROM is recalled and\n"
         "compared: a code read back that differs (the EEPROM programs only with its programming\n"
         "supply, AVDD + VGH above 20 V) is exit 1 naming both codes, the DAC then holding the code\n"
         "read back. --no-verify skips the read-back. Every store leaves a calibration record:\n"
         "--panel ID, --station S, --operator NAME, --records WHERE as for tune; records that cannot\n"
         "take one are exit 1 before anything reaches the board. --recipe FILE gives the bit mode,\n"
         "the records and the station as for tune; a recipe with a panel pattern needs --panel.\n"
         "--json: {\"board\", \"code\", \"bits\", \"verified\", \"read_back\", \"record\"} (read_back null\n"
         "unverified; record as for tune).\n"},
        {"recall",
         recallCode,
         {},
         {},
         "  recall                load the EEPROM into the DAC register and print the code\n",
         "usage: vcxctl recall\n"
         "Loads the EEPROM into the DAC register (EEPROM access mode, then a read) and prints the code.\n"
         "--json: {\"board\", \"code\", \"bits\"}.\n"},
        {"calc",
         calculate,
         joined({dividerOptions(),
                 {text("--code", "CODE", &Arguments::code), real("--vmax", "V", &Arguments::vmax),
                  real("--vmin", "V", &Arguments::vmin), text("--series", "E24|E96", &Arguments::series)}}),
         {},
         "  calc                  the divider calculator\n",
         std::string("usage: vcxctl calc [DIVIDER] [--code CODE]\n"
                     "       vcxctl calc --vmax V --vmin V [--avdd V] [--rset OHM] [--series E24|E96] [--code CODE]\n"
                     "IOUT, VRSET and VOUT at CODE (default: the top code), and the range VOUTmax..VOUTmin.\n"
                     "With --vmax/--vmin: first R1 and R2 for that range; --series adds the nearest resistors of\n"
                     "the series and the range they give. No board is used.\n"
                     "--json keys: iout_ma vrset vout vmax vmin r1 r2 avdd rset code bits\n"
                     "             (r1_series r2_series vmax_series vmin_series with --series).\n") +
             dividerHelp()},
        {"tune",
         tune,
         tuneOptions(),
         {},
         "  tune                  find the code for a measured target voltage, or the smallest flicker\n",
         std::string(
             "usage: vcxctl tune --target VOLTS (--measure COMMAND | --meter URL) [DIVIDER] [--tolerance V]\n"
             "       vcxctl tune --minimize (--measure COMMAND | --meter URL) [DIVIDER] [--search golden|model]\n"
             "         [--query Q] [--settle MS] [--average N] [--measure-timeout S] [--store -y [--no-verify]]\n"
             "         [--code-window LO..HI] [--max-reading X] [--store-on-fail]\n"
             "         [--panel ID] [--station S] [--operator NAME] [--records WHERE]\n"
             "       vcxctl tune --recipe FILE [--panel ID] [any option above, which overrides the recipe]\n"
             "Starts at the calculated code for VOLTS; after each write it waits --settle MS (default 0)\n"
             "and takes the mean of --average N readings (default 1). COMMAND runs with /bin/sh -c, the\n"
             "code in VCX_CODE. Its first line (at most 4 KiB, read until the command exits) holds\n"
             "the reading: the first token with a digit must be a whole number with an optional unit V,\n"
             "mV, uV or \xC2\xB5V (\"4502 mV\" is 4.502 V; words before it are skipped). \"CH1:\", \"4,44\" or\n"
             "\"1e999\" is no reading, and neither are NaN, infinity or SCPI's overload and not-a-number\n"
             "markers (+9.9E+37, +9.91E+37). --meter reads a SCPI meter instead: scpi-tcp://HOST[:PORT]\n"
             "(port 5025 when none), usbtmc:///dev/usbtmcN, serial:///dev/ttyUSB0?baud=9600&data=8&\n"
             "parity=none&stop=1&eol=lf, or the VISA forms TCPIP0::HOST::PORT::SOCKET and\n"
             "ASRL/dev/ttyUSB0::INSTR; it is asked *IDN? once, then --query (default MEAS:VOLT:DC?) for\n"
             "each reading, whose reply line (at most 4 KiB) follows the same rules.\n"
             "Walks the code until a measurement is within the tolerance (default\n"
             "half a code step) or the best code is found, and leaves it in the DAC register. Steps go to\n"
             "standard error. Found within the tolerance, --store stores it into the EEPROM and reads it\n"
             "back (asks on a terminal; needs -y without one). No measurement within the tolerance: exit\n"
             "1, nothing stored, the best code in the DAC. A COMMAND that fails, prints no reading or\n"
             "does not end within --measure-timeout (default 10 s; then it is stopped), or a meter that\n"
             "gives no reading within it (default 5 s for a meter) ends the tune with exit 1: nothing\n"
             "stored, the DAC back at the code it held before the tune.\n"
             "The verdict (pass: exit 0; fail: exit 1) weighs the tolerance, --code-window LO..HI (the\n"
             "codes a good panel may have; the search still covers the whole range) and, with --minimize,\n"
             "--max-reading X (the highest allowed minimum). A failed panel is not stored unless\n"
             "--store-on-fail is given.\n"
             "--minimize walks to the code of the smallest reading instead (the quantity must fall to one\n"
             "minimum and rise after it, as a flicker sensor's does; use --query MEAS:FLIC? with a\n"
             "meter). --search model (the default) brackets the minimum with a few readings, fits a line\n"
             "to each side of it and measures where the lines meet; --search golden narrows the codes by\n"
             "golden sections. Either then walks on while a neighbour of the best code is smaller, and\n"
             "measures each code at most once. Readings flat within their noise, or smallest at code 0\n"
             "or the top code, are \"no minimum found\": exit 1, nothing stored, the DAC as before. It\n"
             "takes no --target or --tolerance, and stores only with --store.\n"
             "Every tune leaves a calibration record, failed ones too (see 'vcxctl records --help'):\n"
             "--panel, --station (default: the host name), --operator name it; --records WHERE (an\n"
             "SQLite file or a postgresql:// URL; default PELKHID_RECORDS, else\n"
             "$XDG_DATA_HOME/vcx5120a/records.sqlite) says where it goes. Records that cannot take a\n"
             "record are exit 1 before anything reaches the board; a record the database cannot take\n"
             "after the run waits in the spool ('vcxctl records sync') and the tune still succeeds.\n"
             "--recipe FILE reads a panel model's recipe (JSON; see docs/operator-station.md, \"A station for\n"
             "operators\"): divider, bits, mode with target and tolerance or maximum reading, code\n"
             "window, meter, settle, average, records and station. An option given beside it overrides\n"
             "its field. A recipe with a panel pattern needs --panel, and an ID that does not match the\n"
             "whole pattern is exit 2. A recipe that cannot be read, or has a field of the wrong type,\n"
             "unknown or out of range, is exit 2 naming the field.\n"
             "--json: {\"mode\", \"target\", \"tolerance\", \"serial\", \"steps\": [{\"code\", \"measured\"}],\n"
             "\"in_tolerance\", \"stored\", \"verified\", \"verdict\", \"verdict_reason\", \"code\", \"measured\",\n"
             "\"record\": {\"kept\", \"id\", \"uuid\", \"place\"}}; stored is true\n"
             "only when the code went into the EEPROM (and, unless --no-verify, was read back).\n") +
             dividerHelp()},
        {"records",
         listRecords,
         joined({recordFilterOptions(), {flag("--csv", &Arguments::csv)}}),
         {{"summary", joined({recordFilterOptions(),
                              {text("--by", "GROUP", &Arguments::groupBy), text("--shifts", "SPEC", &Arguments::shifts),
                               flag("--csv", &Arguments::csv)}})},
          {"report",
           joined({recordFilterOptions(),
                   {text("--html", "FILE", &Arguments::html), text("--shifts", "SPEC", &Arguments::shifts)}})},
          {"sync", {text("--records", "WHERE", &Arguments::records)}}},
         "  records               the calibration records that tune and store keep\n"
         "  records summary       their yield and codes by station, operator, shift or day\n"
         "  records report        an HTML page of them with charts\n"
         "  records sync          send the records waiting in the spool to their database\n",
         "usage: vcxctl records [FILTERS] [--records WHERE] [--json|--csv]\n"
         "       vcxctl records summary [FILTERS] [--by station|operator|shift|day] [--shifts SPEC] [--json|--csv]\n"
         "       vcxctl records report --html FILE [FILTERS] [--shifts SPEC]\n"
         "       vcxctl records sync [--records WHERE] [--json]\n"
         "FILTERS: --since TIME --until TIME (records at or after --since, before --until) --station S\n"
         "--operator NAME --panel ID --serial S (the board's) --mode voltage|flicker|store\n"
         "--verdict pass|fail|error|aborted. TIME is a date (2026-12-18, its midnight UTC) or a date and\n"
         "time in UTC (2026-12-18T04:30:00Z, or without Z) or with an offset (2026-12-18T06:30:00+02:00);\n"
         "a date that does not exist is exit 2. The records are only read: a missing file is exit 1.\n"
         "The calibration records, oldest first: every tune and store leaves one, failed runs too.\n"
         "Control characters of their texts are shown as \\xNN, one line per record. WHERE is an SQLite\n"
         "file or a postgresql:// URL (default: PELKHID_RECORDS, else\n"
         "$XDG_DATA_HOME/vcx5120a/records.sqlite). --json: {\"records\": [{\"id\", \"time\",\n"
         "\"station\", \"operator\", \"panel\", \"serial\", \"firmware\", \"avdd\", \"rset\", \"r1\", \"r2\",\n"
         "\"bits\", \"mode\", \"target\", \"tolerance\", \"steps\": [{\"code\", \"reading\"}], \"code\",\n"
         "\"reading\", \"stored\", \"verified\", \"read_back\", \"meter\", \"tool_version\", \"failure\", \"uuid\",\n"
         "\"verdict\", \"verdict_reason\", \"code_low\", \"code_high\", \"max_reading\", \"settle_ms\", \"average\",\n"
         "\"query\", \"unit\", \"search\", \"duration_ms\", \"supersedes\", \"recipe\"}]}\n"
         "(null for a number that is not finite). --csv: the same columns with a header row, the steps\n"
         "as code:reading;code:reading; text starting with = + - @ TAB or CR gets a leading '.\n"
         "summary: per group (all records without --by) the records, pass, fail, error, aborted, the\n"
         "yield pass/(pass+fail+error), the median final code and its interquartile range, the median\n"
         "readings per panel (steps times --average) and seconds per panel. A record without a verdict\n"
         "passed when it has no failure, else it is an error. --shifts \"A=06:00-14:00,B=14:00-22:00,\n"
         "C=22:00-06:00\" (UTC; a shift may run over midnight; default PELKHID_SHIFTS, else those three).\n"
         "--json: {\"by\", \"groups\": [{\"key\", \"count\", \"pass\", \"fail\", \"error\", \"aborted\", \"yield\",\n"
         "\"median_code\", \"code_iqr\", \"median_readings\", \"median_seconds\"}]}; --csv the same columns.\n"
         "report: one XHTML page that runs no script and fetches nothing: the yield by station and by\n"
         "shift, the final codes' histogram with their code window, the code over time per station,\n"
         "the readings per panel, and the summary tables. FILE is replaced whole (a new file renamed\n"
         "over it); a symbolic link or a folder at FILE is refused (exit 2).\n"
         "A record its database cannot take waits in the spool (PELKHID_SPOOL, else\n"
         "$XDG_STATE_HOME/vcx5120a/spool.sqlite). sync sends those meant for WHERE to it, oldest first,\n"
         "each once, and keeps the others: exit 1 when some could not be sent, with the reason.\n"
         "sync --json: {\"sent\", \"left\", \"other_places\", \"spool\", \"records\"}.\n"},
        {"i2c",
         i2cCommand,
         {},
         {{"set", {flag("-y,--yes", &Arguments::yes), flag("-r,--read-back", &Arguments::readBack)}}},
         "  i2c get ADDR [REG]    read one byte of an I2C device\n"
         "  i2c set ADDR REG VALUE [-y] [-r]\n"
         "                        write one register of an I2C device\n"
         "  i2c dump ADDR         every register of an I2C device, as i2cdump shows them\n",
         "usage: vcxctl i2c get ADDR [REG]\n"
         "       vcxctl i2c set ADDR REG VALUE [-y] [-r]\n"
         "       vcxctl i2c dump ADDR\n"
         "The I2C bus of the chosen board, as i2c-tools' i2cget, i2cset and i2cdump use it. ADDR is a\n"
         "7-bit address 0x03..0x77, REG and VALUE bytes 0..255 (decimal, or hexadecimal with 0x).\n"
         "get writes REG as the device's register pointer, then reads one byte (without REG: the byte\n"
         "at the device's pointer) and prints it as 0xNN. set writes REG then VALUE. On a terminal it\n"
         "asks first; without one it needs -y and refuses otherwise (exit 2, nothing sent). A write to\n"
         "the calibrator at 0x28 can change its access mode, its DAC register and, in the EEPROM mode,\n"
         "its EEPROM. -r reads the register back after the write (after the EEPROM's programming time\n"
         "at 0x28) and compares: a byte that differs is exit 1 naming both. dump reads registers\n"
         "0x00..0xff one by one and prints 16 rows of 16, with the characters beside them; XX is a\n"
         "register that did not answer. A read of the calibrator's data register in its EEPROM mode\n"
         "loads the EEPROM into the DAC register, as recall does.\n"
         "--json: get {\"board\", \"address\", \"register\", \"value\"} (register null without REG); set the\n"
         "same and \"read_back\" (null without -r); dump {\"board\", \"address\", \"registers\": [256 bytes,\n"
         "null where a register did not answer]}.\n"},
        {"spi",
         spiCommand,
         {},
         {},
         "  spi xfer BYTES...     one SPI transaction; prints the bytes read back\n",
         "usage: vcxctl spi xfer BYTES...\n"
         "Sends 1..57 bytes (hexadecimal, with or without 0x: a5 0x5a) in one SPI transaction of the\n"
         "chosen board and prints the bytes read back in their place, in hexadecimal.\n"
         "--json: {\"board\", \"sent\", \"received\"}.\n"},
        {"gpio",
         gpioCommand,
         {},
         {},
         "  gpio get [PIN]        the GPIO values and configuration, or one pin's value\n"
         "  gpio set PIN 0|1      drive a GPIO pin low or high\n"
         "  gpio config PIN in|out\n"
         "                        make a GPIO pin an input or an output\n",
         "usage: vcxctl gpio get [PIN]\n"
         "       vcxctl gpio set PIN 0|1\n"
         "       vcxctl gpio config PIN in|out\n"
         "The bridge's GPIO as the library gives it: two value bytes, and two configuration bytes\n"
         "with a flag. PIN 0..15 is bit PIN % 8 of byte PIN / 8; a configuration bit 1 makes its pin\n"
         "an output. get prints both value bytes and the configuration (with PIN: that pin's value,\n"
         "0 or 1). set and config read the bytes first and write them back with the pin's bit\n"
         "changed (config keeps the flag).\n"
         "--json: get {\"board\", \"values\", \"configuration\", \"flag\"} (with PIN {\"board\", \"pin\",\n"
         "\"value\"}); set {\"board\", \"pin\", \"value\", \"values\"}; config {\"board\", \"pin\", \"direction\",\n"
         "\"configuration\"}.\n"},
        {"led",
         ledCommand,
         {},
         {},
         "  led N [on|off]        switch LED N (0 or 1) of the board, or show it\n",
         "usage: vcxctl led N [on|off]\n"
         "Switches LED N (0 or 1) of the chosen board on or off, keeping the other as it is; without\n"
         "on or off, prints its state. --json: {\"board\", \"led\", \"state\"}.\n"},
        {"trace",
         decodeTrace,
         {},
         {},
         "  trace FILE            decode a trace file\n",
         "usage: vcxctl trace FILE\n"
         "Decodes a trace file of the library (PELKHID_TRACE, or --trace) into readable lines:\n"
         "board, direction, command and its fields, I2C transfers with the calibrator's registers.\n"},
        {"sim",
         simulatedBench,
         {},
         simActions(),
         "  sim ACTION            the simulated bench's boards ('vcxctl sim --help')\n",
         "usage: vcxctl sim ACTION [OPERANDS]     (with --bench DIR, or PELKHID_SIM_BENCH set)\n"
         "The simulated bench in DIR (--bench, else PELKHID_SIM_BENCH): boards whose state lives in\n"
         "that folder, shared by every program that uses it. Its boards are numbered 1..8; the other\n"
         "commands number the plugged-in ones from 0 (--board).\n"
         "  create [N]                   make a bench of N boards (default 1), all plugged in\n"
         "  add                          add a board, plugged in, and print its number\n"
         "  plug B, unplug B             plug board B in (its EEPROM loads into the DAC) or pull it\n"
         "  show [B]                     each board: plugged, serial, firmware, DAC, EEPROM, access mode,\n"
         "                               EEPROM writes, LEDs, armed faults\n"
         "  fault B nack [COUNT]         the next COUNT I2C transfers (default 1) are not acknowledged\n"
         "  fault B silent               the board takes requests but never answers\n"
         "  fault B unplug-next          the board is unplugged at its next request\n"
         "  fault B ignore-eeprom        the calibrator ignores EEPROM writes (no programming supply)\n"
         "  fault B clear                ends them all\n"
         "  firmware B MAJOR.MINOR YYYY-MM-DD   the firmware version the board reports\n"
         "  divider B [--avdd V] [--rset OHM] [--r1 OHM] [--r2 OHM] [--gain G] [--offset V] [--noise V]\n"
         "                               what the simulated meter reads board B through: VOUT is\n"
         "                               gain x the divider's VOUT + offset, plus noise (a standard\n"
         "                               deviation); kept with the board (default: the calculator's\n"
         "                               divider, gain 1, no offset, no noise)\n"
         "  meter [B] [--listen ADDRESS:PORT|pty] [--flicker-optimum CODE] [--noise-floor X]\n"
         "        [--integration MS]\n"
         "                               serve a SCPI meter on board B (default 1) over TCP (default\n"
         "                               127.0.0.1:0; port 0 picks one) until SIGINT or SIGTERM; prints\n"
         "                               its URL scpi-tcp://ADDRESS:PORT first (with pty: on a new\n"
         "                               pseudo-terminal, as on a serial line; prints serial://PATH).\n"
         "                               *IDN?, MEAS:VOLT:DC?\n"
         "                               (VOUT at the board's DAC code; 0 V unplugged), MEAS:FLIC? (a\n"
         "                               panel's flicker: X (default 0.5) at CODE (default the middle\n"
         "                               code), rising with |VOUT - VOUT at CODE| through the board's\n"
         "                               divider, with noise of 0.2 % of the reading). Each\n"
         "                               measurement takes --integration MS (default 0) first\n"
         "DAC and EEPROM show the register byte and the codes it holds. plug, unplug, fault and firmware\n"
         "then show the board. --json: show's is {\"bench\", \"bits\", \"boards\": [{\"board\", \"plugged\",\n"
         "\"plug_count\", \"serial\", \"firmware\", \"dac\", \"dac_code\", \"eeprom\", \"eeprom_code\",\n"
         "\"access_mode\", \"access\", \"eeprom_writes\", \"leds\", \"nack\", \"silent\", \"unplug_next\",\n"
         "\"ignore_eeprom\"}]}\n"
         "(registers as bytes, codes in the mode of --bits);\n"
         "create's {\"bench\", \"boards\"}, add's {\"bench\", \"board\"}.\n"
         "show lists the boards there are. Exit 2 without a bench folder, for a bad action or operand,\n"
         "or when create finds a folder that holds other files (nothing written); 3 when the folder is\n"
         "no bench or has no such board; 1 when a file of the bench cannot be read or written, a\n"
         "board's state file is damaged, or the folder is a link, another user's or writable by others.\n"},
    };
    // The vector turns into a span here, a pointer and a length, so no row is copied. That is
    // sound only because the vector is static and const: a local one would be gone after the
    // return, and one that could grow might move its rows and leave earlier pointers hanging.
    return table;
}

// The name must match whole and in the same case: "tune" is found, while "tun", "Tune" and an
// empty name give null. A caller has to test for null before it uses the row or its run function.
// Names of actions are not searched, so "summary" is no command, and "set" gives the command that
// writes the DAC register, not the action of i2c.
const Command *findCommand(std::string_view name)
{
    // This is a view of the static table, not a copy of it. The pointer returned below therefore
    // stays good after this local is gone; with a copied vector in its place it would point into
    // freed memory.
    const std::span<const Command> all = commands();
    // The search goes from the top and stops at the first match: "store" passes list, scan, get
    // and set and ends at the fifth row. Names must stay unique in the table, since a second row
    // with the same name would never be reached. The order of the rows does not matter to the
    // search, so it can follow the tool's help.
    const auto it = std::find_if(all.begin(), all.end(), [&](const Command &c) { return c.name == name; });
    // The end test has to come first, as dereferencing the end iterator is undefined. Otherwise
    // the iterator is turned into a plain pointer to the row itself.
    return it == all.end() ? nullptr : &*it;
}

// The result is one list or the other, never both: "records --since TIME" finds --since among the
// command's own options, but "records sync --since TIME" does not, as the sync action declares
// only --records. The operands must come without the command's name, so that the action stands
// first. The reference points into the command passed in, so that must outlive its use; a row of
// commands() does, a temporary Command would not.
const CommandOptions &optionsTaken(const Command &command, const std::vector<std::string> &operands)
{
    // The test for emptiness guards front(), which is undefined on an empty vector, as for a bare
    // "vcxctl records". Only the first operand is compared, whole: in "i2c set 0x28 0 5" it is
    // "set", which brings -y and -r, and the numbers after it are not looked at. For a command
    // without actions the loop has nothing to go through, so an operand such as the code in "set
    // 64" changes nothing.
    if (!operands.empty())
        for (const CommandAction &action : command.actions)
            if (action.name == operands.front())
                return action.options;
    // Three cases end here: no operands, a command without actions, and a first operand that is
    // not among the listed actions. The last covers both actions that need no options of their
    // own, such as "i2c dump", and mistyped ones, such as "i2c dmup". This function does not tell
    // those two apart and reports nothing, so refusing an unknown action is left to the command's
    // run function.
    return command.options;
}

}  // namespace vcxctl
