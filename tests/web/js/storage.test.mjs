// The journal's decisions: when it is written, when input passes, what the
// lock's answer does; and a dropped file kept for the reload.
import assert from "node:assert/strict";
import {test} from "node:test";

import {droppedFile, forgetDropped, hasDropped, Journal, keepDropped} from "../../../web/storage.js";

// A storage as the browser's: a map, full past a size, or refusing every use.
class Store {
    constructor(room = Infinity) {
        this.items = new Map();
        this.room = room;
    }
    getItem(k) {
        return this.items.has(k) ? this.items.get(k) : null;
    }
    setItem(k, v) {
        if (v.length > this.room) throw new Error("QuotaExceededError");
        this.items.set(k, v);
    }
    removeItem(k) {
        this.items.delete(k);
    }
}
const blocked = {
    getItem() {
        throw new Error("SecurityError");
    },
    setItem() {
        throw new Error("SecurityError");
    },
    removeItem() {
        throw new Error("SecurityError");
    },
};

test("without a lock to ask for, every line is written at once and input passes", () => {
    const store = new Store();
    const counts = [];
    const j = new Journal(store, false, (n) => counts.push(n));
    assert.ok(j.mayTakeInput());
    assert.ok(j.keep("title no\n"));
    assert.ok(j.append("k 49\n", true));
    assert.ok(j.append("x\n", false));
    assert.equal(store.getItem("korolevstvo.journal"), "title no\nk 49\nx\n");
    assert.deepEqual(counts, [1]);
    assert.equal(j.read(), "title no\nk 49\nx\n");
});

test(
    "until the lock is answered nothing is written and no input passes; the answer decides", () => {
        const cases = [
            // answer, replaying: whether input then passes, what is stored, whether more is kept
            ["granted", false, true, "title no\n", true],
            ["denied", false, false, null, false],
            ["denied", true, true, null, false],
        ];
        for (const [answer, replaying, passes, stored, keeps] of cases) {
            const store = new Store();
            const j = new Journal(store, true);
            assert.ok(j.keep("title no\n"));
            assert.equal(store.getItem("korolevstvo.journal"), null);
            assert.equal(j.mayTakeInput(), false);
            if (answer === "granted")
                j.granted();
            else
                j.denied(replaying);
            const what = answer + (replaying ? " replaying" : "");
            assert.equal(j.mayTakeInput(), passes, what);
            assert.equal(store.getItem("korolevstvo.journal"), stored, what);
            assert.equal(j.append("k 49\n", true), keeps, what);
        }
    });

test("a journal that cannot be written is not kept, and nothing more after it", () => {
    const store = new Store(12);
    const j = new Journal(store, false);
    assert.ok(j.keep("title no\n"));
    assert.equal(j.append("k 49\n", true), false);
    assert.equal(j.text, "title no\n");
    assert.equal(j.inputs, 0);
    assert.equal(j.append("x", false), false);
    for (const s of [blocked, null]) {
        const b = new Journal(s, false);
        assert.equal(b.read(), "");
        assert.equal(b.keep("title no\n"), false);
        b.forget();
    }
});

test("a reign is under way until the menu's exit ends its journal", () => {
    const j = new Journal(new Store(), false);
    for (const [text, ongoing] of [
             ["", false], ["title no\nk 49\n", true], ["title no\nk 51\nend\n", false]]) {
        j.text = text;
        assert.equal(j.ongoing(), ongoing, text);
    }
});

test("a dropped file is kept as its bytes with its name, and forgotten", () => {
    const session = new Store();
    assert.equal(droppedFile(session), null);
    assert.equal(hasDropped(session), false);
    const bytes = Uint8Array.from([0, 10, 0xd0, 0xb6, 255]);
    assert.ok(keepDropped(session, bytes, "мой.journal"));
    assert.ok(hasDropped(session));
    assert.deepEqual(droppedFile(session), {bytes, name: "мой.journal"});
    forgetDropped(session);
    assert.equal(droppedFile(session), null);
    assert.equal(keepDropped(new Store(2), bytes, "x"), false);
    for (const s of [blocked, null]) {
        assert.equal(droppedFile(s), null);
        assert.equal(hasDropped(s), false);
        forgetDropped(s);
    }
});
