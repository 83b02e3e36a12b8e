"""The divider model through the binding: the component's own numbers, and its input rules as
ValueError."""

import math
import os
import subprocess

import pytest

import pelkhid

FIELDS = ("avdd", "rset", "r1", "r2", "vmax", "vmin", "vout", "iout_ma", "vrset")


def component(kind, a, b, c, d, code, bits):
    """The component's numbers for the same inputs, from its reference program."""
    out = subprocess.run([os.environ["PELKHID_DIVIDER_REFERENCE"], kind, repr(a), repr(b), repr(c), repr(d),
                          str(code), str(bits)], check=True, capture_output=True, text=True).stdout
    return [float(v) for v in out.split()]


@pytest.mark.parametrize("avdd, rset, r1, r2, code, bits", [
    (8.0, 10000.0, 83000.0, 133000.0, 0, 8),
    (8.0, 10000.0, 83000.0, 133000.0, 128, 8),
    (8.0, 10000.0, 83000.0, 133000.0, 255, 8),
    (15.5, 4700.0, 120000.0, 68000.0, 77, 8),
    (12.0, 22000.0, 47000.0, 150000.0, 100, 7),
    (20.0, 10000.0, 83000.0, 133000.0, 127, 7),
])
def test_divider_gives_the_components_numbers(avdd, rset, r1, r2, code, bits):
    d = pelkhid.divider(avdd=avdd, rset=rset, r1=r1, r2=r2, code=code, bits=bits)
    assert [getattr(d, f) for f in FIELDS] == component("range", avdd, rset, r1, r2, code, bits)
    assert (d.code, d.bits) == (code, bits)


@pytest.mark.parametrize("vmax, vmin, avdd, rset, code, bits", [
    (5.0, 3.0, 8.0, 10000.0, 0, 8),
    (5.0, 3.0, 8.0, 10000.0, 200, 8),
    (9.5, 1.25, 16.0, 4700.0, 64, 7),
])
def test_resistors_give_the_components_numbers(vmax, vmin, avdd, rset, code, bits):
    d = pelkhid.resistors(vmax=vmax, vmin=vmin, avdd=avdd, rset=rset, code=code, bits=bits)
    assert [getattr(d, f) for f in FIELDS] == component("resistors", avdd, rset, vmax, vmin, code, bits)


def test_defaults_are_the_programs_divider():
    d = pelkhid.divider()
    assert (d.avdd, d.rset, d.r1, d.r2, d.code, d.bits) == (8.0, 10000.0, 83000.0, 133000.0, 0, 8)
    # Values the component's own tests hold for the default divider.
    assert d.iout_ma == pytest.approx(0.0398438, abs=1e-7)
    assert d.vrset == pytest.approx(0.398438, abs=1e-6)
    assert d.vmax == pytest.approx(4.925926, abs=1e-6)
    assert d.vmin == pytest.approx(2.889652, abs=1e-6)
    assert d.vout == d.vmin
    r = pelkhid.resistors()
    assert (r.vmax, r.vmin) == (8.0, 0.0)


def test_vmax_at_avdd_leaves_r2_not_finite():
    assert math.isinf(pelkhid.resistors(vmax=8.0, vmin=2.0).r2)


@pytest.mark.parametrize("call, message", [
    (lambda: pelkhid.divider(avdd=0), "AVDD needs to be non-zero"),
    (lambda: pelkhid.divider(rset=-1), "Rset needs to be greater than 0"),
    (lambda: pelkhid.divider(r1=-200000.0, r2=100.0), "R1\\+R2 is less than 0"),
    (lambda: pelkhid.divider(code=256), "code must be 0..255"),
    (lambda: pelkhid.divider(code=128, bits=7), "code must be 0..127"),
    (lambda: pelkhid.divider(bits=9), "bits must be 8 or 7"),
    (lambda: pelkhid.divider(r2=float("nan")), "r2 must be a finite number"),
    (lambda: pelkhid.divider(r1=-133000.0), "R1\\+R2 is less than 0"),
    (lambda: pelkhid.divider(r1=1e308, r2=1e308), "no finite output range"),
    (lambda: pelkhid.resistors(vmax=9.0, vmin=3.0), "VOUTmax cannot exceed AVDD"),
    (lambda: pelkhid.resistors(vmax=3.0, vmin=3.0), "VOUTmin must be lower than VOUTmax"),
    (lambda: pelkhid.resistors(vmax=5.0, vmin=3.0, rset=0), "Rset needs to be greater than 0"),
    (lambda: pelkhid.resistors(vmax=float("inf")), "vmax must be a finite number"),
])
def test_inputs_the_model_would_repair_raise_value_error(call, message):
    with pytest.raises(ValueError, match=message):
        call()
