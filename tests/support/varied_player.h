// A scripted player with a mind of its own: it trades, outfits caravans, gives to
// the temple, goes to war, marries and allots grain by hand, each as its own
// dice say, and records every byte it types. The record replays the same game
// on the real program (--plain --seed N no), for load tests and the fuzz corpus.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "reign/game.h"
#include "state/state.h"
#include "tests/support/player.h"

struct Reign {
    std::string input;  // every byte the player typed, from the main menu on
    std::string out;    // what the game wrote
    int status = -1;
};

struct ReignPlan {
    int games = 1;       // games played from the main menu before its exit
    int years = 5;       // years ruled in each game before declining to rule on
    bool rules = false;  // the rules pages are read once first
};

class VariedPlayer {
  public:
    VariedPlayer(uint32_t dice, ReignPlan plan) : dice_(dice), plan_(plan) {}

    std::string answer(const std::string& s) {
        std::string a = choose(s);
        typed_ += a;
        return a;
    }
    const std::string& typed() const { return typed_; }

  private:
    bool chance(int percent) { return static_cast<int>(dice_() % 100) < percent; }
    int64_t upto(int64_t n) { return n <= 0 ? 0 : static_cast<int64_t>(dice_() % (n + 1)); }
    static std::string line(int64_t v) { return std::to_string(v) + "\n"; }
    // Now and then a word that is no amount comes before the amount itself.
    std::string amount(int64_t v) { return chance(10) ? "abc -3 " + line(v) : line(v); }
    std::string yes_no(int percent) { return chance(percent) ? "y" : "n"; }

    std::string choose(const std::string& s) {
        if (ends_with(s, "3. Выход.")) {
            years_ = 0;
            if (plan_.rules && !read_rules_) {
                read_rules_ = true;
                return "2";
            }
            return games_++ < plan_.games ? "1" : "3";
        }
        if (ends_with(s, "Будете править в следующем году (y/n)? "))
            return ++years_ < plan_.years ? "y" : "n";
        if (ends_with(s, "Желаете торговать на бирже (y/n)? ")) {
            grain_bought_ = false;
            return short_of_grain() ? "y" : yes_no(70);
        }
        if (ends_with(s, "6. Выход с биржи.")) {
            if (short_of_grain() && !grain_bought_) return grain_bought_ = true, "3";
            return chance(35) ? "6" : std::to_string(1 + upto(4));
        }
        if (ends_with(s, "2. Продавать.")) return short_of_grain() || chance(50) ? "1" : "2";
        if (ends_with(s, "Повторите ввод: ")) return "0\n";
        if (ends_with(s, "золота желаете купить: ")) return buy(cur_pr_gold);
        if (ends_with(s, "земли желаете купить: ")) return buy(cur_pr_land);
        if (ends_with(s, "зерна желаете купить: ") && short_of_grain())
            return line(
                std::min<int64_t>(cur_money / std::max(cur_pr_zerno, 1), grain_need() - cur_zerno));
        if (ends_with(s, "зерна желаете купить: ")) return buy(cur_pr_zerno);
        if (ends_with(s, "крестьян желаете купить: ")) return buy(cur_pr_krest);
        if (ends_with(s, "гвардейцев желаете нанять: ")) return buy(cur_pr_guard);
        if (ends_with(s, "золота желаете продать: ")) return sell(cur_gold);
        if (ends_with(s, "земли желаете продать: ")) return sell(cur_land);
        if (ends_with(s, "зерна желаете продать: "))
            return line(upto(std::max<int64_t>(0, cur_zerno - 2 * grain_need())));
        if (ends_with(s, "крестьян желаете продать: ")) return sell(cur_krest);
        if (ends_with(s, "гвардейцев желаете продать: ")) return sell(cur_guard);
        if (ends_with(s, "сколько на караван: "))
            return amount(int64_t{cur_money} * upto(60) / 100);
        if (ends_with(s, "Сколько выделяте (в казне " + std::to_string(cur_money) + " руб.): "))
            return amount(int64_t{cur_money} * upto(40) / 100);
        if (ends_with(s, "Сколько наемников хотите нанять (в казне - " + std::to_string(cur_money) +
                             " руб.): "))
            return amount(upto(cur_money / 100));
        if (ends_with(s,
                      "Сколько даете на бал (в казне - " + std::to_string(cur_money) + " руб.): "))
            return amount(int64_t{cur_money} * upto(10) / 100);
        if (ends_with(s, "Укажите расход зерна на еду: ")) {
            const int64_t need = (int64_t{cur_krest} + cur_guard) * ed_eat;
            return amount(std::min<int64_t>(cur_zerno, need * (80 + upto(30)) / 100));
        }
        if (ends_with(s, "Укажите расход зерна на посев: "))
            return amount(std::min<int64_t>(cur_zerno, std::min(cur_krest, cur_land)));
        if (ends_with(s, "Желаете сами распределить расход зерна (y/n): ")) return yes_no(40);
        if (ends_with(s, "Вы согласны (y/n): ")) return yes_no(60);  // a caravan, a bride
        if (ends_with(s, "Объявляете? ")) return yes_no(50);
        if (ends_with(s, "Будете устраивать Новогодний Бал (y/n)? ")) return yes_no(30);
        if (ends_with(s, "Будете лечиться (y/n)? ")) return yes_no(70);
        if (ends_with(s, "(y/n)? ") || ends_with(s, "(y/n): ")) return yes_no(50);
        if (ends_with(s, ": ")) return "0\n";                 // an amount this player does not know
        return chance(5) ? std::string(1, '\0') + "H" : " ";  // a key, now and then an extended one
    }

    // Grain for a year at the full norm, food and seed.
    static int64_t grain_need() {
        return (int64_t{cur_krest} + cur_guard) * ed_eat + std::min(cur_krest, cur_land) * ed_posev;
    }
    static bool short_of_grain() { return cur_zerno < grain_need(); }

    std::string buy(int32_t price) {
        const int64_t can = price > 0 ? cur_money / price : 0;
        return amount(chance(10) ? can + 1 : upto(can));  // sometimes more than the treasury pays
    }
    std::string sell(int32_t held) {
        return chance(10) ? line(int64_t{held} + 1) : amount(upto(held));
    }

    std::minstd_rand dice_;
    ReignPlan plan_;
    std::string typed_;
    int games_ = 0;
    int years_ = 0;
    bool read_rules_ = false;
    bool grain_bought_ = false;  // grain was sought on this visit to the exchange
};

// Plays from the main menu (the title skipped) with the generator at seed and
// the player's dice at dice, and gives what was typed and written.
inline Reign record_reign(uint32_t seed, uint32_t dice, ReignPlan plan) {
    VariedPlayer player(dice, plan);
    Reign r;
    const Played p = play_with(
        seed, [&](const std::string& s) { return player.answer(s); },
        [&] { r.status = play(false); });
    r.out = p.out;
    r.input = player.typed();
    return r;
}

// The first reign of the varied player (one game, no rules) that lasts all 50
// years, and the seed it is played with.
inline Reign fifty_year_reign(uint32_t* seed) {
    Reign reign;
    for (uint32_t k = 1; k <= 2000; ++k) {
        *seed = 7 * k + 11;
        reign = record_reign(*seed, k, {1, 50, false});
        if (reign.out.find("после 50 лет правления") != std::string::npos) break;
    }
    return reign;
}
