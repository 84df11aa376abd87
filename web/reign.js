// What the page says and offers about the reign kept in the browser: a
// journal kept aside (one it cannot take up, or a reign set aside for a new
// seed) offered for download or to be dropped; the reign held by another tab;
// the storage full; a number half typed, typed again after a reload.

import {button, downloadLink} from "./notice.js";
import {dropAside, forgetTyped, keepAside, keepTyped, keptAside, readAside, typedAt,} from "./storage.js";

const $ = (id) => document.getElementById(id);

const ELSEWHERE =
    "Партия уже идёт в другой вкладке этого браузера: закройте её, и партия продолжится здесь.";
const FULL = "Хранилище браузера для этой страницы полно: ход не сохранён, и игра ждёт. Скачайте " +
    "журнал («Скачать журнал») и освободите место: удалите прежние журналы или данные " +
    "этого сайта в настройках браузера. Игра продолжится сама, как только место появится.";

// The seed a journal's header names, or "?".
function seedOf(text) {
    const m = /^seed (\d+)$/m.exec(text);
    return m ? m[1] : "?";
}

// The download of a journal kept aside and the choice to drop it: either
// takes it out of the browser.
function asideOffer(run, storage, key) {
    const span = document.createElement("span");
    // Still full: the page goes on saying so; otherwise the next one kept.
    const gone = (text) => {
        if (run.journal.full)
            run.storageFull(true);
        else if (!run.offerAside(true))
            run.notices.show(text);
    };
    const down = downloadLink(readAside(storage, key), "Скачать его");
    down.addEventListener("click", () => {
        // The click has given the browser the file; the link's address is
        // freed once the download has begun.
        setTimeout(() => URL.revokeObjectURL(down.href), 1000);
        dropAside(storage, key);
        gone("Журнал скачан (korolevstvo.journal) и из браузера удалён.");
    });
    const drop = button("Удалить его из браузера", () => {
        if (!confirm("Удалить этот журнал из браузера? Вернуть его будет нельзя.")) return;
        dropAside(storage, key);
        gone("Журнал удалён из браузера.");
    });
    span.append(down, " ", drop);
    return span;
}

export function setUpReign(run) {
    const {journal, notices, input} = run;
    const local = journal.storage;
    let waitingReign = false;

    // A journal kept aside, offered one at a time as the reign begins, when
    // nothing else is said, or in place of what is (force); false when none.
    run.offerAside = (force) => {
        const first = keptAside(local).find((e) => e.why && readAside(local, e.key) !== "");
        if (!first || (!force && notices.text())) return false;
        notices.show(
            "В браузере хранится ещё один журнал (" + first.why + "):",
            asideOffer(run, local, first.key));
        return true;
    };
    run.reignBegun = () => run.offerAside(false);

    run.notice = (text, kind) => {
        if (kind === "storedRefused") {
            // Kept aside before the new reign's journal takes its place; where
            // it cannot be, the new reign is not stored at all.
            const key = keepAside(local, run.stood, text);
            if (key === null) {
                journal.keepOut = true;
                notices.show(text, downloadLink(run.stood, "Скачать прежний журнал"));
            } else {
                notices.show(
                    text + "\nЖурнал сохранён в браузере рядом с новой партией, пока вы его " +
                        "не скачаете или не удалите:",
                    asideOffer(run, local, key));
            }
        } else if (kind === "replayRefused") {
            run.forgetReplay();
            notices.show(text);
        } else if (kind === "otherSeed") {
            notices.show(text, button("Начать новую партию", () => {
                             const why = "партия с начальным числом " + seedOf(journal.text) +
                                 ", отложенная ради новой";
                             if (keepAside(local, journal.text, why) === null) {
                                 notices.show(
                                     "Места в браузере не хватает, чтобы отложить партию: " +
                                     "скачайте её журнал и освободите место.");
                                 return;
                             }
                             journal.forget();
                             location.reload();
                         }));
        } else {
            notices.show(text);
        }
    };

    // The game waits to take up the reign: another tab has it.
    function elsewhere() {
        const said = notices.text();
        notices.show(said && !said.startsWith(ELSEWHERE) ? said + "\n" + ELSEWHERE : ELSEWHERE);
        $("game").hidden = true;
        $("plain").hidden = true;
    }
    run.waitReign = () => {
        waitingReign = true;
        if (journal.holding === "denied") elsewhere();
        return journal.whenHeld().then(() => {
            waitingReign = false;
            // The other tab has gone: the reign as it left it, and nothing
            // typed here meanwhile.
            run.readStored();
            input.drop();
            if (notices.text().includes(ELSEWHERE)) notices.hide();
            $("game").hidden = run.plain.on;
            $("plain").hidden = !run.plain.on;
            // The screen fitted to the room it has again, the notice gone.
            run.screen.fit();
        });
    };
    run.lockAnswered = (state) => {
        if (state === "denied" && waitingReign) elsewhere();
    };

    // With a journal kept aside, the room it takes is offered at once.
    run.storageFull = (full) => {
        if (full) {
            const first = keptAside(local).find((e) => readAside(local, e.key) !== "");
            if (first)
                notices.show(
                    FULL + "\nОтложенный журнал" + (first.why ? " (" + first.why + ")" : "") + ":",
                    asideOffer(run, local, first.key));
            else
                notices.show(FULL);
        } else if (notices.text().startsWith(FULL)) {
            notices.hide();
        }
    };

    // A number half typed: its keys kept as the game takes them (or the plain
    // console's line as it is edited), typed again when the game asks for
    // the same number after a reload.
    let keys = [];
    let asked = false;
    run.typing = {
        waits(kind) {
            if (asked || kind !== "line" || run.replay !== null) return;
            asked = true;
            const t = typedAt(local, journal.text.length);
            if (t === null) return;
            if (t.keys && !run.plain.on)
                input.queue.unshift(...t.keys);
            else if (t.text !== undefined && run.plain.on)
                $("line").value = t.text;
        },
        handed(c, kind) {
            if (kind !== "line" || run.replay !== null || run.plain.on) return;
            keys.push(c);
            keepTyped(local, journal.text.length, {keys});
        },
        line(text) {
            if (run.replay === null) keepTyped(local, journal.text.length, {text});
        },
        done() {
            keys = [];
            forgetTyped(local);
        },
    };
}
