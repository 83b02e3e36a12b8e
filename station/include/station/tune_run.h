// One tune run, the same under every front end (vcxctl, Python, the operator station): from its
// settings it writes each code the search asks for, waits for the output to settle, takes the
// readings through a reading source and checks each by the reading rules, searches (to a target
// voltage, or to the smallest reading), writes the best code back, gives the verdict, and stores
// and verifies when asked. A run that cannot finish (a failed reading, a failed board write, no
// minimum, a stop) stores nothing and puts the DAC back to the code it held before the run.
// Front ends keep only their options, their output, their exceptions and the record call.
#pragma once

#include "station/minimize.h"
#include "station/reading_source.h"
#include "station/record.h"
#include "vcx5120a/calibrator.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace station {

struct TuneRunSettings {
    vcx5120a::BitMode bits = vcx5120a::BitMode::eightBit;
    // The divider the calculator models the output with (AVDD, RSET, R1, R2).
    double avdd = 8.0, rset = 10000.0, r1 = 83000.0, r2 = 133000.0;
    RunMode mode = RunMode::voltage;  // voltage or flicker
    std::optional<double> target;     // volts; voltage tunes only
    // Volts; voltage tunes only. Without it, half of one code step of the divider model.
    std::optional<double> tolerance;
    std::chrono::milliseconds settle{0};  // the wait after each DAC write, before the readings
    int average = 1;  // readings averaged at each code    // The codes searched, ends included; without them the bit
                      // mode's whole range.
    std::optional<int> lowestCode, highestCode;
    MinimumSearch search = MinimumSearch::model;  // flicker tunes
    // The limits a panel must meet to pass, beside a voltage tune's tolerance: the codes allowed (a
    // code outside them means a faulty panel or a wrong divider; the search still covers its whole
    // range, so that such a code is found and failed rather than hidden at the window's edge), and a
    // flicker tune's highest allowed minimum reading.
    std::optional<int> codeLow, codeHigh;
    std::optional<double> maxReading;
    bool store = false;        // store a code that passes into the EEPROM
    bool storeOnFail = false;  // store the best code of a panel that failed its limits too
    vcx5120a::StoreCheck check = vcx5120a::StoreCheck::verify;
};

// What the run needs of the chip; CalibratorBoard is the one over the calibrator component.
class TuneBoard {
public:
    virtual ~TuneBoard() = default;
    virtual vcx5120a::CalibratorResult writeDac(int code, vcx5120a::BitMode bits) = 0;
    virtual vcx5120a::CalibratorResult readDac(vcx5120a::BitMode bits) = 0;
    virtual vcx5120a::CalibratorResult storeEeprom(int code, vcx5120a::BitMode bits, vcx5120a::StoreCheck check) = 0;
};

class CalibratorBoard : public TuneBoard {
public:
    explicit CalibratorBoard(vcx5120a::Calibrator &calibrator) : calibrator_(calibrator) {}
    vcx5120a::CalibratorResult writeDac(int code, vcx5120a::BitMode bits) override;
    vcx5120a::CalibratorResult readDac(vcx5120a::BitMode bits) override;
    vcx5120a::CalibratorResult storeEeprom(int code, vcx5120a::BitMode bits, vcx5120a::StoreCheck check) override;

private:
    vcx5120a::Calibrator &calibrator_;
};

// How a run ended.
enum class RunEnd {
    done,           // the search ended on a code (stored when asked; see the verdict)
    failed,         // the best code failed the limits: stored only with storeOnFail
    noMinimum,      // a flicker tune whose readings do not fall and rise: nothing stored
    measureFailed,  // a reading failed or was no reading: nothing stored, DAC put back
    boardFailed,    // a DAC write or read failed: nothing stored
    declined,       // the store was not confirmed: nothing stored, the best code stays in the DAC
    storeFailed,    // the store or its verification failed
    stopped,        // stopped on request: nothing stored, DAC put back
};

// "done", "fail", "no-minimum", "measure", "board", "declined", "store", "stopped".
std::string_view endName(RunEnd end);

struct TuneRunOutcome {
    RunEnd end = RunEnd::done;
    std::vector<Step> steps;                  // every code written with its (averaged) reading, in order
    int readings = 0;                         // single readings taken, all codes together
    std::optional<int> code;                  // the best code found (none when no step was measured)
    std::optional<double> reading;            // its reading
    std::optional<double> target, tolerance;  // the voltage tune's, as applied
    bool inTolerance = false;                 // a voltage tune's best code within the tolerance; a found minimum
    // The verdict: pass (within every limit), fail (outside one, or no minimum: the reason says
    // which), error (a meter, board or verification failure), aborted (stopped, or the store
    // declined).
    Verdict verdict = Verdict::error;
    std::string verdictReason;
    bool stored = false;
    bool verified = false;
    std::optional<int> readBack;    // the code the store's verification read back
    std::optional<int> codeBefore;  // the DAC's code when the run began (none when it was not read)
    bool restored = false;          // the DAC was put back to codeBefore
    // The failing board operation (boardFailed, storeFailed); its `failure` is none otherwise.
    vcx5120a::CalibratorResult boardFailure;
    std::string message;  // what went wrong, in words; empty for done
    std::chrono::milliseconds settleWaited{0};
    std::chrono::milliseconds duration{0};  // from the first bus access to the end
};

struct TuneRunHooks {
    // After each step, for progress (its number from 1, the step).
    std::function<void(int number, const Step &step)> onStep;
    // Asked before a store, with the code; false declines it. None: store without asking.
    std::function<bool(int code)> confirmStore;
    // Asked before each code is written; true stops the run.
    std::function<bool()> stopRequested;
    // Waits the settle time; the default sleeps. Tests and benchmarks give their own.
    std::function<void(std::chrono::milliseconds)> pause;
};

class TuneRun {
public:
    // Checks the settings against the bit mode and the divider; empty when they are sound, else why
    // not (for a usage error: nothing has been sent).
    static std::string check(const TuneRunSettings &settings);

    TuneRun(TuneRunSettings settings, TuneBoard &board, ReadingSource &readings, TuneRunHooks hooks = {});

    // Runs the tune once. The settings must have passed check().
    TuneRunOutcome run();

    const TuneRunSettings &settings() const { return settings_; }
    // The code the divider model gives for the target (voltage tunes), where the search starts.
    int startCode() const;
    // Volts per code step the divider model expects.
    double modelSlope() const;

private:
    TuneRunOutcome runSteps();

    TuneRunSettings settings_;
    TuneBoard &board_;
    ReadingSource &readings_;
    TuneRunHooks hooks_;
};

// The record's fields that the run knows: the divider, bits, mode, target and tolerance, the
// conditions (settle, average, query or command, unit, search, duration), steps, final code and
// reading, stored, verified, read back, the meter's identity, the verdict with its reason and
// limits, and the failure (the outcome's message) when it did not end done. Time, station,
// operator, panel, the board's serial number and firmware and the tool's version are the front
// end's.
// `meter` and `query` name where the readings came from (a source's identity() and condition());
// an empty one leaves the record's field as it is.
void fillRecord(CalibrationRecord &record, const TuneRunSettings &settings, const TuneRunOutcome &outcome,
                std::string meter, std::string query);

}  // namespace station
