// The keyboard's ways into the game, and out of it to the bar: the hidden
// field that takes the keys as a terminal would, keys pressed with nothing
// focused, the touch keys, and the plain console's input line. Shift+Tab takes
// the keyboard to the bar (Tab stays the game's key, as in a terminal); Tab
// and Shift+Tab move within the bar; Esc, or any of its actions, gives the
// keyboard back to the game.

import {composing, plainKeyOf, sequenceOf, typedKeys} from "./keys.js";

const $ = (id) => document.getElementById(id);

// A touch screen as the main pointer: the page offers its own keys there.
export function touchScreen() {
    return window.matchMedia("(pointer: coarse)").matches;
}

function backTab(e) {
    return e.key === "Tab" && e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey;
}

// What the bar lets the keyboard reach, in order.
function barStops() {
    return [...$("bar").querySelectorAll("button, input")].filter((el) => !el.hidden);
}

export function setUpKeyboard(run) {
    const {input} = run;
    const keys = $("keys");
    const line = $("line");
    const bar = $("bar");

    const focusKeys = () => keys.focus({preventScroll: true});
    run.focusKeys = focusKeys;
    // The keyboard back to the game. On a touch screen the hidden field is
    // not focused, so that the system keyboard stays closed: with nothing
    // focused a key still reaches the game.
    run.backToGame = () => {
        if (run.plain.on)
            line.focus();
        else if (!touchScreen())
            focusKeys();
        else if (document.activeElement)
            document.activeElement.blur();
    };

    // A key for the game: Shift+Tab takes the keyboard to the bar, any other
    // key the game knows goes to it.
    const gameKey = (e) => {
        if (backTab(e)) {
            e.preventDefault();
            barStops()[0].focus();
            return;
        }
        const seq = sequenceOf(e);
        if (seq === null) return;
        e.preventDefault();
        input.send(seq);
    };

    keys.addEventListener("keydown", (e) => {
        if (!composing(e)) gameKey(e);
    });
    keys.addEventListener("input", () => {
        for (const k of typedKeys(keys.value)) input.send(k);
        keys.value = "";
    });
    // A tap or a click on the screen gives it the keyboard (on a touch screen
    // the touch keys do, and the system keyboard is opened by its own key).
    $("screen").addEventListener("click", () => {
        if (!touchScreen()) focusKeys();
    });

    // Within the bar: Tab and Shift+Tab go round its buttons, Esc back to the
    // game; a key of the game pressed there is the game's.
    bar.addEventListener("keydown", (e) => {
        if (run.plain.on) return;
        if (e.key === "Escape") {
            e.preventDefault();
            run.backToGame();
            return;
        }
        if (e.key === "Tab" && !e.ctrlKey && !e.altKey && !e.metaKey) {
            const stops = barStops();
            const at = stops.indexOf(document.activeElement);
            e.preventDefault();
            stops[(at + (e.shiftKey ? stops.length - 1 : 1)) % stops.length].focus();
            return;
        }
        if (e.key === "Enter" || e.key === " ") return;
        const seq = sequenceOf(e);
        if (seq === null) return;
        e.preventDefault();
        e.stopPropagation();
        run.backToGame();
        input.send(seq);
    });

    // A key pressed while nothing has the focus, or a touch key, is the game's.
    document.addEventListener("keydown", (e) => {
        if (run.plain.on || $("game").hidden || !$("annals").hidden) return;
        const onTouchKey = e.target.closest && e.target.closest("#touch");
        if (e.target !== document.body && !onTouchKey) return;
        gameKey(e);
    });

    // The touch keys send what their data-key holds; one of them opens the
    // system keyboard.
    $("touch").addEventListener("click", (e) => {
        const b = e.target.closest("button");
        if (!b) return;
        if (b.id === "system-keys")
            focusKeys();
        else if (b.dataset.key !== undefined)
            input.send(b.dataset.key);
    });

    // The plain console's input line: a key at once when the game waits for
    // a key, a whole line ended by Enter when it waits for a number.
    line.addEventListener("keydown", (e) => {
        if (composing(e)) return;
        if (input.waitingFor === "line") {
            if (e.key === "Enter") {
                e.preventDefault();
                const typed = line.value;
                line.value = "";
                for (const ch of typed + "\n") input.send(ch);
            }
            return;
        }
        const seq = plainKeyOf(e);
        if (seq === null) return;
        e.preventDefault();
        input.send(seq);
    });
    line.addEventListener("input", () => {
        if (input.waitingFor === "line") {
            run.typing.line(line.value);
            return;
        }
        for (const ch of line.value) input.send(ch);
        line.value = "";
    });
}

// What the keyboard is told while the game waits for kind: a number gets the
// digits' keyboard.
export function showWaiting(kind) {
    if (!kind) return;
    const mode = kind === "line" ? "numeric" : "text";
    $("keys").inputMode = mode;
    $("line").inputMode = mode;
}
