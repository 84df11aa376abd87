// The input the game waits on: the order kept, one rule for whether it passes.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Input, KEY_END, NO_INPUT, TIMED_OUT} from "../../../web/input.js";

test("typed keys come in order, each ended, and only while input may pass", async () => {
    let open = false;
    const shown = [];
    const input = new Input(() => open, (kind) => shown.push(kind));
    input.send("ж");
    input.send("\x1b[A");
    assert.equal(input.take(), NO_INPUT);
    const waited = input.wait("line", -1);
    assert.deepEqual(shown, ["line"]);
    open = true;
    input.deliver();
    assert.equal(await waited, "ж".codePointAt(0));
    assert.deepEqual(shown, ["line", ""]);
    assert.equal(input.waitingFor, "line");
    const rest = [];
    for (let c = input.take(); c !== NO_INPUT; c = input.take()) rest.push(c);
    assert.deepEqual(rest, [KEY_END, 0x1b, 0x5b, 0x41, KEY_END]);
});

test("a wait with a limit ends with nothing, and a key after it waits for the next", async () => {
    const input = new Input(() => true, () => {});
    assert.equal(await input.wait("key", 5), TIMED_OUT);
    input.send("1");
    input.drop();
    assert.equal(input.take(), NO_INPUT);
    const waited = input.wait("", 1000);
    assert.equal(input.waitingFor, "key");
    input.send("y");
    assert.equal(await waited, "y".codePointAt(0));
});
