// «Летопись»'s decisions: which journals go into the list, its order (the
// best first), and the dates it shows.
import assert from "node:assert/strict";
import {test} from "node:test";

import {bestFirst, dateWords, finishedRun, hasInputs} from "../../../web/annals.js";
import {keepAside, keptAside, readAside} from "../../../web/storage.js";

const HEADER = "korolevstvo-journal 2\nrules 1\ngame 1.2.0\nseed 1\ntitle no\n";

test(
    "a journal goes into the list once it holds an input; a run that left the menu is done", () => {
        const cases = [
            [HEADER, false, false], [HEADER + "k 49\n", true, false],
            [HEADER + "k 49\nl 100\n", true, false], [HEADER + "k 51\nend\n", true, true],
            [HEADER + "k 51\nend", true, false],  // a torn last line: not yet ended
        ];
        for (const [text, inputs, finished] of cases) {
            assert.equal(hasInputs(text), inputs, text);
            assert.equal(finishedRun(text), finished, text);
        }
    });

test("the best first: finished by score, then going on by years, the refused last", () => {
    const row = (name, told) => ({name, told});
    const rows = [
        row("refused", {ok: false, error: "?"}),
        row("short", {ok: true, finished: false, years: 3}),
        row("low", {ok: true, finished: true, score: 65, years: 1}),
        row("long", {ok: true, finished: false, years: 12}),
        row("high", {ok: true, finished: true, score: 664, years: 50}),
        row("negative", {ok: true, finished: true, score: -5, years: 2}),
    ];
    assert.deepEqual(
        bestFirst(rows).map((r) => r.name),
        ["high", "low", "negative", "long", "short", "refused"]);
    assert.equal(rows[0].name, "refused", "the list given is left as it was");
});

test("a date as the list shows it", () => {
    assert.equal(dateWords(new Date(2026, 11, 31, 9, 5)), "31.12.2026 09:05");
    assert.equal(dateWords(new Date(2027, 0, 1, 23, 59)), "01.01.2027 23:59");
});

test("a reign kept for the list keeps its date, and no reason to offer it at a load", () => {
    const items = new Map();
    const store = {
        getItem: (k) => (items.has(k) ? items.get(k) : null),
        setItem: (k, v) => items.set(k, String(v)),
        removeItem: (k) => items.delete(k),
    };
    const key = keepAside(store, HEADER + "k 51\nend\n", undefined, "31.12.2026 12:00");
    assert.deepEqual(keptAside(store), [{key, date: "31.12.2026 12:00"}]);
    assert.equal(readAside(store, key), HEADER + "k 51\nend\n");
});
