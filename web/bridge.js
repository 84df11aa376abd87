// Every call between the page and the game, by name. The game (its console in
// console/web/) calls the methods of the object made here, as Module.page;
// the page calls the game's korolevstvo.js through loadGame and runGame.

import {NO_INPUT, TIMED_OUT} from "./input.js";
import {button} from "./notice.js";
import {FULL, WRITTEN} from "./storage.js";

// What the page gives the program at its start, by name: the address's
// query, the journal kept in the browser, a journal to replay and the name
// its messages give it ("" when there is none).
export const DATA_NAMES = ["query", "journal", "replay", "replayName"];

// run: what the page knows of this run (the modules and the replay); its
// fields are read at the moment the game asks.
export function makeBridge(run) {
    const {input, screen, journal, notices, plain} = run;
    let dueAt = -Infinity;
    return {
        // The bytes the page holds for a name of DATA_NAMES.
        data(name) {
            if (!DATA_NAMES.includes(name)) throw new Error("no page data named " + name);
            return run.data[name];
        },
        // Which console the page shows: the 80x25 screen, or the plain log.
        begin(isPlain) {
            run.setPlain(isPlain);
        },
        // The screen's cells, the cursor's column and row.
        draw(cells, col, row) {
            screen.draw(cells, col, row);
        },
        // The next input already typed for what the game waits for ("key" or
        // "line"), or NO_INPUT.
        takeInput(kind) {
            run.typing.waits(kind);
            const c = input.take();
            if (c !== NO_INPUT) run.typing.handed(c, kind);
            return c;
        },
        // The game's wait for the next input, kind "key" or "line"; with
        // ms >= 0 it gives TIMED_OUT when none came within ms milliseconds.
        async waitInput(kind, ms) {
            run.typing.waits(kind);
            const c = await input.wait(kind, ms);
            if (c !== TIMED_OUT) run.typing.handed(c, kind);
            return c;
        },
        dropInput() {
            input.drop();
        },
        // Pauses follow one another from where the last one was due to end, so
        // a slide of many frames keeps its pace though each timer fires a
        // little late.
        sleep(ms) {
            const now = performance.now();
            if (!(dueAt > now - 50)) dueAt = now;
            dueAt += ms;
            return new Promise((resolve) => setTimeout(resolve, Math.max(0, dueAt - now)));
        },
        // The plain console's text.
        log(text) {
            plain.log(text);
        },
        // The journal: a line added (input: one more input in it), 1 when it
        // is stored, 0 when the browser cannot keep it, 2 when its storage is
        // full: then journalRoom resolves once there is room (1) or the
        // storage is gone (0), and the page says what to do meanwhile.
        journalAppend(text, isInput) {
            const r = journal.append(text, isInput);
            if (r === WRITTEN && isInput) run.typing.done();
            if (r === FULL) run.storageFull(true);
            return r;
        },
        async journalRoom() {
            const r = await journal.room();
            run.storageFull(false);
            if (r === WRITTEN && journal.fullInput) run.typing.done();
            return r;
        },
        // The whole journal written anew; false when the browser cannot keep it.
        journalStore(text) {
            return journal.keep(text);
        },
        // The count of inputs the journal holds as the reign is taken up.
        journalInputs(n) {
            journal.setInputs(n);
            run.reignBegun();
        },
        // Whether this tab may take up the reign the browser holds, and the
        // wait until it may (the page says why meanwhile); the journal is read
        // as the game takes it up.
        reignHeld() {
            if (!journal.reignHeld()) return false;
            run.readStored();
            return true;
        },
        waitReign() {
            return run.waitReign();
        },
        // A message above the game, of a kind: "" a message alone;
        // "storedRefused" the journal the browser held cannot be taken up (it
        // is kept aside); "replayRefused" the replay given cannot be shown
        // (it is forgotten); "otherSeed" the reign held has another seed than
        // the address asks for (a new reign is offered beside it).
        notice(text, kind) {
            run.notice(text, kind);
        },
        // The message of an address that cannot be taken, in place of the game.
        refused(text) {
            const help = document.createElement("a");
            help.href = "?help";
            help.textContent = "Подробнее: ?help";
            notices.show(text + "\n", help);
            screen.box.hidden = true;
        },
        // A whole text in place of the game (the help, the version).
        text(t) {
            screen.showText(t);
        },
        // The program has ended with status (0 the menu's exit, 1 a journal
        // that could not be written).
        ended(status) {
            input.setWaiting("");
            // The message comes after the text it ends, in the log too.
            plain.whenShown(() => {
                if (status === 0 && run.replay === null)
                    notices.show("Игра окончена. Начать снова:", newGame());
                else if (status === 1)
                    notices.show(
                        "Ход не удалось сохранить в браузере; партия прервана.", newGame());
            });
        },
        // A replay has ended: in the plain console the log stays to be read.
        replayEnded() {
            if (run.plain.on)
                plain.whenShown(
                    () => notices.show(
                        "Запись показана.", button("Вернуться к своей партии", run.leaveReplay)));
            else
                run.leaveReplay();
        },
    };
}

function newGame() {
    return button("Новая партия", () => location.reload());
}

// The game's code, fetched and compiled off the page's own thread while the
// page sets itself up: started by compileGame as early as the page's script
// runs. A server that does not send it as application/wasm is read whole and
// compiled then.
const WASM = "korolevstvo.wasm";

export function compileGame() {
    const whole = () => fetch(WASM, {credentials: "same-origin"})
                            .then((r) => {
                                if (!r.ok) throw new Error(WASM + ": " + r.status);
                                return r.arrayBuffer();
                            })
                            .then((bytes) => WebAssembly.compile(bytes));
    if (typeof WebAssembly !== "object") return Promise.reject(new Error("WebAssembly"));
    if (!WebAssembly.compileStreaming) return whole();
    return WebAssembly.compileStreaming(fetch(WASM, {credentials: "same-origin"})).catch(whole);
}

// The game's module (korolevstvo.js, loaded before the page's modules) on the
// code compileGame gave; its main is run by runGame.
export function loadGame(page, compiled, failed) {
    return globalThis.createKorolevstvo({
        page: page,
        noInitialRun: true,
        onAbort: (what) => failed(String(what)),
        instantiateWasm(imports, done) {
            compiled.then((code) => WebAssembly.instantiate(code, imports))
                .then(
                    (instance) => done(instance),
                    (e) => failed(String(e && e.message ? e.message : e)));
            return {};
        },
    });
}

export function runGame(game) {
    game.callMain([]);
}
