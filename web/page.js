// korolevstvo's page: starts the game (korolevstvo.js and its .wasm), draws its
// 80x25 screen as text, gives it the keyboard as a terminal sends it, and keeps
// the reign's journal in the browser's storage; the bar under the screen
// downloads the journal, replays a journal file and makes a link to the reign.

import {setUpAnnals} from "./annals.js";
import {setUpBar} from "./bar.js";
import {compileGame, loadGame, makeBridge, runGame} from "./bridge.js";
import {Input} from "./input.js";
import {setUpKeyboard, showWaiting} from "./keyboard.js";
import {linkCode, TOO_LARGE, unpack, withoutFragment} from "./link.js";
import {PlainLog} from "./log.js";
import {Notices} from "./notice.js";
import {keepOffline} from "./offline.js";
import {setUpReign} from "./reign.js";
import {Screen} from "./screen.js";
import {askLock, droppedFile, forgetDropped, hasDropped, Journal, openStorage} from "./storage.js";

// The game's code first: it compiles while the page sets itself up. From the
// disk the browser lets no page fetch it.
const fromDisk = location.protocol === "file:";
const compiled = fromDisk ? null : compileGame();

const $ = (id) => document.getElementById(id);
const pre = $("screen");
const encoder = new TextEncoder();

const screen = new Screen(pre, $("game"), $("notice"));
const session = openStorage("sessionStorage");
const local = openStorage("localStorage");
// Without site storage there is no reign to hold, and no lock to ask for.
const journal = new Journal(
    local, local !== null && Boolean(navigator.locks), (n) => (pre.dataset.inputs = String(n)));

// What the page knows of this run, shared by its modules.
const run = {
    compiled,
    screen,
    journal,
    session,
    notices: new Notices($("notice"), () => screen.fit()),
    input: new Input(
        () => journal.mayTakeInput(),
        (kind) => {
            pre.dataset.waiting = kind;
            showWaiting(kind);
            if (kind === "line")
                $("line-label").textContent = "Введите число и нажмите Enter:";
            else if (kind === "key")
                $("line-label").textContent = "Нажмите клавишу:";
        }),
    plain: {
        on: false,
        text: new PlainLog($("log"), $("plain"), (f) => requestAnimationFrame(f)),
        log(text) {
            run.plain.text.add(text);
        },
        // Done once what the game wrote is in the log (a message after it).
        whenShown(done) {
            run.plain.text.whenShown(done);
        },
    },
    replay: null,  // the journal being replayed ({bytes, name}), null in a reign
    stood: "",     // the journal the browser held at the start
    data: {
        query: encoder.encode(location.search),
        journal: null,
        replay: new Uint8Array(0),
        replayName: new Uint8Array(0)
    },
    setPlain(on) {
        run.plain.on = on;
        $("game").hidden = on;
        $("plain").hidden = !on;
        // The focus after the first frame: it costs the browser a look at the page.
        requestAnimationFrame(() => setTimeout(() => run.backToGame()));
    },
    // The journal the browser holds, as the game is to take it up.
    readStored() {
        run.stood = journal.read();
        journal.text = run.stood;
        run.data.journal = encoder.encode(run.stood);
    },
    // A dropped file the game cannot show is not shown again at a reload.
    forgetReplay() {
        forgetDropped(session);
    },
    leaveReplay() {
        forgetDropped(session);
        // The page's own address, whatever its path looks like: a path of
        // "//host/..." put after nothing would be another site's address.
        location.replace(withoutFragment(location.href));
    },
};
const {input} = run;

setUpKeyboard(run);
setUpBar(run);
setUpReign(run);
run.giveBack = run.backToGame;
setUpAnnals(run);
window.addEventListener("resize", () => screen.fit());
// The bar as tall as its text makes it (a player's larger font): the screen
// gives it the room.
new ResizeObserver((seen) => screen.barSeen(seen[0].borderBoxSize[0].blockSize)).observe($("bar"));

// ---- The start ----

// A game that cannot start (its .wasm not served, a browser without
// WebAssembly) says so on the page.
function failed(why) {
    document.documentElement.classList.remove("starting");
    $("game").hidden = true;
    run.notices.show("Игра не запустилась: " + why);
}

// The replay the page starts with: a link's, or a journal file's.
async function findReplay() {
    const code = linkCode(location.hash);
    if (code !== null) {
        try {
            const bytes = await unpack(code);
            if (bytes.length) return {bytes, name: "ссылка"};
            run.notices.show("korolevstvo: ссылка: журнал в ней пуст");
            return null;
        } catch (e) {
            run.notices.show(
                "korolevstvo: ссылка: " +
                (e.code === TOO_LARGE ? "журнал в ней слишком велик" : "журнал в ней повреждён"));
            return null;
        }
    }
    return droppedFile(session);
}

// The game is fetched and compiled at once; its main waits until the page has
// what it asks for at its start (the journal, a link's reign).
async function start(game) {
    run.readStored();
    run.replay = await findReplay();
    run.keepFinished();
    if (run.replay !== null) {
        run.data.replay = run.replay.bytes;
        run.data.replayName = encoder.encode(run.replay.name);
    }
    screen.build();
    const g = await game;
    // The game draws its first screen and waits; the page, kept out of the
    // layout until now, is laid out once, with it, for the first frame.
    runGame(g);
    document.documentElement.classList.remove("starting");
    screen.fit();
}

// A second tab of the same browser would write into the same journal: the
// reign is played in one tab at a time (where the browser can tell), and the
// game waits to take it up until the other tab is closed. A replay needs no
// reign of its own and goes on in any tab.
const replaying = linkCode(location.hash) !== null || hasDropped(session);
askLock(journal.holding === "asked" ? navigator.locks : null, (state) => {
    journal.answer(state, replaying);
    run.lockAnswered(state);
    input.deliver();
});

if (fromDisk) {
    failed("страницу нужно открывать с веб-сервера (sh scripts/web), а не из файла.");
} else {
    const game = loadGame(makeBridge(run), compiled, failed);
    start(game).catch((e) => failed(String(e && e.message ? e.message : e)));
    keepOffline();
}
