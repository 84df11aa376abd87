// The journal's decisions: when it is written, when input passes, what the
// lock's answer does; and a dropped file kept for the reload.
import assert from "node:assert/strict";
import {test} from "node:test";

import {askLock, dropAside, droppedFile, forgetDropped, FULL, hasDropped, Journal, keepAside, keepDropped, keepTyped, keptAside, LOST, readAside, typedAt, WRITTEN,} from "../../../web/storage.js";

// A storage as the browser's: a map, full past a size (of all its values, as
// the browser counts an origin's), or refusing every use.
class Store {
    constructor(room = Infinity) {
        this.items = new Map();
        this.room = room;
    }
    getItem(k) {
        return this.items.has(k) ? this.items.get(k) : null;
    }
    setItem(k, v) {
        let used = v.length;
        for (const [key, value] of this.items)
            if (key !== k) used += value.length;
        if (used > this.room) throw Object.assign(new Error("full"), {name: "QuotaExceededError"});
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
    assert.equal(j.append("k 49\n", true), WRITTEN);
    assert.equal(j.append("x\n", false), WRITTEN);
    assert.equal(store.getItem("korolevstvo.journal"), "title no\nk 49\nx\n");
    assert.deepEqual(counts, [1]);
    assert.equal(j.read(), "title no\nk 49\nx\n");
});

test(
    "until the lock is answered nothing is written and no input passes; the answer decides", () => {
        const cases = [
            // answer, replaying: whether input then passes, what is stored, whether more is kept
            ["held", false, true, "title no\n", WRITTEN],
            ["denied", false, false, null, LOST],
            ["denied", true, true, null, LOST],
            ["off", false, true, null, LOST],
        ];
        for (const [answer, replaying, passes, stored, keeps] of cases) {
            const store = new Store();
            const j = new Journal(store, true);
            assert.ok(j.keep("title no\n"));
            assert.equal(store.getItem("korolevstvo.journal"), null);
            assert.equal(j.mayTakeInput(), false);
            assert.equal(j.reignHeld(), false);
            j.answer(answer, replaying);
            const what = answer + (replaying ? " replaying" : "");
            assert.equal(j.reignHeld(), answer !== "denied", what);
            assert.equal(j.mayTakeInput(), passes, what);
            assert.equal(store.getItem("korolevstvo.journal"), stored, what);
            assert.equal(j.append("k 49\n", true), keeps, what);
        }
    });

test("a journal that cannot be written is not kept, and nothing more after it", () => {
    for (const s of [blocked, null, new Store(4)]) {
        const b = new Journal(s, false);
        assert.equal(b.read(), "");
        assert.equal(b.keep("title no\n"), false);
        assert.equal(b.append("k 49\n", true), LOST);
        assert.equal(b.inputs, 0);
        b.forget();
    }
});

test(
    "a line the full storage has no room for waits, and is stored once there is room", async () => {
        const store = new Store(20);
        store.setItem("other", "x".repeat(8));
        const counts = [];
        const j = new Journal(store, false, (n) => counts.push(n), 1);
        assert.ok(j.keep("title no\n"));
        assert.equal(j.append("k 49\n", true), FULL);
        assert.equal(j.text, "title no\nk 49\n");  // the download holds it
        assert.equal(store.getItem("korolevstvo.journal"), "title no\n");
        assert.deepEqual(counts, []);
        const room = j.room();
        await new Promise((r) => setTimeout(r, 10));
        assert.deepEqual(counts, []);  // still full: still waiting
        store.removeItem("other");
        assert.equal(await room, WRITTEN);
        assert.equal(store.getItem("korolevstvo.journal"), "title no\nk 49\n");
        assert.deepEqual(counts, [1]);
        assert.equal(j.append("k 50\n", true), WRITTEN);
    });

test("the lock: held at once, or once the other tab lets it go, or refused", async () => {
    // The browser's locks as far as the page uses them: one holder at a time,
    // ifAvailable, a queue, a refusal.
    class Locks {
        constructor(refuse) {
            this.refuse = refuse;
            this.held = false;
            this.queue = [];
        }
        async request(name, opts, cb) {
            if (typeof opts === "function") cb = opts;
            if (this.refuse) throw new Error("The request was denied.");
            if (this.held) {
                if (opts.ifAvailable) return cb(null);
                await new Promise((r) => this.queue.push(r));
            }
            this.held = true;
            return cb({name});
        }
        letGo() {
            this.held = false;
            const next = this.queue.shift();
            if (next) next();
        }
    }
    const told = async (locks) => {
        const said = [];
        askLock(locks, (s) => said.push(s));
        await new Promise((r) => setTimeout(r, 1));
        return said;
    };
    const locks = new Locks(false);
    assert.deepEqual(await told(locks), ["held"]);
    const j = new Journal(new Store(), true);
    j.answer("denied", false);
    const taken = j.whenHeld();
    j.answer("held");
    await taken;
    assert.ok(j.mayTakeInput());
    // the first tab closed: the second takes the reign up by itself
    const said = [];
    askLock(locks, (s) => said.push(s));
    await new Promise((r) => setTimeout(r, 1));
    locks.letGo();
    await new Promise((r) => setTimeout(r, 1));
    assert.deepEqual(said, ["denied", "held"]);
    assert.deepEqual(await told(new Locks(true)), ["off"]);
    assert.deepEqual(
        await told({
            request() {
                throw new Error("SecurityError");
            },
        }),
        ["off"]);
});

test("journals kept aside: each under a key of its own, listed, read, dropped", () => {
    const store = new Store();
    assert.deepEqual(keptAside(store), []);
    const a = keepAside(store, "journal a\n", "другие правила");
    store.setItem("korolevstvo.journal.2", "not listed");  // never taken
    const b = keepAside(store, "journal b\n", "другое число");
    assert.notEqual(a, b);
    assert.notEqual(b, "korolevstvo.journal.2");
    assert.equal(store.getItem("korolevstvo.journal.2"), "not listed");
    assert.deepEqual(
        keptAside(store), [{key: a, why: "другие правила"}, {key: b, why: "другое число"}]);
    assert.equal(readAside(store, b), "journal b\n");
    assert.ok(dropAside(store, a));
    assert.deepEqual(keptAside(store), [{key: b, why: "другое число"}]);
    assert.equal(readAside(store, a), "");
    store.setItem("korolevstvo.journals", "{broken");
    assert.deepEqual(keptAside(store), []);
    // No room: nothing changes.
    const full = new Store(30);
    full.setItem("korolevstvo.journal", "x".repeat(20));
    assert.equal(keepAside(full, "y".repeat(20), "why"), null);
    assert.deepEqual([...full.items.keys()], ["korolevstvo.journal"]);
    for (const s of [blocked, null]) {
        assert.equal(keepAside(s, "j", "why"), null);
        assert.deepEqual(keptAside(s), []);
    }
});

test("a number half typed comes back only where the journal stood", () => {
    const store = new Store();
    assert.equal(typedAt(store, 10), null);
    keepTyped(store, 10, {keys: [49, -1, 50, -1]});
    assert.deepEqual(typedAt(store, 10), {keys: [49, -1, 50, -1]});
    assert.equal(typedAt(store, 15), null);
    keepTyped(store, 15, {text: "12 3"});
    assert.deepEqual(typedAt(store, 15), {text: "12 3"});
    for (const bad of ["{", "{\"at\": 15, \"keys\": [\"x\"]}", "{\"at\": 15}"])
        assert.equal(typedAt(Object.assign(new Store(), {getItem: () => bad}), 15), null, bad);
    keepTyped(blocked, 1, {text: "1"});
    assert.equal(typedAt(blocked, 1), null);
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
