// A scripted player that answers what the game has just asked: it reads the
// text written so far and chooses the next keys or line, so that a test can
// play whole reigns whatever the events of each year turn out to be.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "console/dialog.h"
#include "state/state.h"
#include "tests/support/fresh_game.h"

// A player: it sees the whole output so far and gives the bytes to read next;
// an empty answer is the end of input.
using Decide = std::function<std::string(const std::string& screen)>;

// A sensible default: decline every offer, let the grain be allotted at the
// full norm, give 0 where a sum is asked, rule on, and turn every page.
inline std::string default_answer(const std::string& s) {
    if (ends_with(s, "Нажмите любую клавишу...")) return " ";
    if (ends_with(s, "Желаете торговать на бирже (y/n)? ")) return "n";
    if (ends_with(s, "Желаете сами распределить расход зерна (y/n): ")) return "n";
    if (ends_with(s, "Будете править в следующем году (y/n)? ")) return "y";
    if (ends_with(s, "(y/n)? ") || ends_with(s, "(y/n): ") || ends_with(s, "Объявляете? "))
        return "n";
    // By hand, food first as far as the granary goes, then the seed that can be sown.
    if (ends_with(s, "Укажите расход зерна на еду: ")) {
        const int64_t need = (int64_t{cur_krest} + cur_guard) * ed_eat;
        return std::to_string(std::max<int64_t>(0, std::min<int64_t>(need, cur_zerno))) + "\n";
    }
    if (ends_with(s, "Укажите расход зерна на посев: ")) {
        const int64_t seed = std::min(cur_krest, cur_land);
        return std::to_string(std::max<int64_t>(0, std::min<int64_t>(seed, cur_zerno))) + "\n";
    }
    if (ends_with(s, ": ")) return "0\n";  // any other amount asked for
    return " ";                            // a bare wait for a key
}

// A player who keeps the kingdom alive: before the grain is allotted the
// granary is topped up to the full norm (the test's hand on the state), every
// illness is treated and the shaman is let in.
inline std::string keeper_answer(const std::string& s) {
    if (ends_with(s, "Желаете сами распределить расход зерна (y/n): ")) {
        const int64_t need =
            (int64_t{cur_krest} + cur_guard) * ed_eat + std::min(cur_krest, cur_land);
        if (cur_zerno < need) cur_zerno = static_cast<int32_t>(std::min<int64_t>(need, 2000000000));
        return "n";
    }
    if (ends_with(s, "Будете лечиться (y/n)? ") || ends_with(s, "Вы согласны (y/n)? ")) return "y";
    return default_answer(s);
}

// Runs body on a fresh game at seed, answered by decide.
inline Played play_with(uint32_t seed, const Decide& decide, const std::function<void()>& body) {
    ScreenSink out;
    ScriptedSource in([&] { return decide(out.text()); });
    return play_body(in, out, seed, body);
}
