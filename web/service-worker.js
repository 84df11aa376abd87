// korolevstvo's service worker: keeps the files of one build of the page, so
// that after one visit it plays offline, whatever its address asks for
// (?seed, ?no, ?plain). The build writes its name and its files into the two
// lines below. A new build is a new worker: it fills a cache of its own and,
// once it takes over, drops the caches of the builds before it. The reign
// itself is in the page's storage, which no worker touches.
"use strict";

const BUILD = "@KOROLEVSTVO_BUILD@";
const FILES = "@KOROLEVSTVO_FILES@".split(" ");
const CACHES = "korolevstvo-";
const CACHE = CACHES + BUILD;

self.addEventListener("install", (event) => {
    event.waitUntil(
        (async () => {
            const cache = await caches.open(CACHE);
            // From the server itself, never from the browser's HTTP cache, so
            // that the cache holds this build's files and no older ones.
            await cache.addAll(FILES.map((f) => new Request(f, {cache: "reload"})));
            await self.skipWaiting();
        })(),
    );
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        (async () => {
            for (const name of await caches.keys())
                if (name.startsWith(CACHES) && name !== CACHE) await caches.delete(name);
            // The page's own request goes out while the worker starts.
            if (self.registration.navigationPreload)
                await self.registration.navigationPreload.enable();
            await self.clients.claim();
        })(),
    );
});

// The file of the build a request asks for, or null for any other request:
// the page itself at any address of its folder, with any query.
function fileOf(request) {
    if (request.method !== "GET") return null;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
    let name = url.pathname.slice(scope.pathname.length);
    if (request.mode === "navigate" && name === "") name = "index.html";
    return FILES.includes(name) ? name : null;
}

// The server first, so that a new build is taken at the next load and a page
// never mixes the files of two builds; the build's cache when the server
// cannot be reached.
self.addEventListener("fetch", (event) => {
    const name = fileOf(event.request);
    if (name === null) return;
    event.respondWith(
        (async () => {
            try {
                const preloaded =
                    event.request.mode === "navigate" ? await event.preloadResponse : null;
                return preloaded || (await fetch(event.request));
            } catch (e) {
                const cache = await caches.open(CACHE);
                const kept = await cache.match(new URL(name, self.registration.scope).href);
                if (kept) return kept;
                throw e;
            }
        })(),
    );
});
