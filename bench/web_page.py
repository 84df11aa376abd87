#!/usr/bin/python3
"""The browser edition's figures, in Debian's headless Chromium from a local
server (the browser tests' server and browser):

  - the page's files compressed with gzip, in all;
  - from the page's load to the main menu laid out and painted, against the
    floor page (bench/web_floor.html: the same 25 rows, static) in the same
    run, on a first visit and on a return visit;
  - from a key event to the screen updated, over a scripted reign;
  - the title's slide and typing against the sum of its pauses.

    web_page.py --site DIR [--runs N] [--only size|load|keys|title]
                [--picture FILE [--phone portrait|landscape]]

With --picture it writes the page's screenshot (the exchange of the first
year) to FILE instead; with --phone, as a phone's touch screen shows it.
"""

import argparse
import contextlib
import gzip
import os
import pathlib
import re
import shutil
import statistics
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))
import page_test  # noqa: E402  (the tests' server and browser)

from selenium.webdriver.common.by import By  # noqa: E402

# The main menu laid out and painted, in milliseconds from the start of the
# navigation; the same for both pages. A frame begun with the menu in the
# page's <pre>, shown, lays it out and paints it before any task that was
# posted meanwhile runs: the time is taken in such a task, so that a layout
# pushed out of the animation frame is counted too.
MENU_FRAME = """
window.menuFrameAt = null;
(function look() {
  const s = document.getElementById("screen");
  if (s && s.textContent.includes("3. Выход.") && s.checkVisibility()) {
    const c = new MessageChannel();
    c.port1.onmessage = () => { window.menuFrameAt = performance.now(); };
    c.port2.postMessage(null);
    return;
  }
  requestAnimationFrame(look);
})();
"""

# For each key event the time until the screen's text changed (the draw done)
# and until the frame after it began, in milliseconds.
KEY_TIMES = """
window.keyTimes = [];
let pressed = null;
window.addEventListener("keydown", (e) => { pressed = e.timeStamp; }, true);
new MutationObserver(() => {
  if (pressed === null) return;
  const at = pressed, drawn = performance.now();
  pressed = null;
  requestAnimationFrame(() => window.keyTimes.push([drawn - at, performance.now() - at]));
}).observe(document.getElementById("screen"), {childList: true, subtree: true, characterData: true});
"""

# The title: when its first frame was drawn and when the credit line stood complete.
TITLE_TIMES = """
window.titleTimes = {first: null, credit: null};
(function look() {
  const s = document.getElementById("screen");
  const t = s ? s.textContent : "";
  if (window.titleTimes.first === null && t.replace(/\\s/g, "")) window.titleTimes.first = performance.now();
  if (t.includes("современных терминалов")) { window.titleTimes.credit = performance.now(); return; }
  requestAnimationFrame(look);
})();
"""


@contextlib.contextmanager
def browsing(site):
    """The site on a local server and a fresh browser, both gone afterwards."""
    work = tempfile.mkdtemp(prefix="korolevstvo-bench-")
    server = page_test.Site(site)
    d = page_test.browser(work)
    try:
        yield server, d
    finally:
        d.quit()
        server.close()
        shutil.rmtree(work, ignore_errors=True)


def size(site):
    print("== the page's files, compressed with gzip (-9) ==")
    total = 0
    for f in sorted(os.listdir(site)):
        raw = pathlib.Path(site, f).read_bytes()
        z = len(gzip.compress(raw, 9))
        total += z
        print("  %-18s %8d bytes, %7d gzipped" % (f, len(raw), z))
    print("  in all: %.1f KB gzipped (at most 150 KB)" % (total / 1024))


def clear_storage(d, base, first_visit=False):
    """The reign the page keeps, so that each load starts a new one; for a
    first visit also the service worker and the files it keeps."""
    kinds = "local_storage,service_workers,cache_storage" if first_visit else "local_storage"
    d.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": base.rstrip("/"), "storageTypes": kinds})


def load(site, runs):
    print("== from the load to the main menu painted, against the floor page ==")
    root = tempfile.mkdtemp(prefix="korolevstvo-bench-site-")
    try:
        shutil.copytree(site, root, dirs_exist_ok=True)
        shutil.copy(ROOT / "bench" / "web_floor.html", os.path.join(root, "floor.html"))
        with browsing(root) as (server, d):
            d.execute_cdp_cmd("Network.enable", {})
            d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": MENU_FRAME})
            # A first visit (the browser's cache off, no service worker), then
            # a return visit (the files in the browser's cache and the service
            # worker's, as the first round of loads left them).
            for first, visit in [(True, "a first visit"), (False, "a return visit")]:
                d.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": first})
                times = {"page": [], "floor": []}
                for k in range(runs + 1):
                    for name, address in [("page", "?seed=1&no"), ("floor", "floor.html")]:
                        d.get("about:blank")
                        clear_storage(d, server.base, first)
                        d.get(server.base + address)
                        t = page_test.wait_for("the menu", lambda: d.execute_script("return window.menuFrameAt"))
                        if k > 0:  # the first round warms the browser up
                            times[name].append(t)
                page, floor = statistics.median(times["page"]), statistics.median(times["floor"])
                print("  %s: the page median %.1f ms (%.1f to %.1f), the floor %.1f ms (%.1f to %.1f), "
                      "ratio %.2f (at most %s)"
                      % (visit, page, min(times["page"]), max(times["page"]), floor,
                         min(times["floor"]), max(times["floor"]), page / floor, "2" if first else "1.5"))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def keys(site, transcripts):
    print("== from a key event to the screen updated ==")
    with browsing(site) as (server, d):
        run = page_test.Run.on(d, server)
        seed = (pathlib.Path(transcripts) / "reign_five_years.seed").read_text().split()[0]
        data = (pathlib.Path(transcripts) / "reign_five_years.in").read_bytes().decode()
        run.open("?seed=%s&no" % seed)
        page_test.wait_for("the menu", lambda: run.screen()["waiting"])
        d.execute_script(KEY_TIMES)
        field = d.find_element(By.ID, "keys")
        # The transcript's bytes as keys: a line feed is Enter; each key waits
        # for the game to wait again, so that every key is timed alone.
        for ch in data:
            page_test.wait_for("the game to wait", lambda: run.screen()["waiting"])
            field.send_keys(page_test.Keys.ENTER if ch == "\n" else ch)
            time.sleep(0.02)
        time.sleep(0.3)
        times = d.execute_script("return window.keyTimes")
        drawn = [t[0] for t in times]
        frame = [t[1] for t in times]
        print("  %d keys that changed the screen" % len(times))
        print("  to the screen's text changed: median %.2f ms (90th percentile %.2f, at most 16 at the median)"
              % (statistics.median(drawn), statistics.quantiles(drawn, n=10)[-1]))
        print("  to the next frame begun:      median %.2f ms (90th percentile %.2f)"
              % (statistics.median(frame), statistics.quantiles(frame, n=10)[-1]))


def title_pauses():
    """The title's pauses in all, as screens/title_timing.h and the typed lines have them."""
    h = (ROOT / "screens" / "title_timing.h").read_text()
    n = {k: int(v) for k, v in re.findall(r"(\w+) = (-?\d+);", h)}
    frames = (n["UPPER_LAST"] - n["UPPER_FIRST"] + 1) + (n["LOWER_FIRST"] - n["LOWER_LAST"] + 1)
    return frames, n["FRAME_MS"], n["TYPE_MS"]


def title(site, runs):
    print("== the title's slide and typing against its pauses ==")
    with browsing(site) as (server, d):
        d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TITLE_TIMES})
        frames, frame_ms, type_ms = title_pauses()
        times = []
        typed = 0
        for _ in range(runs):
            d.get("about:blank")
            clear_storage(d, server.base)
            d.get(server.base + "?seed=1")
            t = page_test.wait_for("the credit line", lambda: d.execute_script(
                "return window.titleTimes.credit && window.titleTimes"))
            rows = d.execute_script("return document.getElementById('screen').textContent").split("\n")
            typed = len(rows[19].strip()) + len(rows[21].strip())
            times.append(t["credit"] - t["first"])
        # From the first frame drawn to the last character typed: every pause
        # but the one after that character.
        pauses = frames * frame_ms + typed * type_ms - type_ms
        m = statistics.median(times)
        print("  %d frames x %d ms + %d characters x %d ms, less the last pause: %d ms"
              % (frames, frame_ms, typed, type_ms, pauses))
        print("  median %.1f ms of %d runs: ratio %.3f (at most 1.03)" % (m, runs, m / pauses))


# A phone's screen, upright or turned, for --phone.
PHONES = {"portrait": (390, 844), "landscape": (844, 390)}


def picture(site, path, phone=None):
    with browsing(site) as (server, d):
        if phone:
            w, h = PHONES[phone]
            d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                              {"width": w, "height": h, "deviceScaleFactor": 3, "mobile": True})
            d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        else:
            d.set_window_size(900, 560)
        d.get(server.base + "?seed=1000&no")
        run = page_test.Run.on(d, server)
        for k, inputs in [("1", 0), ("y", 1)]:
            run.wait_input(inputs)
            run.type(k)
        run.wait_input(2)
        d.execute_script("document.activeElement.blur()")
        time.sleep(0.5)
        d.save_screenshot(path)
        print("wrote", path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--only", choices=["size", "load", "keys", "title"])
    ap.add_argument("--picture")
    ap.add_argument("--phone", choices=sorted(PHONES))
    opts = ap.parse_args()
    if opts.picture:
        picture(opts.site, opts.picture, opts.phone)
        return 0
    parts = {
        "size": lambda: size(opts.site),
        "load": lambda: load(opts.site, opts.runs),
        "keys": lambda: keys(opts.site, str(ROOT / "tests" / "transcripts")),
        "title": lambda: title(opts.site, 5),
    }
    for name, part in parts.items():
        if opts.only in (None, name):
            part()
    return 0


if __name__ == "__main__":
    sys.exit(main())
