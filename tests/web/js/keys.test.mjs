// The page's keys: what a key event sends, as xterm sends it.
import assert from "node:assert/strict";
import {test} from "node:test";

import {plainKeyOf, sequenceOf, typedKeys} from "../../../web/keys.js";

const key = (k, mods = {}) =>
    ({key: k, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, ...mods});

test("a key event gives what xterm sends, or nothing for the browser's own", () => {
    const cases = [
        [key("a"), "a"],
        [key("ж"), "ж"],
        [key("Enter"), "\r"],
        [key("Backspace"), "\x7f"],
        [key("Tab"), "\t"],
        [key("Tab", {shiftKey: true}), "\x1b[Z"],
        [key("Escape"), "\x1b"],
        [key("ArrowUp"), "\x1b[A"],
        [key("F1"), "\x1bOP"],
        [key("F12"), "\x1b[24~"],
        [key("Delete"), "\x1b[3~"],
        [key("u", {ctrlKey: true}), "\x15"],
        [key("W", {ctrlKey: true}), "\x17"],
        [key(" ", {ctrlKey: true}), "\0"],
        [key("[", {ctrlKey: true}), "\x1b"],
        [key("ArrowLeft", {ctrlKey: true}), "\x1b[D"],
        // AltGr: Ctrl and Alt together give a character.
        [key("@", {ctrlKey: true, altKey: true}), "@"],
        // A character outside the basic plane is one key.
        [key("😀"), "😀"],
        [key("c", {ctrlKey: true}), null],
        [key("PageUp", {ctrlKey: true}), null],
        [key("x", {altKey: true}), null],
        [key("v", {metaKey: true}), null],
        [key("Shift", {shiftKey: true}), null],
        [key("Dead"), null],
        [key("Unidentified"), null],
    ];
    for (const [e, want] of cases) assert.equal(sequenceOf(e), want, JSON.stringify(e));
});

test("the plain line takes Enter, Esc, Backspace and characters, nothing with a modifier", () => {
    const cases = [
        [key("Enter"), "\r"],
        [key("Escape"), "\x1b"],
        [key("Backspace"), "\x7f"],
        [key("5"), "5"],
        [key("Tab"), null],
        [key("ArrowUp"), null],
        [key("y", {ctrlKey: true}), null],
    ];
    for (const [e, want] of cases) assert.equal(plainKeyOf(e), want, JSON.stringify(e));
});

test("text without key events is a key a character, a line break Enter", () => {
    assert.deepEqual(typedKeys("1\n2😀"), ["1", "\r", "2", "😀"]);
    assert.deepEqual(typedKeys(""), []);
});
