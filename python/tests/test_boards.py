"""Boards as connect() lists them, and their raw bus and LED commands, byte for byte."""

import pelkhid
from conftest import report


def test_connect_lists_each_board_with_number_path_and_firmware(boards):
    assert [b.number for b in boards] == [0, 1]
    assert boards[0].path and boards[0].path != boards[1].path
    assert boards[1].firmware_version == "1.3 (2026-03-15)"
    assert repr(boards[1]).startswith("<pelkhid.Board 1 ")
    assert pelkhid.library_version() == "1.3.0"


def test_serial_names_the_board_when_a_missing_one_shifts_the_numbers(sim):
    pelkhid.use_simulation(3)
    try:
        sim.pelkSim_unplug(1)
        found = pelkhid.connect()
        assert [(b.number, b.serial) for b in found] == [(0, "SIM1000"), (1, "SIM1002")]
    finally:
        pelkhid.close()
        pelkhid.use_simulation(0)


def test_raw_transfers_send_their_reports_and_return_the_bytes_read(boards, trace, sim):
    board = boards[1]
    board.i2c_write(0x28, bytes([0x02, 0x80]))
    board.i2c_write(0x28, bytearray([0x00, 0x55]))
    assert board.i2c_read(0x28, 1) == b"\x55"
    sim.pelkSim_addI2CDevice(1, 0x50)
    board.i2c_write(0x50, [0xA1, 0xB2], register=0x10)
    assert board.i2c_read(0x50, 3, register=0x10) == b"\xA1\xB2\x00"
    assert board.i2c_read(0x50, 0, register=0x10) == b""
    assert trace.requests(1) == [
        report(0x01, 0x06, 0x50, 2, 0, 0x02, 0x80),
        report(0x01, 0x06, 0x50, 2, 0, 0x00, 0x55),
        report(0x01, 0x06, 0x51, 1, 0),
        report(0x01, 0x06, 0xA0, 2, 1, 0x10, 0xA1, 0xB2),
        report(0x01, 0x06, 0xA1, 3, 1, 0x10),
        report(0x01, 0x06, 0xA1, 0, 1, 0x10),
    ]
    assert trace.requests(0) == []


def test_scan_lists_the_addresses_that_acknowledge(boards, sim):
    assert boards[0].scan() == [0x28]
    sim.pelkSim_addI2CDevice(0, 0x03)
    sim.pelkSim_addI2CDevice(0, 0x7F)
    assert boards[0].scan() == [0x03, 0x28, 0x7F]
    assert boards[1].scan() == [0x28]


def test_leds_switch_one_at_a_time(boards, sim):
    board = boards[0]
    board.set_led(1, True)
    assert board.led(1) and not board.led(0)
    board.set_led(0, True)
    board.set_led(1, False)
    assert board.led(0) and not board.led(1)
    assert sim.pelkSim_ledByte(0) == 0x01
    assert sim.pelkSim_ledByte(1) == 0x00
