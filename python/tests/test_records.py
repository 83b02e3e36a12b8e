"""pelkhid.records: stores opened to read that change nothing, the filters, the record's verdict
and conditions, UUIDs kept once, and one store shared by threads (the GIL is released around
each database call, so the store's own lock keeps them apart)."""

import threading

import pytest

import pelkhid


def make_record(panel, time, **fields):
    record = pelkhid.Record()
    record.time = time
    record.station = "py-line"
    record.panel = panel
    record.steps = [(211, 4.47), (215, 4.5011)]
    record.tool_version = "1.3.0"
    for name, value in fields.items():
        setattr(record, name, value)
    return record


def test_a_reader_makes_no_file_and_refuses_to_write(tmp_path):
    path = tmp_path / "records.sqlite"
    with pytest.raises(RuntimeError, match="no records at "):
        pelkhid.records.open(str(path), readonly=True)
    assert not path.exists()

    writer = pelkhid.records.open(str(path))
    writer.add(make_record("P-1", "2026-12-18T04:30:12Z"))
    before = path.read_bytes()
    reader = pelkhid.records.open(str(path), readonly=True)
    assert [r.panel for r in reader.query()] == ["P-1"]
    with pytest.raises(RuntimeError, match="opened for reading"):
        reader.add(make_record("P-2", "2026-12-18T05:00:00Z"))
    with pytest.raises(RuntimeError, match="cannot be written"):
        reader.prove_writable()
    writer.prove_writable()
    assert reader.schema_version == 2
    assert path.read_bytes() == before


def test_fields_filters_and_a_record_kept_once(tmp_path):
    store = pelkhid.records.open(str(tmp_path / "records.sqlite"))
    first = make_record("P-1", "2026-12-18T05:30:12.345+01:00", operator="K. Lee", verdict="fail",
                        verdict_reason="outside", code_low=200, code_high=230, settle_ms=150, average=4,
                        query="MEAS:VOLT:DC?", unit="V", search="secant", duration_ms=2350)
    first_id = store.add(first)
    assert len(first.uuid) == 36
    again = make_record("P-1", "2026-12-18T04:30:12Z", uuid=first.uuid)
    assert store.add(again) == first_id
    flicker = make_record("P-1", "2026-12-18T06:00:00Z", mode="flicker", max_reading=0.5, verdict="pass")
    store.add(flicker)

    kept, later = store.query(panel="P-1")
    assert kept.time == "2026-12-18T04:30:12.345Z"
    assert (kept.verdict, kept.verdict_reason, kept.code_low, kept.code_high) == ("fail", "outside", 200, 230)
    assert (kept.settle_ms, kept.average, kept.query, kept.unit, kept.search, kept.duration_ms) == (
        150, 4, "MEAS:VOLT:DC?", "V", "secant", 2350)
    assert kept.supersedes is None and later.supersedes == kept.uuid
    assert later.max_reading == 0.5

    def panels(**filters):
        return [r.mode for r in store.query(**filters)]

    assert panels(since="2026-12-18T05:00:00+01:00") == ["voltage", "flicker"]
    assert panels(until="2026-12-18T06:00:00Z") == ["voltage"]
    assert panels(operator="K. Lee") == ["voltage"]
    assert panels(mode="flicker", verdict="pass") == ["flicker"]
    assert panels(verdict="aborted") == []
    for bad in (dict(since="2026-02-30"), dict(until="13:00"), dict(mode="fast"), dict(verdict="maybe")):
        with pytest.raises(ValueError):
            store.query(**bad)


def test_one_store_shared_by_four_threads(tmp_path):
    store = pelkhid.records.open(str(tmp_path / "records.sqlite"))
    errors = []

    def station(number):
        try:
            for i in range(50):
                store.add(make_record("T%d-%d" % (number, i), "2026-12-18T04:30:12Z"))
                if i % 10 == 0:
                    store.query(station="nobody")
        except Exception as error:  # noqa: BLE001 - every failure is reported below
            errors.append(error)

    threads = [threading.Thread(target=station, args=(n,)) for n in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert errors == []
    kept = store.query()
    assert len(kept) == 200
    assert len({r.panel for r in kept}) == 200
    assert all(r.steps == [(211, 4.47), (215, 4.5011)] for r in kept)
