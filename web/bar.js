// The bar under the screen: the journal downloaded, a journal file replayed,
// a link to the reign, a new reign.

import {JOURNAL_MAX, LINK_PREFIX, pack, withoutFragment} from "./link.js";
import {downloadLink, shownName} from "./notice.js";
import {keepDropped} from "./storage.js";

const $ = (id) => document.getElementById(id);
// How long a downloaded journal's copy is kept, for a browser that reads it
// late (the click's download begins at once).
const DOWNLOAD_KEPT_MS = 1000;

// The journal the bar acts on: the replay's while one is shown.
function currentJournal(run) {
    return run.replay !== null ? new TextDecoder().decode(run.replay.bytes) : run.journal.text;
}

// A journal file, chosen or dropped, is replayed after a reload: the page
// starts afresh with it, and the reign in the browser waits untouched.
async function replayFile(run, file) {
    if (!file) return;
    if (file.size > JOURNAL_MAX) {
        run.notices.show(
            "korolevstvo: " + shownName(file.name) + ": файл слишком велик для журнала");
        return;
    }
    let buf;
    try {
        buf = await file.arrayBuffer();
    } catch {
        run.notices.show("korolevstvo: " + shownName(file.name) + ": файл не удалось прочесть");
        return;
    }
    if (buf.byteLength === 0) {
        run.notices.show("korolevstvo: " + shownName(file.name) + ": файл пуст");
        return;
    }
    if (!keepDropped(run.session, new Uint8Array(buf), file.name)) {
        run.notices.show(
            "korolevstvo: " + shownName(file.name) +
            (run.session ? ": файл слишком велик для показа в браузере" :
                           ": запись не показать: хранилище браузера выключено"));
        return;
    }
    location.replace(withoutFragment(location.href));
}

async function share(run) {
    const link = $("link");
    let code;
    try {
        code = await pack(currentJournal(run));
    } catch {
        run.notices.show("Ссылку сделать не удалось: этот браузер не умеет сжимать журнал.");
        return;
    }
    link.value = location.origin + location.pathname + LINK_PREFIX + code;
    link.hidden = false;
    if (navigator.clipboard) navigator.clipboard.writeText(link.value).catch(() => {});
}

export function setUpBar(run) {
    $("download").addEventListener("click", () => {
        const a = downloadLink(currentJournal(run), "");
        document.body.appendChild(a);
        a.click();
        a.remove();
        // The browser has the file once the click is handled: the journal's
        // copy is not kept for the page's life.
        setTimeout(() => URL.revokeObjectURL(a.href), DOWNLOAD_KEPT_MS);
        run.backToGame();
    });
    $("file").addEventListener("change", (e) => {
        run.backToGame();
        replayFile(run, e.target.files[0]);
    });
    $("file").addEventListener("cancel", () => run.backToGame());
    document.addEventListener("dragover", (e) => {
        e.preventDefault();
        document.body.classList.add("dropping");
    });
    document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
    document.addEventListener("drop", (e) => {
        e.preventDefault();
        document.body.classList.remove("dropping");
        replayFile(run, e.dataTransfer.files[0]);
    });
    // The link stands in the bar, copied where the browser lets the page.
    $("share").addEventListener("click", () => share(run).finally(() => run.backToGame()));
    $("new").addEventListener("click", () => {
        // The reign played so far stays in «Летопись».
        if (!run.keepForNew()) return run.backToGame();
        run.journal.forget();
        run.leaveReplay();
    });
}
