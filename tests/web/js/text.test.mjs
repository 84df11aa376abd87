// Text from elsewhere as the page shows it: a file's name in a message, a
// cell of the screen, the plain log's tail and blocks.
import assert from "node:assert/strict";
import {test} from "node:test";

import {BLOCK_CHARS, intoBlocks, tail} from "../../../web/log.js";
import {shownName} from "../../../web/notice.js";
import {cellText} from "../../../web/screen.js";

test("a file's name is quoted as the game's messages quote it", () => {
    const cases = [
        ["журнал 5.journal", "журнал 5.journal"],
        ["a\x1b]0;x\x07\r\x7f.journal", "a\\x1B]0;x\\x07\\x0D\\x7F.journal"],
        ["\x9b31m\x85\xa0", "\\xC2\\x9B31m\\xC2\\x85\xa0"],
        ["lanruoj.\u202e\u202a\u202b\u202c\u202d", "lanruoj.\\u202E\\u202A\\u202B\\u202C\\u202D"],
        ["x\u2066\u2067\u2068\u2069y\u200f", "x\\u2066\\u2067\\u2068\\u2069y\u200f"],
        ["\ud800z", "\\uD800z"],
    ];
    for (const [name, want] of cases) assert.equal(shownName(name), want);
    assert.equal(shownName("\u202eяzz", 2), "\\u202Eя…");
    assert.equal(shownName("яя", 2), "яя");
});

test(
    "a cell holds one character in its column: controls blank or ?, a letter of a right-to-left script isolated",
    () => {
        const cases = [
            [0x41, "A"],
            [0x44f, "я"],
            [0x2588, "█"],
            [0x2500, "─"],
            [0x3c, "&lt;"],
            [0x1b, " "],
            [0x7f, " "],
            [0x9b, "?"],
            [0x85, "?"],
            [0xa0, "\xa0"],
            [0x202e, "?"],
            [0x2067, "?"],
            [0x200f, "?"],
            [0x61c, "?"],
            [0x5d0, "<bdi>\u05d0</bdi>"],
            [0x627, "<bdi>\u0627</bdi>"],
        ];
        for (const [ch, want] of cases) assert.equal(cellText(ch), want, ch.toString(16));
    });

test(
    "the log keeps the end of the text from a line's start, in blocks begun at a line's start",
    () => {
        assert.equal(tail("abc\ndef\nghi\n", 100), "abc\ndef\nghi\n");
        assert.equal(tail("abc\ndef\nghi\n", 8), "def\nghi\n");
        assert.equal(tail("abc\ndef\nghi\n", 7), "ghi\n");
        assert.equal(tail("abcdefgh", 3), "fgh");  // no line's start in the end: cut where it falls
        const cases = [
            // [last block's size, whether it ends a line, text, what it takes, what begins anew]
            [0, false, "a\nb", "a\nb", null],
            [BLOCK_CHARS, true, "a\nb", "", "a\nb"],
            [BLOCK_CHARS, false, "a\nb\nc", "a\n", "b\nc"],
            [BLOCK_CHARS, false, "ab", "ab", null],
            [BLOCK_CHARS, false, "ab\n", "ab\n", null],
        ];
        for (const [size, endsLine, text, last, next] of cases)
            assert.deepEqual(intoBlocks(size, endsLine, text), {last, next}, JSON.stringify(text));
    });
