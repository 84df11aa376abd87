// The input the game waits on: the characters of the key events in the order
// they came, handed to the game one at a time, and one rule for whether any
// may pass yet (the tab must be able to keep it in the journal first).

// What the game is told in place of a character.
export const KEY_END = -1;    // ends one key event's characters
export const NO_INPUT = -2;   // nothing is waiting
export const TIMED_OUT = -3;  // a wait with a limit ended with nothing

export class Input {
    // mayPass() says whether input may reach the game now; waiting(kind) is
    // told what the game waits for: "key", "line", or "" while it waits for
    // nothing.
    constructor(mayPass, waiting) {
        this.mayPass = mayPass;
        this.waiting = waiting;
        this.queue = [];          // code points, KEY_END after each key event
        this.waiter = null;       // the game's pending wait
        this.waitingFor = "key";  // what it waited for last
    }

    // One key event's characters.
    send(text) {
        for (const ch of text) this.queue.push(ch.codePointAt(0));
        this.queue.push(KEY_END);
        this.deliver();
    }

    // Gives the waiting game the next input, when there is one and it may pass.
    deliver() {
        if (this.waiter && this.queue.length && this.mayPass()) {
            const w = this.waiter;
            this.waiter = null;
            this.setWaiting("");
            w(this.queue.shift());
        }
    }

    // The next input at once, or NO_INPUT.
    take() {
        return this.queue.length && this.mayPass() ? this.queue.shift() : NO_INPUT;
    }

    // The game's wait for the next input, as kind ("key" or "line"); with
    // ms >= 0 it gives TIMED_OUT when none came within ms milliseconds.
    wait(kind, ms) {
        return new Promise((resolve) => {
            let timer = null;
            this.waiter = (c) => {
                if (timer !== null) clearTimeout(timer);
                resolve(c);
            };
            if (ms >= 0) {
                timer = setTimeout(() => {
                    this.waiter = null;
                    this.setWaiting("");
                    resolve(TIMED_OUT);
                }, ms);
            }
            this.setWaiting(kind || "key");
            this.deliver();
        });
    }

    // What was typed ahead is dropped.
    drop() {
        this.queue.length = 0;
    }

    setWaiting(kind) {
        if (kind) this.waitingFor = kind;
        this.waiting(kind);
    }
}
