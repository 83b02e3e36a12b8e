// The station's work off the window's thread: one thread per station that holds the bench board
// (the library keeps its boards per thread, so the board session is made, used and closed on this
// thread alone), the meter and the records for the whole shift. The window asks it to check a
// shift and to tune panels, one job at a time; it tells what happened through the events, which it
// calls on its own thread (the window passes them on to its own).
#pragma once

#include "core/panel_result.h"
#include "core/shift_check.h"
#include "station/minimize.h"
#include "station/recipe.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace operatorstation {

struct StationSetup {
    station::Recipe recipe;
    std::optional<std::string> serial;  // the bench board's USB serial number; none: board 0
    std::string recordsLocation;        // as RecordStore::open takes it (empty: the default file)
    std::string stationName;
    std::string toolVersion;
};

struct PanelJob {
    std::string panel;
    std::string operatorName;
    // The record of the panel's earlier pass this shift, which the new one supersedes.
    std::optional<std::string> supersedes;
};

struct StationEvents {
    std::function<void(const ShiftCheck &)> shiftChecked;
    std::function<void(int number, const station::Step &step)> step;
    std::function<void(const PanelResult &)> tuned;
};

class StationWorker {
public:
    StationWorker(StationSetup setup, StationEvents events);
    // Stops a tune that runs (as stop() does), lets it end and closes the board on its thread.
    ~StationWorker();
    StationWorker(const StationWorker &) = delete;
    StationWorker &operator=(const StationWorker &) = delete;

    // Checks that the records take a record, the board is there and this process's own, and the
    // meter answers *IDN?; the answer comes through shiftChecked.
    void checkShift();
    // Tunes one panel; the steps come through step, the result through tuned.
    void tune(PanelJob job);
    // Asks the running tune to stop before its next code: the DAC goes back, nothing is stored,
    // and the record says aborted.
    void stop() { stopRequested_ = true; }
    // Whether a job is queued or running.
    bool busy() const;

private:
    class Bench;
    void run();

    StationSetup setup_;
    StationEvents events_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void(Bench &)>> jobs_;
    bool running_ = false;
    bool ending_ = false;
    std::atomic<bool> stopRequested_ = false;
    std::thread thread_;  // last: started when everything else is ready
};

}  // namespace operatorstation
