// Offline play: the page's service worker, asked for once the page has loaded,
// so that fetching the build's files for later never delays the game's start.
// A browser without workers, a page opened from the disk, a sandboxed frame or
// site data turned off: the page plays as before, online only.

export function keepOffline() {
    try {
        if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
        const register = () =>
            navigator.serviceWorker.register("service-worker.js").catch(() => {});
        if (document.readyState === "complete")
            register();
        else
            window.addEventListener("load", register, {once: true});
    } catch {
        // navigator.serviceWorker itself throws where the page may keep nothing.
    }
}
