// The link's codec: a journal there and back, and the links that hold none.
import assert from "node:assert/strict";
import {test} from "node:test";
import zlib from "node:zlib";

import {DAMAGED, JOURNAL_MAX, linkCode, LinkError, pack, TOO_LARGE, unpack, withoutFragment} from "../../../web/link.js";

// A node whose CompressionStream lacks raw deflate (before 20.12) gets it from
// zlib, as the browsers have it: the codec around it is what is tested.
try {
    new CompressionStream("deflate-raw");
} catch {
    const {Duplex} = await import("node:stream");
    const streams = (make) => class {
        constructor() {
            return Duplex.toWeb(make());
        }
    };
    globalThis.CompressionStream = streams(() => zlib.createDeflateRaw());
    globalThis.DecompressionStream = streams(() => zlib.createInflateRaw());
}

const decode = (bytes) => new TextDecoder().decode(bytes);

test("a journal comes back byte for byte, in characters an address keeps", async () => {
    const journals = [
        "", "korolevstvo journal 2\nseed 5\ntitle no\nk 49\nl 15 7 \n",
        "k 166\n".repeat(5000) + "ж😀\n"
    ];
    for (const text of journals) {
        const code = await pack(text);
        assert.match(code, /^[A-Za-z0-9_-]*$/);
        assert.equal(decode(await unpack(code)), text);
    }
});

test(
    "a link whose journal would be too large, or that holds none, says which by its code",
    async () => {
        const bomb = zlib.deflateRawSync(Buffer.alloc(JOURNAL_MAX + 1, 0x20)).toString("base64url");
        const exact = zlib.deflateRawSync(Buffer.alloc(JOURNAL_MAX, 0x20)).toString("base64url");
        assert.equal((await unpack(exact)).length, JOURNAL_MAX);
        for (const [code, want] of [
                 [bomb, TOO_LARGE], ["AAAA", DAMAGED], ["!!", DAMAGED], ["a", DAMAGED]]) {
            await assert.rejects(
                unpack(code), (e) => e instanceof LinkError && e.code === want, code.slice(0, 20));
        }
    });

test("the code is what follows #r= in the fragment", () => {
    assert.equal(linkCode("#r=abc"), "abc");
    assert.equal(linkCode("#r="), "");
    assert.equal(linkCode(""), null);
    assert.equal(linkCode("#x=abc"), null);
});

test("the page's own address is the address without its fragment, on its own origin", () => {
    const cases = [
        ["https://game.example/?seed=5&plain#r=abc", "https://game.example/?seed=5&plain"],
        ["https://game.example/k/index.html#", "https://game.example/k/index.html"],
        // A host's fallback that serves the page at any path: "//other.example/x"
        // after nothing would be another site.
        [
            "https://game.example//other.example/x?no#r=abc",
            "https://game.example//other.example/x?no"
        ],
    ];
    for (const [href, want] of cases) {
        assert.equal(withoutFragment(href), want);
        assert.equal(new URL(withoutFragment(href)).origin, "https://game.example");
    }
});
