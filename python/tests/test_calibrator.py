"""The Calibrator's operations: the reports each one sends, what it leaves in the chip, its codes."""

import pytest

import pelkhid
from conftest import report

MODE_DAC = report(0x01, 0x06, 0x50, 2, 0, 0x02, 0x80)
MODE_EEPROM = report(0x01, 0x06, 0x50, 2, 0, 0x02, 0x00)
POINT_AT_DATA = report(0x01, 0x06, 0x50, 1, 0, 0x00)
READ_ONE = report(0x01, 0x06, 0x51, 1, 0)


def data_write(byte):
    return report(0x01, 0x06, 0x50, 2, 0, 0x00, byte)


@pytest.mark.parametrize("bits, code, byte", [
    (8, 0x01, 0x80),   # 8-bit codes travel rotated right by one bit
    (8, 0xAA, 0x55),
    (8, 255, 0xFF),
    (7, 0x40, 0x40),   # 7-bit codes travel as they are
    (7, 0, 0x00),
])
def test_each_operation_sends_the_programs_reports(boards, trace, sim, bits, code, byte):
    cal = pelkhid.Calibrator(boards[1], bits=bits)

    cal.set(code)
    assert trace.requests(1) == [MODE_DAC, data_write(byte)]
    assert sim.pelkSim_calibratorDac(1) == byte
    assert sim.pelkSim_calibratorEepromWrites(1) == 0

    trace.start()
    assert cal.get() == code
    assert trace.requests(1) == [MODE_DAC, POINT_AT_DATA, READ_ONE]

    trace.start()
    cal.store(code)
    # The store reads its code back: the EEPROM recalled.
    assert trace.requests(1) == [MODE_EEPROM, data_write(byte), MODE_EEPROM, POINT_AT_DATA, READ_ONE]
    assert sim.pelkSim_calibratorEeprom(1) == byte
    assert sim.pelkSim_calibratorEepromWrites(1) == 1

    trace.start()
    assert cal.recall() == code
    assert trace.requests(1) == [MODE_EEPROM, POINT_AT_DATA, READ_ONE]
    assert trace.requests(0) == []
    assert sim.pelkSim_calibratorEepromWrites(1) == 1

    trace.start()
    cal.store(code, verify=False)
    assert trace.requests(1) == [MODE_EEPROM, data_write(byte)]


def test_recall_brings_the_eeprom_code_back_and_set_leaves_the_eeprom(boards, sim):
    cal = pelkhid.Calibrator(boards[0])
    cal.store(200)
    cal.set(17)
    assert cal.get() == 17
    assert cal.recall() == 200
    assert cal.get() == 200
    assert sim.pelkSim_calibratorEepromWrites(0) == 1


@pytest.mark.parametrize("bits, code", [(8, -1), (8, 256), (7, 128), (7, -5)])
def test_a_code_outside_the_mode_sends_nothing(boards, trace, bits, code):
    cal = pelkhid.Calibrator(boards[0], bits=bits)
    for operation in (cal.set, cal.store):
        with pytest.raises(ValueError, match="code must be 0.."):
            operation(code)
    assert trace.requests() == []


def test_bits_other_than_8_or_7_are_refused(boards):
    with pytest.raises(ValueError, match="bits must be 8 or 7"):
        pelkhid.Calibrator(boards[0], bits=6)
    assert pelkhid.Calibrator(boards[0], bits=7).bits == 7
    assert pelkhid.Calibrator(boards[0]).board is boards[0]


def test_a_store_that_did_not_take_raises_verify_error_with_both_codes(boards, sim):
    """A chip without its programming supply keeps its old EEPROM code; the read-back tells, and the
    DAC is left at what the EEPROM gave back."""
    cal = pelkhid.Calibrator(boards[0])
    cal.store(209)
    sim.pelkSim_setCalibratorIgnoresEepromWrites(0, 1)
    with pytest.raises(pelkhid.VerifyError) as raised:
        cal.store(100)
    error = raised.value
    assert isinstance(error, pelkhid.BusError)
    assert (error.code, error.read_back, error.step) == (100, 209, "readBackDiffers")
    assert "read back code 209, not the code stored 100" in str(error)
    assert "AVDD + VGH above 20 V" in str(error)
    assert cal.get() == 209
    cal.store(100, verify=False)  # unchecked, the same store raises nothing
    assert sim.pelkSim_calibratorEepromWrites(0) == 1
