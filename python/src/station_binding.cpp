// The calibration station for Python, through the station's C++ code that vcxctl uses:
// pelkhid.Meter (SCPI over the station's transports), pelkhid.records (the calibration records in
// SQLite or PostgreSQL, with pelkhid.Record), and the station's tune run (_tune, which
// Calibrator.tune calls with its own set(), get() and store()), returning a TuneResult.
#include "bindings.h"

#include "station/meter.h"
#include "station/minimize.h"
#include "station/records.h"
#include "station/records_summary.h"
#include "station/station_name.h"
#include "station/tune_run.h"
#include "vcx5120a/divider.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

namespace py = pybind11;

namespace pelkhidpy {

namespace {

// Null until bindStation creates the class. The pointer keeps its own reference, so the class
// stays valid for the life of the interpreter.
PyObject *meterErrorType = nullptr;

// Sets the Python error first and then throws error_already_set, which picks up that pending error
// and carries it through the C++ frames back to Python. Both steps touch the interpreter, so the
// GIL must be held; the callers therefore leave their gil_scoped_release block before they come
// here.
[[noreturn]] void raiseMeterError(const std::string &message)
{
    PyErr_SetString(meterErrorType, message.c_str());
    throw py::error_already_set();
}

// Python does the quoting and the number format, so the texts built here look as they would in
// Python: a string gets its quotes and escapes, and 4.5 stays 4.5. Needs the GIL.
std::string pythonRepr(const py::object &value)
{
    return py::repr(value).cast<std::string>();
}

// A meter as Python holds it. meter_ is the one sign of open or closed: null means closed. Methods
// that talk to the meter follow one pattern: check the arguments and the open state with the GIL
// held, release it for the blocking exchange, take it back, and only then turn an error text into
// MeterError.
class MeterHandle {
public:
    MeterHandle(const std::string &url, double timeout)
    {
        // Written as a negated range so that NaN is refused too, since each comparison with NaN is
        // false. The upper limit also keeps the conversion to whole milliseconds within range: 2.5
        // becomes 2500.
        if (!(timeout > 0.0 && timeout <= 86400.0))
            throw py::value_error("timeout must be seconds above 0, at most a day");
        // Declared outside the block so that the result outlives the release of the GIL.
        // Connecting may take up to the timeout, and other Python threads can run meanwhile.
        station::OpenedMeter opened;
        {
            py::gil_scoped_release released;
            opened = station::Meter::open(url, std::chrono::milliseconds(std::llround(timeout * 1000.0)));
        }
        if (!opened.meter)
            raiseMeterError(opened.error);
        meter_ = std::move(opened.meter);
        // Copies are kept because close() destroys the meter, while address, identity and repr
        // must still answer and the message of open() still names the address.
        address_ = meter_->address();
        identity_ = meter_->identity();
    }

    const std::string &identity() const { return meter_ ? meter_->identity() : identity_; }
    const std::string &address() const { return address_; }
    bool closed() const { return !meter_; }

    double read(const std::string &query, int average)
    {
        // Checked before open(), so a wrong average raises ValueError even when the meter is
        // already closed.
        if (average < 1)
            throw py::value_error("average must be 1 or more");
        station::Meter &meter = open();
        station::Reading reading;
        {
            py::gil_scoped_release released;
            reading = meter.read(query, average);
        }
        // A reading without a value carries the error text instead. The check stands after the
        // block because raising needs the GIL.
        if (!reading.value)
            raiseMeterError(reading.error);
        return *reading.value;
    }

    std::string ask(const std::string &query)
    {
        // open() may raise a Python error, so it is called before the GIL is released.
        station::Meter &meter = open();
        station::LineReply reply;
        {
            py::gil_scoped_release released;
            reply = meter.ask(query);
        }
        if (!reply.line)
            raiseMeterError(reply.error);
        return *reply.line;
    }

    void write(const std::string &command)
    {
        station::Meter &meter = open();
        std::string error;
        {
            py::gil_scoped_release released;
            error = meter.write(command);
        }
        // An empty text means the command was sent; there is no reply to check.
        if (!error.empty())
            raiseMeterError(error);
    }

    // Resetting an empty pointer does nothing, so a second close() has no effect. This also makes
    // it fine to close inside a with block that closes again at its end.
    void close() { meter_.reset(); }

    // The open meter; MeterError once it is closed.
    station::Meter &open()
    {
        if (!meter_)
            raiseMeterError("the meter at " + address_ + " is closed");
        return *meter_;
    }

    std::string repr() const
    {
        return "Meter(" + pythonRepr(py::str(address())) + ", identity=" + pythonRepr(py::str(identity())) +
               (meter_ ? ")" : ", closed)");
    }

private:
    std::unique_ptr<station::Meter> meter_;
    std::string address_;
    std::string identity_;
};

// What Calibrator.tune() did: the station's outcome with the settings it ran with, so that its
// record is the one vcxctl would keep.
struct TuneResult {
    station::TuneRunSettings settings;
    station::TuneRunOutcome outcome;
    std::optional<std::string> meter;
    // The board's, asked after the tune's own bus traffic.
    std::optional<std::string> serial, firmware;

    // Derived from the settings and not kept as a flag of its own, so it cannot disagree with the
    // mode that the record gets.
    bool minimize() const { return settings.mode == station::RunMode::flicker; }
    std::vector<std::pair<int, double>> steps() const
    {
        // Plain pairs are used because pybind11 turns them into a list of tuples by itself;
        // station::Step has no Python class here.
        std::vector<std::pair<int, double>> pairs;
        for (const station::Step &step : outcome.steps)
            pairs.emplace_back(step.code, step.reading);
        return pairs;
    }
    std::optional<std::string> failure() const
    {
        // None for a run that reached its end, even if it left a message, and also for one that
        // stopped without any text. A caller who must tell these two apart has to look at `end`.
        if (outcome.end == station::RunEnd::done || outcome.message.empty())
            return std::nullopt;
        return outcome.message;
    }

    std::string repr() const
    {
        // The reading goes through Python's repr because a stream prints six significant digits:
        // 4.501234 would appear as 4.50123. An absent code or reading prints as None, and the
        // steps are only counted to keep the line short.
        std::ostringstream out;
        out << "TuneResult(mode=" << (minimize() ? "'flicker'" : "'voltage'")
            << ", code=" << (outcome.code ? std::to_string(*outcome.code) : "None")
            << ", reading=" << (outcome.reading ? pythonRepr(py::float_(*outcome.reading)) : "None")
            << ", in_tolerance=" << (outcome.inTolerance ? "True" : "False") << ", steps=" << outcome.steps.size()
            << ", stored=" << (outcome.stored ? "True" : "False") << ")";
        return out.str();
    }
};

// Builds the record in layers: first what the caller knows (panel, operator, station), then the
// board's data from the result, then settings and outcome through fillRecord, and last a failure
// given by the caller. The result is not changed, so it can give several records.
station::CalibrationRecord recordOf(const TuneResult &r, std::optional<std::string> panel,
                                    std::optional<std::string> stationName, std::optional<std::string> operatorName,
                                    std::optional<std::string> serial, std::optional<std::string> failure)
{
    station::CalibrationRecord record;
    record.time = station::utcNow();
    // A station name from the caller wins; otherwise the computer's name is used, so the field
    // does not depend on the caller.
    record.station = stationName ? *stationName : station::thisComputersName();
    record.operatorName = std::move(operatorName);
    record.panel = std::move(panel);
    // The caller's serial number replaces the one asked of the board; without it the board's
    // stays, which may itself be absent.
    record.serial = serial ? std::move(serial) : r.serial;
    record.firmware = r.firmware;
    station::fillRecord(record, r.settings, r.outcome, r.meter.value_or(""), {});
    record.toolVersion = std::string("pelkhid-python ") + PELKHID_PYTHON_VERSION;
    // Set after fillRecord so that the caller's text is the one that remains. When none is given,
    // whatever fillRecord left there is kept.
    if (failure)
        record.failure = std::move(failure);
    return record;
}

// A Python exception raised inside the run (by set(), store() or measure()), kept to be raised
// again, with the tune's result attached, once the run has put the DAC back.
class RaisedInRun {
public:
    // Only the first exception is kept. If set() fails and a later call made to put the DAC back
    // fails as well, the caller sees the cause and not its consequence.
    void keep(py::error_already_set &&error)
    {
        if (!error_)
            error_.emplace(std::move(error));
    }
    bool any() const { return error_.has_value(); }
    // The text of the first exception kept, not of the latest: a second failure in the same run is
    // described with the words of the first.
    std::string text() const { return error_ ? std::string(py::str(error_->value())) : std::string(); }

    // Must be called only when any() is true, since it reads the kept error without a check.
    [[noreturn]] void raise(const TuneResult &result)
    {
        py::object value = error_->value();
        // An object without a __dict__ would refuse the new attribute, and that second error would
        // replace the one to be raised. The cast copies the result, which is needed because the
        // caller's local one is gone once the exception leaves tune().
        if (py::hasattr(value, "__dict__"))
            value.attr("result") = py::cast(result);
        // restore() makes the kept error Python's pending error again, and the new
        // error_already_set takes it up from there. The Python caller thus gets the original
        // exception object with its class and traceback.
        error_->restore();
        throw py::error_already_set();
    }

private:
    // An optional, because a default error_already_set means "take the pending Python error" and
    // so cannot stand for "none yet".
    std::optional<py::error_already_set> error_;
};

// The calibrator through Calibrator's own Python methods; a failure they raise is kept and
// reported to the run as a failed operation.
class PythonBoard : public station::TuneBoard {
public:
    // raised is held by reference and must outlive this object; tune() declares it first for that
    // reason.
    PythonBoard(py::function set, py::function get, py::function store, RaisedInRun &raised)
        : set_(std::move(set)), get_(std::move(get)), store_(std::move(store)), raised_(raised)
    {}

    // The mode is not passed on: the Python method is called with the code alone.
    vcx5120a::CalibratorResult writeDac(int code, vcx5120a::BitMode) override
    {
        return call([&] { set_(code); }, code);
    }
    vcx5120a::CalibratorResult readDac(vcx5120a::BitMode) override
    {
        // Stays 0 when get() raises. The 0 is then no reading of the DAC, so the failure has to be
        // checked before the code is used.
        int code = 0;
        vcx5120a::CalibratorResult result = call([&] { code = get_().cast<int>(); }, 0);
        result.code = code;
        return result;
    }
    // Python's store() takes the check as a bool and reports a difference by raising. A normal
    // return with verify on therefore means that the EEPROM gave the same code back, which is why
    // readBack can be set to code without another read.
    vcx5120a::CalibratorResult storeEeprom(int code, vcx5120a::BitMode, vcx5120a::StoreCheck check) override
    {
        vcx5120a::CalibratorResult result = call([&] { store_(code, check == vcx5120a::StoreCheck::verify); }, code);
        // Both conditions count: a store that succeeded without the check is stored but not
        // verified, and its readBack stays unset.
        result.verified = result.ok() && check == vcx5120a::StoreCheck::verify;
        if (result.verified)
            result.readBack = code;
        return result;
    }

private:
    // Runs one Python call and turns an exception into a failed result, so that the run sees an
    // ordinary board failure and can still put the DAC back. The exception itself waits in raised_
    // until the run is over.
    template <typename Call>
    vcx5120a::CalibratorResult call(const Call &operation, int code)
    {
        vcx5120a::CalibratorResult result;
        result.code = code;
        try {
            operation();
        } catch (py::error_already_set &error) {
            // Each error starts as this failure, whichever method raised it. One that carries a
            // read_back other than None, as VerifyError does, becomes readBackDiffers: a store of
            // 150 that raises with read_back 148 gives readBack 148.
            result.failure = vcx5120a::CalibratorFailure::writeDataRegister;
            py::object value = error.value();
            if (py::hasattr(value, "read_back") && !value.attr("read_back").is_none()) {
                result.failure = vcx5120a::CalibratorFailure::readBackDiffers;
                result.readBack = value.attr("read_back").cast<int>();
            }
            // Comes after the attributes are read, because keep() may move the error away. The
            // text is then taken from raised_.
            raised_.keep(std::move(error));
            result.detail = raised_.text();
        }
        return result;
    }

    py::function set_, get_, store_;
    RaisedInRun &raised_;
};

// Readings from a Meter, asked without the GIL.
class PythonMeterReadings : public station::ReadingSource {
public:
    PythonMeterReadings(MeterHandle &meter, std::string query) : meter_(meter), query_(std::move(query)) {}
    // The code is ignored, since the meter measures whatever the board puts out. One reading is
    // asked for at a time: the average is in the run's settings, and averaging here as well would
    // multiply the readings.
    station::Reading read(int) override
    {
        // Called for each reading with the GIL still held, because it raises MeterError if the
        // meter has been closed in the meantime.
        station::Meter &meter = meter_.open();
        py::gil_scoped_release released;
        return meter.read(query_, 1);
    }
    std::string identity() const override { return meter_.identity(); }

private:
    MeterHandle &meter_;
    std::string query_;
};

// Readings from measure(code): a number, or a text read as a meter's reply ("4.5 V", "4502 mV").
class CallableReadings : public station::ReadingSource {
public:
    CallableReadings(py::function measure, RaisedInRun &raised) : measure_(std::move(measure)), raised_(raised) {}
    station::Reading read(int code) override
    {
        // The reading is asked with the GIL held, as measure() is Python code. An exception
        // becomes a failed reading, which lets the run end in its normal way before the exception
        // is raised again.
        py::object value;
        try {
            value = measure_(code);
        } catch (py::error_already_set &error) {
            raised_.keep(std::move(error));
            return {std::nullopt, "measure(" + std::to_string(code) + ") raised " + raised_.text()};
        }
        const std::string source = "measure(" + std::to_string(code) + ") returned";
        // Text is read by the station's rules for a meter reply, so a measure() that passes on a
        // raw answer gets the same treatment as a Meter.
        if (py::isinstance<py::str>(value))
            return station::readingOf(value.cast<std::string>(), source);
        // In Python a bool is also an int, so True would count as the reading 1.0 if it were not
        // excluded. Number types that derive from neither float nor int, such as Decimal, fall
        // through to the message below.
        if (!py::isinstance<py::bool_>(value) && (py::isinstance<py::float_>(value) || py::isinstance<py::int_>(value)))
            return station::checkedReading(value.cast<double>(), source);
        return {std::nullopt, source + " " + pythonRepr(value) + ", which is no number or text"};
    }
    // Without an identity tune() leaves the result's meter unset, so Python sees None.
    std::string identity() const override { return {}; }

private:
    py::function measure_;
    RaisedInRun &raised_;
};

// The station's tune run with Calibrator's set(), get() and store(); the reading comes from the
// meter or from `measure(code)`.
TuneResult tune(const py::function &setCode, const py::function &getCode, const py::function &storeCode, int bits,
                std::optional<double> target, std::optional<double> tolerance, bool minimize, MeterHandle *meter,
                const py::object &measure, const std::string &query, double settle, int average, double avdd,
                double rset, double r1, double r2, bool store, bool verify, const std::string &search,
                std::optional<std::pair<int, int>> codeWindow, std::optional<double> maxReading, bool storeOnFail)
{
    // The two sides are equal when both sources are given (true, true) and when neither is (false,
    // false); both cases are refused. Exactly one source passes.
    if ((meter != nullptr) == !measure.is_none())
        throw py::value_error("tune needs one of meter= and measure=");
    // NaN fails this test as well. A settle of 0.3 becomes 300 ms below, and 0 means no wait.
    if (!(settle >= 0.0 && settle <= 600.0))
        throw py::value_error("settle must be 0..600 seconds");
    const std::optional<station::MinimumSearch> searchKind = station::searchNamed(search);
    if (!searchKind)
        throw py::value_error("search must be 'model' or 'golden'");
    TuneResult result;
    station::TuneRunSettings &settings = result.settings;
    // Any width other than 7 is taken as eight bits; the width is not checked here, so that is up
    // to the caller.
    settings.bits = bits == 7 ? vcx5120a::BitMode::sevenBit : vcx5120a::BitMode::eightBit;
    settings.avdd = avdd, settings.rset = rset, settings.r1 = r1, settings.r2 = r2;
    settings.mode = minimize ? station::RunMode::flicker : station::RunMode::voltage;
    settings.target = target;
    settings.tolerance = tolerance;
    settings.settle = std::chrono::milliseconds(std::llround(settle * 1000.0));
    settings.average = average;
    settings.search = *searchKind;
    settings.store = store;
    settings.storeOnFail = storeOnFail;
    settings.maxReading = maxReading;
    // Without a window the limits keep the defaults that the settings start with.
    if (codeWindow)
        settings.codeLow = codeWindow->first, settings.codeHigh = codeWindow->second;
    settings.check = verify ? vcx5120a::StoreCheck::verify : vcx5120a::StoreCheck::noVerify;
    // Runs before the board and the reading source exist, so unusable settings raise ValueError
    // while the DAC is still untouched.
    if (std::string error = station::TuneRun::check(settings); !error.empty())
        throw py::value_error(error);

    // Declared before the board and the readings, which keep references to it, and so destroyed
    // after them.
    RaisedInRun raised;
    PythonBoard board(setCode, getCode, storeCode, raised);
    std::unique_ptr<station::ReadingSource> readings;
    // The line that asked for exactly one source guarantees that measure is not None in the other
    // branch.
    if (meter)
        readings = std::make_unique<PythonMeterReadings>(*meter, query);
    else
        readings = std::make_unique<CallableReadings>(measure.cast<py::function>(), raised);
    station::TuneRunHooks hooks;
    // The run waits through this hook, so other Python threads go on during the settle times. The
    // sleep touches no Python object, which releasing the GIL requires.
    hooks.pause = [](std::chrono::milliseconds wait) {
        py::gil_scoped_release released;
        std::this_thread::sleep_for(wait);
    };
    station::TuneRun run(settings, board, *readings, hooks);
    // The run calls set(), get() and store() on this thread with the GIL held; it is given up only
    // inside a meter reading and a pause.
    result.outcome = run.run();
    if (std::string identity = readings->identity(); !identity.empty())
        result.meter = identity;
    // Comes before the test for measureFailed, because an exception from measure() also gives a
    // failed reading. In this order the caller gets that exception with its own class and not a
    // MeterError made from its text.
    if (raised.any())
        raised.raise(result);
    // A failed reading with no Python exception behind it, such as a meter that does not answer or
    // a value that is no number. Other ends, such as a tune that finds no minimum, are returned as
    // a result and not raised.
    if (result.outcome.end == station::RunEnd::measureFailed) {
        PyErr_SetString(meterErrorType, result.outcome.message.c_str());
        // Picking up the error just set gives an exception object that can carry the result; only
        // the message was set before. It is then made pending again and thrown.
        py::error_already_set error;
        error.value().attr("result") = py::cast(result);
        error.restore();
        throw py::error_already_set();
    }
    return result;
}

// A verdict by its name; ValueError for anything else.
std::optional<station::Verdict> verdictNamed(const std::string &name)
{
    // The qualified name is needed: without it this function would call itself. The optional
    // returned always holds a verdict, because an unknown name has raised by then.
    const std::optional<station::Verdict> verdict = station::verdictNamed(name);
    if (!verdict)
        throw py::value_error("verdict must be 'pass', 'fail', 'error' or 'aborted'");
    return verdict;
}

// A time filter in the records' UTC form; ValueError for what is no time.
std::optional<std::string> timeFilter(const char *name, const std::optional<std::string> &given)
{
    if (!given)
        return std::nullopt;
    // A time with an offset is converted, so 05:30:00+01:00 selects from the same moment as
    // 04:30:00Z. The name of the filter goes into the message to tell since from until.
    std::optional<std::string> utc = station::utcTimeOf(*given);
    if (!utc)
        throw py::value_error(
            std::string(name) +
            " takes a date or time, as 2026-12-18, 2026-12-18T04:30:00Z or 2026-12-18T05:30:00+01:00");
    return utc;
}

std::string recordRepr(const station::CalibrationRecord &r)
{
    // Absent fields print as None without quotes, which keeps them apart from a panel whose ID is
    // the text 'None'. The steps are only counted.
    std::ostringstream out;
    out << "Record(id=" << r.id << ", time=" << pythonRepr(py::str(r.time))
        << ", station=" << pythonRepr(py::str(r.station))
        << ", panel=" << (r.panel ? pythonRepr(py::str(*r.panel)) : "None")
        << ", mode=" << pythonRepr(py::str(std::string(station::modeName(r.mode))))
        << ", code=" << (r.finalCode ? std::to_string(*r.finalCode) : "None") << ", steps=" << r.steps.size()
        << ", stored=" << (r.stored ? "True" : "False")
        << ", verdict=" << (r.verdict ? pythonRepr(py::str(std::string(station::verdictName(*r.verdict)))) : "None")
        << ", failure=" << (r.failure ? pythonRepr(py::str(*r.failure)) : "None") << ")";
    return out.str();
}

}  // namespace

// The order matters. MeterError comes first because the functions bound below raise it through
// meterErrorType. The classes come before the functions that take or return them, so that pybind11
// can write their Python names into the signatures.
void bindStation(py::module_ &module)
{
    meterErrorType = PyErr_NewExceptionWithDoc(
        "pelkhid._pelkhid.MeterError",
        "A meter could not be reached, did not answer within its timeout, or gave no reading; the\n"
        "message says which, with the meter's address and the query.",
        PyExc_RuntimeError, nullptr);
    // add_object takes a reference of its own, so meterErrorType stays valid even if the module's
    // attribute is deleted.
    module.add_object("MeterError", py::handle(meterErrorType));

    // __enter__ returns the same Python object, not a new wrapper, and __exit__ closes the meter
    // and returns None, so an exception raised inside the with block goes on to the caller.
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
        .def("write", &MeterHandle::write, py::arg("command"),
             "Sends a command that has no reply (a setting such as \"CONF:VOLT:DC 10\").")
        .def("close", &MeterHandle::close,
             "Closes the connection; later calls raise MeterError. Closing twice is fine.")
        .def_property_readonly("closed", &MeterHandle::closed)
        .def("__enter__", [](py::object self) { return self; })
        .def("__exit__", [](MeterHandle &m, const py::args &) { m.close(); })
        .def("__repr__", &MeterHandle::repr);

    // id is read-only, since a record gets it from the store. mode and verdict are set by name
    // through setters that refuse unknown names; the other fields are assigned directly, without a
    // check here.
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
        .def_property(
            "mode", [](const station::CalibrationRecord &r) { return std::string(station::modeName(r.mode)); },
            [](station::CalibrationRecord &r, const std::string &name) {
                // The name is looked up before the record is touched, so a refused name leaves the
                // old mode in place.
                const std::optional<station::RunMode> mode = station::modeNamed(name);
                if (!mode)
                    throw py::value_error("mode must be 'voltage', 'flicker' or 'store'");
                r.mode = *mode;
            })
        .def_readwrite("target", &station::CalibrationRecord::target)
        .def_readwrite("tolerance", &station::CalibrationRecord::tolerance)
        .def_property(
            "steps",
            [](const station::CalibrationRecord &r) {
                // A new list is built at each access. Appending to record.steps in Python
                // therefore changes only that copy; to change the record, assign a whole list.
                std::vector<std::pair<int, double>> steps;
                for (const station::Step &s : r.steps)
                    steps.emplace_back(s.code, s.reading);
                return steps;
            },
            [](station::CalibrationRecord &r, const std::vector<std::pair<int, double>> &steps) {
                // Assignment replaces the steps and does not add to them. pybind11 has converted
                // the list before this runs, so one with a wrong element raises and the old steps
                // stay.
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
        .def_readwrite("uuid", &station::CalibrationRecord::uuid)
        .def_property(
            "verdict",
            [](const station::CalibrationRecord &r) -> std::optional<std::string> {
                if (!r.verdict)
                    return std::nullopt;
                return std::string(station::verdictName(*r.verdict));
            },
            [](station::CalibrationRecord &r, const std::optional<std::string> &name) {
                // None clears the verdict. An unknown name raises inside verdictNamed, before the
                // assignment.
                r.verdict = name ? verdictNamed(*name) : std::nullopt;
            })
        .def_readwrite("verdict_reason", &station::CalibrationRecord::verdictReason)
        .def_readwrite("code_low", &station::CalibrationRecord::codeLow)
        .def_readwrite("code_high", &station::CalibrationRecord::codeHigh)
        .def_readwrite("max_reading", &station::CalibrationRecord::maxReading)
        .def_readwrite("settle_ms", &station::CalibrationRecord::settleMs)
        .def_readwrite("average", &station::CalibrationRecord::average)
        .def_readwrite("query", &station::CalibrationRecord::query)
        .def_readwrite("unit", &station::CalibrationRecord::unit)
        .def_readwrite("search", &station::CalibrationRecord::search)
        .def_readwrite("duration_ms", &station::CalibrationRecord::durationMs)
        .def_readwrite("supersedes", &station::CalibrationRecord::supersedes)
        .def("__repr__", &recordRepr);

    py::module_ records = module.def_submodule("records", R"doc(
The calibration records: open("FILE.sqlite"), open("postgresql://..."), or open() for the
default file ($XDG_DATA_HOME/vcx5120a/records.sqlite). One schema for both, brought up to date
when opened; each record is written in one transaction.)doc");
    // No constructor is bound, so Python gets a Records object from records.open() and cannot make
    // one that is not connected to a store.
    py::class_<station::RecordStore>(records, "Records", "Calibration records in SQLite or PostgreSQL.")
        .def_property_readonly("place", &station::RecordStore::place, "The file, or the URL without its password.")
        .def(
            "add",
            [](station::RecordStore &store, station::CalibrationRecord &record) {
                // The record is taken by reference, so the time and station filled in here stay in
                // the caller's object. Values already set are kept, which lets a caller add a
                // record of an earlier run with its own time.
                if (record.time.empty())
                    record.time = station::utcNow();
                if (record.station.empty())
                    record.station = station::thisComputersName();
                std::string error;
                {
                    py::gil_scoped_release released;
                    error = store.add(record);
                }
                // Thrown after the block, with the GIL held again. It reaches Python as
                // RuntimeError.
                if (!error.empty())
                    throw std::runtime_error("the record was not kept: " + error);
                return record.id;
            },
            py::arg("record"), "Adds the record (time and station filled in when empty) and returns its id.")
        .def(
            "query",
            [](station::RecordStore &store, std::optional<std::string> panel, std::optional<std::string> stationName,
               std::optional<std::string> since, std::optional<std::string> until,
               std::optional<std::string> operatorName, std::optional<std::string> serial,
               std::optional<std::string> mode, std::optional<std::string> verdict) {
                station::RecordFilter filter;
                filter.panel = std::move(panel);
                filter.station = std::move(stationName);
                filter.serial = std::move(serial);
                filter.operatorName = std::move(operatorName);
                // The arguments are checked before the store is asked, so a wrong time, mode or
                // verdict raises ValueError without any database work.
                filter.since = timeFilter("since", since);
                filter.until = timeFilter("until", until);
                if (mode) {
                    filter.mode = station::modeNamed(*mode);
                    // An unknown name must raise here: an empty filter.mode means "any mode", so a
                    // misspelt one would otherwise return the records of all modes.
                    if (!filter.mode)
                        throw py::value_error("mode must be 'voltage', 'flicker' or 'store'");
                }
                if (verdict)
                    filter.verdict = verdictNamed(*verdict);
                station::QueriedRecords found;
                {
                    // The store's own lock, not the GIL, keeps its threads apart.
                    py::gil_scoped_release released;
                    found = store.query(filter);
                }
                if (!found.error.empty())
                    throw std::runtime_error("cannot read the records: " + found.error);
                return found.records;
            },
            py::kw_only(), py::arg("panel") = py::none(), py::arg("station") = py::none(),
            py::arg("since") = py::none(), py::arg("until") = py::none(), py::arg("operator") = py::none(),
            py::arg("serial") = py::none(), py::arg("mode") = py::none(), py::arg("verdict") = py::none(),
            "The records, oldest first, that match every filter given: since and until are UTC dates or times\n"
            "(an offset such as +01:00 is converted), since inclusive, until exclusive.")
        .def(
            "prove_writable",
            [](station::RecordStore &store) {
                std::string error;
                {
                    py::gil_scoped_release released;
                    error = store.proveWritable();
                }
                if (!error.empty())
                    throw std::runtime_error("the records cannot be written: " + error);
            },
            "Raises unless a record can be written now (the schema is current and the database takes writes).")
        .def_property_readonly(
            "schema_version",
            [](station::RecordStore &store) {
                // Released until the lambda returns; the version is converted to a Python object
                // after that, when the GIL is held again.
                py::gil_scoped_release released;
                return store.schemaVersion();
            },
            "The schema version the database is at.")
        .def("__repr__",
             [](const station::RecordStore &store) { return "Records(" + pythonRepr(py::str(store.place())) + ")"; });
    records.def(
        "open",
        [](const std::optional<std::string> &location, bool readonly) {
            station::OpenedStore opened;
            {
                py::gil_scoped_release released;
                // Opening may connect to a server or migrate the schema, so it runs without the
                // GIL.
                opened = station::RecordStore::open(location.value_or(""),
                                                    readonly ? station::Access::read : station::Access::write);
            }
            if (!opened.store)
                throw std::runtime_error(opened.error);
            // The move is needed because a member of a local variable is not moved by itself on
            // return. The Python object becomes the owner of the store.
            return std::move(opened.store);
        },
        py::arg("location") = py::none(), py::arg("readonly") = false,
        "Opens the records at `location`: to write (made or migrated when needed), or with readonly=True to\n"
        "read only (a missing file or a database without records raises; nothing is made or changed).");
    records.def(
        "summary",
        [](const std::vector<station::CalibrationRecord> &list, const std::optional<std::string> &by,
           const std::optional<std::string> &shifts) {
            // Stays so without `by`, which gives one group of all the records.
            station::GroupBy groupBy = station::GroupBy::all;
            if (by) {
                const std::optional<station::GroupBy> named = station::groupByNamed(*by);
                if (!named)
                    throw py::value_error("by must be 'station', 'operator', 'shift' or 'day'");
                groupBy = *named;
            }
            std::vector<station::Shift> shiftList;
            // A text given in shifts is parsed whatever `by` is, so a mistake in it raises even
            // when the groups are by station. The default shifts are taken only for by='shift'; in
            // the other cases the list stays empty.
            if (shifts) {
                station::ParsedShifts parsed = station::parseShifts(*shifts);
                if (!parsed.shifts)
                    throw py::value_error("shifts: " + parsed.error);
                shiftList = std::move(*parsed.shifts);
            } else if (groupBy == station::GroupBy::shift) {
                // Read without a check, so kDefaultShifts has to remain a text that parseShifts
                // accepts.
                shiftList = *station::parseShifts(station::kDefaultShifts).shifts;
            }
            py::list groups;
            // The dict is filled by hand because its keys are the public names and differ from the
            // fields in places: codeSpread is given out as code_iqr.
            for (const station::SummaryGroup &g : station::summarize(list, groupBy, shiftList)) {
                py::dict group;
                group["key"] = g.key;
                group["count"] = g.count;
                group["pass"] = g.pass;
                group["fail"] = g.fail;
                group["error"] = g.error;
                group["aborted"] = g.aborted;
                group["yield"] = g.yield;
                group["median_code"] = g.medianCode;
                group["code_iqr"] = g.codeSpread;
                group["median_readings"] = g.medianReadings;
                group["median_seconds"] = g.medianSeconds;
                groups.append(group);
            }
            return groups;
        },
        py::arg("records"), py::kw_only(), py::arg("by") = py::none(), py::arg("shifts") = py::none(),
        "The summary of `records` (a list, as query() gives it) as vcxctl records summary gives it: one dict per\n"
        "group (all records in one without `by`; by 'station', 'operator', 'shift' or 'day'), with the keys of\n"
        "its --json output. `shifts` as \"A=06:00-14:00,B=14:00-22:00,C=22:00-06:00\" (UTC; those by default).");

    // A view of the settings and the outcome, made by _tune and not by a constructor. Only serial
    // and firmware can be set, because they are asked of the board after the run and then go into
    // record(). Note that target and tolerance come from the outcome, while mode comes from the
    // settings.
    py::class_<TuneResult>(module, "TuneResult", R"doc(
What Calibrator.tune() did, under the names vcxctl's JSON uses: the `code` found and its
`reading` (None when nothing was measured), every step as (code, reading), whether the code is
`in_tolerance` (a voltage within the tolerance; a minimum found), whether it was `stored` and
`verified`, the `verdict` ("pass", "fail", "error", "aborted") with its `verdict_reason`, and
how the run ended (`end`: "done", "fail", "no-minimum", "declined",
...; `failure` says why in words). A failed reading, a failed board operation or a failed
verification raise instead, with this result as the exception's `result`.)doc")
        .def_property_readonly("mode",
                               [](const TuneResult &r) { return std::string(station::modeName(r.settings.mode)); })
        .def_property_readonly("code", [](const TuneResult &r) { return r.outcome.code; })
        .def_property_readonly("reading", [](const TuneResult &r) { return r.outcome.reading; })
        .def_property_readonly("steps", &TuneResult::steps)
        .def_property_readonly(
            "readings", [](const TuneResult &r) { return r.outcome.readings; },
            "Single readings taken, all codes together (steps times average).")
        .def_property_readonly("in_tolerance", [](const TuneResult &r) { return r.outcome.inTolerance; })
        .def_property_readonly(
            "found", [](const TuneResult &r) { return r.outcome.inTolerance; }, "The earlier name of in_tolerance.")
        .def_property_readonly("end", [](const TuneResult &r) { return std::string(station::endName(r.outcome.end)); })
        .def_property_readonly("failure", &TuneResult::failure)
        .def_property_readonly(
            "verdict", [](const TuneResult &r) { return std::string(station::verdictName(r.outcome.verdict)); },
            "\"pass\", \"fail\", \"error\" or \"aborted\".")
        .def_property_readonly("verdict_reason",
                               [](const TuneResult &r) {
                                   // An empty reason becomes None, so Python code can test for its
                                   // absence as with the other optional fields.
                                   return r.outcome.verdictReason.empty()
                                              ? std::nullopt
                                              : std::optional<std::string>(r.outcome.verdictReason);
                               })
        .def_readwrite("serial", &TuneResult::serial, "The board's USB serial number, for the record.")
        .def_readwrite("firmware", &TuneResult::firmware, "The board's firmware version, for the record.")
        .def_property_readonly("target", [](const TuneResult &r) { return r.outcome.target; })
        .def_property_readonly("tolerance", [](const TuneResult &r) { return r.outcome.tolerance; })
        .def_readonly("meter", &TuneResult::meter)
        .def_property_readonly("stored", [](const TuneResult &r) { return r.outcome.stored; })
        .def_property_readonly("verified", [](const TuneResult &r) { return r.outcome.verified; })
        .def_property_readonly("read_back", [](const TuneResult &r) { return r.outcome.readBack; })
        .def_property_readonly(
            "code_before", [](const TuneResult &r) { return r.outcome.codeBefore; },
            "The DAC's code when the tune began.")
        .def_property_readonly(
            "restored", [](const TuneResult &r) { return r.outcome.restored; },
            "Whether a tune that could not finish put the DAC back to code_before.")
        .def_property_readonly(
            "settle_waits",
            [](const TuneResult &r) { return static_cast<double>(r.outcome.settleWaited.count()) / 1000.0; },
            "Seconds spent waiting for the output to settle.")
        .def(
            "record",
            [](const TuneResult &r, std::optional<std::string> panel, std::optional<std::string> stationName,
               std::optional<std::string> operatorName, std::optional<std::string> serial,
               std::optional<std::string> failure) {
                // Each call builds a new record, with the time of the call, so calling twice gives
                // two records and not the same one again.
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
            // The voltages at the two ends of the code range, worked out with the top code of the
            // given width, so that seven bits are not measured against the eight-bit range.
            const vcx5120a::RangeResult range =
                vcx5120a::rangeFromResistors(avdd, rset, r1, r2, vcx5120a::topCode(mode), mode);
            // VOUT may rise or fall with the code, so the ends are put in order here; std::clamp
            // below also requires low not to be above high.
            const double low = std::min(range.voutMin, range.voutMax);
            const double high = std::max(range.voutMin, range.voutMax);
            // Must come before the range test: NaN is neither below low nor above high and would
            // pass it. A divider with a zero resistance can give an infinite or undefined end,
            // which is refused in the same way.
            if (!std::isfinite(volts) || !std::isfinite(low) || !std::isfinite(high))
                throw py::value_error("the voltage and the divider's range must be finite");
            // With a range of 3.0..5.0 V, 5.2 V raises here unless clamp is set; with clamp it
            // goes on and is cut to 5.0 V.
            if (!clamp && (volts < low || volts > high))
                throw py::value_error("VOUT " + pythonRepr(py::float_(volts)) + " V is outside the divider's range " +
                                      pythonRepr(py::float_(low)) + ".." + pythonRepr(py::float_(high)) +
                                      " V (clamp=True takes the nearest end)");
            // Without clamp the voltage is already inside the range, so std::clamp leaves it as it
            // is.
            return vcx5120a::nearestCodeForVout(std::clamp(volts, low, high), avdd, rset, r1, r2, mode);
        },
        py::arg("volts"), py::arg("bits"), py::arg("avdd"), py::arg("rset"), py::arg("r1"), py::arg("r2"),
        py::arg("clamp"));
    // The names belong to the parameters of tune() by position, so both lists must keep the same
    // order. None has a default, so the Python caller has to pass them all. meter accepts None,
    // which arrives as a null pointer, and measure arrives as an object that may be None; tune()
    // tests both.
    module.def("_tune", &tune, py::arg("set_code"), py::arg("get_code"), py::arg("store_code"), py::arg("bits"),
               py::arg("target"), py::arg("tolerance"), py::arg("minimize"), py::arg("meter").none(true),
               py::arg("measure"), py::arg("query"), py::arg("settle"), py::arg("average"), py::arg("avdd"),
               py::arg("rset"), py::arg("r1"), py::arg("r2"), py::arg("store"), py::arg("verify"), py::arg("search"),
               py::arg("code_window"), py::arg("max_reading"), py::arg("store_on_fail"));
}

}  // namespace pelkhidpy
