"""Threads: each connects its own boards, and bus exchanges let other Python threads run."""

import threading
import time

import pelkhid


def test_threads_with_boards_of_their_own_work_side_by_side(sim):
    pelkhid.use_simulation(2)
    errors = []
    results = {}

    def drive(which):
        try:
            board = pelkhid.connect()[which]
            cal = pelkhid.Calibrator(board)
            seen = []
            for code in range(which, 256, 5):
                cal.set(code)
                seen.append(cal.get())
            results[which] = seen
            pelkhid.close()
        except Exception as error:  # reported below, with the thread that raised it
            errors.append((which, error))

    threads = [threading.Thread(target=drive, args=(which,)) for which in (0, 1)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert errors == []
    assert results[0] == list(range(0, 256, 5))
    assert results[1] == list(range(1, 256, 5))
    pelkhid.use_simulation(0)


def test_the_gil_is_released_while_the_eeprom_programs():
    # store() waits 100 ms for the EEPROM inside the call. Had it kept the GIL, this thread
    # could not run a single line during that wait.
    pelkhid.use_simulation(1)
    window = {}

    def store():
        cal = pelkhid.Calibrator(pelkhid.connect()[0])
        window["start"] = time.monotonic()
        cal.store(99)
        window["end"] = time.monotonic()
        pelkhid.close()

    thread = threading.Thread(target=store)
    ticks = []
    thread.start()
    while thread.is_alive():
        ticks.append(time.monotonic())
        time.sleep(0.001)
    thread.join()
    inside = [t for t in ticks if window["start"] + 0.01 < t < window["end"] - 0.01]
    assert window["end"] - window["start"] >= 0.1
    assert inside, "no Python ran in another thread while store() waited"
    pelkhid.use_simulation(0)
