// The tune run over a calibrator held in memory and readings a test scripts: a reading that is no
// reading (NaN, infinity, SCPI's markers, a mean that would overflow, a failed read) ends the run
// with nothing stored and the DAC put back; a flat or edge flicker curve is refused; a good run
// writes the best code back, stores and verifies; a declined store, a failed store and a stop.
#include "station/tune_run.h"

#include "vcx5120a/divider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using station::RunEnd;
using station::RunMode;

constexpr int kCodeBefore = 77;

class MemoryBoard : public station::TuneBoard {
public:
    vcx5120a::CalibratorResult writeDac(int code, vcx5120a::BitMode) override
    {
        vcx5120a::CalibratorResult result;
        result.code = code;
        if (failWriteAt && code == *failWriteAt)
            result.failure = vcx5120a::CalibratorFailure::writeDataRegister;
        else
            dac = code, ++writes;
        return result;
    }
    vcx5120a::CalibratorResult readDac(vcx5120a::BitMode) override
    {
        vcx5120a::CalibratorResult result;
        result.code = dac;
        return result;
    }
    vcx5120a::CalibratorResult storeEeprom(int code, vcx5120a::BitMode, vcx5120a::StoreCheck check) override
    {
        vcx5120a::CalibratorResult result;
        result.code = code;
        dac = code;
        eeprom = eepromIgnoresWrites ? eeprom : code;
        ++stores;
        if (check == vcx5120a::StoreCheck::verify) {
            result.readBack = eeprom;
            result.verified = eeprom == code;
            if (!result.verified)
                result.failure = vcx5120a::CalibratorFailure::readBackDiffers;
        }
        return result;
    }

    int dac = kCodeBefore;
    int eeprom = kCodeBefore;
    int writes = 0;
    int stores = 0;
    bool eepromIgnoresWrites = false;
    std::optional<int> failWriteAt;
};

class ScriptedReadings : public station::ReadingSource {
public:
    explicit ScriptedReadings(std::function<station::Reading(int)> reading) : reading_(std::move(reading)) {}
    station::Reading read(int code) override { return reading_(code); }
    std::string identity() const override { return "TEST,METER"; }

private:
    std::function<station::Reading(int)> reading_;
};

// The board's output: the divider model with a gain error and an offset.
double vout(int code)
{
    return 1.01 * vcx5120a::voutAtCode(8.0, 10000.0, 83000.0, 133000.0, code, vcx5120a::BitMode::eightBit) - 0.06;
}

// A flicker that grows with the distance from code 150 above a floor.
double flicker(int code)
{
    return std::hypot(0.02, 0.004 * (code - 150));
}

station::TuneRunSettings voltage(double target)
{
    station::TuneRunSettings settings;
    settings.target = target;
    return settings;
}

station::TuneRunSettings minimum()
{
    station::TuneRunSettings settings;
    settings.mode = RunMode::flicker;
    return settings;
}

TEST(TuneRun, AReadingThatIsNoReadingStoresNothingAndPutsTheDacBack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        RunMode mode;
        double bad;
        int average;
        const char *saying;
    };
    for (const Case c : {Case{"NaN", RunMode::flicker, nan, 1, "not a number"},
                         Case{"infinity", RunMode::voltage, inf, 1, "an infinite value"},
                         Case{"overload", RunMode::flicker, 9.9e37, 1, "overload marker"},
                         Case{"negative overload", RunMode::voltage, -9.9e37, 1, "overload marker"},
                         Case{"not-a-number marker", RunMode::flicker, 9.91e37, 1, "not-a-number marker"},
                         Case{"largest double, averaged", RunMode::voltage, 1.7e308, 2, "marker"}}) {
        MemoryBoard board;
        int reads = 0;
        ScriptedReadings readings([&](int code) -> station::Reading {
            // The third code measured reads the bad value.
            ++reads;
            return {reads > 2 * c.average ? c.bad : (c.mode == RunMode::flicker ? flicker(code) : vout(code)), {}};
        });
        station::TuneRunSettings settings = c.mode == RunMode::flicker ? minimum() : voltage(4.5);
        settings.tolerance = c.mode == RunMode::flicker ? std::nullopt : std::optional<double>(0.0);
        settings.average = c.average;
        settings.store = true;
        ASSERT_EQ(station::TuneRun::check(settings), "") << c.name;
        const station::TuneRunOutcome out = station::TuneRun(settings, board, readings).run();
        EXPECT_EQ(out.end, RunEnd::measureFailed) << c.name;
        EXPECT_NE(out.message.find(c.saying), std::string::npos) << c.name << ": " << out.message;
        EXPECT_NE(out.message.find("nothing stored, the DAC is back at code 77"), std::string::npos) << out.message;
        EXPECT_EQ(out.steps.size(), 2u) << c.name;
        EXPECT_FALSE(out.stored);
        EXPECT_EQ(board.stores, 0) << c.name;
        EXPECT_EQ(board.dac, kCodeBefore) << c.name;
        EXPECT_TRUE(out.restored);
    }
}

TEST(TuneRun, AFailedReadNamesItsCode)
{
    MemoryBoard board;
    ScriptedReadings readings([](int) { return station::Reading{std::nullopt, "the meter gave no reading: late"}; });
    const station::TuneRunOutcome out = station::TuneRun(voltage(4.5), board, readings).run();
    EXPECT_EQ(out.end, RunEnd::measureFailed);
    const int start = station::TuneRun(voltage(4.5), board, readings).startCode();
    EXPECT_EQ(out.message, "the meter gave no reading: late at code " + std::to_string(start) +
                               "; nothing stored, the DAC is back at code 77");
    EXPECT_EQ(board.dac, kCodeBefore);
}

TEST(TuneRun, FlatAndEdgeCurvesFindNoMinimumAndStoreNothing)
{
    const std::function<double(int)> curves[] = {
        [](int) { return 0.0; }, [](int code) { return 0.5 + 0.001 * code; },  // smallest at the window's low edge
        [](int code) { return std::hypot(0.02, 0.004 * (code - 255)); },       // at the top edge
    };
    for (const auto &curve : curves) {
        MemoryBoard board;
        ScriptedReadings readings([&](int code) { return station::Reading{curve(code), {}}; });
        station::TuneRunSettings settings = minimum();
        settings.store = true;
        const station::TuneRunOutcome out = station::TuneRun(settings, board, readings).run();
        EXPECT_EQ(out.end, RunEnd::noMinimum) << out.message;
        EXPECT_EQ(out.message.rfind("no minimum found", 0), 0u) << out.message;
        EXPECT_FALSE(out.inTolerance);
        EXPECT_EQ(board.stores, 0);
        EXPECT_EQ(board.dac, kCodeBefore);
    }
}

TEST(TuneRun, AGoodRunLeavesTheBestCodeStoresAndVerifies)
{
    for (const station::TuneRunSettings &base : {voltage(4.5), minimum()}) {
        MemoryBoard board;
        ScriptedReadings readings([&](int code) {
            return station::Reading{base.mode == RunMode::flicker ? flicker(code) : vout(code), {}};
        });
        station::TuneRunSettings settings = base;
        settings.store = true;
        settings.average = 3;
        std::vector<int> seen;
        station::TuneRunHooks hooks;
        hooks.onStep = [&](int number, const station::Step &step) {
            EXPECT_EQ(number, static_cast<int>(seen.size()) + 1);
            seen.push_back(step.code);
        };
        const station::TuneRunOutcome out = station::TuneRun(settings, board, readings, hooks).run();
        ASSERT_EQ(out.end, RunEnd::done) << out.message;
        EXPECT_TRUE(out.inTolerance && out.stored && out.verified);
        EXPECT_EQ(board.eeprom, *out.code);
        EXPECT_EQ(board.dac, *out.code);
        EXPECT_EQ(out.codeBefore, kCodeBefore);
        EXPECT_EQ(out.readings, 3 * static_cast<int>(out.steps.size()));
        EXPECT_EQ(seen.size(), out.steps.size());
        if (base.mode == RunMode::flicker)
            EXPECT_NEAR(*out.code, 150, 1);
        else
            EXPECT_LE(std::fabs(*out.reading - 4.5), *out.tolerance);

        station::CalibrationRecord record;
        station::fillRecord(record, settings, out, readings.identity(), readings.condition());
        EXPECT_EQ(record.mode, base.mode);
        EXPECT_EQ(record.finalCode, out.code);
        EXPECT_EQ(record.steps.size(), out.steps.size());
        EXPECT_EQ(record.meter, "TEST,METER");
        EXPECT_TRUE(record.stored && record.verified);
        EXPECT_FALSE(record.failure);
    }
}

// Half a code step of the model, whichever way the divider's output runs.
TEST(TuneRun, TheDefaultToleranceIsHalfACodeStep)
{
    MemoryBoard board;
    ScriptedReadings readings([](int code) { return station::Reading{vout(code), {}}; });
    const station::TuneRun run(voltage(4.5), board, readings);
    const double step =
        std::fabs(vcx5120a::voutAtCode(8.0, 10000.0, 83000.0, 133000.0, 255, vcx5120a::BitMode::eightBit) -
                  vcx5120a::voutAtCode(8.0, 10000.0, 83000.0, 133000.0, 0, vcx5120a::BitMode::eightBit)) /
        255.0;
    station::TuneRun copy = run;
    EXPECT_DOUBLE_EQ(*copy.run().tolerance, step / 2.0);
}

TEST(TuneRun, DeclinedFailedAndStoppedRuns)
{
    {
        MemoryBoard board;
        ScriptedReadings readings([](int code) { return station::Reading{vout(code), {}}; });
        station::TuneRunSettings settings = voltage(4.5);
        settings.store = true;
        station::TuneRunHooks hooks;
        hooks.confirmStore = [](int) { return false; };
        const station::TuneRunOutcome out = station::TuneRun(settings, board, readings, hooks).run();
        EXPECT_EQ(out.end, RunEnd::declined);
        EXPECT_EQ(board.stores, 0);
        EXPECT_EQ(board.dac, *out.code) << "a declined store leaves the best code in the DAC";
    }
    {
        MemoryBoard board;
        board.eepromIgnoresWrites = true;
        ScriptedReadings readings([](int code) { return station::Reading{vout(code), {}}; });
        station::TuneRunSettings settings = voltage(4.5);
        settings.store = true;
        const station::TuneRunOutcome out = station::TuneRun(settings, board, readings).run();
        EXPECT_EQ(out.end, RunEnd::storeFailed);
        EXPECT_EQ(out.boardFailure.failure, vcx5120a::CalibratorFailure::readBackDiffers);
        EXPECT_EQ(out.readBack, kCodeBefore);
        EXPECT_FALSE(out.steps.empty()) << "a failed verification keeps its steps";
    }
    {
        MemoryBoard board;
        int steps = 0;
        ScriptedReadings readings([&](int code) { return station::Reading{flicker(code), {}}; });
        station::TuneRunSettings settings = minimum();
        settings.store = true;
        station::TuneRunHooks hooks;
        hooks.onStep = [&](int, const station::Step &) { ++steps; };
        hooks.stopRequested = [&] { return steps == 3; };
        const station::TuneRunOutcome out = station::TuneRun(settings, board, readings, hooks).run();
        EXPECT_EQ(out.end, RunEnd::stopped);
        EXPECT_EQ(out.steps.size(), 3u);
        EXPECT_EQ(board.dac, kCodeBefore);
        EXPECT_EQ(board.stores, 0);
    }
    {
        MemoryBoard board;
        ScriptedReadings readings([](int code) { return station::Reading{vout(code), {}}; });
        board.failWriteAt = station::TuneRun(voltage(4.5), board, readings).startCode();
        const station::TuneRunOutcome out = station::TuneRun(voltage(4.5), board, readings).run();
        EXPECT_EQ(out.end, RunEnd::boardFailed);
        EXPECT_EQ(out.boardFailure.failure, vcx5120a::CalibratorFailure::writeDataRegister);
        EXPECT_TRUE(out.steps.empty());
    }
}

TEST(TuneRun, SettingsAreChecked)
{
    struct Case {
        std::function<void(station::TuneRunSettings &)> change;
        const char *saying;
    };
    const Case cases[] = {
        {[](auto &s) { s.target.reset(); }, "needs a finite target"},
        {[](auto &s) { s.target = NAN; }, "needs a finite target"},
        {[](auto &s) { s.tolerance = -1.0; }, "tolerance"},
        {[](auto &s) { s.average = 0; }, "average"},
        {[](auto &s) { s.lowestCode = 200, s.highestCode = 100; }, "codes searched"},
        {[](auto &s) { s.codeLow = 200, s.codeHigh = 100; }, "code window"},
        {[](auto &s) { s.maxReading = 1.0; }, "goes with a flicker tune"},
        {[](auto &s) { s.storeOnFail = true; }, "goes with storing"},
        {[](auto &s) { s.codeHigh = 256; }, "code window"},
        {[](auto &s) { s.r1 = 0.0, s.r2 = 0.0; }, "no finite rising range"},
        {[](auto &s) { s.mode = RunMode::flicker; }, "takes no target"},
    };
    for (const Case &c : cases) {
        station::TuneRunSettings settings = voltage(4.5);
        c.change(settings);
        EXPECT_NE(station::TuneRun::check(settings).find(c.saying), std::string::npos)
            << c.saying << ": " << station::TuneRun::check(settings);
    }
    EXPECT_EQ(station::TuneRun::check(voltage(4.5)), "");
}

// The verdict and the limits beside the tolerance: the codes allowed, a flicker's highest minimum,
// and a failed panel stored only when asked.
TEST(TuneRun, VerdictsAndLimits)
{
    struct Case {
        const char *name;
        station::TuneRunSettings settings;
        station::Verdict verdict;
        const char *reason;
        bool stored;
    };
    const auto with = [](station::TuneRunSettings s, const std::function<void(station::TuneRunSettings &)> &change) {
        s.store = true;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"passes", with(voltage(4.5), [](auto &s) { s.codeLow = 150, s.codeHigh = 255; }), station::Verdict::pass, "",
         true},
        {"outside the window", with(voltage(4.5), [](auto &s) { s.codeLow = 0, s.codeHigh = 180; }),
         station::Verdict::fail, "outside the code window: code ", false},
        {"outside, stored on fail",
         with(voltage(4.5), [](auto &s) { s.codeLow = 0, s.codeHigh = 180, s.storeOnFail = true; }),
         station::Verdict::fail, "outside the code window", true},
        {"out of tolerance", with(voltage(6.0), [](auto &) {}), station::Verdict::fail, "out of tolerance", false},
        {"flicker within its maximum", with(minimum(), [](auto &s) { s.maxReading = 0.05; }), station::Verdict::pass,
         "", true},
        {"flicker above its maximum", with(minimum(), [](auto &s) { s.maxReading = 0.01; }), station::Verdict::fail,
         "above the maximum: the minimum reading 0.02", false},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(station::TuneRun::check(c.settings), "") << c.name;
        MemoryBoard board;
        ScriptedReadings readings([&](int code) {
            return station::Reading{c.settings.mode == RunMode::flicker ? flicker(code) : vout(code), {}};
        });
        const station::TuneRunOutcome out = station::TuneRun(c.settings, board, readings).run();
        EXPECT_EQ(out.verdict, c.verdict) << c.name;
        EXPECT_EQ(out.verdictReason.rfind(c.reason, 0), 0u) << c.name << ": " << out.verdictReason;
        EXPECT_EQ(out.stored, c.stored) << c.name;
        EXPECT_EQ(board.stores, c.stored ? 1 : 0) << c.name;
        EXPECT_EQ(out.end, c.verdict == station::Verdict::pass ? RunEnd::done : RunEnd::failed) << c.name;
        station::CalibrationRecord record;
        station::fillRecord(record, c.settings, out, readings.identity(), readings.condition());
        EXPECT_EQ(record.verdict, c.verdict);
        EXPECT_EQ(record.codeLow, c.settings.codeLow);
        EXPECT_EQ(record.maxReading, c.settings.maxReading);
        EXPECT_EQ(record.unit, c.settings.mode == RunMode::voltage ? std::optional<std::string>("V") : std::nullopt);
    }
    // Runs that could not judge the panel, or were stopped.
    MemoryBoard board;
    ScriptedReadings failing([](int) { return station::Reading{std::nullopt, "no answer"}; });
    EXPECT_EQ(station::TuneRun(voltage(4.5), board, failing).run().verdict, station::Verdict::error);
    station::TuneRunHooks stop;
    stop.stopRequested = [] { return true; };
    EXPECT_EQ(station::TuneRun(voltage(4.5), board, failing, stop).run().verdict, station::Verdict::aborted);
}

}  // namespace
