"""The calibration station from Python: tune through a measure callable and through a SCPI meter
on 127.0.0.1 that reads the simulated board, the flicker minimum, stores that default to the DAC's
code, and the records in SQLite."""

import socket
import threading

import pytest

import pelkhid

GAIN = 1.01
OFFSET = -0.06


def board_vout(code):
    """The simulated board's output: the divider model with a gain error and an offset."""
    return GAIN * pelkhid.divider(code=code).vout + OFFSET


def dac_code(sim):
    byte = sim.pelkSim_calibratorDac(0)
    return ((byte << 1) | (byte >> 7)) & 0xFF


class ScpiMeter:
    """A SCPI meter on 127.0.0.1 whose readings the test's function gives."""

    def __init__(self, reading):
        self.reading = reading
        self.queries = []
        self.server = socket.create_server(("127.0.0.1", 0))
        self.url = "scpi-tcp://127.0.0.1:%d" % self.server.getsockname()[1]
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        connection, _ = self.server.accept()
        with connection, connection.makefile("rw", newline="\n") as stream:
            for line in stream:
                query = line.strip()
                self.queries.append(query)
                if query == "*IDN?":
                    stream.write("TEST,DMM,1,1.0\n")
                elif query == "MEAS:VOLT:DC?":
                    stream.write("%+.9E\n" % self.reading())
                stream.flush()

    def close(self):
        self.server.close()


def test_tune_with_a_measure_callable_finds_the_code_the_calculator_misses(boards):
    cal = pelkhid.Calibrator(boards[0])
    seen = []

    def measure(code):
        seen.append(code)
        return board_vout(code)

    result = cal.tune(4.5, measure=measure, tolerance=0.005)
    assert result.found
    assert abs(result.reading - 4.5) <= 0.005
    assert result.code != cal.code_for_vout(4.5)
    assert seen[0] == cal.code_for_vout(4.5)
    assert [code for code, _ in result.steps] == seen
    assert cal.get() == result.code
    assert not result.stored
    assert repr(result).startswith("TuneResult(mode='voltage', code=%d, reading=" % result.code)


def test_tune_with_a_meter_stores_and_records_every_step(boards, sim, tmp_path):
    cal = pelkhid.Calibrator(boards[0])
    meter_server = ScpiMeter(lambda: board_vout(dac_code(sim)))
    try:
        meter = pelkhid.Meter(meter_server.url, timeout=2.0)
        assert meter.identity == "TEST,DMM,1,1.0"
        assert repr(meter) == "Meter('%s', identity='TEST,DMM,1,1.0')" % meter_server.url
        result = cal.tune(4.5, meter=meter, tolerance=0.005, average=2, store=True)
    finally:
        meter_server.close()
    assert result.found and result.stored and result.verified
    assert sim.pelkSim_calibratorEeprom(0) == sim.pelkSim_calibratorDac(0)
    assert meter_server.queries.count("MEAS:VOLT:DC?") == 2 * len(result.steps)
    assert result.meter == "TEST,DMM,1,1.0"

    records = pelkhid.records.open(str(tmp_path / "records.sqlite"))
    record_id = records.add(result.record(panel="P-7", station="py-station", serial=boards[0].serial))
    [kept] = records.query(panel="P-7")
    assert kept.id == record_id
    assert kept.steps == result.steps
    assert (kept.code, kept.reading, kept.stored, kept.mode) == (result.code, result.reading, True, "voltage")
    assert kept.station == "py-station" and kept.meter == "TEST,DMM,1,1.0" and kept.failure is None
    assert repr(kept).startswith("Record(id=%d, time='" % record_id)
    assert records.query(station="elsewhere") == []
    assert repr(records) == "Records('%s')" % (tmp_path / "records.sqlite")


def test_minimize_finds_the_flicker_optimum(boards):
    cal = pelkhid.Calibrator(boards[0])
    result = cal.tune(minimize=True, measure=lambda code: 0.5 + ((code - 173) / 255) ** 2 * 40)
    assert (result.code, result.found, result.target) == (173, True, None)
    assert len(result.steps) < 25
    assert cal.get() == 173
    with pytest.raises(ValueError, match="no target or tolerance"):
        cal.tune(4.5, minimize=True, measure=lambda code: 0)


def test_store_defaults_to_the_dac_code(boards, sim):
    cal = pelkhid.Calibrator(boards[0])
    cal.set(99)
    assert cal.store() == 99
    assert cal.recall() == 99


def test_meter_faults_raise_meter_error():
    closed = socket.create_server(("127.0.0.1", 0))
    port = closed.getsockname()[1]
    closed.close()
    with pytest.raises(pelkhid.MeterError, match="Connection refused"):
        pelkhid.Meter("scpi-tcp://127.0.0.1:%d" % port, timeout=0.5)
    with pytest.raises(pelkhid.MeterError, match="is no meter"):
        pelkhid.Meter("http://127.0.0.1")
    silent = ScpiMeter(lambda: 0.0)
    try:
        meter = pelkhid.Meter(silent.url, timeout=0.3)
        with pytest.raises(pelkhid.MeterError, match="no answer within 0.3 s"):
            meter.read("MEAS:CURR:DC?")
    finally:
        silent.close()


def test_code_for_vout_and_set_vcom(boards):
    cal = pelkhid.Calibrator(boards[0])
    code = cal.code_for_vout(4.5)
    assert abs(pelkhid.divider(code=code).vout - 4.5) <= abs(pelkhid.divider(code=code + 1).vout - 4.5)
    assert cal.set_vcom(4.5) == code and cal.get() == code
    with pytest.raises(ValueError, match="outside the divider's range"):
        cal.code_for_vout(7.0)
    assert cal.code_for_vout(7.0, clamp=True) == 255
    assert pelkhid.Calibrator(boards[0], bits=7).code_for_vout(0.0, clamp=True) == 0


def test_resistors_of_a_series_and_readable_objects(boards, sim):
    exact = pelkhid.resistors(vmax=5, vmin=3)
    e96 = pelkhid.resistors(vmax=5, vmin=3, series="E96")
    assert (e96.r1, e96.r2) == (80600.0, 133000.0)
    assert e96.vmax == pelkhid.divider(r1=80600, r2=133000, code=255).vmax != exact.vmax
    assert pelkhid.resistors(vmax=5, vmin=3, series="e24").r1 == 82000.0
    with pytest.raises(ValueError, match="series must be 'E24' or 'E96'"):
        pelkhid.resistors(series="E12")
    cal = pelkhid.Calibrator(boards[0])
    assert repr(cal) == "<pelkhid.Calibrator board 0 bits=8>"
    sim.pelkSim_nackI2CTransfers(0, 1)
    with pytest.raises(pelkhid.BusError) as failure:
        cal.set(1)
    assert (failure.value.kind, failure.value.step) == ("bus", "selectAccessMode")


@pytest.mark.parametrize("bad", [float("nan"), float("inf"), -float("inf"), 9.9e37, "+9.9E+37", "9.91E+37",
                                 "OVLD", None])
def test_a_reading_that_is_no_reading_stores_nothing_and_puts_the_dac_back(boards, sim, bad):
    cal = pelkhid.Calibrator(boards[0])
    cal.set(60)
    writes = sim.pelkSim_calibratorEepromWrites(0)
    calls = []

    def measure(code):
        calls.append(code)
        return bad if len(calls) == 3 else 0.5 + abs(code - 173) * 0.01

    with pytest.raises(pelkhid.MeterError, match="no reading|no number") as failure:
        cal.tune(minimize=True, measure=measure, store=True)
    result = failure.value.result
    assert (result.stored, result.in_tolerance, result.end) == (False, False, "measure")
    assert len(result.steps) == 2 and result.code_before == 60 and result.restored
    assert cal.get() == 60
    assert sim.pelkSim_calibratorEepromWrites(0) == writes
    assert "nothing stored, the DAC is back at code 60" in str(failure.value)


def test_a_voltage_tune_refuses_infinity_and_a_measure_that_raises_is_raised_again(boards):
    cal = pelkhid.Calibrator(boards[0])
    cal.set(40)
    with pytest.raises(pelkhid.MeterError, match="infinite"):
        cal.tune(4.5, measure=lambda code: float("inf"), store=True)
    assert cal.get() == 40

    def broken(code):
        raise KeyError("probe unplugged")

    with pytest.raises(KeyError, match="probe unplugged") as failure:
        cal.tune(4.5, measure=broken)
    assert failure.value.result.steps == [] and cal.get() == 40


def test_measure_may_return_a_meters_text(boards):
    cal = pelkhid.Calibrator(boards[0])
    for text in ("%.6f V", "%.3f mV", "VOUT = %.6f"):
        scale = 1000 if "mV" in text else 1

        def measure(code, text=text, scale=scale):
            return text % (board_vout(code) * scale)

        result = cal.tune(4.5, measure=measure, tolerance=0.005)
        assert result.in_tolerance and result.found and abs(result.reading - 4.5) <= 0.005, text


def test_flat_and_edge_flicker_curves_find_no_minimum(boards, sim):
    cal = pelkhid.Calibrator(boards[0])
    cal.set(90)
    writes = sim.pelkSim_calibratorEepromWrites(0)
    for curve in (lambda code: 0.0, lambda code: 0.5 + code * 0.01):
        result = cal.tune(minimize=True, measure=curve, store=True)
        assert (result.end, result.in_tolerance, result.stored) == ("no-minimum", False, False)
        assert result.failure.startswith("no minimum found")
        assert cal.get() == 90
    assert sim.pelkSim_calibratorEepromWrites(0) == writes


def test_a_failed_verification_keeps_the_steps(boards, sim):
    cal = pelkhid.Calibrator(boards[0])
    sim.pelkSim_setCalibratorIgnoresEepromWrites(0, 1)
    with pytest.raises(pelkhid.VerifyError) as failure:
        cal.tune(4.5, measure=board_vout, tolerance=0.005, store=True)
    result = failure.value.result
    assert result.steps and result.in_tolerance and not result.stored
    assert result.end == "store"
    record = result.record(panel="P-9")
    assert record.steps == result.steps and record.failure and not record.stored


def test_meter_write_close_and_context_manager():
    received = []
    server = socket.create_server(("127.0.0.1", 0))
    url = "scpi-tcp://127.0.0.1:%d" % server.getsockname()[1]

    def serve():
        connection, _ = server.accept()
        with connection, connection.makefile("rw", newline="\n") as stream:
            for line in stream:
                received.append(line.strip())
                if line.strip() == "*IDN?":
                    stream.write("TEST,DMM,2,1.0\n")
                elif line.strip() == "MEAS:VOLT:DC?":
                    stream.write("+4.5E+00\n")
                stream.flush()

    thread = threading.Thread(target=serve, daemon=True)
    thread.start()
    try:
        with pelkhid.Meter(url, timeout=0.5) as meter:
            assert meter.identity == "TEST,DMM,2,1.0" and not meter.closed
            meter.write("CONF:VOLT:DC 10")
            assert meter.read() == 4.5
        assert meter.closed and meter.identity == "TEST,DMM,2,1.0"
        assert repr(meter) == "Meter('%s', identity='TEST,DMM,2,1.0', closed)" % url
        with pytest.raises(pelkhid.MeterError, match="is closed"):
            meter.read()
        meter.close()
        thread.join(2)
        assert received == ["*IDN?", "CONF:VOLT:DC 10", "MEAS:VOLT:DC?"]
    finally:
        server.close()


def test_the_default_tolerance_is_half_a_code_step(boards):
    cal = pelkhid.Calibrator(boards[0])
    result = cal.tune(4.5, measure=board_vout)
    step = abs(pelkhid.divider(code=255).vout - pelkhid.divider(code=0).vout) / 255
    assert result.tolerance == pytest.approx(step / 2, rel=1e-12)


def test_verdicts_limits_and_the_record_of_the_board(boards, sim):
    cal = pelkhid.Calibrator(boards[0])
    passed = cal.tune(4.5, measure=board_vout, tolerance=0.005, code_window=(150, 255), store=True)
    assert (passed.verdict, passed.verdict_reason, passed.stored) == ("pass", None, True)
    record = passed.record(panel="P-1")
    assert record.serial == boards[0].serial and record.firmware == boards[0].firmware_version
    assert record.tool_version.startswith("pelkhid-python ") and record.tool_version != "pelkhid-python "

    writes = sim.pelkSim_calibratorEepromWrites(0)
    outside = cal.tune(4.5, measure=board_vout, tolerance=0.005, code_window=(0, 150), store=True)
    assert (outside.verdict, outside.end, outside.stored) == ("fail", "fail", False)
    assert outside.verdict_reason.startswith("outside the code window: code %d" % outside.code)
    assert sim.pelkSim_calibratorEepromWrites(0) == writes
    kept = cal.tune(4.5, measure=board_vout, tolerance=0.005, code_window=(0, 150), store=True,
                    store_on_fail=True)
    assert (kept.verdict, kept.stored) == ("fail", True)

    flicker = cal.tune(minimize=True, measure=lambda code: 0.5 + abs(code - 173) * 0.01, max_reading=0.4)
    assert flicker.verdict == "fail" and flicker.verdict_reason.startswith("above the maximum")
    with pytest.raises(ValueError, match="maximum reading goes with a flicker tune"):
        cal.tune(4.5, measure=board_vout, max_reading=1.0)


def test_records_summary_by_station(boards, tmp_path):
    cal = pelkhid.Calibrator(boards[0])
    store = pelkhid.records.open(str(tmp_path / "line.sqlite"))
    for station, window in (("st1", (150, 255)), ("st1", (0, 150)), ("st2", (150, 255))):
        result = cal.tune(4.5, measure=board_vout, tolerance=0.005, code_window=window)
        store.add(result.record(panel="P-" + station, station=station))
    reader = pelkhid.records.open(str(tmp_path / "line.sqlite"), readonly=True)
    groups = pelkhid.records.summary(reader.query(), by="station")
    assert [(g["key"], g["count"], g["pass"], g["fail"]) for g in groups] == [("st1", 2, 1, 1), ("st2", 1, 1, 0)]
    assert groups[0]["yield"] == 0.5 and groups[1]["yield"] == 1.0
    [everything] = pelkhid.records.summary(reader.query())
    assert everything["count"] == 3 and everything["median_readings"] >= 1
    with pytest.raises(ValueError, match="by must be"):
        pelkhid.records.summary([], by="week")
