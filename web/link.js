// A reign shared as a link: its journal in the address's fragment, deflated
// (the browser's own CompressionStream) and in base64url, so that the link
// holds only characters an address keeps as they are.

export const LINK_PREFIX = "#r=";

// A journal larger than this is no reign's (fifty years take some 10 KB): a
// link or a file that would give more is refused before it fills the memory.
export const JOURNAL_MAX = 4 << 20;

// Why a link gives no journal, as LinkError's code.
export const TOO_LARGE = "too-large";
export const DAMAGED = "damaged";

export class LinkError extends Error {
    constructor(code) {
        super(code === TOO_LARGE ? "the journal is too large" : "the journal is damaged");
        this.code = code;
    }
}

// An address with its fragment cleared: the page itself, without a link's
// journal. Built as a whole URL, so that it stays on the page's own origin
// whatever its path holds.
export function withoutFragment(href) {
    const url = new URL(href);
    url.hash = "";
    return url.href;
}

// The link's code in an address's fragment, or null when it holds none.
export function linkCode(hash) {
    return hash.startsWith(LINK_PREFIX) ? hash.slice(LINK_PREFIX.length) : null;
}

export async function pack(text) {
    const stream = new Blob([new TextEncoder().encode(text)])
                       .stream()
                       .pipeThrough(new CompressionStream("deflate-raw"));
    const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    let bin = "";
    for (const b of bytes) bin += String.fromCharCode(b);
    return btoa(bin).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

// The journal's bytes a code holds; throws a LinkError when it holds none.
export async function unpack(code) {
    let bytes;
    try {
        const bin = atob(code.replace(/-/g, "+").replace(/_/g, "/"));
        bytes = Uint8Array.from(bin, (c) => c.charCodeAt(0));
    } catch {
        throw new LinkError(DAMAGED);
    }
    const reader =
        new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
        let step;
        try {
            step = await reader.read();
        } catch {
            throw new LinkError(DAMAGED);
        }
        if (step.done) break;
        size += step.value.length;
        if (size > JOURNAL_MAX) {
            reader.cancel().catch(() => {});
            throw new LinkError(TOO_LARGE);
        }
        parts.push(step.value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const p of parts) {
        out.set(p, at);
        at += p.length;
    }
    return out;
}
