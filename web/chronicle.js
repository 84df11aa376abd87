// The chronicle of a journal, told by the game's own code: the list's facts
// (seed, years, score, verdict), the text and the chart, as --chronicle tells
// them. It plays the journal through the game, so it is asked of a module of
// its own, whose kingdom is never the reign on the screen.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The chronicle of journal (text or bytes) on a module of the game that plays
// no reign: {ok, seed, years, finished, score, verdict, end, text, svg}, or
// {ok: false, error} in the terminal edition's words. name is what its
// messages call the journal, date when the page stored it.
export function chronicleIn(game, journal, name, date) {
    const parts = [journal, name, date].map((s) => (typeof s === "string" ? encoder.encode(s) : s));
    const at = [];
    let out = 0;
    try {
        for (const bytes of parts) {
            const p = game._malloc(Math.max(1, bytes.length));
            if (!p) return {ok: false, error: "не хватает памяти, чтобы прочесть журнал"};
            at.push(p);
            game.HEAPU8.set(bytes, p);
        }
        out = game._korolevstvo_chronicle(
            at[0], parts[0].length, at[1], parts[1].length, at[2], parts[2].length);
        if (!out) return {ok: false, error: "не хватает памяти, чтобы прочесть журнал"};
        const heap = game.HEAPU8;
        const end = heap.indexOf(0, out);
        return JSON.parse(decoder.decode(heap.subarray(out, end)));
    } finally {
        for (const p of at) game._free(p);
        if (out) game._free(out);
    }
}

// A teller of chronicles: the game's module made for them at the first ask
// (create gives it), then kept.
export function makeTeller(create) {
    let game = null;
    return async (journal, name, date) => {
        if (game === null) game = await create();
        return chronicleIn(game, journal, name, date);
    };
}

// The game's module for chronicles: korolevstvo.js's factory, its main never
// run; on the code the page compiled for its game, when it gives it, so that
// the .wasm is neither fetched nor compiled again.
export function chronicleModule(compiled = null) {
    const settings = {noInitialRun: true, page: {}};
    if (compiled)
        settings.instantiateWasm = (imports, done) => {
            compiled.then((code) => WebAssembly.instantiate(code, imports)).then(done);
            return {};
        };
    return globalThis.createKorolevstvo(settings);
}

// The chart as an element of the page: the SVG text parsed as SVG, never as
// HTML, and taken into the document.
export function chartElement(svg, doc = document) {
    const parsed = new DOMParser().parseFromString(svg, "image/svg+xml");
    return doc.importNode(parsed.documentElement, true);
}
