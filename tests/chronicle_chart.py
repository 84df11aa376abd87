#!/usr/bin/python3
"""The chronicle's chart read back as XML: an SVG with a title and a
description, one series for each holding with a point for each year, each
point where its holding stands on its panel's scale, and the
years of war, blockade and revolution marked as the text tells them.

    chronicle_chart.py PROGRAM TESTS_DIR
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
HOLDINGS = ["money", "gold", "land", "grain", "peasants", "guards"]


def record(program, path, seed, keys):
    subprocess.run([program, "--plain", "--seed", str(seed), "--record", path, "no"],
                   input=keys, capture_output=True, check=True)


def year_rows(text):
    """The year lines of the chronicle: the holdings, and the events' words
    with the lines they wrap onto."""
    rows = []
    for line in text.split("\n"):
        m = re.match(r" *(\d+)((?: +\d+){6})(?:  (.*))?$", line)
        if m:
            rows.append([[int(v) for v in m.group(2).split()], m.group(3) or ""])
        elif rows and line.startswith(" " * 20) and line.strip():
            rows[-1][1] += " " + line.strip()
        elif not line.strip() or line.startswith("Итог"):
            if rows:
                break
    return rows


def check(program, journal, chart, want_years, failures):
    name = os.path.basename(journal)
    told = subprocess.run([program, "--chronicle", journal, "--svg", chart],
                          capture_output=True, check=True, text=True).stdout
    rows = year_rows(told)
    if len(rows) != want_years:
        failures.append(f"{name}: {len(rows)} year lines in the text, not {want_years}")
    root = ET.parse(chart).getroot()
    if root.tag != SVG + "svg" or root.get("width") != "800":
        failures.append(f"{name}: the root is {root.tag} of width {root.get('width')}")
    for part in ("title", "desc"):
        found = root.find(SVG + part)
        if found is None or not (found.text or "").strip():
            failures.append(f"{name}: no <{part}>")
    series = {p.get("data-holding"): p for p in root.iter(SVG + "polyline")
              if p.get("class") == "series"}
    if sorted(series) != sorted(HOLDINGS):
        failures.append(f"{name}: series {sorted(series)}")
    for k, holding in enumerate(HOLDINGS):
        if holding not in series:
            continue
        points = [tuple(map(float, p.split(","))) for p in series[holding].get("points").split()]
        if len(points) != want_years:
            failures.append(f"{name}: {holding} has {len(points)} points, not {want_years}")
            continue
        xs = [x for x, _ in points]
        if xs != sorted(xs) or len(set(xs)) != len(xs):
            failures.append(f"{name}: {holding}'s years do not go left to right")
        # Each point stands where its holding does on the panel's scale: its
        # frame from 0 at the bottom to the highest figure of the scale at the top.
        panel = root.find(f"{SVG}g[@id='panel-{holding}']")
        frame = next(r for r in panel.iter(SVG + "rect") if r.get("class") == "frame")
        top_y, height = float(frame.get("y")), float(frame.get("height"))
        scale_top = max(int(t.text) for t in panel.iter(SVG + "text") if t.get("class") == "scale")
        for year, (row, (_, y)) in enumerate(zip(rows, points), start=1):
            want = top_y + height * (1 - row[0][k] / scale_top)
            if abs(y - want) > 0.06:
                failures.append(f"{name}: {holding} of year {year} ({row[0][k]}) drawn at "
                                f"{y}, not {want:.2f}")
    # Each panel marks the years the text tells of.
    panel = root.find(f"{SVG}g[@id='panel-money']")
    marks = {c: len([r for r in panel.iter(SVG + "rect") if r.get("class") == c])
             for c in ("war", "blockade")}
    marks["revolution"] = len([l for l in panel.iter(SVG + "line")
                               if l.get("class") == "revolution"])
    told_of = {"war": sum("война" in r[1] for r in rows),
               "blockade": sum("блокада" in r[1] for r in rows),
               "revolution": sum("революция" in r[1] for r in rows)}
    if marks != told_of:
        failures.append(f"{name}: marks {marks}, the text tells {told_of}")


def main():
    program, tests = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as d:
        cases = []
        for t in ("reign_five_years", "reign_revolution", "events_caravan_war_marriage"):
            seed = int(open(os.path.join(tests, "transcripts", t + ".seed")).read().split()[0])
            with open(os.path.join(tests, "transcripts", t + ".in"), "rb") as f:
                keys = f.read()
            cases.append((t, seed, keys))
        with open(os.path.join(tests, "fuzz", "corpus", "fifty-years"), "rb") as f:
            corpus = f.read()
        cases.append(("fifty-years", struct.unpack("<I", corpus[:4])[0], corpus[4:]))
        want = {"reign_five_years": 5, "reign_revolution": 3,
                "events_caravan_war_marriage": 5, "fifty-years": 50}
        for name, seed, keys in cases:
            journal = os.path.join(d, name + ".journal")
            record(program, journal, seed, keys)
            check(program, journal, os.path.join(d, name + ".svg"), want[name], failures)
        # A reign cut short is drawn to the year it reached.
        with open(os.path.join(d, "fifty-years.journal")) as f:
            lines = f.readlines()
        with open(os.path.join(d, "unfinished.journal"), "w") as f:
            f.writelines(lines[:160])
        check(program, os.path.join(d, "unfinished.journal"), os.path.join(d, "unfinished.svg"),
              12, failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
