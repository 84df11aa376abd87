// Every call between the page and the game, by name. The game (its console in
// console/web/) calls the methods of the object made here, as Module.page;
// the page calls the game's korolevstvo.js through loadGame and runGame.

import {button, downloadLink} from "./notice.js";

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
        // The next input already typed, or NO_INPUT.
        takeInput() {
            return input.take();
        },
        // The game's wait for the next input, kind "key" or "line"; with
        // ms >= 0 it gives TIMED_OUT when none came within ms milliseconds.
        waitInput(kind, ms) {
            return input.wait(kind, ms);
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
        // The journal: a line added (input: one more input in it), the whole
        // journal written anew, the count of inputs it holds. False when the
        // browser cannot keep it.
        journalAppend(text, isInput) {
            return journal.append(text, isInput);
        },
        journalStore(text) {
            return journal.keep(text);
        },
        journalInputs(n) {
            journal.setInputs(n);
        },
        // A message above the game; with offerStored, the journal the browser
        // held is offered for download before it is replaced.
        notice(text, offerStored) {
            notices.show(
                text, offerStored ? downloadLink(run.stood, "Скачать прежний журнал") : null);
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

// The game's module (korolevstvo.js, loaded before the page's modules, and
// its .wasm), fetched and compiled at once; its main is run by runGame.
export function loadGame(page, failed) {
    return globalThis.createKorolevstvo({
        page: page,
        noInitialRun: true,
        onAbort: (what) => failed(String(what)),
    });
}

export function runGame(game) {
    game.callMain([]);
}
