"""The page of `vcxctl records report` read as XML: well-formed XHTML, each chart an inline <svg>
with its id, no script, no style sheet or anything else fetched, and record text (markup, control
characters) that stays text. The records come from `vcxctl store` on a simulated board."""

import os
import subprocess
import xml.etree.ElementTree as ET

import pytest

XHTML = "{http://www.w3.org/1999/xhtml}"
SVG = "{http://www.w3.org/2000/svg}"
CHARTS = ["yield-by-station", "yield-by-shift", "code-histogram", "code-drift", "readings-per-panel"]
HOSTILE_STATION = "st<2>&\x1b[2J]]>"
SHOWN_STATION = "st<2>&\\x1b[2J]]>"


def vcxctl(tmp_path, *args):
    env = dict(os.environ, XDG_DATA_HOME=str(tmp_path), PELKHID_SIM="", PELKHID_RECORDS="", PELKHID_SHIFTS="")
    return subprocess.run([os.environ["VCXCTL"], "--sim", "1", *args], env=env, cwd=tmp_path,
                          capture_output=True, text=True, timeout=60)


@pytest.fixture
def page(tmp_path):
    for code, panel, station in [("100", "P-1", "st1"), ("104", "P-2", "st1"), ("131", "<script>", HOSTILE_STATION),
                                 ("127", "P-4", HOSTILE_STATION)]:
        stored = vcxctl(tmp_path, "store", code, "-y", "--panel", panel, "--station", station)
        assert stored.returncode == 0, stored.stderr
    made = vcxctl(tmp_path, "records", "report", "--html", "report.html")
    assert made.returncode == 0, made.stderr
    return ET.parse(tmp_path / "report.html").getroot()


def test_every_chart_is_an_inline_svg_with_its_id(page):
    assert page.tag == XHTML + "html"
    found = {svg.get("id"): svg for svg in page.iter(SVG + "svg")}
    assert sorted(found) == sorted(CHARTS)
    for chart in CHARTS:
        assert found[chart].find(SVG + "title") is not None
    # Two stations, two bars; the code histogram has bars for the four codes.
    assert len(found["yield-by-station"].findall(SVG + "rect")) == 2
    assert len([r for r in found["code-histogram"].iter(SVG + "rect")]) >= 4
    assert len(found["code-drift"].findall(SVG + "polyline")) == 2


def test_nothing_runs_and_nothing_is_fetched(page):
    names = {element.tag.split("}")[-1] for element in page.iter()}
    assert not names & {"script", "link", "iframe", "object", "embed", "img", "foreignObject"}
    for element in page.iter():
        for name, value in element.attrib.items():
            assert not name.lower().startswith("on"), (element.tag, name)
            if name.split("}")[-1] in ("href", "src"):
                assert not value.lower().startswith(("http:", "https:", "//", "file:")), value
    assert "url(" not in "".join(style.text or "" for style in page.iter(XHTML + "style"))


def test_record_text_stays_text(page):
    cells = ["".join(cell.itertext()) for cell in page.iter(XHTML + "td")]
    assert SHOWN_STATION in cells
    labels = ["".join(text.itertext()) for text in page.iter(SVG + "text")]
    assert any(label.startswith("st<2>&") for label in labels), labels
    text = "".join(page.itertext())
    assert "\x1b" not in text


def test_no_records_still_makes_the_charts(tmp_path):
    made = vcxctl(tmp_path, "store", "90", "-y", "--panel", "P-0", "--station", "st0")
    assert made.returncode == 0, made.stderr
    made = vcxctl(tmp_path, "records", "report", "--html", "empty.html", "--station", "none")
    assert made.returncode == 0, made.stderr
    root = ET.parse(tmp_path / "empty.html").getroot()
    assert sorted(svg.get("id") for svg in root.iter(SVG + "svg")) == sorted(CHARTS)
