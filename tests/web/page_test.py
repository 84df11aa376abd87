#!/usr/bin/python3
"""The browser edition in Debian's headless Chromium, driven through
chromium-driver, set beside the terminal edition of the host build.

    page_test.py --site DIR --host DIR --transcripts DIR CASE [NAME]

Each case starts a local server for the site and a browser with a fresh
profile. The terminal edition's screens come from web_terminal_screens, which
plays the same inputs in a pseudo-terminal read through libvterm.
"""

import argparse
import base64
import difflib
import functools
import http.server
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

SOURCE = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / "web"))
import serve  # noqa: E402  (the page's own server, beside the page)

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

TIMEOUT = 60 if os.environ.get("CI") else 20

# What xterm sends for a key, as WebDriver presses it.
XTERM_KEYS = {
    "\r": Keys.ENTER, "\x7f": Keys.BACKSPACE, "\t": Keys.TAB, "\x1b": Keys.ESCAPE,
    "\x1b[A": Keys.ARROW_UP, "\x1b[B": Keys.ARROW_DOWN, "\x1b[C": Keys.ARROW_RIGHT,
    "\x1b[D": Keys.ARROW_LEFT, "\x1b[H": Keys.HOME, "\x1b[F": Keys.END,
    "\x1b[5~": Keys.PAGE_UP, "\x1b[6~": Keys.PAGE_DOWN, "\x1b[2~": Keys.INSERT,
    "\x1b[3~": Keys.DELETE,
    "\x1bOP": Keys.F1, "\x1bOQ": Keys.F2, "\x1bOR": Keys.F3, "\x1bOS": Keys.F4,
    "\x1b[15~": Keys.F5, "\x1b[17~": Keys.F6, "\x1b[18~": Keys.F7, "\x1b[19~": Keys.F8,
    "\x1b[20~": Keys.F9, "\x1b[21~": Keys.F10, "\x1b[23~": Keys.F11, "\x1b[24~": Keys.F12,
}

# The sixteen colours of the page's style sheet, as the browser computes them.
VGA = ["rgb(0, 0, 0)", "rgb(0, 0, 170)", "rgb(0, 170, 0)", "rgb(0, 170, 170)",
       "rgb(170, 0, 0)", "rgb(170, 0, 170)", "rgb(170, 85, 0)", "rgb(170, 170, 170)",
       "rgb(85, 85, 85)", "rgb(85, 85, 255)", "rgb(85, 255, 85)", "rgb(85, 255, 255)",
       "rgb(255, 85, 85)", "rgb(255, 85, 255)", "rgb(255, 255, 85)", "rgb(255, 255, 255)"]

# The page's screen as the test reads it: the rows (the text of the <pre>), a
# colour a cell as the browser shows it, and where the cursor stands.
READ_SCREEN = """
const screen = document.getElementById("screen");
const rows = [], colours = [];
let cursor = null;
const lines = screen.textContent.split("\\n");
[...screen.children].forEach((row, r) => {
  let shades = "", col = 0;
  const walk = (node) => {
    for (const n of node.childNodes) {
      if (n.nodeType === Node.TEXT_NODE) {
        const colour = getComputedStyle(n.parentElement).color;
        for (const ch of n.data) {
          shades += ch === " " ? "." : colour + "|";
          ++col;
        }
      } else {
        if (n.classList.contains("cursor")) cursor = [r + 1, col + 1];
        walk(n);
      }
    }
  };
  walk(row);
  colours.push(shades);
});
return {rows: lines, colours: colours, cursor: cursor,
        inputs: Number(screen.dataset.inputs), waiting: screen.dataset.waiting || ""};
"""


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


class Site:
    """The site on a local server, on a port of its own, with the headers that
    sh scripts/web sends (web/serve.py's handler)."""

    def __init__(self, root, shared=False):
        """shared: every file sent for any origin to read (Access-Control-Allow-Origin),
        as many static hosts send them, and without the page's own headers, which
        forbid the frames such a host is tried in."""
        headers = {} if shared else serve.page_headers(root)
        cls = type("Page", (Quiet,), {"headers_sent_always": headers, "quiet": True})
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(cls, directory=str(root)))
        self.server.gone = False
        self.server.shared = shared
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def stop(self):
        """The server gone: new connections refused, kept ones answered with
        nothing, as a browser offline sees it."""
        if not self.server.gone:
            self.server.gone = True
            self.server.shutdown()
            self.server.server_close()

    def close(self):
        self.stop()


class Quiet(serve.PageHandler):
    """web/serve.py's handler, quiet, on a server that can go away."""

    def do_GET(self):
        if self.server.gone:
            self.close_connection = True
            return
        super().do_GET()

    def end_headers(self):
        if self.server.shared:
            self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()


def browser(work, site_data=True, font=None):
    """Debian's Chromium, headless, with a fresh profile in work/profile and
    its downloads in work/downloads; without site_data, cookies and site
    storage blocked, as a player may set the browser; with font, the
    player's font size and the least one the browser shows, in px."""
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads, exist_ok=True)
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + os.path.join(work, "profile"), "--window-size=1280,800"]
    # Chromium's sandbox cannot start as root; anyone else keeps it.
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    for a in args:
        o.add_argument(a)
    prefs = {"download.default_directory": downloads, "download.prompt_for_download": False}
    if not site_data:
        prefs["profile.default_content_setting_values.cookies"] = 2
    if font:
        prefs["webkit.webprefs.default_font_size"] = font
        prefs["webkit.webprefs.minimum_font_size"] = font
    o.add_experimental_option("prefs", prefs)
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    d.execute_cdp_cmd("Browser.setDownloadBehavior",
                      {"behavior": "allow", "downloadPath": downloads})
    return d


def wait_for(what, cond, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while True:
        v = cond()
        if v:
            return v
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.01)


class Run:
    """One case: the tools of the host build, the site, a browser."""

    def __init__(self, opts):
        self.opts = opts
        self.game = os.path.join(opts.host, "korolevstvo")
        self.screens_tool = os.path.join(opts.host, "tests", "web", "web_terminal_screens")
        self.work = tempfile.mkdtemp(prefix="korolevstvo-page-")
        self.downloads = os.path.join(self.work, "downloads")
        self.site = Site(opts.site)
        self.d = browser(self.work)

    @classmethod
    def on(cls, d, site):
        """The page's side of a run, on a browser and a server of the caller's
        (the benchmarks): no tools of the host build."""
        run = cls.__new__(cls)
        run.d, run.site = d, site
        return run

    def close(self):
        self.d.quit()
        self.site.close()
        shutil.rmtree(self.work, ignore_errors=True)

    # ---- The terminal edition ----

    def transcript(self, name):
        """The seed, the words after it and the input of a transcript."""
        t = pathlib.Path(self.opts.transcripts)
        seed = (t / (name + ".seed")).read_text().split()[0] if (t / (name + ".seed")).exists() else "1"
        words = (t / (name + ".args")).read_text().split() if (t / (name + ".args")).exists() else ["no"]
        return seed, words, (t / (name + ".in")).read_bytes()

    def record(self, seed, words, data, name="run"):
        """The journal the plain console keeps of the input."""
        path = os.path.join(self.work, name + ".journal")
        if os.path.exists(path):
            os.remove(path)
        subprocess.run([self.game, "--record", path, "--plain", "--seed", seed] + words,
                       input=data, stdout=subprocess.DEVNULL, check=True, timeout=TIMEOUT)
        return path

    def terminal_screens(self, journal, replay=False):
        args = [self.screens_tool] + (["--replay"] if replay else []) + [journal]
        out = subprocess.run(args, stdout=subprocess.PIPE, check=True, timeout=10 * TIMEOUT,
                             cwd=os.path.dirname(journal))
        return json.loads(out.stdout)["screens"]

    # ---- The page ----

    def open(self, address):
        self.d.get(self.site.base + address)

    def screen(self):
        return self.d.execute_script(READ_SCREEN)

    def stored(self):
        return self.d.execute_script("return localStorage.getItem('korolevstvo.journal') || ''")

    def wait_input(self, inputs):
        """Until the game has taken inputs inputs and waits for the next."""
        def ready():
            s = self.screen()
            return s if s["inputs"] == inputs and s["waiting"] else None
        return wait_for("the page to wait after %d inputs" % inputs, ready)

    def type(self, keys, into="keys"):
        """Types what xterm would send for a group of keys."""
        field = self.d.find_element(By.ID, into)
        if keys in XTERM_KEYS:
            field.send_keys(XTERM_KEYS[keys])
            return
        for ch in keys:
            field.send_keys(XTERM_KEYS.get(ch, ch))

    def notice(self):
        return self.d.execute_script(
            "const n = document.getElementById('notice'); return n.hidden ? '' : n.textContent")

    def wait_notice(self, start):
        return wait_for("a notice beginning " + repr(start),
                        lambda: self.notice() if self.notice().startswith(start) else None)

    def downloaded(self):
        self.d.find_element(By.ID, "download").click()
        path = os.path.join(self.downloads, "korolevstvo.journal")
        wait_for("the download", lambda: os.path.exists(path))
        time.sleep(0.2)
        data = pathlib.Path(path).read_bytes()
        os.remove(path)
        return data


def same_text(got, want, what):
    """got is want, or the failure shows where they part."""
    if got == want:
        return
    diff = difflib.unified_diff(want.splitlines(True), got.splitlines(True), "expected", "got", n=2)
    raise Failure("%s differs:\n%s" % (what, "".join(list(diff)[:60])))


def same_screen(page, term, where):
    """The page's screen is the terminal's: rows, colours, cursor."""
    rows = page["rows"]
    check(len(rows) == 25, "%s: the page has %d rows, not 25" % (where, len(rows)))
    for r in range(25):
        got = rows[r].ljust(80)
        if got != term["rows"][r] or len(rows[r]) > 80:
            raise Failure("%s: row %d differs\n  page:     |%s|\n  terminal: |%s|\n\npage:\n%s\n\nterminal:\n%s"
                          % (where, r + 1, got, term["rows"][r], "\n".join(x.ljust(80) + "|" for x in rows),
                             "\n".join(x + "|" for x in term["rows"])))
    for r in range(25):
        shown = page["colours"][r].split("|") if page["colours"][r] else []
        cells = []
        for part in shown:
            while part.startswith("."):
                cells.append(".")
                part = part[1:]
            if part:
                cells.append(str(VGA.index(part)) if part in VGA else part)
        for c, want in enumerate(term["colours"][r]):
            got = cells[c] if c < len(cells) else "."
            if want != "." and got != ".":
                check(int(want, 16) == int(got), "%s: row %d, column %d shows colour %s, the terminal %s"
                      % (where, r + 1, c + 1, got, int(want, 16)))
    check(page["cursor"] == term["cursor"], "%s: the cursor stands at %s on the page, at %s in the terminal"
          % (where, page["cursor"], term["cursor"]))


def address(seed, words):
    parts = ["seed=" + seed] + words
    return "?" + "&".join(parts)


def play_beside(run, screens, start=0, label=""):
    """Types each screen's keys into the page, checking its screen at each wait."""
    for k in range(start, len(screens)):
        s = screens[k]
        page = run.wait_input(s["inputs"])
        same_screen(page, s, "%swait %d (after %d inputs)" % (label, k, s["inputs"]))
        if s["keys"]:
            run.type(s["keys"])


# ---- The cases ----

def case_screens(run, name):
    """A transcript's inputs typed as keys; at every wait the page's 25 rows,
    colours and cursor are the terminal edition's."""
    seed, words, data = run.transcript(name)
    journal = run.record(seed, words, data)
    screens = run.terminal_screens(journal)
    run.open(address(seed, words))
    play_beside(run, screens)


def case_keys(run):
    """An arrow and an F-key are one key each (0 and the code), a Cyrillic
    letter one key; in a number line Backspace, Tab, Ctrl-U and Ctrl-W edit as
    the terminal does. The screens are the terminal's for the same inputs."""
    seed, words, _ = run.transcript("reign_five_years")
    run.open(address(seed, words))
    expected = []
    captured = []

    def key(keys, records):
        captured.append(run.wait_input(len(expected)))
        run.type(keys)
        expected.extend(records)

    key("\x1b[A", ["k 0", "k 72"])
    key("\x1bOP", ["k 0", "k 59"])
    key("\x1b[24~", ["k 0", "k 134"])
    key("ж", ["k 166"])
    for k, code in [("1", 49), ("n", 110), ("n", 110), ("y", 121), ("y", 121)]:
        key(k, ["k %d" % code])
    # The ball's sum: 99 erased whole, 12 less its 2, then 5, a Tab and 7, and
    # a last word 88 taken back with the blank before it left.
    captured.append(run.wait_input(len(expected)))
    field = run.d.find_element(By.ID, "keys")
    field.send_keys("99")
    field.send_keys(Keys.CONTROL, "u")
    field.send_keys("12", Keys.BACKSPACE, "5", Keys.TAB, "7 88")
    field.send_keys(Keys.CONTROL, "w")
    s = run.screen()
    shown = s["rows"][s["cursor"][0] - 1].rstrip()
    check("Сколько даете на бал" in shown and shown.endswith(": 15 7") and s["cursor"][1] == len(shown) + 2,
          "the number line shows %r, the cursor at %s" % (shown, s["cursor"]))
    field.send_keys(Keys.ENTER)
    expected.append("l 15 7 ")
    key(" ", ["k 32"])
    captured.append(run.wait_input(len(expected)))

    records = [x for x in run.stored().split("\n") if x[:2] in ("k ", "l ")]
    check(records == expected, "the journal holds %s, not %s" % (records, expected))

    path = os.path.join(run.work, "keys.journal")
    pathlib.Path(path).write_text(run.stored())
    screens = run.terminal_screens(path)
    check(len(screens) == len(captured), "%d waits in the terminal, %d on the page" % (len(screens), len(captured)))
    for k, (page, term) in enumerate(zip(captured, screens)):
        same_screen(page, term, "wait %d" % k)


def case_reload(run):
    """A reload in the middle of a year comes back to the same screen, and the
    reign goes on to the same end; a reign ended through the menu is not taken up."""
    seed, words, data = run.transcript("reign_five_years")
    screens = run.terminal_screens(run.record(seed, words, data))
    middle = next(k for k in range(len(screens) // 2, len(screens)) if screens[k]["keys"].endswith("\r"))
    run.open(address(seed, words))
    play_beside(run, screens[:middle])
    run.wait_input(screens[middle]["inputs"])
    run.d.refresh()
    play_beside(run, screens, middle, "after the reload, ")
    run.wait_notice("Игра окончена")
    check(not "".join(run.screen()["rows"]).strip(), "the screen is not cleared after the exit")
    check(run.stored().endswith("\nend\n"), "the journal does not end with the menu's exit")
    run.d.refresh()
    s = run.wait_input(0)
    check("1. Новая Игра." in s["rows"][10], "after the exit the reload shows %r" % s["rows"][10])
    check(run.stored().endswith("\ntitle no\n"), "a new reign's journal holds %r" % run.stored())


def into_first_year(run):
    """A new reign at reign_five_years' seed, its first key (the menu's 1)
    taken; gives the seed, the words and the journal the page then holds."""
    seed, words, _ = run.transcript("reign_five_years")
    run.open(address(seed, words))
    run.wait_input(0)
    run.type("1")
    run.wait_input(1)
    return seed, words, run.stored()


def case_tabs(run):
    """A second tab of the same browser neither plays nor writes the reign the
    first one holds, while the first goes on; once the first is closed the
    second takes the reign up by itself where it stood. A bad link opened
    beside the reign says so, and that the reign is in another tab."""
    seed, words, held = into_first_year(run)
    first = run.d.current_window_handle
    run.d.switch_to.new_window("tab")
    second = run.d.current_window_handle
    run.open(address(seed, words))
    run.wait_notice("Партия уже идёт в другой вкладке")
    ActionChains(run.d).send_keys("n").perform()
    time.sleep(0.3)
    check(not run.d.find_element(By.ID, "screen").is_displayed(), "the second tab shows the screen")
    check(run.stored() == held, "the second tab wrote into the journal")

    # Bad links beside the reign: one the page cannot unpack, one that holds
    # what is no journal, one that holds nothing.
    run.d.switch_to.new_window("tab")
    for code, said in [("AAAA", "korolevstvo: ссылка: журнал в ней повреждён"),
                       (packed_link(b"no journal\n"), "korolevstvo: ссылка"),
                       (packed_link(b""), "korolevstvo: ссылка: журнал в ней пуст")]:
        run.d.get("about:blank")
        run.open(address(seed, words) + "#r=" + code)
        got = run.wait_notice(said)
        check("\nПартия уже идёт в другой вкладке" in got, "beside the reign a bad link says %r" % got)
        check(run.stored() == held, "a bad link wrote into the journal")
    run.d.close()

    run.d.switch_to.window(first)
    run.type("n")
    run.wait_input(2)
    check(run.stored() == held + "k 110\n", "the first tab's journal holds %r" % run.stored())
    s = run.screen()
    run.d.close()
    run.d.switch_to.window(second)
    taken = run.wait_input(2)
    check(run.notice() == "", "the second tab, taking the reign up, says %r" % run.notice())
    check(taken["rows"] == s["rows"], "the second tab shows another screen than the first left")
    run.type("y")
    run.wait_input(3)
    check(run.stored() == held + "k 110\nk 121\n", "the second tab's journal holds %r" % run.stored())


def packed_link(data):
    """A link's code for the bytes, as the page packs a journal."""
    z = zlib.compressobj(9, zlib.DEFLATED, -15)
    return base64.urlsafe_b64encode(z.compress(data) + z.flush()).decode().rstrip("=")


def on_origin(run):
    """The page's origin open with no reign begun, for its storage."""
    run.open("?help")
    wait_for("the help", lambda: run.d.find_element(By.ID, "screen").get_attribute("textContent"))


KEPT_ASIDE = """
const index = JSON.parse(localStorage.getItem("korolevstvo.journals") || "[]");
return index.map((e) => [e.why, localStorage.getItem(e.key)]);
"""


def case_kept(run):
    """A stored journal the page cannot take up (other rules, a damaged line)
    stays in the browser beside the new reign begun, offered at every load
    until the player downloads it or drops it."""
    seed, words, _ = run.transcript("reign_five_years")
    journal = pathlib.Path(run.record(seed, words, b"1n")).read_text()
    for what, bad, choice in [
            ("other rules", re.sub(r"\nrules \d+\n", "\nrules 999\n", journal), "download"),
            ("a damaged line", journal.replace("k 110\n", "k 1100\n"), "drop")]:
        check(bad != journal, what)
        on_origin(run)
        run.d.execute_script("localStorage.clear(); localStorage.setItem('korolevstvo.journal', arguments[0])", bad)
        run.open(address(seed, words))
        said = run.wait_notice("korolevstvo: журнал в браузере")
        check("рядом с новой партией" in said, "%s: the page says %r" % (what, said))
        s = run.wait_input(0)
        check("1. Новая Игра." in s["rows"][10], "%s: a new reign shows %r" % (what, s["rows"][10]))
        run.type("1")
        run.wait_input(1)
        check(run.stored().endswith("title no\nk 49\n"), "%s: the new reign's journal holds %r" % (what, run.stored()))
        kept = run.d.execute_script(KEPT_ASIDE)
        check(len(kept) == 1 and kept[0][1] == bad and kept[0][0].startswith("korolevstvo: журнал в браузере"),
              "%s: the browser keeps aside %r" % (what, kept))

        run.d.refresh()
        run.wait_input(1)
        run.wait_notice("В браузере хранится ещё один журнал (korolevstvo: журнал в браузере")
        if choice == "download":
            run.d.find_element(By.CSS_SELECTOR, "#notice a").click()
            path = os.path.join(run.downloads, "korolevstvo.journal")
            wait_for("the download", lambda: os.path.exists(path) and os.path.getsize(path) == len(bad.encode()))
            check(pathlib.Path(path).read_text() == bad, "%s: the download is not the journal kept" % what)
            os.remove(path)
            run.wait_notice("Журнал скачан")
        else:
            run.d.find_element(By.CSS_SELECTOR, "#notice button").click()
            run.d.switch_to.alert.accept()
            run.wait_notice("Журнал удалён из браузера")
        check(run.d.execute_script(KEPT_ASIDE) == [], "%s: the journal is still kept after the %s" % (what, choice))
        run.d.refresh()
        run.wait_input(1)
        check(run.notice() == "", "%s: after the %s the page says %r" % (what, choice, run.notice()))
        run.type("n")
        run.wait_input(2)


def case_seed(run):
    """An address asking for another seed than the reign in the browser goes
    on with that reign, says so, and offers a new reign with the asked seed,
    the one it replaces kept aside."""
    seed, words, held = into_first_year(run)
    other = str(int(seed) + 1)
    run.open("?seed=%s&no" % other)
    run.wait_notice("В браузере идёт партия с начальным числом %s, а не %s" % (seed, other))
    run.wait_input(1)
    check(run.stored() == held, "the address changed the journal: %r" % run.stored())
    run.d.find_element(By.CSS_SELECTOR, "#notice button").click()
    s = run.wait_input(0)
    check("1. Новая Игра." in s["rows"][10], "the new reign shows %r" % s["rows"][10])
    check("\nseed %s\n" % other in run.stored(), "the new reign's journal holds %r" % run.stored())
    run.wait_notice("В браузере хранится ещё один журнал (партия с начальным числом %s" % seed)
    kept = run.d.execute_script(KEPT_ASIDE)
    check([k[1] for k in kept] == [held], "the browser keeps aside %r" % kept)


def case_storage_off(run):
    """With site storage blocked, or in a frame sandboxed without its origin
    (no storage, no lock, no worker), the game plays, saying that the reign
    cannot be kept; ?plain too."""
    seed, words, _ = run.transcript("reign_five_years")
    storage = "try { localStorage.length; return 'open'; } catch (e) { return e.name; }"

    def plays(plain):
        run.wait_notice("В этом браузере партию не сохранить")
        run.wait_input(0)
        # Nothing is stored, so nothing counts the inputs: the screens tell.
        for key, shown in [("1", "Состояние Ваших дел"), ("n", "Желаете сами распределить"),
                           ("n", "Норма продуктов")]:
            if plain:
                run.d.find_element(By.ID, "line").send_keys(key)
            else:
                run.type(key)
            wait_for(shown, lambda: shown in (run.d.find_element(By.ID, "log").get_attribute("textContent")
                                              if plain else "".join(run.screen()["rows"])))

    root = os.path.join(run.work, "site")
    shutil.copytree(run.opts.site, root)
    for plain in [False, True]:
        page = address(seed, words) + ("&plain" if plain else "")
        pathlib.Path(root, "frame.html").write_text(
            '<!DOCTYPE html><iframe sandbox="allow-scripts" src="index.html%s" width="1200" height="700"></iframe>' % page)
        run.site.close()
        run.site = Site(root, shared=True)
        run.open("frame.html")
        run.d.switch_to.frame(0)
        wait_for("the page in the frame", lambda: run.d.execute_script("return document.getElementById('notice') !== null"))
        check(run.d.execute_script(storage) == "SecurityError", "the sandboxed frame has storage")
        plays(plain)
        run.d.switch_to.default_content()

    run.d.quit()
    run.d = browser(os.path.join(run.work, "blocked"), site_data=False)
    run.open("?help")
    refused = run.d.execute_script(storage)
    check(refused == "SecurityError", "the browser's storage is %r, not blocked" % refused)
    for plain in [False, True]:
        run.open(address(seed, words) + ("&plain" if plain else ""))
        plays(plain)


NUMBER_LINE = "Сколько даете на бал"


def case_typed(run):
    """A number half typed is back in its line after a reload, on the screen
    and in ?plain, and the game takes it whole."""
    seed, words, _ = run.transcript("reign_five_years")
    for plain in [False, True]:
        on_origin(run)
        run.d.execute_script("localStorage.clear()")
        run.open(address(seed, words) + ("&plain" if plain else ""))
        field = "line" if plain else "keys"
        for n, key in enumerate("1nnyy"):
            run.wait_input(n)
            run.d.find_element(By.ID, field).send_keys(key)
        check(run.wait_input(5)["waiting"] == "line", "the game does not ask for a number")
        run.d.find_element(By.ID, field).send_keys("12", Keys.BACKSPACE, "5 7")

        def shown():
            if plain:
                return run.d.find_element(By.ID, "line").get_attribute("value")
            s = run.screen()
            return s["rows"][s["cursor"][0] - 1].rstrip() if s["cursor"] else ""
        typed = wait_for("the number typed", lambda: (lambda t: t if t.endswith("15 7") else None)(shown()))
        check(plain or NUMBER_LINE in typed, "the number line shows %r" % typed)
        run.d.refresh()
        run.wait_input(5)
        wait_for("the number back in its line", lambda: shown() == typed)
        run.d.find_element(By.ID, field).send_keys(Keys.ENTER)
        run.wait_input(6)
        check(run.stored().endswith("\nl 15 7\n"), "the journal holds %r" % run.stored()[-40:])
        run.d.refresh()
        run.wait_input(6)
        check(run.d.execute_script("return localStorage.getItem('korolevstvo.typed')") is None,
              "what was typed is still kept after the number was taken")


FILL_STORAGE = """
let n = 0;
for (let size = 1 << 20; size >= 1; size >>= 1)
    for (;;) {
        try {
            localStorage.setItem("fill." + n, "x".repeat(size));
            ++n;
        } catch (e) {
            break;
        }
    }
// The last character of room taken too.
const last = "fill." + (n - 1);
try {
    for (;;) localStorage.setItem(last, localStorage.getItem(last) + "x");
} catch (e) {
    return n;
}
"""


def case_full(run):
    """A move the full storage has no room for is not played: the page says
    what to do, the journal downloads with it, and the game goes on by itself
    once there is room."""
    seed, words, held = into_first_year(run)
    check(run.d.execute_script(FILL_STORAGE) > 0, "the storage took nothing")
    run.type("n")
    said = run.wait_notice("Хранилище браузера для этой страницы полно")
    check("Скачайте журнал" in said and "продолжится сама" in said, "the page says %r" % said)
    time.sleep(0.5)
    check(run.screen()["inputs"] == 1 and run.stored() == held, "the move was played without its journal")
    check(run.downloaded().decode() == held + "k 110\n", "the download lacks the move")
    run.d.execute_script("for (const k of Object.keys(localStorage)) if (k.startsWith('fill.')) localStorage.removeItem(k)")
    run.wait_input(2)
    check(run.notice() == "", "with room again the page says %r" % run.notice())
    check(run.stored() == held + "k 110\n", "the journal holds %r" % run.stored())

    # A journal kept aside is offered to make room: dropped, the game goes on.
    run.d.execute_script("""
        localStorage.setItem("korolevstvo.journal.1", "x".repeat(100000));
        localStorage.setItem("korolevstvo.journals", '[{"key": "korolevstvo.journal.1", "why": "старый"}]');""")
    check(run.d.execute_script(FILL_STORAGE) > 0, "the storage took nothing")
    run.type("n")
    said = run.wait_notice("Хранилище браузера для этой страницы полно")
    check("\nОтложенный журнал (старый):" in said, "the page does not offer the journal kept aside: %r" % said)
    run.d.find_element(By.CSS_SELECTOR, "#notice button").click()
    run.d.switch_to.alert.accept()
    run.wait_input(3)
    check(run.stored() == held + "k 110\nk 110\n", "the journal holds %r" % run.stored())
    run.d.execute_script("for (const k of Object.keys(localStorage)) if (k.startsWith('fill.')) localStorage.removeItem(k)")
    run.type("n")
    run.wait_input(4)


def case_download(run):
    """The journal downloaded from the page, replayed by the terminal edition
    with --replay --plain, gives the plain transcript byte for byte."""
    name = "events_caravan_war_marriage"
    seed, words, data = run.transcript(name)
    journal = run.record(seed, words, data)
    screens = run.terminal_screens(journal)
    run.open(address(seed, words))
    for s in screens:
        run.wait_input(s["inputs"])
        if s["keys"]:
            run.type(s["keys"])
    # The journal's copy behind the download is let go once the browser has it.
    run.d.execute_script("""
      window.madeUrls = []; window.revokedUrls = [];
      const make = URL.createObjectURL, revoke = URL.revokeObjectURL;
      URL.createObjectURL = (blob) => { const u = make(blob); madeUrls.push(u); return u; };
      URL.revokeObjectURL = (u) => { revokedUrls.push(u); revoke(u); };""")
    got = run.downloaded()
    wait_for("the download's object URL revoked", lambda: run.d.execute_script(
        "return madeUrls.length === 1 && revokedUrls.includes(madeUrls[0])"))
    check(got == pathlib.Path(journal).read_bytes(), "the page's journal is not the plain console's")
    path = os.path.join(run.work, "page.journal")
    pathlib.Path(path).write_bytes(got)
    out = subprocess.run([run.game, "--replay", path, "--plain"], stdout=subprocess.PIPE,
                         check=True, timeout=TIMEOUT).stdout
    want = (pathlib.Path(run.opts.transcripts) / (name + ".out")).read_bytes()
    check(out == want, "the replay of the downloaded journal differs from %s.out" % name)
    # The terminal edition takes the page's reign up too: the journal as it
    # stood before the menu's exit, the last key and the end left out.
    lines = got.decode().split("\n")
    check(lines[-2:] == ["end", ""], "the journal does not end with the menu's exit")
    cut = os.path.join(run.work, "cut.journal")
    pathlib.Path(cut).write_text("\n".join(lines[:-3]) + "\n")
    resumed = subprocess.run([run.game, "--resume", cut, "--plain"], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
    check(resumed.returncode == 0 and "3. Выход." in resumed.stdout.decode(),
          "--resume of the page's journal: status %d, %r" % (resumed.returncode, resumed.stderr))


def choose_file(run, path):
    run.d.find_element(By.ID, "file").send_keys(path)


def case_replay(run):
    """A journal file chosen on the page is replayed on its screen to the
    terminal edition's last screen of --replay; the player's own reign waits
    untouched. A damaged file gets the terminal's one-line message."""
    seed, words, own = into_first_year(run)

    journal = run.record(seed, words, b"1nny", "short")
    term = run.terminal_screens(journal, replay=True)[-1]
    choose_file(run, journal)
    page = wait_for("the end of the replay",
                    lambda: (lambda s: s if "Запись окончена" in "".join(s["rows"]) else None)(run.screen()))
    same_screen(page, term, "the end of the replay")
    check(run.stored() == own, "the replay changed the reign in the browser")
    run.type(" ")
    s = run.wait_input(1)
    check(run.stored() == own, "the reign in the browser changed")
    check(s["rows"][1].strip().startswith("Состояние Ваших дел"), "back in the reign the screen shows %r" % s["rows"][1])

    bad = os.path.join(run.work, "damaged.journal")
    text = pathlib.Path(journal).read_text().replace("k 110\n", "k 1100\n", 1)
    pathlib.Path(bad).write_text(text)
    err = subprocess.run([run.game, "--replay", "damaged.journal"], cwd=run.work, stderr=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, timeout=TIMEOUT)
    want = err.stderr.decode().split("\n")[0]
    check(err.returncode == 2 and want.startswith("korolevstvo: damaged.journal"), "the terminal said %r" % want)
    choose_file(run, bad)
    got = run.wait_notice("korolevstvo:")
    check(got == want, "the page says %r, the terminal %r" % (got, want))
    run.wait_input(1)
    # A file refused is forgotten: a reload says nothing of it.
    run.d.refresh()
    run.wait_input(1)
    check(run.notice() == "", "after a reload the page still says %r" % run.notice())

    # The replay's keys are the terminal's: q ends a replay of fifty years
    # long before its end, and the page is back in the player's reign.
    replaying = "return sessionStorage.getItem('korolevstvo.replay') !== null"
    choose_file(run, fifty_year_journal(run))
    wait_for("the replay", lambda: run.d.execute_script(replaying) and run.screen()["waiting"])
    ActionChains(run.d).send_keys("q").perform()
    wait_for("the end of the replay", lambda: not run.d.execute_script(replaying))
    run.wait_input(1)
    check(run.stored() == own, "the reign in the browser changed")


def fifty_year_journal(run):
    tool = os.path.join(run.opts.host, "tests", "web", "web_fifty_years")
    p = subprocess.run([tool], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True, timeout=10 * TIMEOUT)
    return run.record(p.stderr.decode().split()[0], ["no"], p.stdout, "fifty")


def case_share(run):
    """A reign of fifty years shared as a link of under 4000 characters;
    opening the link replays it, and its journal downloads from there."""
    journal = fifty_year_journal(run)
    text = pathlib.Path(journal).read_bytes()
    run.open("?plain")
    choose_file(run, journal)
    run.wait_notice("Запись показана")
    run.d.find_element(By.ID, "share").click()
    link = wait_for("the link", lambda: run.d.find_element(By.ID, "link").get_attribute("value"))
    print("a fifty-year reign: journal %d bytes, link %d characters" % (len(text), len(link)))
    check(len(link) < 4000, "the link has %d characters" % len(link))

    want = subprocess.run([run.game, "--replay", journal, "--plain"], stdout=subprocess.PIPE,
                          check=True, timeout=TIMEOUT).stdout.decode()
    plain_link = link.replace("#", "?plain#", 1)
    run.d.get("about:blank")
    run.d.get(plain_link)
    run.wait_notice("Запись показана")
    log = run.d.find_element(By.ID, "log").get_attribute("textContent")
    same_text(log, want, "the link's replay, against --replay --plain,")
    check(run.downloaded() == text, "the journal downloaded from the link is not the reign's")

    # A link that would unpack to more than any reign is refused before it
    # fills the memory; one that is not a journal gets the reader's message.
    bomb = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = bomb.compress(b"k 32\n" * (2 << 20)) + bomb.flush()
    run.d.get("about:blank")
    run.d.get(link.split("#")[0] + "#r=" + base64.urlsafe_b64encode(packed).decode().rstrip("="))
    run.wait_notice("korolevstvo: ссылка: журнал в ней слишком велик")
    run.d.get("about:blank")
    run.d.get(link.split("#")[0] + "#r=AAAA")
    run.wait_notice("korolevstvo: ссылка: журнал в ней повреждён")

    # On the screen the replay goes at its pace: it has begun.
    run.d.get("about:blank")
    run.d.get(link)
    wait_for("the replay on the screen", lambda: "Состояние Ваших дел" in "".join(run.screen()["rows"]))


def worker_ready(run):
    """Until the service worker of the page's build holds its files and
    serves the page; gives the names of the caches then kept."""
    return wait_for("the service worker", lambda: run.d.execute_async_script("""
        const done = arguments[arguments.length - 1];
        (async () => {
            if (!navigator.serviceWorker.controller) return null;
            const names = await caches.keys();
            return names.length === 1 ? names : null;
        })().then(done, () => done(null));"""))


def case_offline(run):
    """After one visit the page plays offline, at any of its addresses; a new
    build replaces the old one's cache at the next load, and the reign in the
    browser goes on across it."""
    root = os.path.join(run.work, "site")
    shutil.copytree(run.opts.site, root)
    run.site.close()
    run.site = Site(root)
    seed, words, held = into_first_year(run)
    first = worker_ready(run)
    check(first[0].startswith("korolevstvo-"), "the cache is named %r" % first[0])
    manifest = run.d.execute_cdp_cmd("Page.getAppManifest", {})
    check(not manifest.get("errors") and '"Королевство"' in manifest.get("data", ""),
          "the browser reads the app's manifest so: %s" % manifest)

    # A new build: another worker, another style sheet.
    worker = pathlib.Path(root, "service-worker.js")
    build = first[0][len("korolevstvo-"):]
    worker.write_text(worker.read_text().replace(build, "0123456789abcdef"))
    with open(os.path.join(root, "page.css"), "a") as css:
        css.write("/* the new build */\n")
    run.d.refresh()
    run.wait_input(1)
    wait_for("the new build's cache", lambda: worker_ready(run) == ["korolevstvo-0123456789abcdef"])
    check(run.stored() == held, "the update changed the reign in the browser: %r" % run.stored())

    run.site.stop()
    for query in ["?plain", "?no", "", address(seed, words)]:
        run.d.get("about:blank")
        run.open(query)
        s = run.wait_input(1)
        check(run.notice() == "", "offline, %r says %r" % (query, run.notice()))
        if query == "?plain":
            log = run.d.find_element(By.ID, "log").get_attribute("textContent")
            check("Состояние Ваших дел" in log, "offline, ?plain shows %r" % log[-200:])
        else:
            check("Состояние Ваших дел" in s["rows"][1], "offline, %r shows %r" % (query, s["rows"][1]))
    css = run.d.execute_async_script("""
        const done = arguments[arguments.length - 1];
        fetch("page.css").then((r) => r.text()).then(done, (e) => done(String(e)));""")
    check(css.endswith("/* the new build */\n"), "offline, the style sheet is not the new build's")
    run.type("n")
    run.wait_input(2)
    check(run.stored() == held + "k 110\n", "offline, the journal holds %r" % run.stored())


def case_plain(run):
    """?plain: the plain console's text in an accessible log, one input line;
    a transcript's inputs typed there give the transcript."""
    name = "reign_five_years"
    seed, words, data = run.transcript(name)
    screens = run.terminal_screens(run.record(seed, words, data))
    run.open(address(seed, words) + "&plain")
    log = run.d.find_element(By.ID, "log")
    check(log.get_attribute("role") == "log" and log.get_attribute("aria-live") == "polite",
          "the log is not a live region")
    for s in screens:
        run.wait_input(s["inputs"])
        if not s["keys"]:
            continue
        line = run.d.find_element(By.ID, "line")
        if s["keys"].endswith("\r"):
            line.send_keys(s["keys"][:-1], Keys.ENTER)
        else:
            line.send_keys(s["keys"])
    run.wait_notice("Игра окончена")
    want = (pathlib.Path(run.opts.transcripts) / (name + ".out")).read_text()
    same_text(log.get_attribute("textContent"), want, "the log, against %s.out," % name)


def cli(run, args):
    return subprocess.run([run.game] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=TIMEOUT)


def case_address(run):
    """Bad values in the address get the command line's own messages; ?help
    and ?version its texts."""
    for query, args in [("?seed=abc", ["--seed=abc"]), ("?seed=", ["--seed="]),
                        ("?seed=4294967296&no", ["--seed=4294967296", "no"]),
                        ("?foo", ["--foo"]), ("?plain=1", ["--plain=1"]),
                        ("?seed=%D0%B6", ["--seed=ж"]), ("?seed=+5", ["--seed=+5"])]:
        want = cli(run, args).stderr.decode().split("\n")[0]
        run.open(query)
        got = run.wait_notice("korolevstvo:").split("\n")[0]
        check(got == want, "%s: the page says %r, the command line %r" % (query, got, want))
    run.open("?record=x")
    run.wait_notice("korolevstvo: параметр --record")
    for query, args in [("?help", ["--help"]), ("?version", ["--version"])]:
        run.open(query)
        want = cli(run, args).stdout.decode()
        wait_for(query, lambda: run.d.find_element(By.ID, "screen").get_attribute("textContent") == want)
    run.open("?NO&seed=5")
    s = run.wait_input(0)
    check("1. Новая Игра." in s["rows"][10], "?NO shows %r" % s["rows"][10])


def case_colours(run):
    """The menu and the status table in light grey on black, as the browser
    draws them."""
    run.open("?seed=1000&no")
    for step, keys in [("the menu", "1"), ("the status table", None)]:
        s = run.wait_input(0 if keys else 1)
        shown = set(x for row in s["colours"] for x in row.split("|") if x and x.strip("."))
        shown = set(x.strip(".") for x in shown)
        check(shown == {"rgb(170, 170, 170)"}, "%s shows the colours %s" % (step, shown))
        if keys:
            run.type(keys)
    check("Состояние Ваших дел" in s["rows"][1], "the status table is not on the screen")
    bg = run.d.execute_script("return getComputedStyle(document.body).backgroundColor")
    check(bg == "rgb(0, 0, 0)", "the background is %s" % bg)


# The screen's box, and each drawn block and frame character's box within it.
READ_BOX = """
const pre = document.getElementById("screen");
const r = (b) => [b.x, b.y, b.width, b.height];
const box = pre.getBoundingClientRect();
const style = getComputedStyle(pre);
const drawn = [];
[...pre.children].forEach((row, n) => {
  for (const el of row.querySelectorAll("span")) {
    if (getComputedStyle(el).display === "inline-block") drawn.push([n, el.textContent, r(el.getBoundingClientRect())]);
  }
});
return {box: r(box), cell: parseFloat(style.getPropertyValue("--w")), row: parseFloat(style.getPropertyValue("--h")),
        drawn: drawn, view: [innerWidth, innerHeight]};
"""


def same_box(got, want, where):
    check(all(abs(a - b) < 0.01 for a, b in zip(got, want)),
          "%s: the screen's box is %s, not %s" % (where, got, want))


def check_box(b, where):
    """The box is 80 cells by 25 rows; every drawn character fills its cell
    and row, and one after another across a row they meet."""
    x, y, w, h = b["box"]
    check(abs(w - 80 * b["cell"]) < 0.01 and abs(h - 25 * b["row"]) < 0.01,
          "%s: the box is %sx%s, not 80x25 cells of %sx%s" % (where, w, h, b["cell"], b["row"]))
    check(b["row"] * b["cell"] > 0, "%s: no cell size" % where)
    last = {}
    for n, text, (ex, ey, ew, eh) in b["drawn"]:
        check(abs(ey - (y + n * b["row"])) < 0.01 and abs(eh - b["row"]) < 0.01,
              "%s: %r in row %d stands at y %s, %s high, not in its row" % (where, text, n + 1, ey, eh))
        cells = (ex - x) / b["cell"]
        check(abs(cells - round(cells)) < 0.02 and abs(ew - len(text) * b["cell"]) < 0.05 * len(text),
              "%s: %r in row %d is not %d whole cells (x %s, %s wide)" % (where, text, n + 1, len(text), ex, ew))
        # Side by side, they meet: no seam between them.
        if last.get(n) is not None and abs(last[n] - ex) < 0.5 * b["cell"]:
            check(abs(last[n] - ex) < 0.02, "%s: a seam of %s px before %r in row %d" % (where, ex - last[n], text, n + 1))
        last[n] = ex + ew


def case_box(run):
    """The screen is a fixed box of 80x25 cells, placed once for the window's
    size: the same on every screen of a reign, whatever its rows hold (the
    title, the menu, the tables, the final screen). The frames and blocks fill
    their cells and rows. At other window sizes too it is whole, centred."""
    seed, words, data = run.transcript("reign_five_years")
    screens = run.terminal_screens(run.record(seed, words, data))
    run.open("?seed=" + seed)
    wait_for("the title's blocks", lambda: "█" in "".join(run.screen()["rows"]))
    first = run.d.execute_script(READ_BOX)
    check_box(first, "the title")
    check(first["drawn"], "the title's blocks are not drawn")
    run.d.execute_script("localStorage.clear()")
    run.open(address(seed, words))
    frames = False
    for k, s in enumerate(screens):
        run.wait_input(s["inputs"])
        b = run.d.execute_script(READ_BOX)
        check_box(b, "wait %d" % k)
        same_box(b["box"], first["box"], "wait %d" % k)
        frames = frames or any(t == "╔" for _, t, _ in b["drawn"])
        if s["keys"]:
            run.type(s["keys"])
    check(frames, "no frame was drawn")
    for size in [(1920, 1080), (800, 600), (1280, 800)]:
        run.d.set_window_size(*size)
        b = wait_for("the screen fitted to %dx%d" % size,
                     lambda: (lambda b: b if b["view"][0] <= size[0] and b["box"][2] <= b["view"][0] else None)(
                         run.d.execute_script(READ_BOX)))
        time.sleep(0.2)
        b = run.d.execute_script(READ_BOX)
        check_box(b, "at %dx%d" % size)
        x, y, w, h = b["box"]
        check(abs(x - (b["view"][0] - w) / 2) < 1 and x >= 0 and y >= 0,
              "at %dx%d the box stands at %s, %s" % (size + (x, y)))

    # A player's font of 24 px: the bar grows with it, whole in the window,
    # and the screen stands above it.
    big = browser(os.path.join(run.work, "big"), font=24)
    try:
        big.get(run.site.base + "?seed=1000&no")
        wait_for("the menu in a large font", lambda: big.execute_script(READ_SCREEN)["waiting"])
        time.sleep(0.2)
        t = big.execute_script(TARGETS)
        b = big.execute_script(READ_BOX)
        w, h = t["view"]
        _, bx, by, bw, bh = t["bar"]
        check(by >= 0 and by + bh <= h + 0.5 and b["box"][1] + b["box"][3] <= by + 0.5,
              "in a font of 24 px the bar stands at %s, the screen at %s, in a view of %dx%d"
              % (t["bar"][1:], b["box"], w, h))
        clipped = big.execute_script(
            "return [document.getElementById('bar'), ...document.querySelectorAll('#bar button, #bar .button')]"
            ".filter((el) => el.scrollHeight > el.clientHeight + 1).map((el) => el.id || el.textContent)")
        check(not clipped, "in a font of 24 px the bar clips %s" % clipped)
    finally:
        big.quit()


# What the keyboard has: the focused element's id, or the tag of one without.
FOCUSED = "const a = document.activeElement; return a ? (a.id || a.tagName) : null"


def case_bar(run):
    """Shift+Tab takes the keyboard from the game to the bar, Tab and
    Shift+Tab go round within it, and Esc or any of its actions gives it back:
    the next keys reach the game, the screens the terminal's."""
    seed, words, data = run.transcript("reign_five_years")
    screens = run.terminal_screens(run.record(seed, words, data))
    run.open(address(seed, words))
    help_text = run.d.find_element(By.ID, "bar-help").text
    check("Shift+Tab" in help_text and "Esc" in help_text, "the bar says %r" % help_text)

    def press(*keys):
        ActionChains(run.d).send_keys(*keys).perform()

    def focused():
        return run.d.execute_script(FOCUSED)

    def shift_tab():
        ActionChains(run.d).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()

    def to_bar():
        wait_for("the keyboard in the game", lambda: focused() == "keys")
        shift_tab()
        check(focused() == "download", "Shift+Tab gave the keyboard to %s" % focused())

    def leave_by_esc():
        press(Keys.TAB)
        check(focused() == "file", "Tab in the bar went to %s" % focused())
        press(Keys.TAB, Keys.TAB)
        check(focused() == "new", "Tab went to %s" % focused())
        press(Keys.TAB, Keys.TAB)
        check(focused() == "download", "Tab from the bar's last went to %s" % focused())
        shift_tab()
        check(focused() == "chronicle", "Shift+Tab from the bar's first went to %s" % focused())
        press(Keys.ESCAPE)

    def download():
        press(Keys.ENTER)
        path = os.path.join(run.downloads, "korolevstvo.journal")
        wait_for("the download", lambda: os.path.exists(path))
        os.remove(path)

    def share():
        press(Keys.TAB, Keys.TAB, Keys.ENTER)
        wait_for("the link", lambda: run.d.find_element(By.ID, "link").get_attribute("value"))

    def chronicle():
        shift_tab()
        check(focused() == "chronicle", "Shift+Tab from the bar's first went to %s" % focused())
        press(Keys.ENTER)
        wait_for("«Летопись» open", lambda: focused() == "annals-close")
        press(Keys.ENTER)

    actions = [("Esc", leave_by_esc), ("Скачать журнал", download), ("Ссылка на партию", share),
               ("«Летопись» opened and closed", chronicle)]
    for k, s in enumerate(screens):
        page = run.wait_input(s["inputs"])
        same_screen(page, s, "wait %d" % k)
        if k < len(actions) and s["keys"]:
            to_bar()
            actions[k][1]()
            wait_for("the keyboard back after %s" % actions[k][0], lambda: focused() == "keys")
        if s["keys"]:
            press(*[XTERM_KEYS.get(ch, ch) for ch in ([s["keys"]] if s["keys"] in XTERM_KEYS else s["keys"])])


# A phone held upright: 390x844 CSS pixels at three device pixels each, touch.
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}


def as_phone(run, metrics):
    run.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
    run.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def tap(run, el):
    """A finger's tap at the middle of the element, as the touch screen gives it."""
    x, y = run.d.execute_script(
        "const b = arguments[0].getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2]", el)
    for kind, points in [("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])]:
        run.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


# Every target of the bar and the touch keys, where the page lays it out.
TARGETS = """
const r = (el) => { const b = el.getBoundingClientRect(); return [el.id || el.textContent, b.x, b.y, b.width, b.height]; };
const bar = document.getElementById("bar");
const els = [...bar.querySelectorAll("button, label.button"), ...document.querySelectorAll("#touch button")];
return {view: [innerWidth, innerHeight], bar: r(bar), screen: r(document.getElementById("screen")),
        targets: els.filter((el) => !el.hidden).map(r), focused: document.activeElement.id,
        mode: document.getElementById("keys").inputMode};
"""


def case_touch(run):
    """A five-year reign played by taps alone on a phone held upright: the
    game's keys on buttons (data-key), the screen as wide as the phone, the
    bar inside it, every target at least 44 px high; the system keyboard's
    field never focused; a number asked gets the digits' keyboard."""
    name = "reign_five_years"
    seed, words, data = run.transcript(name)
    screens = run.terminal_screens(run.record(seed, words, data))
    as_phone(run, PHONE)
    run.open(address(seed, words))
    keys = {b.get_attribute("data-key"): b for b in run.d.find_elements(By.CSS_SELECTOR, "#touch [data-key]")}
    check(set("0123456789yn\r\x7f ") <= set(keys), "the touch keys are %s" % sorted(keys))
    asked_number = False
    for k, s in enumerate(screens):
        page = run.wait_input(s["inputs"])
        same_screen(page, s, "wait %d" % k)
        t = run.d.execute_script(TARGETS)
        check(t["focused"] != "keys", "wait %d: the system keyboard's field has the focus" % k)
        if page["waiting"] == "line":
            asked_number = True
            check(t["mode"] == "numeric", "wait %d: a number is asked with inputmode %r" % (k, t["mode"]))
        if k == 0:
            w, h = t["view"]
            check(t["screen"][3] >= 0.9 * w and t["screen"][1] + t["screen"][4] <= h,
                  "the screen is %s in a view of %dx%d" % (t["screen"][1:], w, h))
            _, bx, by, bw, bh = t["bar"]
            check(bx >= 0 and by >= 0 and bx + bw <= w + 0.5 and by + bh <= h + 0.5,
                  "the bar stands at %s in a view of %dx%d" % (t["bar"][1:], w, h))
            for label, x, y, tw, th in t["targets"]:
                check(th >= 44 and x >= 0 and x + tw <= w + 0.5 and y + th <= h + 0.5,
                      "%r is %sx%s at %s, %s" % (label, tw, th, x, y))
        for ch in s["keys"]:
            tap(run, keys["\r" if ch == "\n" else ch])
    check(asked_number, "no number was asked")
    run.wait_notice("Игра окончена") if screens[-1]["keys"] == "" else None


def axe_violations(run):
    """axe-core's findings on the page as it stands (from npm, in tests/web/tools)."""
    run.d.execute_script(AXE.read_text())
    run.d.set_script_timeout(TIMEOUT)
    found = run.d.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then((r) => done([r.passes.length, r.violations.map((v) => [v.id, v.help, v.nodes.map((n) => n.html).slice(0, 3)])]),"
        " (e) => done([0, [['error', String(e), []]]]));")
    check(found[0] > 10, "axe passed only %d rules" % found[0])
    return found[1]


AXE = pathlib.Path(__file__).resolve().parent / "tools" / "node_modules" / "axe-core" / "axe.min.js"
DRAWING = set(chr(c) for c in range(0x2500, 0x25A0))


def case_access(run):
    """axe-core finds no violation on the page (the title, the status table)
    nor on ?plain; ?plain's accessibility tree, as Chromium gives it through
    the DevTools protocol, holds no drawing character, though the log shows
    them; the way to ?plain comes first in the page's tree."""
    check(AXE.exists(), "axe-core is not installed in %s (scripts/setup.sh installs it)" % AXE.parent)
    run.open("?seed=1000")
    wait_for("the title", lambda: "".join(run.screen()["rows"]).strip())
    found = axe_violations(run)
    check(not found, "axe on the title: %s" % found)
    run.d.execute_script("localStorage.clear()")
    run.open("?seed=1000&no")
    run.wait_input(0)
    run.type("1")
    run.wait_input(1)
    found = axe_violations(run)
    check(not found, "axe on the status table: %s" % found)
    tree = run.d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    named = [n["name"]["value"] for n in tree if n.get("name", {}).get("value") and not n.get("ignored")]
    check(named and "Версия для чтения с экрана" in named[:4], "the tree begins %s" % named[:4])
    check("Королевство" in named, "no heading «Королевство» in the tree")

    run.d.execute_script("localStorage.clear()")
    run.open("?seed=1000&plain")
    log = run.d.find_element(By.ID, "log")
    wait_for("the title's blocks in the log", lambda: "█" in log.get_attribute("textContent"))
    line = run.d.find_element(By.ID, "line")
    run.wait_input(0)
    line.send_keys(" ")
    wait_for("the menu", lambda: "3. Выход." in log.get_attribute("textContent"))
    line.send_keys("1")
    wait_for("the status table", lambda: "╔" in log.get_attribute("textContent").split("Выход.")[-1])
    found = axe_violations(run)
    check(not found, "axe on ?plain: %s" % found)
    tree = run.d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    texts = []
    for n in tree:
        if n.get("ignored"):
            continue
        for key in ("name", "value", "description"):
            v = n.get(key, {}).get("value")
            if isinstance(v, str):
                texts.append(v)
    drawn = sorted(set(ch for t in texts for ch in t if ch in DRAWING))
    check(not drawn, "?plain's accessibility tree holds the drawing characters %s" % "".join(drawn))
    check(any("Состояние Ваших дел" in t for t in texts), "the status table's words are not in the tree")


def link_of(text):
    """The address fragment the page's link codec makes of a journal: deflated
    (raw), in base64url."""
    packer = zlib.compressobj(6, zlib.DEFLATED, -15)
    packed = packer.compress(text) + packer.flush()
    return "#r=" + base64.urlsafe_b64encode(packed).decode().rstrip("=")


# Records how late a timer of the page runs, from the page's start: a page
# that a script cannot reach shows as a late tick.
WATCH_TICKS = """
window.lateTicks = [];
let due = performance.now() + 20;
setInterval(() => {
  const now = performance.now();
  window.lateTicks.push(now - due);
  due = now + 20;
}, 20);
"""


def case_flood(run):
    """Links of a few hundred and a few thousand characters whose journal
    repeats the rules' page and a key (the text of the rules a quarter of a
    million times over) replay in ?plain with the page answering a script
    within 100 ms throughout: the log keeps the end of --replay --plain's
    text; a link of 4 MiB is refused with a message."""
    header = b"".join(pathlib.Path(run.record("1", ["no"], b"3")).read_bytes().splitlines(True)[:5])
    run.d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_TICKS})
    for pairs, length in [(6500, 274), (52500, 1459)]:
        text = header + b"k 50\nk 32\n" * pairs
        fragment = link_of(text)
        path = os.path.join(run.work, "flood.journal")
        pathlib.Path(path).write_bytes(text)
        want = subprocess.run([run.game, "--replay", path, "--plain"], stdout=subprocess.PIPE,
                              check=True, timeout=TIMEOUT).stdout.decode()
        run.d.get("about:blank")
        started = time.monotonic()
        run.open("?plain" + fragment)
        run.wait_notice("Запись показана")
        took = time.monotonic() - started
        late = run.d.execute_script("return window.lateTicks")
        log = run.d.find_element(By.ID, "log").get_attribute("textContent")
        print("a link of %d characters: %d inputs, %.1f MB of text, replayed in %.1f s; the log keeps "
              "%d characters; a timer ran at most %.0f ms late (%d ticks)"
              % (len(fragment) + len("?plain"), 2 * pairs, len(want.encode()) / 1e6, took, len(log),
                 max(late), len(late)))
        check(abs(len(fragment) - length) < length // 20,
              "the link has %d characters, not about %d" % (len(fragment), length))
        check(len(late) > 10 and max(late) < 100, "the page did not answer for %.0f ms" % max(late))
        # The log keeps some 1 M characters (whole blocks of some 64 K).
        check(len(log) <= (1 << 20) + (1 << 17) and want.endswith(log) and want[-len(log) - 1] == "\n",
              "the log (%d characters) is not the end of --replay --plain's text from a line's start"
              % len(log))

    # 4 MiB: refused after the first 150 000 inputs, the page alive meanwhile.
    pairs = ((4 << 20) - len(header)) // 10
    run.d.get("about:blank")
    run.open("?plain" + link_of(header + b"k 50\nk 32\n" * pairs))
    got = run.wait_notice("korolevstvo: ссылка, строка 150006: в журнале больше 150\u00a0000")
    late = run.d.execute_script("return window.lateTicks")
    check(max(late) < 100, "the page did not answer for %.0f ms" % max(late))
    print(got)
    run.wait_input(0)


# Typed lines of a crafted journal: escapes for a terminal, C1 controls (in
# UTF-8 and as bare bytes), what overwrites a line, the controls that turn
# text around and letters written from right to left.
HOSTILE_LINES = [
    b"\x1b]0;PWNED\x07\x1b[2J\x1b[31mRED",
    b"\xc2\x9b31m\xc2\x9d0;x\xc2\x9c",
    b"\x9b2J\x9d0;x\x07\xc0\x9b",
    "\u202e\u2066\u05e9\u05dc\u05d5\u05dd 5 \u0627\u200f7\u202c".encode(),
    b"100\r\x08\x085\x00\t\x0b\x0c\x7f",
]

# The text of the screen or the log with each character that would act on a
# terminal or turn text around named, or "" when it holds none.
CONTROLS_SHOWN = r"""
const text = arguments[0];
const found = [];
for (const ch of text) {
  const c = ch.codePointAt(0);
  if ((c < 0x20 && c !== 10) || (c >= 0x7f && c < 0xa0) || (c >= 0x202a && c <= 0x202e) ||
      (c >= 0x2066 && c <= 0x2069))
    found.push("U+" + c.toString(16).toUpperCase().padStart(4, "0"));
}
return found.join(" ");
"""

# Whether every row's characters stand left to right in the order they come,
# each in a column of its own: the x of each is past the one before.
CELLS_IN_ORDER = r"""
const bad = [];
[...document.getElementById("screen").children].forEach((row, r) => {
  const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
  let last = -Infinity;
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    for (let i = 0; i < n.data.length; ++i) {
      const range = document.createRange();
      range.setStart(n, i);
      range.setEnd(n, i + 1);
      const box = range.getBoundingClientRect();
      if (box.width === 0) continue;
      if (box.left < last - 0.5) bad.push("row " + (r + 1) + ": " + JSON.stringify(n.data[i]));
      last = box.left + box.width / 2;
    }
  }
});
return bad.join(", ");
"""


def case_hostile(run, where):
    """Crafted typed lines of a journal, replayed from a link on the screen
    ("screen") or in ?plain ("plain"): no control of a terminal (C0 but the
    line feed, DEL, C1) and no control of bidirectional text reaches the
    page's text, and on the screen each character stands in its column."""
    for typed in HOSTILE_LINES:
        # The ball's sum, whose echo stays on the screen to the replay's end.
        path = run.record("60063", ["no"], b"1nnyy15 " + typed + b"\n", "hostile")
        text = pathlib.Path(path).read_bytes()
        run.d.get("about:blank")
        if where == "screen":
            run.open(link_of(text))
            s = wait_for("the end of the replay", lambda: (lambda s: s if "Запись окончена" in "".join(s["rows"])
                                                           else None)(run.screen()))
            shown = "\n".join(s["rows"])
            check("даете на бал" in shown, "%r: the ball's sum is not on the screen" % typed)
            found = run.d.execute_script(CONTROLS_SHOWN, shown)
            check(not found, "%r: the screen shows %s" % (typed, found))
            order = run.d.execute_script(CELLS_IN_ORDER)
            check(not order, "%r: out of its column: %s" % (typed, order))
        else:
            run.open("?plain" + link_of(text))
            run.wait_notice("Запись показана")
            log = run.d.find_element(By.ID, "log").get_attribute("textContent")
            check("Состояние Ваших дел" in log, "%r: the log holds no reign" % typed)
            found = run.d.execute_script(CONTROLS_SHOWN, log)
            check(not found, "%r: the log shows %s" % (typed, found))


def hosting_headers():
    """The headers the hosting notes' nginx and Apache examples send: {name:
    value} of each server's lines."""
    text = (SOURCE / "doc" / "packaging.md").read_text()
    nginx = dict(re.findall(r'^    add_header ([\w-]+) "([^"]*)" always;$', text, re.M))
    apache = dict(re.findall(r'^    Header always set ([\w-]+) "([^"]*)"$', text, re.M))
    return nginx, apache


def case_headers(run):
    """The page's server (what sh scripts/web runs) sends with every file the
    headers the hosting notes' examples for nginx and Apache name, the page's own
    policy among them; under them the page plays, and no page of another
    origin can frame it."""
    nginx, apache = hosting_headers()
    check(nginx and nginx == apache, "the hosting notes' examples differ: %s, %s" % (nginx, apache))
    check(set(nginx) == {"Content-Security-Policy", "X-Content-Type-Options", "Referrer-Policy"},
          "the hosting notes name %s" % sorted(nginx))
    html = (pathlib.Path(run.opts.site) / "index.html").read_text()
    meta = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', html).group(1)
    check(nginx["Content-Security-Policy"] == meta + "; frame-ancestors 'none'",
          "the hosting notes' policy is not the page's with frame-ancestors 'none'")
    server = subprocess.Popen([sys.executable, str(SOURCE / "web" / "serve.py"), "--port", "0", run.opts.site],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        first = server.stdout.readline()
        base = re.search(r"http://127\.0\.0\.1:\d+/", first)
        check(base, "the server said %r" % first)
        for name, kind in [("", "text/html"), ("page.js", "text/javascript"),
                           ("korolevstvo.wasm", "application/wasm"), ("page.css", "text/css")]:
            with urllib.request.urlopen(base.group(0) + name, timeout=TIMEOUT) as r:
                got = {k: r.headers.get(k) for k in nginx}
                check(got == nginx, "%s is sent with %s" % (name or "/", got))
                check(r.headers.get_content_type() == kind, "%s is sent as %s" % (name, r.headers.get_content_type()))
    finally:
        server.terminate()
        server.wait(timeout=TIMEOUT)
    # The tests' own server is that server's handler: the page plays under the headers.
    run.open("?seed=5&no")
    run.wait_input(0)
    # A page of another origin (another port) that frames the game shows nothing of it.
    other = os.path.join(run.work, "other")
    os.makedirs(other)
    pathlib.Path(other, "index.html").write_text(
        '<!DOCTYPE html><title>frame</title><iframe id="f" src="%s?seed=5&amp;no"></iframe>' % run.site.base)
    elsewhere = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(http.server.SimpleHTTPRequestHandler, directory=other))
    threading.Thread(target=elsewhere.serve_forever, daemon=True).start()
    try:
        run.d.get("http://127.0.0.1:%d/index.html" % elsewhere.server_address[1])
        refused = wait_for("the frame to be refused", lambda: [
            e for e in run.d.get_log("browser") if "frame-ancestors" in e.get("message", "")])
        check(refused, "the frame was not refused")
    finally:
        elsewhere.shutdown()

# The chronicle asked of a module of its own, as the page's list asks it: the
# facts, the text and the chart of a journal, or its refusal.
TELL = """
const [journal, name, date, done] = arguments;
import("./chronicle.js").then(async (m) => {
  const tell = m.makeTeller(m.chronicleModule);
  const r = await tell(journal, name, date);
  const chart = r.ok && r.svg ? m.chartElement(r.svg) : null;
  const series = chart ? [...chart.querySelectorAll("polyline.series")].map(
      (p) => [p.getAttribute("data-holding"), p.getAttribute("points").trim().split(/\\s+/).length]) : [];
  done({r: r, series: series, title: chart ? chart.querySelector("title").textContent : "",
        desc: chart ? chart.querySelector("desc").textContent : ""});
}, (e) => done({error: String(e)}));
"""


def case_chronicle(run):
    """The game's chronicle of a journal in the page, from a module of the
    game's own: the text --chronicle prints, the score of the reign's end
    screen, a series a holding with a point a year; a journal --chronicle
    refuses, refused in its words; and the reign on the screen untouched."""
    seed, words, data = run.transcript("reign_five_years")
    journal = run.record(seed, words, data, "five")
    os.utime(journal, (1798718400, 1798718400))
    want = subprocess.run([run.game, "--chronicle", "five.journal"], stdout=subprocess.PIPE,
                          check=True, timeout=TIMEOUT, cwd=os.path.dirname(journal),
                          env={"TZ": "UTC", "PATH": "/usr/bin:/bin"}).stdout.decode()
    run.open(address(seed, words))
    run.wait_input(0)
    run.d.set_script_timeout(TIMEOUT)
    text = pathlib.Path(journal).read_text()
    got = run.d.execute_async_script(TELL, text, "five.journal", "31.12.2026 12:00")
    check("error" not in got, "the chronicle's module: %s" % got.get("error"))
    r = got["r"]
    check(r["ok"] and r["years"] == 5 and r["finished"], "the chronicle: %r" % r)
    end_screen = (pathlib.Path(run.opts.transcripts) / "reign_five_years.out").read_text()
    score = int(re.search(r"Общая сумма Ваших очков: (\d+)", end_screen).group(1))
    check(r["score"] == score, "the score %r, not the end screen's %d" % (r["score"], score))
    same_text(r["text"], want, "the page's chronicle, against --chronicle,")
    check(sorted(got["series"]) == sorted([[h, 5] for h in
                                           ["money", "gold", "land", "grain", "peasants", "guards"]]),
          "the chart's series: %r" % got["series"])
    check(got["title"].startswith("Летопись королевства") and got["desc"], "the chart's title and description")

    bad = "korolevstvo-journal 2\nrules 1\ngame 1.2.0\nseed 1\ntitle no\nk 49\nk 110\nk 121\nk 49\n"
    pathlib.Path(run.work, "bad.journal").write_text(bad)
    refused = cli(run, ["--chronicle", os.path.join(run.work, "bad.journal")]).stderr.decode()
    got = run.d.execute_async_script(TELL, bad, os.path.join(run.work, "bad.journal"), "")
    check(got["r"] == {"ok": False, "error": refused.rstrip("\n")},
          "the refusal %r, not --chronicle's %r" % (got["r"], refused))

    # The reign on the screen goes on as if nothing had been asked.
    run.type("1")
    run.wait_input(1)
    check("Состояние Ваших дел на 1-й год правления." in "\n".join(run.screen()["rows"]),
          "the reign's first year after the chronicles")


# The rows of «Летопись» as the page shows them, once the list is gathered.
ANNALS_ROWS = """
const note = document.getElementById("annals-note").textContent;
if (note === "Летопись собирается…") return null;
return [...document.querySelectorAll("#annals-list tbody tr")].map(
    (tr) => [...tr.cells].slice(0, 5).map((td) => td.textContent));
"""


def open_annals(run):
    """The list opened from the bar, once gathered: its rows' first five cells."""
    run.d.find_element(By.ID, "chronicle").click()
    rows = wait_for("the list of reigns", lambda: run.d.execute_script(ANNALS_ROWS))
    return rows if rows != [] else []


def annals_button(run, row, label):
    cells = run.d.find_elements(By.CSS_SELECTOR, "#annals-list tbody tr")[row]
    return next(b for b in cells.find_elements(By.TAG_NAME, "button") if b.text == label)


def case_annals(run):
    """reign_five_years played by its keys: «Летопись» lists it with the end
    screen's score and verdict and draws its chart; after a reload (a new
    reign) it stays in the list with its date, is replayed from there, and is
    removed after a question. Where the storage is short, «Новая партия» says
    so and the reign stays where it is."""
    seed, words, data = run.transcript("reign_five_years")
    journal = run.record(seed, words, data)
    run.open(address(seed, words))
    play_beside(run, run.terminal_screens(journal))
    end_screen = (pathlib.Path(run.opts.transcripts) / "reign_five_years.out").read_text()
    score = re.search(r"Общая сумма Ваших очков: (\d+)", end_screen).group(1)
    verdict = re.search(r"\n(P\.S\. [^\n]*)", end_screen).group(1)
    run.wait_notice("Игра окончена")

    rows = open_annals(run)
    check(rows == [["сейчас", seed, "5", score, verdict]], "the list: %r" % rows)
    annals_button(run, 0, "График").click()
    chart = wait_for("the chart", lambda: run.d.execute_script("""
        const svg = document.querySelector("#annals-chart svg");
        return svg && {title: svg.querySelector("title").textContent,
                       series: [...svg.querySelectorAll("polyline.series")].map(
                           (p) => p.getAttribute("points").trim().split(/\\s+/).length)};"""))
    check(chart["series"] == [5] * 6, "the chart's series: %r" % chart["series"])
    check(chart["title"] == "Летопись королевства: 5 лет правления, очки " + score,
          "the chart's title: %r" % chart["title"])
    run.d.find_element(By.ID, "annals-close").click()

    # A new reign begins at the reload; the finished one stays in the list.
    run.d.refresh()
    run.wait_input(0)
    check(run.stored().count("\n") == 5, "the new reign's journal: %r" % run.stored())
    rows = open_annals(run)
    check(len(rows) == 1 and rows[0][1:] == [seed, "5", score, verdict] and
          re.fullmatch(r"\d\d\.\d\d\.\d{4} \d\d:\d\d", rows[0][0]), "the list after a new reign: %r" % rows)

    # Replayed from the list: the page shows the record, then goes back.
    annals_button(run, 0, "Показать").click()
    wait_for("the replay", lambda: "Состояние Ваших дел" in "".join(run.screen()["rows"]))
    run.d.get(run.site.base + address(seed, words))
    run.wait_input(0)

    # Removed after a question.
    open_annals(run)
    annals_button(run, 0, "Удалить").click()
    run.d.switch_to.alert.accept()
    wait_for("the list emptied", lambda: run.d.execute_script(
        "return document.getElementById('annals-note').textContent") ==
        "В этом браузере ещё нет ни одной партии.")
    check(run.d.execute_script(KEPT_ASIDE) == [], "the reign is still kept")
    run.d.find_element(By.ID, "annals-close").click()

    # The storage short: «Новая партия» keeps the reign where it is and says so.
    run.type("1")
    run.wait_input(1)
    held = run.stored()
    check(run.d.execute_script(FILL_STORAGE) > 0, "the storage took nothing")
    run.d.find_element(By.ID, "new").click()
    run.wait_notice("Места в браузере не хватает, чтобы сохранить партию в «Летописи»")
    check(run.stored() == held, "the reign's journal changed: %r" % run.stored())


class Firefox:
    """Debian's firefox-esr, headless, driven through WebDriver BiDi (Debian
    has no geckodriver): a page opened, scripts evaluated, keys pressed."""

    def __init__(self, work, size=(1280, 800)):
        import websocket  # python3-websocket
        profile = os.path.join(work, "firefox")
        os.makedirs(profile, exist_ok=True)
        env = dict(os.environ, HOME=profile, MOZ_HEADLESS="1")
        self.proc = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", profile, "--remote-debugging-port", "0",
             "--window-size=%d,%d" % size], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        url = None
        for line in self.proc.stderr:
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line.decode(errors="replace"))
            if found:
                url = found.group(1)
                break
        check(url, "firefox-esr did not open WebDriver BiDi")
        # Firefox takes no connection that names an origin.
        self.ws = websocket.create_connection(url + "/session", suppress_origin=True, timeout=TIMEOUT)
        self.calls = 0
        self.call("session.new", {"capabilities": {}})
        self.context = self.call("browsingContext.getTree", {})["contexts"][0]["context"]

    def call(self, method, params):
        self.calls += 1
        self.ws.send(json.dumps({"id": self.calls, "method": method, "params": params}))
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == self.calls:
                check("error" not in reply, "firefox: %s: %s" % (method, reply.get("message")))
                return reply["result"]

    def open(self, url):
        self.call("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def script(self, body):
        """body run as a function's; its value, through JSON."""
        r = self.call("script.evaluate", {"expression": "JSON.stringify((() => {%s})())" % body,
                                          "target": {"context": self.context}, "awaitPromise": True})
        check(r.get("type") == "success", "firefox: the script failed: %s" % r.get("exceptionDetails"))
        return json.loads(r["result"]["value"])

    def press(self, key):
        self.call("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keys", "actions": [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]}]})

    def close(self):
        try:
            self.call("session.end", {})
        except Exception:
            pass
        self.proc.kill()
        self.proc.wait()


# What WebDriver BiDi presses for a key xterm sends (its code points of the
# WebDriver keys).
BIDI_KEYS = {"\r": "\ue007", "\x7f": "\ue003"}


def case_firefox(run):
    """The page in Debian's Firefox: a reign's first screens, typed as keys,
    are the terminal's; the screen's box is the same on each, its drawn
    characters in their rows and meeting."""
    seed, words, data = run.transcript("reign_five_years")
    screens = run.terminal_screens(run.record(seed, words, data))[:12]
    fox = Firefox(run.work)
    try:
        fox.open(run.site.base + address(seed, words))
        first = None
        for k, s in enumerate(screens):
            want = s["inputs"]
            page = wait_for("Firefox to wait after %d inputs" % want,
                            lambda: (lambda p: p if p["inputs"] == want and p["waiting"] else None)(
                                fox.script(READ_SCREEN)))
            same_screen(page, s, "Firefox, wait %d" % k)
            b = fox.script(READ_BOX)
            # Firefox lays letters out in steps of 1/60 px: a cell may stand
            # off a whole one by a fraction of a pixel, no more.
            for _, text, (ex, ey, ew, eh) in b["drawn"]:
                cells = (ex - b["box"][0]) / b["cell"]
                check(abs(eh - b["row"]) < 0.05 and abs(cells - round(cells)) < 0.1,
                      "Firefox, wait %d: %r stands at cell %.3f, %s high (a row is %s)" % (k, text, cells, eh, b["row"]))
            first = first or b["box"]
            same_box(b["box"], first, "Firefox, wait %d" % k)
            for ch in ([s["keys"]] if s["keys"] in XTERM_KEYS else s["keys"]):
                fox.press(BIDI_KEYS.get(ch, ch))
    finally:
        fox.close()


CASES = {"screens": case_screens, "keys": case_keys, "reload": case_reload, "tabs": case_tabs,
         "download": case_download, "replay": case_replay, "share": case_share,
         "plain": case_plain, "address": case_address, "colours": case_colours, "box": case_box,
         "bar": case_bar, "touch": case_touch, "access": case_access, "firefox": case_firefox,
         "headers": case_headers, "flood": case_flood, "hostile": case_hostile,
         "offline": case_offline, "kept": case_kept, "seed": case_seed,
         "storage_off": case_storage_off, "typed": case_typed, "full": case_full,
         "chronicle": case_chronicle, "annals": case_annals}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--host", required=True)
    ap.add_argument("--transcripts", required=True)
    ap.add_argument("case", choices=sorted(CASES))
    ap.add_argument("name", nargs="?")
    opts = ap.parse_args()
    run = Run(opts)
    try:
        if opts.name:
            CASES[opts.case](run, opts.name)
        else:
            CASES[opts.case](run)
    except Failure as f:
        print("FAILED: %s" % f, file=sys.stderr)
        for entry in run.d.get_log("browser") if hasattr(run.d, "get_log") else []:
            print("browser: %s" % entry, file=sys.stderr)
        return 1
    finally:
        run.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
