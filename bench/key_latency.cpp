// Key latency: from a key written to the pseudo-terminal to the last byte of
// the screen's answer, for menu choices, y/n answers and the Enter of a number
// line, against the floor program echoing a key; and for a key that turns a
// whole page (to a page of the rules), against the floor drawing a whole page.
// A floor key follows every timed key of the game, so the two meet the same
// machine.
//
// The game is played with a fixed seed: the rules are read over and over from
// the main menu, then year 1 buys one tonne of grain on the exchange over and
// over (two menu choices and an Enter each time), then a simple king answers
// whatever the screen asks until the y/n answers are in.
//
//     key_latency [SAMPLES]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "console/keys.h"

namespace {

constexpr int QUIET_MS = 25;          // nothing more for this long: the answer is whole
constexpr int FIRST_MS = 2000;        // a key with no answer at all is a fault
constexpr const char* SEED = "1000";  // year 1 draws no blockade: the exchange is open

enum Kind { MENU, YES_NO, ENTER, PAGE, OTHER, KINDS };
const char* const KIND_NAMES[KINDS] = {"menu choice", "y/n answer", "number line's Enter",
                                       "page turn", "other keys"};

struct Step {
    std::string key;
    Kind kind;
};

bool ends_with(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The text before the cursor, with the row above when a long text ran onto it.
std::string prompt_text(const PtySession& s) {
    const int row = s.cursor_row();
    std::u32string line = utf8_decode(s.row_text(row));
    line += std::u32string(PtySession::COLS, U' ');
    line.resize(static_cast<std::size_t>(s.cursor_col()));
    std::string text;
    if (row > 0 && utf8_decode(s.row_text(row - 1)).size() == PtySession::COLS)
        text = s.row_text(row - 1);
    for (char32_t c : line) text += utf8_encode(c);
    return text;
}

// A figure that follows a label on the screen ("Запас зерна в амбарах - 1100").
long figure_after(const PtySession& s, std::string_view label) {
    for (int r = 0; r < PtySession::ROWS; ++r) {
        const std::string row = s.row_text(r);
        const std::size_t at = row.find(label);
        if (at != std::string::npos) return std::atol(row.c_str() + at + label.size());
    }
    return 0;
}

// What a simple king does at the screen's question: he rules on, takes the
// cure, keeps his money and feeds his people all the grain there is.
std::vector<Step> answer(const PtySession& s) {
    const std::string text = prompt_text(s);
    if (text.find("(y/n)") != std::string::npos || ends_with(text, "Объявляете? ")) {
        const bool yes = text.find("править в следующем году") != std::string::npos ||
                         text.find("Будете лечиться") != std::string::npos;
        return {{yes ? "y" : "n", YES_NO}};
    }
    if (text.find("Нажмите любую клавишу") != std::string::npos) return {{" ", OTHER}};
    if (ends_with(text, "3. Выход.")) return {{"1", MENU}};
    if (ends_with(text, "6. Выход с биржи.")) return {{"6", MENU}};
    if (ends_with(text, ": ")) {
        long n = 0;
        if (text.find("на еду") != std::string::npos)
            n = figure_after(s, "Запас зерна в амбарах - ");
        std::vector<Step> steps;
        for (char c : std::to_string(n)) steps.push_back({std::string(1, c), OTHER});
        steps.push_back({"\r", ENTER});
        return steps;
    }
    return {{" ", OTHER}};  // a pause without a text: the end screen, a refusal
}

struct Run {
    PtySession game{{KOROLEVSTVO_BIN, "--seed", SEED, "no"}};
    PtySession floor{{FLOOR_BIN}};
    PtySession floor_page{{FLOOR_BIN, "page"}};
    std::vector<double> samples[KINDS];
    std::vector<double> floor_samples, floor_page_samples;
    int wanted;
    int floor_keys = 0;

    explicit Run(int n) : wanted(n) {}

    bool full(Kind k) const { return static_cast<int>(samples[k].size()) >= wanted; }

    // Types one key into the game and times its answer; a floor key follows
    // every key that is counted (the page floor's after a page turn).
    bool step(const Step& st) {
        const Clock::time_point t = game.send(st.key);
        const Burst b = game.settle(QUIET_MS, FIRST_MS);
        if (!b.any) {
            std::printf("no answer to the key \"%s\" at:\n%s", st.key.c_str(), game.dump().c_str());
            return false;
        }
        if (st.kind == OTHER || full(st.kind)) return true;
        samples[st.kind].push_back(ms_between(t, b.last));
        PtySession& f = st.kind == PAGE ? floor_page : floor;
        const Clock::time_point tf = f.send(floor_keys++ % 2 ? "b" : "a");
        const Burst bf = f.settle(QUIET_MS, FIRST_MS);
        if (!bf.any) {
            std::printf("the floor did not answer a key\n");
            return false;
        }
        (st.kind == PAGE ? floor_page_samples : floor_samples).push_back(ms_between(tf, bf.last));
        return true;
    }

    bool expect_shown(const char* text) {
        if (game.contains(text)) return true;
        std::printf("expected \"%s\" on the screen, but it is:\n%s", text, game.dump().c_str());
        return false;
    }

    bool expect(const char* text) {
        if (ends_with(prompt_text(game), text)) return true;
        std::printf("expected \"%s\" before the cursor, but the screen is:\n%s", text,
                    game.dump().c_str());
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int wanted = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    Run run(wanted);
    run.game.settle(150, 5000);
    run.floor.settle(150, 5000);
    run.floor_page.settle(150, 5000);

    // The rules from the main menu: its key and the first page's turn each
    // draw a whole page; the second page's key goes back to the menu.
    while (!run.full(PAGE)) {
        if (!run.expect("3. Выход.") || !run.step({"2", PAGE})) return 1;
        if (!run.expect_shown("Нехитрые правила игры") || !run.step({" ", PAGE})) return 1;
        if (!run.expect_shown("Королевство: издание") || !run.step({" ", OTHER})) return 1;
    }
    if (!run.expect("3. Выход.") || !run.step({"1", MENU})) return 1;
    if (!run.expect("Желаете торговать на бирже (y/n)? ") || !run.step({"y", YES_NO})) return 1;

    // The exchange: grain, buy, one tonne, until the Enters are in.
    while (!run.full(ENTER) || !run.full(MENU)) {
        if (!run.expect("6. Выход с биржи.") || !run.step({"3", MENU})) return 1;
        if (!run.expect("2. Продавать.") || !run.step({"1", MENU})) return 1;
        if (!run.expect("желаете купить: ") || !run.step({"1", OTHER}) || !run.step({"\r", ENTER}))
            return 1;
    }
    if (!run.expect("6. Выход с биржи.") || !run.step({"6", MENU})) return 1;

    // The reign goes on, its questions answered, until the y/n answers are in.
    const int max_steps = 100 * wanted;
    int steps = 0;
    std::deque<Step> queue;
    while (!run.full(YES_NO)) {
        if (queue.empty())
            for (const Step& st : answer(run.game)) queue.push_back(st);
        if (!run.step(queue.front())) return 1;
        queue.pop_front();
        if (++steps > max_steps) {
            std::printf("the reign did not bring %d y/n questions in %d keys\n", wanted, steps);
            return 1;
        }
    }
    run.game.send("\x03");  // Ctrl-C ends the game at once
    run.floor.send("q");
    run.floor_page.send("q");
    run.game.settle(50, 2000);
    run.floor.settle(50, 2000);
    run.floor_page.settle(50, 2000);

    const double floor_ms = median(run.floor_samples);
    const double floor_page_ms = median(run.floor_page_samples);
    std::printf("floor, a key echoed:   median %.3f ms of %zu keys\n", floor_ms,
                run.floor_samples.size());
    std::printf("floor, a page drawn:   median %.3f ms of %zu keys\n", floor_page_ms,
                run.floor_page_samples.size());
    for (int k = 0; k < OTHER; ++k) {
        const double m = median(run.samples[k]);
        const bool page = k == PAGE;
        std::printf("%-22s median %.3f ms of %zu keys, ratio %.2f to the %s (target: at most %s)\n",
                    (std::string(KIND_NAMES[k]) + ":").c_str(), m, run.samples[k].size(),
                    m / (page ? floor_page_ms : floor_ms), page ? "page floor" : "key floor",
                    page ? "1.00" : "1.25");
    }
    return 0;
}
