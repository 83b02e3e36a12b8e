// The calibration station with no hardware: a simulated bench, its simulated meter served by the
// real vcxctl on 127.0.0.1, and the real vcxctl tuning against it to a voltage (through a divider
// with a gain error, an offset and noise) and to the smallest flicker, storing, and listing the
// records it kept; a record that cannot be kept fails the command after the store.
#include "postgres_server.h"
#include "station/records.h"
#include "tool_process.h"
#include "vcx5120a/divider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the tuning tool as separate processes against a bench kept on disk, and judges each run by
// exit status, printed text, the simulated board's state and the records left behind. A fixture
// gives every test its own bench and one way to run commands on it, while a helper keeps a
// background meter alive for the length of a scope. Tune, meter and later queries share nothing
// but the bench folder, so the board has to be set up before a meter starts on it. Small text
// parsers turn JSON output back into steps, which lets a tune's own report be compared with its
// stored record.
extern char **environ;

namespace {

using namespace vcxctltest;

// This and the offset repeat the --gain and --offset that SetUp gives the bench, so change them
// together. The simulated board gives gain times the model's voltage plus the offset: a modelled
// 4.5027 V becomes 1.01 * 4.5027 - 0.06, about 4.4877 V.
constexpr double kGain = 1.01;
constexpr double kOffset = -0.06;

// `vcxctl sim meter` in the background for the test's bench, ended with SIGTERM; on 127.0.0.1, or
// on a pseudo-terminal with `listen` "pty".
class SimMeter {
public:
    // Port 0 lets the system pick a free port, so the address is known only from what the meter
    // prints. The constructor returns once it has that line, or after 500 waits of 10 ms (about 5
    // s) with an empty URL; it does not fail by itself, so tests check url() where they depend on
    // its form.
    SimMeter(const std::filesystem::path &bench, const std::vector<std::string> &options,
             const std::string &listen = "127.0.0.1:0")
    {
        // The name is fixed per bench folder, so two meters alive at once in one test would write
        // over each other's URL.
        const std::filesystem::path output = bench.parent_path() / "meter.url";
        std::vector<std::string> words = {VCXCTL_PATH, "--bench", bench.string(), "sim", "meter", "--listen", listen};
        words.insert(words.end(), options.begin(), options.end());
        // The pointers lead into the strings of `words`, which must therefore neither change nor
        // go out of scope before the spawn.
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output goes to a file that can be polled without blocking. O_TRUNC drops the
        // URL of an earlier meter, which would otherwise be read as this one's.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Messages get a file of their own, so that they cannot end up ahead of the URL on the
        // first line.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (output.string() + ".err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The URL is its first line.
        for (int tries = 0; tries < 500 && url_.empty(); ++tries) {
            // Opened anew on each try, so that reading starts at the beginning and no end-of-file
            // state carries over from the try before.
            std::ifstream in(output);
            std::string line;
            if (std::getline(in, line) && in)
                url_ = line;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Waits until the meter has really exited, which also reaps it. A meter local to a test body
    // is gone before the fixture's members are destroyed, so it never outlives the `tool` whose
    // folder it works in.
    ~SimMeter()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    const std::string &url() const { return url_; }

private:
    pid_t pid_ = 0;
    std::string url_;
};

// Each test gets a fresh object, hence its own tool folder and a newly created board 1. The gain,
// offset and noise from SetUp hold until a test runs `sim divider` again.
class ToolStation : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench = tool.folder() / "bench";
        // A fatal failure here keeps the test body from running against a bench that does not
        // exist.
        ASSERT_EQ(run({"sim", "create", "1"}).status, 0);
        const ToolRun divider =
            run({"sim", "divider", "1", "--gain", "1.01", "--offset", "-0.06", "--noise", "0.0002"});
        ASSERT_EQ(divider.status, 0) << divider.err;
        // The supply and resistor values were not given on the command line, so this also pins the
        // tool's defaults, on which the voltage calculations further down rely.
        EXPECT_EQ(divider.out, "board 1: AVDD 8 V, RSET 10000, R1 83000, R2 133000 ohm; gain 1.01, offset -0.06 V, "
                               "noise 2e-04 V\n");
    }

    // Takes the words by value because it puts --bench ahead of them: {"tune", ...} runs as
    // `--bench <folder> tune ...`. Options such as --json that a test puts first still land before
    // the command.
    ToolRun run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--bench", bench.string()});
        return tool.run(args);
    }

    // The records as JSON, one object text per record.
    std::string recordsJson(const std::vector<std::string> &filters = {}) const
    {
        std::vector<std::string> args = {"--json", "records"};
        args.insert(args.end(), filters.begin(), filters.end());
        const ToolRun listed = run(args);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void; the output is returned even after a failure.
        EXPECT_EQ(listed.status, 0) << listed.err;
        return listed.out;
    }

    ToolProcess tool;
    std::filesystem::path bench;
};

// Every "code":N,"reading":R pair of the records' steps.
std::vector<std::pair<int, double>> stepsIn(const std::string &json, const char *readingKey)
{
    std::vector<std::pair<int, double>> steps;
    // The opening brace is part of the key, so only objects that begin with "code" count;
    // "dac_code" or a "code" further along in an object is passed over.
    const std::string codeKey = "{\"code\":";
    for (std::size_t at = json.find(codeKey); at != std::string::npos; at = json.find(codeKey, at + 1)) {
        // Takes the first such key after the code, so the reading has to follow its code in the
        // same object. A tune's output calls it "measured", the records call it "reading".
        const std::size_t reading = json.find(std::string("\"") + readingKey + "\":", at);
        // The 3 stands for the two quotes and the colon around the key. From
        // {"code":202,"measured":4.4877} the number conversions stop at the comma and the brace
        // and give (202, 4.4877).
        steps.emplace_back(std::stoi(json.substr(at + codeKey.size())),
                           std::stod(json.substr(reading + std::strlen(readingKey) + 3)));
    }
    return steps;
}

TEST_F(ToolStation, TunesThroughTheSimulatedMeterAndRecordsEveryStep)
{
    const SimMeter meter(bench, {});
    // rfind with position 0 matches only at the start, so this is a prefix test; it also catches
    // the empty URL of a meter that did not come up.
    ASSERT_EQ(meter.url().rfind("scpi-tcp://127.0.0.1:", 0), 0u) << meter.url();
    // The board's steps are 1 % wider than the model's, and noisy: a tolerance of just over half a
    // step, so that some code always lies within it.
    const ToolRun tuned =
        run({"--json", "tune", "--target", "4.5", "--tolerance", "0.005", "--meter", meter.url(), "--settle", "5",
             "--average", "2", "--panel", "P-0001", "--station", "line1-st3", "--store", "-y"});
    ASSERT_EQ(tuned.status, 0) << tuned.err;
    EXPECT_NE(tuned.out.find("\"in_tolerance\":true,\"stored\":true,\"verified\":true"), std::string::npos)
        << tuned.out;
    // The calculator's code is off: the board's gain and offset move VOUT by several codes.
    const double step = (vcx5120a::voutAtCode(8, 10000, 83000, 133000, 255, vcx5120a::BitMode::eightBit) -
                         vcx5120a::voutAtCode(8, 10000, 83000, 133000, 0, vcx5120a::BitMode::eightBit)) /
                        255;
    // The model alone puts 4.5 V nearest code 202. With gain and offset that code gives about
    // 4.488 V, 12 mV too low, and the target falls between codes 203 and 204.
    const int calculated = vcx5120a::nearestCodeForVout(4.5, 8, 10000, 83000, 133000, vcx5120a::BitMode::eightBit);
    const std::vector<std::pair<int, double>> tuneSteps = stepsIn(tuned.out, "measured");
    // One step would mean the tune accepted the calculated code without correcting it.
    ASSERT_GE(tuneSteps.size(), 2u);
    EXPECT_EQ(tuneSteps.front().first, calculated);
    const int found = tuneSteps.back().first;
    EXPECT_NE(found, calculated);
    // The bench's voltage at the found code without noise, worked out apart from what the meter
    // reported, so a wrong reading cannot confirm itself.
    const double model =
        kGain * vcx5120a::voutAtCode(8, 10000, 83000, 133000, found, vcx5120a::BitMode::eightBit) + kOffset;
    // The tune judged noisy readings, so the noise-free voltage may lie slightly outside the
    // tolerance; the extra 1 mV is five times the 0.2 mV noise setting.
    EXPECT_NEAR(model, 4.5, 0.005 + 0.001);
    // Guards the test's own premise: a model step is about 7.99 mV, its half 3.99 mV, and even 1 %
    // wider that is 4.03 mV, below the 5 mV tolerance. With a larger divider step there might be
    // no code to find.
    EXPECT_GT(0.005, step / 2);

    const std::string records = recordsJson({"--panel", "P-0001"});
    // Matched as one run of text, so the order of the keys is checked along with their values. The
    // operator is null because no --operator was given.
    EXPECT_NE(records.find("\"station\":\"line1-st3\",\"operator\":null,\"panel\":\"P-0001\",\"serial\":\"BENCH-1\","
                           "\"firmware\":\"1.3 (2026-03-15)\",\"avdd\":8,\"rset\":10000,\"r1\":83000,\"r2\":133000,"
                           "\"bits\":8,\"mode\":\"voltage\",\"target\":4.5"),
              std::string::npos)
        << records;
    // Compares doubles exactly on purpose: the record has to hold the same steps in the same
    // order, and print them with the same digits, as the tune did.
    EXPECT_EQ(stepsIn(records, "reading"), tuneSteps);
    EXPECT_NE(records.find("\"stored\":true,\"verified\":true,\"read_back\":" + std::to_string(found) +
                           ",\"meter\":\"PELKHID,SIMULATED-METER,BENCH-1,1.0\",\"tool_version\":\"1.3.0\","
                           "\"failure\":null"),
              std::string::npos)
        << records;
}

// The meter on a serial line's stand-in: `sim meter --listen pty` serves the same SCPI on a
// pseudo-terminal, one program after another (the line stays up when one closes it).
TEST_F(ToolStation, TheSimulatedMeterOnAPseudoTerminalServesTunesOverASerialLine)
{
    ASSERT_EQ(run({"sim", "divider", "1", "--noise", "0"}).status, 0);
    const SimMeter meter(bench, {}, "pty");
    ASSERT_EQ(meter.url().rfind("serial:///dev/pts/", 0), 0u) << meter.url();
    for (const char *target : {"4.5", "3.8"}) {
        const ToolRun tuned = run({"tune", "--target", target, "--meter", meter.url() + "?baud=9600"});
        ASSERT_EQ(tuned.status, 0) << target << ": " << tuned.err;
        EXPECT_NE(tuned.out.find("verdict pass"), std::string::npos) << tuned.out;
    }
    // Both records name the meter by its answer to *IDN? over the line.
    const std::string records = recordsJson();
    const std::string identity = "\"meter\":\"PELKHID,SIMULATED-METER,BENCH-1,1.0\"";
    std::size_t named = 0;
    // Each match is one record, as a record names its meter once; two tunes must give two.
    for (std::size_t at = records.find(identity); at != std::string::npos; at = records.find(identity, at + 1))
        ++named;
    EXPECT_EQ(named, 2u) << records;
}

TEST_F(ToolStation, MinimizeFindsTheFlickerOptimumAndStoresOnlyWhenAsked)
{
    // The voltage's noise stays out of it (the flicker has its own, 0.2 % of the reading).
    ASSERT_EQ(run({"sim", "divider", "1", "--noise", "0"}).status, 0);
    const SimMeter meter(bench, {"--flicker-optimum", "141"});
    const ToolRun found = run({"tune", "--minimize", "--meter", meter.url(), "--query", "MEAS:FLIC?"});
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out.substr(0, found.out.find('\n')), "code 141");
    EXPECT_NE(found.out.find("stored no"), std::string::npos);
    // Without --store the optimum is left in the DAC only, and the EEPROM still holds its initial
    // 0.
    EXPECT_NE(run({"--json", "sim", "show", "1"}).out.find("\"dac_code\":141,\"eeprom\":0,\"eeprom_code\":0"),
              std::string::npos);
    EXPECT_NE(run({"--json", "sim", "show", "1"}).out.find("\"eeprom_writes\":0"), std::string::npos);

    const ToolRun stored =
        run({"tune", "--minimize", "--meter", meter.url(), "--query", "MEAS:FLIC?", "--store", "-y"});
    ASSERT_EQ(stored.status, 0) << stored.err;
    EXPECT_NE(run({"--json", "sim", "show", "1"}).out.find("\"eeprom_code\":141"), std::string::npos);
    const std::string records = recordsJson();
    // Minimizing has no target to be near, so both fields are null rather than 0, which would read
    // as a real setting.
    EXPECT_NE(records.find("\"mode\":\"flicker\",\"target\":null,\"tolerance\":null"), std::string::npos) << records;

    // Both searches find it; the golden one takes more readings.
    const ToolRun golden =
        run({"tune", "--minimize", "--search", "golden", "--meter", meter.url(), "--query", "MEAS:FLIC?"});
    ASSERT_EQ(golden.status, 0) << golden.err;
    EXPECT_EQ(golden.out.substr(0, golden.out.find('\n')), "code 141");
    // Status 2 is for a command line that is refused, status 1 for a run that failed. Here the
    // search name is not accepted, and below it a valid one is refused beside --target.
    EXPECT_EQ(run({"tune", "--minimize", "--search", "binary", "--meter", meter.url()}).status, 2);
    EXPECT_EQ(run({"tune", "--target", "4.5", "--search", "golden", "--meter", meter.url()}).status, 2);

    const ToolRun refused = run({"tune", "--minimize", "--target", "4", "--meter", meter.url()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("takes no --target or --tolerance"), std::string::npos) << refused.err;
}

TEST_F(ToolStation, SimMeterFlickerHasItsNoiseFloorAtTheOptimumWhateverTheDivider)
{
    // The divider's gain and offset (set up above) move every VOUT, the optimum's too: the flicker
    // stays smallest at the optimum code, at the noise floor.
    const SimMeter meter(bench, {"--flicker-optimum", "60", "--noise-floor", "0.8", "--integration", "20"});
    const ToolRun found = run({"tune", "--minimize", "--meter", meter.url(), "--query", "MEAS:FLIC?"});
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out.substr(0, found.out.find('\n')), "code 60");
    const std::vector<std::pair<int, double>> steps = stepsIn(recordsJson(), "reading");
    // Fatal, because the minimum of an empty list is its end iterator, which must not be
    // dereferenced below.
    ASSERT_FALSE(steps.empty());
    const auto smallest =
        std::min_element(steps.begin(), steps.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    EXPECT_EQ(smallest->first, 60);
    // Allows 0.792 to 0.808: the flicker's noise is 0.2 % of the reading, so 1 % leaves five times
    // that.
    EXPECT_NEAR(smallest->second, 0.8, 0.8 * 0.01);

    for (const std::vector<std::string> &bad :
         {std::vector<std::string>{"--integration", "-1"}, std::vector<std::string>{"--integration", "10001"},
          std::vector<std::string>{"--noise-floor", "-0.1"}}) {
        // The message has to name the option at fault, not just refuse the command.
        const ToolRun refused = run({"sim", "meter", bad[0], bad[1]});
        EXPECT_EQ(refused.status, 2) << bad[0] << ' ' << bad[1];
        EXPECT_NE(refused.err.find(bad[0]), std::string::npos) << refused.err;
    }
}

TEST_F(ToolStation, MeterFaultsFailTheTuneAndAreRecorded)
{
    // Nobody listens: the tune fails before writing a code, with its record.
    const ToolRun refused = run({"tune", "--target", "4.5", "--meter", "scpi-tcp://127.0.0.1:1", "--panel", "P-9"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("cannot connect to the meter at scpi-tcp://127.0.0.1:1: Connection refused"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(tool.requests().empty() || tool.requests().size() == 1u);  // at most the record's version request
    // A query the meter does not answer: the reading times out at the first code.
    const SimMeter meter(bench, {});
    // Uses the same panel as the refused run, so that one query below returns both failures.
    const ToolRun silent = run({"tune", "--target", "4.5", "--meter", meter.url(), "--query", "MEAS:CURR:DC?",
                                "--measure-timeout", "0.3", "--panel", "P-9"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_NE(silent.err.find("'MEAS:CURR:DC?': no answer within 0.3 s at code"), std::string::npos) << silent.err;
    const std::string records = recordsJson({"--panel", "P-9"});
    EXPECT_NE(records.find("\"failure\":\"cannot connect to the meter"), std::string::npos) << records;
    EXPECT_NE(records.find("no answer within 0.3 s at code"), std::string::npos) << records;
}

// Records that cannot be written before the run: nothing reaches the board, and the one JSON
// object says why.
TEST_F(ToolStation, NoRecordNoPanel)
{
    const stationtest::PostgresServer server;
    ASSERT_EQ(server.error(), "");
    // Two ways for a location to be unusable: a file in a folder that does not exist, and a
    // database address with no server behind it.
    for (const std::string &where : {(tool.folder() / "no-such/records.sqlite").string(), server.urlWithoutServer()}) {
        for (const std::vector<std::string> &command :
             {std::vector<std::string>{"store", "77", "-y"},
              {"tune", "--target", "4.5", "--measure", "echo 4.5", "--store", "-y"}}) {
            // The trace is cleared before each run, so the check for no requests speaks of this
            // command alone.
            std::filesystem::remove(tool.tracePath());
            std::vector<std::string> args = {"--json"};
            args.insert(args.end(), command.begin(), command.end());
            args.insert(args.end(), {"--panel", "P-5", "--records", where});
            const ToolRun refused = run(args);
            EXPECT_EQ(refused.status, 1) << command[0] << " " << where;
            EXPECT_NE(refused.err.find("no record could be written, so nothing was sent to the board"),
                      std::string::npos)
                << refused.err;
            EXPECT_NE(refused.out.find("\"kind\":\"records\""), std::string::npos) << refused.out;
            EXPECT_EQ(std::count(refused.out.begin(), refused.out.end(), '\n'), 1) << refused.out;
            EXPECT_TRUE(tool.requests().empty()) << command[0] << ": nothing sent to the board";
        }
    }
    // Read from the board after all four runs, as a second witness beside the trace that nothing
    // was stored.
    EXPECT_NE(run({"--json", "sim", "show", "1"}).out.find("\"eeprom_writes\":0"), std::string::npos);
}

// The database goes away during the tune: the panel is stored, its record waits in the spool, and
// the next sync sends it once.
TEST_F(ToolStation, ARecordTheDatabaseCannotTakeGoesToTheSpoolAndIsSentOnce)
{
    stationtest::PostgresServer server;
    ASSERT_EQ(server.error(), "");
    const std::string url = server.newDatabase("line");
    ASSERT_FALSE(url.empty()) << server.error();
    // Two files serve as signals: the measuring command creates `waiting` once the tune has
    // reached it, and holds its reading back until `go` exists.
    const std::filesystem::path waiting = tool.folder() / "waiting", go = tool.folder() / "go";
    const std::string measure =
        "touch '" + waiting.string() + "'; while [ ! -e '" + go.string() + "' ]; do sleep 0.02; done; echo 4.5";
    // run() blocks until the tune ends, so the server has to be stopped from another thread.
    std::thread stopper([&] {
        for (int i = 0; i < 1000 && !std::filesystem::exists(waiting); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The server must be down before `go` appears; the other way round, the tune could finish
        // and write its record while the database still answers. `go` is created even if `waiting`
        // never came, so the command cannot hang for want of it.
        server.stop();
        std::ofstream(go.string()).put('\n');
    });
    // The command reads 4.5 V at any code, so with a tolerance of 1 V the first step already
    // passes; that is why the record is later expected to hold exactly one.
    const ToolRun tuned = run({"--json", "tune", "--target", "4.5", "--tolerance", "1", "--measure", measure, "--store",
                               "-y", "--panel", "P-7", "--records", url});
    // Joined ahead of any fatal assertion, since leaving the test with the thread still joinable
    // would terminate the whole program.
    stopper.join();
    EXPECT_EQ(tuned.status, 0) << tuned.err;
    EXPECT_NE(tuned.out.find("\"stored\":true"), std::string::npos) << tuned.out;
    EXPECT_NE(tuned.out.find("\"record\":{\"kept\":\"spool\",\"id\":null,\"uuid\":\""), std::string::npos) << tuned.out;
    EXPECT_NE(tuned.err.find("it is kept in the spool"), std::string::npos) << tuned.err;
    EXPECT_EQ(std::count(tuned.out.begin(), tuned.out.end(), '\n'), 1) << tuned.out;

    ASSERT_TRUE(server.start()) << server.error();
    const ToolRun synced = run({"--json", "records", "sync", "--records", url});
    EXPECT_EQ(synced.status, 0) << synced.err;
    EXPECT_NE(synced.out.find("\"sent\":1,\"left\":0"), std::string::npos) << synced.out;
    EXPECT_NE(run({"--json", "records", "sync", "--records", url}).out.find("\"sent\":0,\"left\":0"),
              std::string::npos);
    const ToolRun listed = run({"--json", "records", "--records", url});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(stepsIn(listed.out, "reading").size(), 1u) << listed.out;
    EXPECT_NE(listed.out.find("\"panel\":\"P-7\""), std::string::npos) << listed.out;
    // The first and the last match are the same place only if the panel occurs once; the check
    // before it rules out that both are simply not found.
    EXPECT_EQ(listed.out.find("\"panel\":\"P-7\""), listed.out.rfind("\"panel\":\"P-7\"")) << "kept once";
}

TEST_F(ToolStation, RecordsExportAsCsvWithFilters)
{
    // Values picked to strain the CSV: a panel that a spreadsheet would run as a formula, with
    // quotes inside, and a station holding the separator.
    ASSERT_EQ(run({"store", "10", "-y", "--panel", "=HYPERLINK(\"x\")", "--station", "st,1"}).status, 0);
    ASSERT_EQ(run({"store", "20", "-y", "--panel", "P-2", "--operator", "A \"B\""}).status, 0);
    const ToolRun csv = run({"records", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::vector<std::string> lines;
    std::istringstream in(csv.out);
    // getline splits at the newline and leaves the carriage return, which is why the expected rows
    // end in \r. No field holds a line break, so a line is a row.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << csv.out;
    EXPECT_EQ(lines[0],
              "id,time,station,operator,panel,serial,firmware,avdd,rset,r1,r2,bits,mode,target,tolerance,"
              "steps,code,reading,stored,verified,read_back,meter,tool_version,failure,uuid,verdict,verdict_reason,"
              "code_low,code_high,max_reading,settle_ms,average,query,unit,search,duration_ms,supersedes,recipe\r");
    // The comma puts the station in quotes. The panel gets a leading apostrophe, so that a
    // spreadsheet takes it as text, and its inner quotes are doubled. A plain store knows no
    // divider, so the fields from avdd to r2 are empty.
    EXPECT_NE(lines[1].find(",\"st,1\",,\"'=HYPERLINK(\"\"x\"\")\",BENCH-1,1.3 (2026-03-15),,,,,8,store,,,,10,,true,"
                            "true,10,,1.3.0,,"),
              std::string::npos)
        << lines[1];
    // The store passed; it measured nothing, so its conditions are empty.
    EXPECT_NE(lines[1].find(",pass,,,,,,,,,,,,\r"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(",\"A \"\"B\"\"\",P-2,"), std::string::npos) << lines[2];
    const ToolRun one = run({"records", "--csv", "--panel", "P-2"});
    // The header and the one row that passes the filter.
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 2);
    EXPECT_EQ(run({"records", "--since", "yesterday"}).status, 2);
    EXPECT_EQ(run({"records", "--json", "--since", "2999-01-01"}).out, "{\"records\":[]}\n");
}

// A recipe for the simulated bench's board: the default divider, a tolerance just over half a
// step (the board's steps are wider and noisy), and a panel pattern.
std::string writeRecipe(const std::filesystem::path &folder, const std::string &meterUrl, const std::string &extra = {})
{
    // The same path each time, so a second call in the same folder replaces the recipe. The
    // records location in it is the line.sqlite that lineRecords opens.
    const std::filesystem::path path = folder / "recipe.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is handed to a command.
    std::ofstream(path) << R"({"name": "P45", "divider": {"avdd": 8, "rset": 10000, "r1": 83000, "r2": 133000},
        "mode": {"voltage": {"target": 4.5, "tolerance": 0.005}},
        "meter": {"url": ")"
                        << meterUrl << R"(", "settle_ms": 5, "average": 2},
        "records": {"location": ")"
                        << (folder / "line.sqlite").string() << R"(", "station": "line-3"},
        "panel_pattern": "P-[0-9]{4}")"
                        << extra << "}";
    return path.string();
}

std::vector<station::CalibrationRecord> lineRecords(const std::filesystem::path &folder)
{
    station::OpenedStore opened = station::RecordStore::open((folder / "line.sqlite").string(), station::Access::read);
    EXPECT_TRUE(opened.store) << opened.error;
    // An empty list on failure lets the caller's size check fail cleanly instead of reaching
    // through a null store.
    return opened.store ? opened.store->query({}).records : std::vector<station::CalibrationRecord>{};
}

TEST_F(ToolStation, ARecipeGivesTheTuneAndOptionsBesideItOverrideIt)
{
    const SimMeter meter(bench, {});
    const std::string recipe = writeRecipe(tool.folder(), meter.url());
    // No target, tolerance, meter or records location is given here; they can only come from the
    // recipe.
    const ToolRun tuned = run({"--json", "tune", "--recipe", recipe, "--panel", "P-0001", "--store", "-y"});
    ASSERT_EQ(tuned.status, 0) << tuned.err;
    EXPECT_NE(tuned.out.find("\"stored\":true,\"verified\":true"), std::string::npos) << tuned.out;
    // The target needs a code around 203, so the window 0..10 fails the panel although the wider
    // tolerance is easily met. That separates the window's verdict from a missed voltage.
    const ToolRun overridden = run({"tune", "--recipe", recipe, "--panel", "P-0002", "--settle", "0", "--station",
                                    "bench-2", "--tolerance", "0.05", "--code-window", "0..10"});
    EXPECT_EQ(overridden.status, 1) << overridden.err;  // the code window fails every code the target can have

    const std::vector<station::CalibrationRecord> records = lineRecords(tool.folder());
    ASSERT_EQ(records.size(), 2u);
    // The records are told apart by panel, so the test does not depend on the order the query
    // returns them in.
    const auto &first = records[0].panel == "P-0001" ? records[0] : records[1];
    const auto &second = records[0].panel == "P-0001" ? records[1] : records[0];
    EXPECT_EQ(first.recipe, "P45");
    EXPECT_EQ(first.station, "line-3");
    EXPECT_EQ(first.target, 4.5);
    EXPECT_EQ(first.tolerance, 0.005);
    EXPECT_EQ(first.settleMs, 5);
    EXPECT_EQ(first.average, 2);
    EXPECT_EQ(first.verdict, station::Verdict::pass);
    EXPECT_TRUE(first.stored);
    // Overriding single values does not detach the run from its recipe: the record still names it.
    EXPECT_EQ(second.recipe, "P45");
    EXPECT_EQ(second.station, "bench-2");
    EXPECT_EQ(second.settleMs, 0);
    EXPECT_EQ(second.tolerance, 0.05);
    EXPECT_EQ(second.codeHigh, 10);
    EXPECT_EQ(second.verdict, station::Verdict::fail);
    EXPECT_FALSE(second.stored);
}

TEST_F(ToolStation, ARecipesPanelPatternIsRequiredAndCheckedBeforeAnythingIsSent)
{
    // No meter is needed at this address, because every case below has to be refused before a
    // connection is tried.
    const std::string recipe = writeRecipe(tool.folder(), "scpi-tcp://127.0.0.1:9");
    struct Case {
        std::vector<std::string> args;
        const char *says;
    };
    // P-00012 contains P-0001, which would match; it is refused because the whole ID has to fit
    // the pattern. The store command is held to the pattern as well as the tune.
    const std::vector<Case> cases = {
        {{"tune", "--recipe", recipe}, "takes panel IDs matching P-[0-9]{4}: give --panel ID"},
        {{"tune", "--recipe", recipe, "--store", "-y"}, "give --panel ID"},
        {{"tune", "--recipe", recipe, "--panel", "P-00012"}, "does not match the recipe P45's pattern P-[0-9]{4}"},
        {{"store", "--recipe", recipe, "-y", "100"}, "give --panel ID"},
        {{"tune", "--recipe", (tool.folder() / "none.json").string()}, "none.json: cannot be read"},
    };
    for (const Case &c : cases) {
        const ToolRun refused = run(c.args);
        EXPECT_EQ(refused.status, 2) << c.args[0] << ' ' << refused.err;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
    }
    // Overwrites the recipe with one whose settle_ms is a string. The refusal must give the path
    // of the faulty value within the JSON, not just the file.
    std::ofstream(recipe) << R"({"name": "x", "divider": {"avdd": 8, "rset": 10000, "r1": 83000, "r2": 133000},
        "mode": {"voltage": {"target": 4.5}}, "meter": {"settle_ms": "5"}})";
    const ToolRun faulty = run({"tune", "--recipe", recipe});
    EXPECT_EQ(faulty.status, 2);
    EXPECT_NE(faulty.err.find("recipe.json: /meter/settle_ms: must be an integer, not a string"), std::string::npos)
        << faulty.err;
    // The trace is not cleared between the runs, so this one check covers all six commands.
    EXPECT_TRUE(tool.requests().empty()) << tool.traceText();
    EXPECT_FALSE(std::filesystem::exists(tool.folder() / "line.sqlite"));
}

}  // namespace
