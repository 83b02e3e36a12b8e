"""Each class of failure as its exception, with nothing sent where an argument is refused, and the
library's boxes answered without a prompt."""

import os
import pty
import subprocess
import sys
import threading

import pytest

import pelkhid

NACK_TEXT = "Invalid I2C address. Press Retry to return to GUI and enter valid address or Cancel."


def test_a_calibrator_that_does_not_acknowledge_raises_bus_error_and_stops(boards, trace, sim):
    cal = pelkhid.Calibrator(boards[0])
    sim.pelkSim_nackI2CTransfers(0, 1)
    with pytest.raises(pelkhid.BusError) as raised:
        cal.store(77)
    # The binding's words, the failed step, and the library's box kept as the detail.
    assert str(raised.value) == "selecting the access mode failed: the calibrator did not acknowledge at 0x28"
    assert raised.value.step == "selectAccessMode"
    assert raised.value.detail == NACK_TEXT
    assert not isinstance(raised.value, pelkhid.VerifyError)
    # The mode write failed, so the data register was never touched and the EEPROM kept its code.
    assert len(trace.requests(0)) == 1
    assert sim.pelkSim_calibratorEepromWrites(0) == 0
    cal.set(77)  # the next operation works again
    assert cal.get() == 77


def test_raw_transfers_raise_bus_error_with_the_librarys_text_as_detail(boards, sim):
    board = boards[0]
    with pytest.raises(pelkhid.BusError) as raised:
        board.i2c_write(0x33, b"\x01")
    assert str(raised.value) == "the device at 0x33 did not acknowledge"
    assert (raised.value.step, raised.value.detail) == (None, NACK_TEXT)
    with pytest.raises(pelkhid.BusError):
        board.i2c_read(0x33, 1)

    sim.pelkSim_setWriteFails(0, 1)
    for call in (lambda: board.i2c_write(0x28, [2, 0x80]), lambda: board.led(0), board.scan,
                 lambda: pelkhid.Calibrator(board).set(1)):
        with pytest.raises(pelkhid.BusError, match="the USB transfer failed") as raised:
            call()
        assert "Please check USB connection" in raised.value.detail


@pytest.mark.parametrize("call, message", [
    (lambda b: b.i2c_write(128, b"\x00"), "address must be"),
    (lambda b: b.i2c_write(-1, b"\x00"), "address must be"),
    (lambda b: b.i2c_write(0x28, b"\x00", register=0), "register must be"),
    (lambda b: b.i2c_write(0x28, b"\x00", register=256), "register must be"),
    (lambda b: b.i2c_write(0x28, bytes(60)), "at most 59"),
    (lambda b: b.i2c_write(0x28, bytes(59), register=1), "at most 59"),
    (lambda b: b.i2c_write(0x28, [1, 256]), "range"),
    (lambda b: b.i2c_read(0x28, 63), "count must be"),
    (lambda b: b.i2c_read(0x28, -1), "count must be"),
    (lambda b: b.led(2), "led must be"),
    (lambda b: b.set_led(-1, True), "led must be"),
])
def test_arguments_out_of_range_raise_value_error_and_send_nothing(boards, trace, call, message):
    with pytest.raises(ValueError, match=message):
        call(boards[0])
    assert trace.requests() == []


def test_text_is_not_data(boards):
    with pytest.raises(TypeError):
        boards[0].i2c_write(0x28, "\x02\x80")


def test_boards_of_a_closed_or_earlier_connection_raise_no_board_error(boards, trace):
    first = boards[0]
    again = pelkhid.connect()
    assert [b.path for b in again] == [b.path for b in boards]
    trace.start()
    with pytest.raises(pelkhid.NoBoardError, match="earlier connect"):
        first.led(0)
    cal = pelkhid.Calibrator(again[0])
    pelkhid.close()
    for call in (cal.get, lambda: again[0].i2c_read(0x28, 1), again[0].scan):
        with pytest.raises(pelkhid.NoBoardError):
            call()
    assert trace.requests() == []


def test_a_board_raises_no_board_error_on_another_thread(boards, trace):
    raised = []

    def use():
        try:
            pelkhid.Calibrator(boards[0]).get()
        except pelkhid.NoBoardError as error:
            raised.append(str(error))

    thread = threading.Thread(target=use)
    thread.start()
    thread.join()
    assert len(raised) == 1 and "another thread" in raised[0]
    assert trace.requests() == []


def test_a_board_of_an_ended_thread_raises_in_a_new_thread_and_sends_nothing(sim, trace):
    # Thread ids are reused: a Board made in a thread that has ended must not pass for a board of
    # a new thread that connected in its place.
    pelkhid.use_simulation(2)
    for _ in range(3):
        made = []
        first = threading.Thread(target=lambda: made.append(pelkhid.connect()[1]))
        first.start()
        first.join()
        raised = []

        def use_stale():
            pelkhid.connect()
            trace.start()
            try:
                made[0].i2c_write(0x28, b"\x00\x05")
            except pelkhid.NoBoardError as error:
                raised.append(str(error))
            trace.stop()
            pelkhid.close()

        second = threading.Thread(target=use_stale)
        second.start()
        second.join()
        assert len(raised) == 1
        assert trace.requests() == []
    pelkhid.use_simulation(0)


def test_a_forked_child_cannot_use_its_parents_board(boards, trace, sim):
    pelkhid.Calibrator(boards[0]).set(0x21)
    trace.start()
    child = os.fork()
    if child == 0:
        try:
            pelkhid.Calibrator(boards[0]).set(0x66)
            os._exit(1)
        except pelkhid.NoBoardError:
            os._exit(0)
        except BaseException:
            os._exit(2)
    _, status = os.waitpid(child, 0)
    assert os.waitstatus_to_exitcode(status) == 0
    assert trace.requests() == []
    assert pelkhid.Calibrator(boards[0]).get() == 0x21


def test_no_board_connects_to_an_empty_list_without_asking(trace):
    pelkhid.use_simulation(0)
    shown = []
    assert pelkhid.connect() == []
    assert pelkhid.connect(on_message=lambda text: shown.append(text) or False) == []
    assert len(shown) == 1 and "Evaluation Board not found" in shown[0]
    pelkhid.close()


def test_on_message_can_answer_retry(sim):
    pelkhid.use_simulation(1)
    shown = []
    board = pelkhid.connect(on_message=lambda text: shown.append(text) or len(shown) == 1)[0]
    sim.pelkSim_setWriteFails(0, 1)
    with pytest.raises(pelkhid.BusError):
        board.i2c_read(0x28, 1)
    # Retry reconnected (the write still failed), then Cancel ended the transfer.
    assert len(shown) == 2
    assert all("Please check USB connection" in text for text in shown)
    pelkhid.close()


def test_an_exception_in_on_message_cancels_and_is_raised(sim):
    pelkhid.use_simulation(1)

    def refuse(text):
        raise KeyError(text)

    board = pelkhid.connect(on_message=refuse)[0]
    sim.pelkSim_setWriteFails(0, 1)
    with pytest.raises(KeyError, match="Please check USB connection"):
        pelkhid.Calibrator(board).set(3)
    sim.pelkSim_setWriteFails(0, 0)
    pelkhid.Calibrator(board).set(3)
    with pytest.raises(TypeError):
        pelkhid.connect(on_message=5)
    pelkhid.close()


def test_boxes_never_prompt_even_on_a_terminal():
    # The library's own handler asks on standard input when that is a terminal; the binding's
    # handler must answer instead, so this run neither waits nor writes the boxes out.
    script = (
        "import pelkhid\n"
        "pelkhid.use_simulation(0)\n"
        "assert pelkhid.connect() == []\n"
        "pelkhid.use_simulation(1)\n"
        "board = pelkhid.connect()[0]\n"
        "try:\n"
        "    board.i2c_write(0x33, b'\\x00')\n"
        "except pelkhid.BusError:\n"
        "    print('raised')\n"
    )
    controller, terminal = pty.openpty()
    try:
        run = subprocess.run([sys.executable, "-c", script], stdin=terminal, capture_output=True, text=True,
                             timeout=60)
    finally:
        os.close(terminal)
        os.close(controller)
    assert run.returncode == 0, run.stderr
    assert run.stdout == "raised\n"
    assert run.stderr == ""
