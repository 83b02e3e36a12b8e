// The calibration station for Python, through the station's C++ code that vcxctl uses:
// pelkhid.Meter (SCPI over TCP or USBTMC), pelkhid.records (the calibration records in SQLite or
// PostgreSQL, with pelkhid.Record), and the tune's search (_tune, which Calibrator.tune calls with
// its own set()), returning a TuneResult.
#include "bindings.h"

#include "station/meter.h"
#include "station/minimize.h"
#include "station/records.h"
#include "station/tune_search.h"
#include "vcx5120a/divider.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace py = pybind11;

namespace pelkhidpy {

namespace {

PyObject *meterErrorType = nullptr;

[[noreturn]] void raiseMeterError(const std::string &message)
{
    PyErr_SetString(meterErrorType, message.c_str());
    throw py::error_already_set();
}

std::string pythonRepr(const py::object &value)
{
    return py::repr(value).cast<std::string>();
}

class MeterHandle {
public:
    MeterHandle(const std::string &url, double timeout)
    {
        if (!(timeout > 0.0 && timeout <= 86400.0))
            throw py::value_error("timeout must be seconds above 0, at most a day");
        station::OpenedMeter opened;
        {
            py::gil_scoped_release released;
            opened = station::Meter::open(url, std::chrono::milliseconds(std::llround(timeout * 1000.0)));
        }
        if (!opened.meter)
            raiseMeterError(opened.error);
        meter_ = std::move(opened.meter);
    }

    const std::string &identity() const { return meter_->identity(); }
    const std::string &address() const { return meter_->address(); }

    double read(const std::string &query, int average)
    {
        if (average < 1)
            throw py::value_error("average must be 1 or more");
        station::Reading reading;
        {
            py::gil_scoped_release released;
            reading = meter_->read(query, average);
        }
        if (!reading.value)
            raiseMeterError(reading.error);
        return *reading.value;
    }

    std::string ask(const std::string &query)
    {
        station::LineReply reply;
        {
            py::gil_scoped_release released;
            reply = meter_->ask(query);
        }
        if (!reply.line)
            raiseMeterError(reply.error);
        return *reply.line;
    }

    station::Meter &meter() { return *meter_; }

    std::string repr() const
    {
        return "Meter(" + pythonRepr(py::str(address())) + ", identity=" + pythonRepr(py::str(identity())) + ")";
    }

private:
    std::unique_ptr<station::Meter> meter_;
};

struct TuneResult {
    bool minimize = false;
    bool found = false;  // a code within the tolerance (always, once a minimum search completed)
    int code = 0;
    double reading = 0.0;
    std::vector<std::pair<int, double>> steps;
    std::optional<double> target, tolerance;
    std::optional<std::string> meter;
    bool stored = false;
    bool verified = false;
    std::optional<int> readBack;
    int bits = 8;
    double avdd = 0, rset = 0, r1 = 0, r2 = 0;
    double settleWaits = 0.0;  // seconds

    std::string repr() const
    {
        std::ostringstream out;
        out << "TuneResult(mode=" << (minimize ? "'flicker'" : "'voltage'") << ", code=" << code
            << ", reading=" << pythonRepr(py::float_(reading)) << ", found=" << (found ? "True" : "False")
            << ", steps=" << steps.size() << ", stored=" << (stored ? "True" : "False") << ")";
        return out.str();
    }
};

std::string hostName()
{
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0')
        return "unknown";
    return name.data();
}

station::CalibrationRecord recordOf(const TuneResult &r, std::optional<std::string> panel,
                                    std::optional<std::string> stationName, std::optional<std::string> operatorName,
                                    std::optional<std::string> serial, std::optional<std::string> failure)
{
    station::CalibrationRecord record;
    record.time = station::utcNow();
    record.station = stationName ? *stationName : hostName();
    record.operatorName = std::move(operatorName);
    record.panel = std::move(panel);
    record.serial = std::move(serial);
    record.avdd = r.avdd, record.rset = r.rset, record.r1 = r.r1, record.r2 = r.r2;
    record.bits = r.bits;
    record.mode = r.minimize ? "flicker" : "voltage";
    record.target = r.target, record.tolerance = r.tolerance;
    for (const auto &[code, reading] : r.steps)
        record.steps.push_back({code, reading});
    if (!r.steps.empty())
        record.finalCode = r.code, record.finalReading = r.reading;
    record.stored = r.stored, record.verified = r.verified, record.readBack = r.readBack;
    record.meter = r.meter;
    record.toolVersion = "pelkhid-python";
    record.failure = std::move(failure);
    return record;
}

// The tune's search through the station's C++ code: `setCode` writes a code (Calibrator.set), then
// the reading comes from the meter or from `measure(code)`.
TuneResult tune(const py::function &setCode, int bits, std::optional<double> target, std::optional<double> tolerance,
                bool minimize, MeterHandle *meter, const py::object &measure, const std::string &query, double settle,
                int average, double avdd, double rset, double r1, double r2)
{
    const vcx5120a::BitMode mode = bits == 7 ? vcx5120a::BitMode::sevenBit : vcx5120a::BitMode::eightBit;
    if ((meter != nullptr) == !measure.is_none())
        throw py::value_error("tune needs one of meter= and measure=");
    if (minimize && (target || tolerance))
        throw py::value_error("minimize=True looks for the smallest reading: it takes no target or tolerance");
    if (!minimize && !(target && std::isfinite(*target)))
        throw py::value_error("tune needs a finite target in volts, or minimize=True");
    if (tolerance && !(*tolerance >= 0.0 && std::isfinite(*tolerance)))
        throw py::value_error("tolerance must be finite volts, not negative");
    if (average < 1)
        throw py::value_error("average must be 1 or more");
    if (!(settle >= 0.0 && settle <= 600.0))
        throw py::value_error("settle must be 0..600 seconds");
    const int top = vcx5120a::topCode(mode);
    const vcx5120a::RangeResult range = vcx5120a::rangeFromResistors(avdd, rset, r1, r2, top, mode);
    const double slope = (range.voutMax - range.voutMin) / top;
    if (!minimize && !(std::isfinite(slope) && slope > 0.0))
        throw py::value_error("the divider has no finite rising range");

    TuneResult result;
    result.minimize = minimize;
    result.bits = bits;
    result.avdd = avdd, result.rset = rset, result.r1 = r1, result.r2 = r2;
    if (meter)
        result.meter = meter->identity();
    const auto settleFor = std::chrono::milliseconds(std::llround(settle * 1000.0));
    const station::CodeProbe probe = [&](int code) -> std::optional<double> {
        setCode(code);
        if (settleFor.count() > 0) {
            py::gil_scoped_release released;
            std::this_thread::sleep_for(settleFor);
        }
        result.settleWaits += settle;
        if (meter)
            return meter->read(query, average);
        double sum = 0.0;
        for (int i = 0; i < average; ++i)
            sum += measure(code).cast<double>();
        return sum / average;
    };
    if (minimize) {
        const station::MinimumOutcome outcome = station::minimizeCode({0, top}, probe);
        for (const station::Step &step : outcome.steps)
            result.steps.emplace_back(step.code, step.reading);
        result.found = outcome.completed;
        result.code = outcome.code;
        result.reading = outcome.reading;
    } else {
        const station::TuneSettings settings{*target, tolerance ? *tolerance : slope / 2.0,
                                             vcx5120a::nearestCodeForVout(*target, avdd, rset, r1, r2, mode), top,
                                             slope};
        result.target = settings.target;
        result.tolerance = settings.tolerance;
        const station::TuneOutcome outcome = station::searchCode(settings, probe);
        for (const station::Step &step : outcome.steps)
            result.steps.emplace_back(step.code, step.reading);
        result.code = outcome.code;
        result.reading = outcome.measured;
        result.found = outcome.completed && std::fabs(outcome.measured - settings.target) <= settings.tolerance;
    }
    // The DAC keeps the best code.
    if (!result.steps.empty() && result.steps.back().first != result.code)
        setCode(result.code);
    return result;
}

std::string recordRepr(const station::CalibrationRecord &r)
{
    std::ostringstream out;
    out << "Record(id=" << r.id << ", time=" << pythonRepr(py::str(r.time))
        << ", station=" << pythonRepr(py::str(r.station))
        << ", panel=" << (r.panel ? pythonRepr(py::str(*r.panel)) : "None") << ", mode=" << pythonRepr(py::str(r.mode))
        << ", code=" << (r.finalCode ? std::to_string(*r.finalCode) : "None") << ", steps=" << r.steps.size()
        << ", stored=" << (r.stored ? "True" : "False")
        << ", failure=" << (r.failure ? pythonRepr(py::str(*r.failure)) : "None") << ")";
    return out.str();
}

}  // namespace

void bindStation(py::module_ &module)
{
    meterErrorType = PyErr_NewExceptionWithDoc(
        "pelkhid._pelkhid.MeterError",
        "A meter could not be reached, did not answer within its timeout, or gave no reading; the\n"
        "message says which, with the meter's address and the query.",
        PyExc_RuntimeError, nullptr);
    module.add_object("MeterError", py::handle(meterErrorType));

    py::class_<MeterHandle>(module, "Meter", R"doc(
A bench meter that speaks SCPI: "scpi-tcp://HOST[:PORT]" (port 5025 when none is given) or
"usbtmc:///dev/usbtmcN". Opening it asks its identity (*IDN?) once. Each reply is one line of at
most 4096 bytes within `timeout` seconds; a reading follows the rules of vcxctl tune (a number,
optionally with V, mV, uV). Failures raise MeterError.)doc")
        .def(py::init<const std::string &, double>(), py::arg("url"), py::arg("timeout") = 5.0)
        .def_property_readonly("identity", &MeterHandle::identity, "The meter's answer to *IDN?.")
        .def_property_readonly("address", &MeterHandle::address, "The meter's URL, with its port.")
        .def("read", &MeterHandle::read, py::arg("query") = station::kDefaultQuery, py::arg("average") = 1,
             "Asks `query` `average` times and returns the mean reading (volts for a voltage).")
        .def("ask", &MeterHandle::ask, py::arg("query"), "Sends `query` and returns its reply line.")
        .def("__repr__", &MeterHandle::repr);

    py::class_<station::CalibrationRecord>(module, "Record", R"doc(
One calibration record: what a tune or a store did to which panel, on which board and station,
with which meter; failed runs carry their `failure`. `steps` is a list of (code, reading).)doc")
        .def(py::init<>())
        .def_readonly("id", &station::CalibrationRecord::id)
        .def_readwrite("time", &station::CalibrationRecord::time)
        .def_readwrite("station", &station::CalibrationRecord::station)
        .def_readwrite("operator", &station::CalibrationRecord::operatorName)
        .def_readwrite("panel", &station::CalibrationRecord::panel)
        .def_readwrite("serial", &station::CalibrationRecord::serial)
        .def_readwrite("firmware", &station::CalibrationRecord::firmware)
        .def_readwrite("avdd", &station::CalibrationRecord::avdd)
        .def_readwrite("rset", &station::CalibrationRecord::rset)
        .def_readwrite("r1", &station::CalibrationRecord::r1)
        .def_readwrite("r2", &station::CalibrationRecord::r2)
        .def_readwrite("bits", &station::CalibrationRecord::bits)
        .def_readwrite("mode", &station::CalibrationRecord::mode)
        .def_readwrite("target", &station::CalibrationRecord::target)
        .def_readwrite("tolerance", &station::CalibrationRecord::tolerance)
        .def_property(
            "steps",
            [](const station::CalibrationRecord &r) {
                std::vector<std::pair<int, double>> steps;
                for (const station::Step &s : r.steps)
                    steps.emplace_back(s.code, s.reading);
                return steps;
            },
            [](station::CalibrationRecord &r, const std::vector<std::pair<int, double>> &steps) {
                r.steps.clear();
                for (const auto &[code, reading] : steps)
                    r.steps.push_back({code, reading});
            })
        .def_readwrite("code", &station::CalibrationRecord::finalCode)
        .def_readwrite("reading", &station::CalibrationRecord::finalReading)
        .def_readwrite("stored", &station::CalibrationRecord::stored)
        .def_readwrite("verified", &station::CalibrationRecord::verified)
        .def_readwrite("read_back", &station::CalibrationRecord::readBack)
        .def_readwrite("meter", &station::CalibrationRecord::meter)
        .def_readwrite("tool_version", &station::CalibrationRecord::toolVersion)
        .def_readwrite("failure", &station::CalibrationRecord::failure)
        .def("__repr__", &recordRepr);

    py::module_ records = module.def_submodule("records", R"doc(
The calibration records: open("FILE.sqlite"), open("postgresql://..."), or open() for the
default file ($XDG_DATA_HOME/vcx5120a/records.sqlite). One schema for both, brought up to date
when opened; each record is written in one transaction.)doc");
    py::class_<station::RecordStore>(records, "Records", "Calibration records in SQLite or PostgreSQL.")
        .def_property_readonly("place", &station::RecordStore::place, "The file, or the URL without its password.")
        .def(
            "add",
            [](station::RecordStore &store, station::CalibrationRecord &record) {
                if (record.time.empty())
                    record.time = station::utcNow();
                if (record.station.empty())
                    record.station = hostName();
                std::string error;
                {
                    py::gil_scoped_release released;
                    error = store.add(record);
                }
                if (!error.empty())
                    throw std::runtime_error("the record was not kept: " + error);
                return record.id;
            },
            py::arg("record"), "Adds the record (time and station filled in when empty) and returns its id.")
        .def(
            "query",
            [](station::RecordStore &store, std::optional<std::string> panel, std::optional<std::string> stationName,
               std::optional<std::string> since) {
                if (since && !station::isIsoTime(*since))
                    throw py::value_error("since takes a UTC date or time, as 2026-12-18 or 2026-12-18T04:30:00Z");
                station::QueriedRecords found;
                {
                    py::gil_scoped_release released;
                    found = store.query({std::move(panel), std::move(stationName), std::move(since)});
                }
                if (!found.error.empty())
                    throw std::runtime_error("cannot read the records: " + found.error);
                return found.records;
            },
            py::kw_only(), py::arg("panel") = py::none(), py::arg("station") = py::none(),
            py::arg("since") = py::none(), "The records, oldest first, that match every filter given.")
        .def("__repr__",
             [](const station::RecordStore &store) { return "Records(" + pythonRepr(py::str(store.place())) + ")"; });
    records.def(
        "open",
        [](const std::optional<std::string> &location) {
            station::OpenedStore opened = station::RecordStore::open(location.value_or(""));
            if (!opened.store)
                throw std::runtime_error(opened.error);
            return std::move(opened.store);
        },
        py::arg("location") = py::none(), "Opens (and makes or migrates) the records at `location`.");

    py::class_<TuneResult>(module, "TuneResult", R"doc(
What Calibrator.tune() did: the `code` found and its `reading`, every step as (code, reading),
whether the code is `found` (within the tolerance; any completed minimum search), and whether
it was `stored` and `verified`.)doc")
        .def_property_readonly("mode", [](const TuneResult &r) { return r.minimize ? "flicker" : "voltage"; })
        .def_readonly("code", &TuneResult::code)
        .def_readonly("reading", &TuneResult::reading)
        .def_readonly("steps", &TuneResult::steps)
        .def_readonly("found", &TuneResult::found)
        .def_readonly("target", &TuneResult::target)
        .def_readonly("tolerance", &TuneResult::tolerance)
        .def_readonly("meter", &TuneResult::meter)
        .def_readwrite("stored", &TuneResult::stored)
        .def_readwrite("verified", &TuneResult::verified)
        .def_readwrite("read_back", &TuneResult::readBack)
        .def_readonly("settle_waits", &TuneResult::settleWaits, "Seconds spent waiting for the output to settle.")
        .def(
            "record",
            [](const TuneResult &r, std::optional<std::string> panel, std::optional<std::string> stationName,
               std::optional<std::string> operatorName, std::optional<std::string> serial,
               std::optional<std::string> failure) {
                return recordOf(r, std::move(panel), std::move(stationName), std::move(operatorName), std::move(serial),
                                std::move(failure));
            },
            py::kw_only(), py::arg("panel") = py::none(), py::arg("station") = py::none(),
            py::arg("operator") = py::none(), py::arg("serial") = py::none(), py::arg("failure") = py::none(),
            "The calibration record of this tune.")
        .def("__repr__", &TuneResult::repr);

    module.def(
        "_code_for_vout",
        [](double volts, int bits, double avdd, double rset, double r1, double r2, bool clamp) {
            const vcx5120a::BitMode mode = bits == 7 ? vcx5120a::BitMode::sevenBit : vcx5120a::BitMode::eightBit;
            const vcx5120a::RangeResult range =
                vcx5120a::rangeFromResistors(avdd, rset, r1, r2, vcx5120a::topCode(mode), mode);
            const double low = std::min(range.voutMin, range.voutMax);
            const double high = std::max(range.voutMin, range.voutMax);
            if (!std::isfinite(volts) || !std::isfinite(low) || !std::isfinite(high))
                throw py::value_error("the voltage and the divider's range must be finite");
            if (!clamp && (volts < low || volts > high))
                throw py::value_error("VOUT " + pythonRepr(py::float_(volts)) + " V is outside the divider's range " +
                                      pythonRepr(py::float_(low)) + ".." + pythonRepr(py::float_(high)) +
                                      " V (clamp=True takes the nearest end)");
            return vcx5120a::nearestCodeForVout(std::clamp(volts, low, high), avdd, rset, r1, r2, mode);
        },
        py::arg("volts"), py::arg("bits"), py::arg("avdd"), py::arg("rset"), py::arg("r1"), py::arg("r2"),
        py::arg("clamp"));
    module.def("_tune", &tune, py::arg("set_code"), py::arg("bits"), py::arg("target"), py::arg("tolerance"),
               py::arg("minimize"), py::arg("meter").none(true), py::arg("measure"), py::arg("query"),
               py::arg("settle"), py::arg("average"), py::arg("avdd"), py::arg("rset"), py::arg("r1"), py::arg("r2"));
}

}  // namespace pelkhidpy
