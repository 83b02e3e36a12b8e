"""The pytest plugin pelkhid.testing, loaded as its users load it: pytest -p pelkhid.testing. Tunes
against its simulated meter, faults through its simulated boards, its records, and the state a
test leaves behind (checked in runs of their own through pytester)."""

import os

import pytest

import pelkhid

pytest_plugins = ["pytester"]


@pytest.mark.parametrize("gain, offset", [(1.01, -0.06), (0.97, 0.08)])
def test_a_voltage_tune_through_the_meter_finds_the_code_of_the_target(pelkhid_boards, pelkhid_meter, gain, offset):
    pelkhid_meter.configure(gain=gain, offset=offset)
    cal = pelkhid.Calibrator(pelkhid_boards[0])
    result = cal.tune(4.5, meter=pelkhid.Meter(pelkhid_meter.url), tolerance=0.005)
    assert result.found and abs(result.reading - 4.5) <= 0.005
    # The gain and offset errors move the code away from the divider's calculated one.
    assert result.code != cal.code_for_vout(4.5)
    assert pelkhid_boards.dac() == cal.get() == result.code
    assert abs(result.reading - pelkhid_meter.vcom(result.code)) < 10 * pelkhid_meter.noise
    assert result.meter == pelkhid_meter.identity
    assert pelkhid_meter.queries[0] == "*IDN?"


@pytest.mark.parametrize("optimum", [61, 173])
def test_a_flicker_tune_ends_at_the_optimum(pelkhid_boards, pelkhid_meter, optimum):
    pelkhid_meter.flicker_optimum = optimum
    cal = pelkhid.Calibrator(pelkhid_boards[0])
    result = cal.tune(minimize=True, meter=pelkhid.Meter(pelkhid_meter.url), query="MEAS:FLIC?")
    assert result.found and abs(result.code - optimum) <= 1
    assert cal.get() == result.code


@pytest.mark.pelkhid_meter(offset=0.5, noise=0.0)
def test_the_meter_follows_the_dac_and_its_settings_across_clients(pelkhid_boards, pelkhid_meter):
    cal = pelkhid.Calibrator(pelkhid_boards[0])
    cal.set(100)
    meter = pelkhid.Meter(pelkhid_meter.url, timeout=2.0)
    assert meter.read() == pytest.approx(pelkhid.divider(code=100).vout + 0.5, abs=1e-6)
    cal.set(30)
    pelkhid_meter.gain = 2.0
    assert meter.read() == pytest.approx(2.0 * pelkhid.divider(code=30).vout + 0.5, abs=1e-6)
    assert meter.read("MEAS:FLIC?") > pelkhid_meter.flicker_floor
    del meter
    # A second client after the first one went; a query the meter does not answer, and a reading
    # slower than the client's timeout, fail in the client.
    again = pelkhid.Meter(pelkhid_meter.url, timeout=0.3)
    assert again.read() == pytest.approx(2.0 * pelkhid.divider(code=30).vout + 0.5, abs=1e-6)
    with pytest.raises(pelkhid.MeterError, match="no answer"):
        again.ask("MEAS:CURR:DC?")
    assert again.ask("SYST:ERR?") == '-113,"Undefined header"'
    pelkhid_meter.integration = 1.0
    with pytest.raises(pelkhid.MeterError, match="no answer"):
        again.read()
    assert pelkhid_meter.queries == ["*IDN?", "MEAS:VOLT:DC?", "MEAS:VOLT:DC?", "MEAS:FLIC?", "*IDN?",
                                     "MEAS:VOLT:DC?", "MEAS:CURR:DC?", "SYST:ERR?", "MEAS:VOLT:DC?"]


def test_the_meter_noise_is_seeded_and_scaled_to_its_settings(pelkhid_boards, pelkhid_meter):
    pelkhid.Calibrator(pelkhid_boards[0]).set(200)

    def readings(query, count=200):
        return [float(pelkhid_meter.answer(query)) for _ in range(count)]

    pelkhid_meter.reseed(7)
    flicker = readings("MEAS:FLIC?")
    pelkhid_meter.reseed(7)
    assert readings("MEAS:FLIC?") == flicker
    # 0.2 % of the reading by default.
    clean = pelkhid_meter.flicker(200)
    spread = (sum((value / clean - 1) ** 2 for value in flicker) / len(flicker)) ** 0.5
    assert 0.0015 < spread < 0.0025
    pelkhid_meter.noise = 0.01
    volts = readings("MEAS:VOLT:DC?")
    spread = (sum((value - pelkhid_meter.vcom(200)) ** 2 for value in volts) / len(volts)) ** 0.5
    assert 0.0075 < spread < 0.0125


FAULTS = [
    (lambda boards: boards.nack(0, 3), lambda cal: cal.set(5), pelkhid.BusError, "did not acknowledge"),
    (lambda boards: boards.fail_writes(0), lambda cal: cal.set(5), pelkhid.BusError, "USB transfer failed"),
    (lambda boards: boards.ignore_eeprom_writes(0), lambda cal: cal.store(5), pelkhid.VerifyError, "read back"),
    (lambda boards: boards.unplug(0), lambda cal: cal.set(5), pelkhid.NoBoardError, "No such file"),
]


@pytest.mark.parametrize("arm, call, error, message", FAULTS)
def test_a_fault_armed_on_the_boards_raises_the_librarys_error(pelkhid_boards, arm, call, error, message):
    cal = pelkhid.Calibrator(pelkhid_boards[0])
    arm(pelkhid_boards)
    with pytest.raises(error, match=message):
        call(cal)


@pytest.mark.pelkhid_boards(3)
def test_the_codes_of_each_board_are_read_and_set(pelkhid_boards):
    assert len(pelkhid_boards) == 3
    third = pelkhid.Calibrator(pelkhid_boards[2])
    third.set(77)
    pelkhid_boards.set_eeprom(201, pelkhid_boards[2])
    assert (pelkhid_boards.dac(2), pelkhid_boards.eeprom(2), pelkhid_boards.dac(0)) == (77, 201, 0)
    assert third.recall() == 201
    pelkhid_boards.set_eeprom(100, board=1, bits=7)
    assert pelkhid.Calibrator(pelkhid_boards[1], bits=7).recall() == 100
    assert pelkhid_boards.eeprom_writes(2) == 0
    with pytest.raises(IndexError):
        pelkhid_boards.dac(3)


def test_a_record_added_is_queried_back_from_the_test_s_file(pelkhid_boards, pelkhid_records, tmp_path):
    assert os.environ["PELKHID_RECORDS"] == str(pelkhid_records.path) == str(tmp_path / "records.sqlite")
    cal = pelkhid.Calibrator(pelkhid_boards[0])
    result = cal.tune(4.0, measure=lambda code: pelkhid.divider(code=code).vout, tolerance=0.005)
    record_id = pelkhid_records.records.add(result.record(panel="P-42", station="plugin"))
    [kept] = pelkhid.records.open(str(pelkhid_records.path)).query(panel="P-42")
    assert (kept.id, kept.code, kept.steps, kept.station) == (record_id, result.code, result.steps, "plugin")


LEFT_BEHIND = """
import os
import socket

import pytest

import pelkhid

RECORDS = os.environ.get("PELKHID_RECORDS")
seen = {}


@pytest.mark.pelkhid_boards(2)
@pytest.mark.pelkhid_meter(gain=1.5)
def test_uses_every_fixture(pelkhid_boards, pelkhid_meter, pelkhid_records):
    assert len(pelkhid_boards) == 2 and pelkhid_meter.gain == 1.5
    pelkhid_boards.nack(1, 100)
    seen["meter"] = pelkhid.Meter(pelkhid_meter.url)
    seen["port"] = pelkhid_meter.port


def test_finds_nothing_left():
    assert pelkhid.connect() == []
    assert os.environ.get("PELKHID_RECORDS") == RECORDS
    with pytest.raises(ConnectionRefusedError):
        socket.create_connection(("127.0.0.1", seen["port"]), timeout=1)
    with pytest.raises(pelkhid.MeterError):
        seen["meter"].read()
"""


def test_a_test_leaves_no_boards_meter_or_environment_behind(pytester):
    pytester.makepyfile(test_left_behind=LEFT_BEHIND)
    outcome = pytester.runpytest_inprocess("-p", "pelkhid.testing", "-p", "no:cacheprovider", "--strict-markers")
    outcome.assert_outcomes(passed=2)


def test_every_fixture_is_documented(pytester):
    pytester.makepyfile(test_nothing="")
    listing = pytester.runpytest_inprocess("-p", "pelkhid.testing", "--fixtures").stdout.str()
    for name, words in [("pelkhid_boards", "Simulated bridge boards"), ("pelkhid_meter", "A SCPI meter"),
                        ("pelkhid_records", "Calibration records")]:
        assert name in listing and words in listing
