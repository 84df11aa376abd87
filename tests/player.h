// A scripted player that answers what the game has just asked: it reads the
// text written so far and chooses the next keys or line, so that a test can
// play whole reigns whatever the events of each year turn out to be.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/dialog.h"
#include "console/plain_console.h"
#include "state/random.h"
#include "state/state.h"

// What the player is asked, told by the end of the text written so far.
inline bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The input side of the plain console, fed by a decision function. The
// function sees the whole output so far and gives the bytes to read next;
// an empty answer is the end of input.
class PlayerSource : public ByteSource {
  public:
    using Decide = std::function<std::string(const std::string& screen)>;
    PlayerSource(const StringSink& out, Decide decide) : out_(out), decide_(std::move(decide)) {}
    int peek() override {
        if (pos_ >= pending_.size()) {
            if (ended_) return -1;
            pending_ = decide_(out_.text());
            pos_ = 0;
            if (pending_.empty()) {
                ended_ = true;
                return -1;
            }
        }
        return static_cast<unsigned char>(pending_[pos_]);
    }

  protected:
    void drop() override { ++pos_; }

  private:
    const StringSink& out_;
    Decide decide_;
    std::string pending_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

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

struct Played {
    std::string out;
    int status = -1;
};

// Runs body on a fresh kingdom and generator state seed, answered by decide.
inline Played play_with(uint32_t seed, const PlayerSource::Decide& decide,
                        const std::function<void()>& body) {
    reset_state();
    clear_word_buffer();
    set_random_state(seed);
    StringSink out;
    PlayerSource src(out, decide);
    PlainConsole pc(src, out, true);
    set_console(&pc);
    Played p;
    try {
        body();
        p.status = 0;
    } catch (const GameExit& e) {
        p.status = e.status;
    }
    set_console(nullptr);
    p.out = out.text();
    return p;
}
