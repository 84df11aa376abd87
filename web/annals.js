// «Летопись»: the list of this browser's reigns, finished and unfinished,
// the best first, each told by the game's own chronicle (date, seed, years,
// score, verdict); from the list a reign is replayed, downloaded, shared as a
// link, its chart shown, or removed after a question. A finished run's journal
// is kept in the list when a new reign begins, and so is the reign left for
// «Новая партия»; where the storage is short, the page says so and keeps what
// it has. The list and the chart stand outside the 80x25 screen.

import {chartElement, chronicleModule, makeTeller} from "./chronicle.js";
import {LINK_PREFIX, pack, withoutFragment} from "./link.js";
import {button, downloadLink} from "./notice.js";
import {dropAside, keepAside, keepDropped, keptAside, readAside} from "./storage.js";

const $ = (id) => document.getElementById(id);

const SHORT = "Места в браузере не хватает, чтобы сохранить партию в «Летописи»: скачайте её " +
    "журнал («Скачать журнал») и освободите место; всё, что уже хранится, остаётся на месте.";

// Whether a journal holds any input, and whether its run left through the
// menu's exit (its last line "end").
export function hasInputs(text) {
    return /^[kl] /m.test(text);
}
export function finishedRun(text) {
    return text.endsWith("\nend\n");
}

// The list's order, the best first: finished reigns by their score, the
// highest first; then those going on, the longest first; the refused last.
export function bestFirst(rows) {
    const rank = (r) => (!r.told.ok ? 2 : r.told.finished ? 0 : 1);
    return [...rows].sort(
        (a, b) => rank(a) - rank(b) ||
            (rank(a) === 0 ? b.told.score - a.told.score :
                             (b.told.years || 0) - (a.told.years || 0)));
}

// A date as the list shows it: "31.12.2026 23:59".
export function dateWords(d) {
    const two = (n) => String(n).padStart(2, "0");
    return two(d.getDate()) + "." + two(d.getMonth() + 1) + "." + d.getFullYear() + " " +
        two(d.getHours()) + ":" + two(d.getMinutes());
}

// Keeps a reign's journal in the list; false where the storage is short.
function keepInList(local, text) {
    return keepAside(local, text, undefined, dateWords(new Date())) !== null;
}

export function setUpAnnals(run) {
    const {journal, notices} = run;
    const local = journal.storage;
    const tell = makeTeller(() => chronicleModule(run.compiled));
    const panel = $("annals");

    // A run that left through the menu's exit is done with: its journal goes
    // into the list before a new reign takes its place, or stays where it is.
    run.keepFinished = () => {
        if (run.replay !== null || !finishedRun(run.stood) || !local) return;
        if (keepInList(local, run.stood)) {
            journal.forget();
            run.stood = "";
            journal.text = "";
            run.data.journal = new Uint8Array(0);
        } else {
            journal.keepOut = true;
            notices.show(SHORT);
        }
    };

    // «Новая партия»: the reign played so far stays in the list.
    run.keepForNew = () => {
        if (run.replay !== null || !hasInputs(journal.text)) return true;
        if (!local || keepInList(local, journal.text)) return true;
        notices.show(SHORT);
        return false;
    };

    function close() {
        panel.hidden = true;
        $("chronicle").focus();
        run.giveBack();
    }

    function showChart(told) {
        const figure = $("annals-chart");
        figure.replaceChildren(chartElement(told.svg), button("Закрыть график", () => {
                                   figure.hidden = true;
                               }));
        figure.hidden = false;
        figure.scrollIntoView({block: "nearest"});
    }

    async function share(text, at) {
        try {
            const field = document.createElement("input");
            field.readOnly = true;
            field.setAttribute("aria-label", "Ссылка на партию");
            field.value = withoutFragment(location.href) + LINK_PREFIX + await pack(text);
            at.replaceChildren(field);
            field.select();
        } catch {
            $("annals-note").textContent =
                "Ссылку сделать не удалось: этот браузер не умеет сжимать журнал.";
        }
    }

    function replay(text) {
        if (!keepDropped(run.session, new TextEncoder().encode(text), "журнал из «Летописи»")) {
            $("annals-note").textContent =
                "Запись не показать: хранилище браузера выключено или полно.";
            return;
        }
        location.replace(withoutFragment(location.href));
    }

    function row(entry) {
        const {told, text} = entry;
        const tr = document.createElement("tr");
        const cell = (content) => {
            const td = document.createElement("td");
            if (typeof content === "string")
                td.textContent = content;
            else
                td.append(content);
            tr.append(td);
            return td;
        };
        cell(entry.date);
        if (told.ok) {
            cell(String(told.seed));
            cell(String(told.years));
            cell(told.finished ? String(told.score) : "—");
            cell(told.finished ? told.verdict || told.end : entry.current ? "идёт" : "не окончено");
        } else {
            cell("");
            cell("");
            cell("");
            cell(told.error);
        }
        const actions = document.createElement("span");
        const linkAt = document.createElement("span");
        actions.append(
            button("Показать", () => replay(text)), downloadLink(text, "Скачать"),
            button("Ссылка", () => share(text, linkAt)));
        if (told.ok && told.svg) actions.append(button("График", () => showChart(told)));
        if (!entry.current) {
            actions.append(button("Удалить", () => {
                if (!confirm("Удалить эту партию из «Летописи»? Её журнал пропадёт из браузера."))
                    return;
                if (!dropAside(local, entry.key))
                    $("annals-note").textContent =
                        "Удалить не удалось: хранилище браузера не даёт.";
                fill();
            }));
        }
        actions.append(linkAt);
        cell(actions);
        return tr;
    }

    async function fill() {
        const rows = [];
        if (run.replay === null && hasInputs(journal.text))
            rows.push({current: true, text: journal.text, date: "сейчас"});
        for (const e of keptAside(local)) {
            const text = readAside(local, e.key);
            if (text) rows.push({key: e.key, text, date: e.date || ""});
        }
        for (const r of rows)
            r.told = await tell(r.text, "журнал в браузере", r.current ? "" : r.date);
        const body = $("annals-list").tBodies[0];
        body.replaceChildren(...bestFirst(rows).map(row));
        $("annals-note").textContent =
            rows.length ? "" : "В этом браузере ещё нет ни одной партии.";
    }

    $("chronicle").addEventListener("click", () => {
        if (!panel.hidden) {
            close();
            return;
        }
        panel.hidden = false;
        $("annals-chart").hidden = true;
        $("annals-note").textContent = "Летопись собирается…";
        fill().catch((e) => ($("annals-note").textContent = "Летопись не собрать: " + e));
        $("annals-close").focus();
    });
    $("annals-close").addEventListener("click", close);
}
