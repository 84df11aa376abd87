// korolevstvo's page: starts the game (korolevstvo.js and its .wasm), draws its
// 80x25 screen as text, gives it the keyboard as a terminal sends it, and keeps
// the reign's journal in the browser's storage; the bar under the screen
// downloads the journal, replays a journal file and makes a link to the reign.
"use strict";

(function () {
  const COLS = 80;
  const ROWS = 25;
  const STORED = "korolevstvo.journal"; // localStorage: the reign's journal
  const DROPPED = "korolevstvo.replay"; // sessionStorage: a journal file to replay
  const DROPPED_NAME = "korolevstvo.replay.name";
  const LINK_PREFIX = "#r="; // a shared reign: the journal, deflated, in base64url

  const $ = (id) => document.getElementById(id);
  const screen = $("screen");
  const keys = $("keys");
  const notice = $("notice");
  const log = $("log");
  const line = $("line");
  const lineLabel = $("line-label");

  // ---- The keyboard as a terminal sends it ----

  // What xterm sends for the keys that are no character; the game's key
  // decoder makes of them what the terminal console does.
  const SEQUENCES = {
    Enter: "\r", Backspace: "\x7f", Tab: "\t", Escape: "\x1b",
    ArrowUp: "\x1b[A", ArrowDown: "\x1b[B", ArrowRight: "\x1b[C", ArrowLeft: "\x1b[D",
    Home: "\x1b[H", End: "\x1b[F", PageUp: "\x1b[5~", PageDown: "\x1b[6~",
    Insert: "\x1b[2~", Delete: "\x1b[3~",
    F1: "\x1bOP", F2: "\x1bOQ", F3: "\x1bOR", F4: "\x1bOS",
    F5: "\x1b[15~", F6: "\x1b[17~", F7: "\x1b[18~", F8: "\x1b[19~",
    F9: "\x1b[20~", F10: "\x1b[21~", F11: "\x1b[23~", F12: "\x1b[24~",
  };
  // Ctrl with these gives the terminal's control character (in a typed number
  // Ctrl-U erases the line, Ctrl-W the last word, where the browser lets the
  // page have Ctrl-W: most keep it for closing the tab); Ctrl with any other
  // key is left to the browser.
  const CONTROL_LETTERS = "hijmuw";

  // The characters a terminal sends for a key event, or null for one that is
  // the browser's or the system's (Alt and Cmd shortcuts, most Ctrl ones) or no
  // key of its own (Shift, a dead key).
  function sequenceOf(e) {
    const k = e.key;
    if (e.metaKey) return null;
    if (e.ctrlKey && !e.altKey) {
      if (k === " " || k === "@") return "\0";
      if (k === "[") return "\x1b";
      if (k.length === 1 && CONTROL_LETTERS.includes(k.toLowerCase()))
        return String.fromCharCode(k.toLowerCase().charCodeAt(0) - 96);
      // Ctrl with a cursor key is that key: the decoder drops the modifier.
      if (k.startsWith("Arrow") || k === "Home" || k === "End") return SEQUENCES[k];
      return null;
    }
    if (e.altKey && !e.ctrlKey) return null;
    if (k === "Tab" && e.shiftKey) return "\x1b[Z";
    if (Object.prototype.hasOwnProperty.call(SEQUENCES, k)) return SEQUENCES[k];
    // A character, Cyrillic or typed with AltGr (Ctrl and Alt together) too.
    if ([...k].length === 1) return k;
    return null;
  }

  // ---- The input the game waits on ----

  const queue = []; // code points; -1 ends one key event
  let waiter = null; // the game's pending wait
  let waitingFor = "key";
  const WAITS = ["", "key", "line"];

  function setWaiting(kind) {
    screen.dataset.waiting = kind;
    if (kind) waitingFor = kind;
    if (kind === "line") lineLabel.textContent = "Введите число и нажмите Enter:";
    else if (kind === "key") lineLabel.textContent = "Нажмите клавишу:";
  }

  // Gives the waiting game the next input, once the tab may write the journal.
  function deliver() {
    if (waiter && queue.length && holding !== "asked" && !stopped) {
      const w = waiter;
      waiter = null;
      setWaiting("");
      w(queue.shift());
    }
  }

  // One key event's characters.
  function send(text) {
    for (const ch of text) queue.push(ch.codePointAt(0));
    queue.push(-1);
    deliver();
  }

  // ---- The screen ----

  const rowsShown = new Array(ROWS).fill(null);
  const rowNodes = [];

  function buildScreen() {
    screen.textContent = "";
    for (let r = 0; r < ROWS; ++r) {
      const span = document.createElement("span");
      rowNodes.push(span);
      screen.appendChild(span);
      if (r + 1 < ROWS) screen.appendChild(document.createTextNode("\n"));
    }
  }

  const ESCAPES = { "&": "&amp;", "<": "&lt;", ">": "&gt;" };

  function cellText(ch) {
    if (ch < 0x20 || ch === 0x7f) return " ";
    const s = String.fromCodePoint(ch);
    return ESCAPES[s] || s;
  }

  // The title's block characters are drawn as the span's background, so that
  // they fill their cells whatever the font's glyphs; the text is still theirs.
  const BLOCKS = { 0x2588: "bf", 0x2580: "bu", 0x2584: "bl" };

  // A row as coloured spans: blanks at its end are left out (the cursor's cell
  // is kept), a blank takes the colour of the text around it, colour 7 is the
  // screen's own.
  function rowHtml(cells, r, cursorCol) {
    const base = r * COLS;
    let end = COLS;
    while (end > 0 && (cells[base + end - 1] & 0xffffff) === 0x20) --end;
    if (cursorCol >= end) end = cursorCol + 1;
    let html = "";
    let run = "";
    let runClass = "";
    const flush = () => {
      if (run) html += runClass ? '<span class="' + runClass + '">' + run + "</span>" : run;
      run = "";
    };
    let colour = 7;
    for (let c = 0; c < end; ++c) {
      const v = cells[base + c];
      const ch = v & 0xffffff;
      if (ch !== 0x20 || c === cursorCol) colour = (v >>> 24) & 15;
      const block = BLOCKS[ch];
      let cls = colour === 7 ? "" : "c" + colour;
      if (block) cls = (cls ? cls + " " : "") + block;
      if (c === cursorCol) {
        flush();
        html += '<span class="' + (cls ? cls + " " : "") + 'cursor">' + cellText(ch) + "</span>";
        continue;
      }
      if (cls !== runClass) {
        flush();
        runClass = cls;
      }
      run += cellText(ch);
    }
    flush();
    return html;
  }

  function draw(cells, col, row) {
    for (let r = 0; r < ROWS; ++r) {
      const html = rowHtml(cells, r, r === row ? col : -1);
      if (html !== rowsShown[r]) {
        rowsShown[r] = html;
        rowNodes[r].innerHTML = html;
      }
    }
  }

  // The font size at which 80 columns and 25 rows fill the room the screen
  // has. A cell is a whole number of the device's pixels wide and a row a
  // whole number high, so that the blocks of the title meet without seams.
  // The font is measured on a canvas and the room taken from the window (the
  // bar has a height of its own), so that no layout is forced: the page is
  // laid out once, at the size it is shown at. A notice above the game takes
  // room of its own, measured.
  const probe = document.createElement("canvas").getContext("2d");

  function fontMetrics() {
    probe.font = "100px " + getComputedStyle(screen).fontFamily;
    const m = probe.measureText("M");
    if (m.width > 0 && m.fontBoundingBoxAscent > 0)
      return { advance: m.width / 100, high: (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / 100 };
    // A browser without the font's box: the text itself, laid out.
    const sample = document.createElement("span");
    sample.textContent = "MMMMMMMMMM";
    sample.style.fontSize = "100px";
    screen.appendChild(sample);
    const box = sample.getBoundingClientRect();
    sample.remove();
    return { advance: box.width / 1000 || 0.6, high: box.height / 100 || 1.2 };
  }

  function room() {
    if (!notice.hidden) return $("game").getBoundingClientRect();
    const bar = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--bar")) || 0;
    return { width: window.innerWidth, height: window.innerHeight - bar };
  }

  function fit() {
    if ($("game").hidden) return;
    const space = room();
    const { advance, high } = fontMetrics();
    const dpr = window.devicePixelRatio || 1;
    let cell = Math.floor(Math.min(space.width / COLS, (space.height / ROWS / high) * advance) * dpr) / dpr;
    let size, row;
    for (;;) {
      size = cell / advance;
      row = Math.ceil(size * high * dpr - 0.01) / dpr;
      if (row * ROWS <= space.height || cell <= 1 / dpr) break;
      cell -= 1 / dpr;
    }
    screen.style.fontSize = size + "px";
    screen.style.lineHeight = row + "px";
    // A block's background fills its row: the text's own height and the rest.
    screen.style.setProperty("--fill", Math.max(0, (row - size * high) / 2) + "px");
  }

  // ---- The journal in the browser ----

  let journal = ""; // the reign's journal as stored
  let inputs = 0;
  // Whether this tab holds the reign (asked of the browser at the start): one
  // tab at a time writes the journal. Until the browser answers, what the game
  // stores is held here and no input reaches it, so that none is acted on
  // before it is in the storage.
  let holding = navigator.locks ? "asked" : "held";
  let stopped = false; // another tab plays: this one takes no input
  let unwritten = false;
  let writeFailed = false;

  function readStored() {
    try {
      return localStorage.getItem(STORED) || "";
    } catch (e) {
      return "";
    }
  }

  function write() {
    try {
      localStorage.setItem(STORED, journal);
      return true;
    } catch (e) {
      writeFailed = true;
      return false;
    }
  }

  function setInputs(n) {
    inputs = n;
    screen.dataset.inputs = String(n);
  }

  // The journal as it now stands: written at once, or once the tab holds it.
  function keep(text) {
    if (holding === "denied" || writeFailed) return false;
    const before = journal;
    journal = text;
    if (holding === "asked") {
      unwritten = true;
      return true;
    }
    if (write()) return true;
    journal = before;
    return false;
  }

  function journalAppend(text, input) {
    if (!keep(journal + text)) return false;
    if (input) setInputs(inputs + 1);
    return true;
  }

  function journalStore(text) {
    return keep(text);
  }

  // ---- Sharing: the journal in the address's fragment ----

  // Deflate (the browser's own CompressionStream) and base64url, so that the
  // link holds only characters an address keeps as they are.
  async function pack(text) {
    const stream = new Blob([new TextEncoder().encode(text)]).stream()
      .pipeThrough(new CompressionStream("deflate-raw"));
    const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    let bin = "";
    for (const b of bytes) bin += String.fromCharCode(b);
    return btoa(bin).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  // A journal larger than this is no reign's (fifty years take some 10 KB): a
  // link or a file that would give more is refused before it fills the memory.
  const JOURNAL_MAX = 4 << 20;

  async function unpack(code) {
    const bin = atob(code.replace(/-/g, "+").replace(/_/g, "/"));
    const bytes = Uint8Array.from(bin, (c) => c.charCodeAt(0));
    const reader = new Blob([bytes]).stream()
      .pipeThrough(new DecompressionStream("deflate-raw")).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > JOURNAL_MAX) {
        reader.cancel();
        throw new Error("too large");
      }
      parts.push(value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const p of parts) {
      out.set(p, at);
      at += p.length;
    }
    return out;
  }

  // ---- Bytes as sessionStorage keeps them: one character a byte ----

  function toBinary(bytes) {
    let s = "";
    for (const b of bytes) s += String.fromCharCode(b);
    return s;
  }

  function fromBinary(s) {
    return Uint8Array.from(s, (c) => c.charCodeAt(0));
  }

  // ---- Messages ----

  function showNotice(text, extra) {
    notice.textContent = text;
    if (extra) {
      if (!text.endsWith("\n")) notice.appendChild(document.createTextNode(" "));
      notice.appendChild(extra);
    }
    notice.hidden = false;
    fit();
  }

  function downloadLink(text, label) {
    const a = document.createElement("a");
    a.textContent = label;
    a.download = "korolevstvo.journal";
    a.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
    return a;
  }

  // ---- What the program asks of the page ----

  let replayText = null; // the journal being replayed (bytes), null in a reign
  let replayName = "";
  let plainMode = false;
  let stoodStored = ""; // the journal the browser held at the start

  const encoder = new TextEncoder();
  const data = [
    encoder.encode(location.search),
    null, // the stored journal, read at the start
    new Uint8Array(0),
    new Uint8Array(0),
  ];

  const page = {
    data: (what) => data[what],
    begin(plain) {
      plainMode = plain;
      $("game").hidden = plain;
      $("plain").hidden = !plain;
      // The focus after the first frame: it costs the browser a look at the page.
      requestAnimationFrame(() => setTimeout(() => (plain ? line.focus() : focusKeys())));
    },
    draw,
    takeInput() {
      return queue.length && holding !== "asked" ? queue.shift() : -2;
    },
    // The game's wait for the next input; with ms >= 0 it gives -3 when none
    // came within ms milliseconds.
    waitInput(kind, ms) {
      return new Promise((resolve) => {
        let timer = null;
        waiter = (c) => {
          if (timer !== null) clearTimeout(timer);
          resolve(c);
        };
        if (ms >= 0) {
          timer = setTimeout(() => {
            waiter = null;
            setWaiting("");
            resolve(-3);
          }, ms);
        }
        setWaiting(WAITS[kind] || "key");
        deliver();
      });
    },
    dropInput() {
      queue.length = 0;
    },
    // Pauses follow one another from where the last one was due to end, so a
    // slide of many frames keeps its pace though each timer fires a little late.
    sleep(ms) {
      const now = performance.now();
      if (!(dueAt > now - 50)) dueAt = now;
      dueAt += ms;
      return new Promise((resolve) => setTimeout(resolve, Math.max(0, dueAt - now)));
    },
    log(text) {
      log.appendChild(document.createTextNode(text));
      $("plain").scrollTop = $("plain").scrollHeight;
    },
    journalAppend,
    journalStore,
    journalInputs: setInputs,
    notice(text, offerStored) {
      showNotice(text, offerStored ? downloadLink(stoodStored, "Скачать прежний журнал") : null);
    },
    refused(text) {
      const help = document.createElement("a");
      help.href = "?help";
      help.textContent = "Подробнее: ?help";
      showNotice(text + "\n", help);
      $("game").hidden = true;
    },
    text(t) {
      $("game").hidden = false;
      screen.textContent = t;
      screen.style.fontSize = "";
      screen.style.lineHeight = "";
      $("game").style.alignItems = "flex-start";
    },
    ended(status) {
      setWaiting("");
      if (status === 0 && replayText === null)
        showNotice("Игра окончена. Начать снова:", newButton());
      else if (status === 1)
        showNotice("Ход не удалось сохранить в браузере; партия прервана.", newButton());
    },
    replayEnded() {
      if (plainMode) {
        const back = document.createElement("button");
        back.textContent = "Вернуться к своей партии";
        back.onclick = leaveReplay;
        showNotice("Запись показана.", back);
      } else {
        leaveReplay();
      }
    },
  };

  let dueAt = -Infinity;

  function newButton() {
    const b = document.createElement("button");
    b.textContent = "Новая партия";
    b.onclick = () => location.reload();
    return b;
  }

  function leaveReplay() {
    sessionStorage.removeItem(DROPPED);
    sessionStorage.removeItem(DROPPED_NAME);
    location.replace(location.pathname + location.search);
  }

  // ---- The keyboard's ways in ----

  function focusKeys() {
    keys.focus({ preventScroll: true });
  }

  keys.addEventListener("keydown", (e) => {
    if (e.isComposing || e.keyCode === 229) return; // the input event brings it
    const seq = sequenceOf(e);
    if (seq === null) return;
    e.preventDefault();
    send(seq);
  });
  // Text that comes without a key event of its own: a phone's keyboard, an
  // input method, a paste. Each character is a key; a line break is Enter.
  keys.addEventListener("input", () => {
    for (const ch of keys.value) send(ch === "\n" ? "\r" : ch);
    keys.value = "";
  });
  $("game").addEventListener("click", focusKeys);
  // A key pressed while nothing has the focus, or a button of the bar after a
  // click, is the game's too; only Enter, Space and Tab stay the button's.
  document.addEventListener("keydown", (e) => {
    if (plainMode || $("game").hidden) return;
    const onButton = e.target.tagName === "BUTTON" && !["Enter", " ", "Tab"].includes(e.key);
    if (e.target !== document.body && !onButton) return;
    const seq = sequenceOf(e);
    if (seq === null) return;
    e.preventDefault();
    focusKeys();
    send(seq);
  });

  // The plain console's input line: a key at once when the game waits for a
  // key, a whole line ended by Enter when it waits for a number.
  line.addEventListener("keydown", (e) => {
    if (e.isComposing || e.keyCode === 229) return;
    if (waitingFor === "line") {
      if (e.key === "Enter") {
        e.preventDefault();
        const typed = line.value;
        line.value = "";
        for (const ch of typed + "\n") send(ch);
      }
      return;
    }
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    let seq = null;
    if (e.key === "Enter" || e.key === "Escape" || e.key === "Backspace") seq = SEQUENCES[e.key];
    else if ([...e.key].length === 1) seq = e.key;
    if (seq === null) return;
    e.preventDefault();
    send(seq);
  });
  line.addEventListener("input", () => {
    if (waitingFor === "line") return;
    for (const ch of line.value) send(ch);
    line.value = "";
  });

  // ---- The bar ----

  function currentJournal() {
    return replayText !== null ? new TextDecoder().decode(replayText) : journal;
  }

  $("download").addEventListener("click", () => {
    const a = downloadLink(currentJournal(), "");
    document.body.appendChild(a);
    a.click();
    a.remove();
  });

  // A journal file, chosen or dropped, is replayed after a reload: the page
  // starts afresh with it, and the reign in the browser waits untouched.
  function replayFile(file) {
    if (!file) return;
    if (file.size > JOURNAL_MAX) {
      showNotice("korolevstvo: " + file.name + ": файл слишком велик для журнала");
      return;
    }
    file.arrayBuffer().then((buf) => {
      try {
        sessionStorage.setItem(DROPPED, toBinary(new Uint8Array(buf)));
        sessionStorage.setItem(DROPPED_NAME, file.name);
      } catch (e) {
        showNotice("korolevstvo: " + file.name + ": файл слишком велик для показа в браузере");
        return;
      }
      location.replace(location.pathname + location.search);
    });
  }
  $("file").addEventListener("change", (e) => replayFile(e.target.files[0]));
  document.addEventListener("dragover", (e) => {
    e.preventDefault();
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    document.body.classList.remove("dropping");
    replayFile(e.dataTransfer.files[0]);
  });

  $("share").addEventListener("click", async () => {
    const link = $("link");
    link.value = location.origin + location.pathname + LINK_PREFIX + (await pack(currentJournal()));
    link.hidden = false;
    link.select();
    if (navigator.clipboard) navigator.clipboard.writeText(link.value).catch(() => {});
  });

  $("new").addEventListener("click", () => {
    const ongoing = replayText === null && journal && !journal.endsWith("\nend\n");
    if (ongoing && !confirm("Начать новую партию? Нынешняя пропадёт: чтобы сохранить её, " +
                            "сначала скачайте журнал."))
      return;
    try {
      localStorage.removeItem(STORED);
    } catch (e) { /* nothing is kept anyway */ }
    leaveReplay();
  });

  window.addEventListener("resize", fit);

  // ---- The start ----

  // The game is fetched and compiled at once; its main waits until the page
  // has what it asks for at its start (the journal, a link's reign).
  // A game that cannot start (its .wasm not served, a browser without
  // WebAssembly) says so on the page.
  function failed(why) {
    document.documentElement.classList.remove("starting");
    $("game").hidden = true;
    showNotice("Игра не запустилась: " + why);
  }
  // From the disk the browser lets no page fetch its .wasm.
  const fromDisk = location.protocol === "file:";
  const game = fromDisk ? null : createKorolevstvo({
    page: page,
    noInitialRun: true,
    onAbort: (what) => failed(String(what)),
  });

  async function start() {
    stoodStored = readStored();
    journal = stoodStored;
    data[1] = encoder.encode(stoodStored);
    if (location.hash.startsWith(LINK_PREFIX)) {
      replayName = "ссылка";
      try {
        replayText = await unpack(location.hash.slice(LINK_PREFIX.length));
      } catch (e) {
        showNotice("korolevstvo: ссылка: " +
                   (e.message === "too large" ? "журнал в ней слишком велик" : "журнал в ней повреждён"));
      }
    } else if (sessionStorage.getItem(DROPPED) !== null) {
      replayText = fromBinary(sessionStorage.getItem(DROPPED));
      replayName = sessionStorage.getItem(DROPPED_NAME) || "журнал";
    }
    if (replayText !== null) {
      data[2] = replayText;
      data[3] = encoder.encode(replayName);
    }
    buildScreen();
    const g = await game;
    // The game draws its first screen and waits; the page, kept out of the
    // layout until now, is laid out once, with it, for the first frame.
    g.callMain([]);
    document.documentElement.classList.remove("starting");
    fit();
  }

  // A second tab of the same browser would write into the same journal: the
  // reign is played in one tab at a time (where the browser can tell). A
  // replay needs no reign of its own and goes on in any tab.
  if (navigator.locks) {
    const replaying = location.hash.startsWith(LINK_PREFIX) || sessionStorage.getItem(DROPPED) !== null;
    navigator.locks.request("korolevstvo.reign", { ifAvailable: true }, (lock) => {
      if (lock === null) {
        holding = "denied";
        if (!replaying) {
          stopped = true;
          showNotice("Партия уже идёт в другой вкладке этого браузера: закройте её, " +
                     "чтобы продолжить здесь.");
          $("game").hidden = true;
          $("plain").hidden = true;
        }
        deliver();
        return undefined;
      }
      holding = "held";
      if (unwritten) write();
      deliver();
      return new Promise(() => {}); // held while the page is open
    });
  }
  if (fromDisk) failed("страницу нужно открывать с веб-сервера (sh scripts/web), а не из файла.");
  else start();
})();
