// Offline play: the page's service worker, asked for once the page has loaded,
// so that fetching the build's files for later never delays the game's start.
// A browser without workers, a page opened from the disk, a sandboxed frame or
// site data turned off: the page plays as before, online only.

export function keepOffline() {
    try {
        if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
        // A registration already made is asked for a new build at once: the
        // browser's own check after a load may come late, or not at all.
        const register = () => navigator.serviceWorker.register("service-worker.js")
                                   .then((registration) => registration.update())
                                   .catch(() => {});
        if (document.readyState === "complete")
            register();
        else
            window.addEventListener("load", register, {once: true});
    } catch {
        // navigator.serviceWorker itself throws where the page may keep nothing.
    }
}
