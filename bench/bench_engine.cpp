// The engine's cost: whole 50-year reigns played in memory through the plain
// console by a scripted king, and one year's settlement on a prepared kingdom.
// Besides the time, each benchmark counts what it allocates and what it writes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/dialog.h"
#include "console/prn.h"
#include "reign/reign.h"
#include "state/arith.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/support/counting_new.h"
#include "tests/support/fresh_game.h"

// Every operator new of the program is counted (tests/support/counting_new.cpp).

namespace {

// ---- The scripted king ----

// A king who keeps his kingdom alive for all 50 years: he trades on every open
// exchange (buys some grain), fills the granary and the treasury before the
// allotment so the full norm always feeds everyone and the guards are paid,
// takes every cure, declines every other offer, and rules on. He counts the
// years he agreed to rule on and the answers he gave.
struct King {
    int years = 0;
    int exchange_step = 0;  // 0 on entering the exchange, 1 once the grain is bought
    long answers = 0;

    std::string answer(std::string_view s) {
        ++answers;
        if (ends_with(s, "Нажмите любую клавишу...")) return " ";
        if (ends_with(s, "Желаете торговать на бирже (y/n)? ")) {
            exchange_step = 0;
            return "y";
        }
        // The goods menu ends with its sixth item, the operations menu with its second.
        if (ends_with(s, "6. Выход с биржи.")) return exchange_step++ == 0 ? "3" : "6";
        if (ends_with(s, "2. Продавать.")) return "1";
        if (ends_with(s, "Сколько тонн зерна желаете купить: ")) return "50\n";
        if (ends_with(s, "Желаете сами распределить расход зерна (y/n): ")) {
            // The king's own hand: enough grain for the full norm, whatever the year did.
            const int64_t need = (int64_t{cur_krest} + cur_guard) * ed_eat +
                                 int64_t{min(cur_land, cur_krest)} * ed_posev;
            if (need > cur_zerno) cur_zerno = need > INT32_MAX ? INT32_MAX : int32_t(need);
            // And a treasury that pays the guards, so the reign stays a prosperous one.
            if (cur_money < 20000) cur_money = 20000;
            return "n";
        }
        if (ends_with(s, "Будете править в следующем году (y/n)? ")) {
            ++years;
            return "y";
        }
        if (ends_with(s, "Будете лечиться (y/n)? ")) return "y";
        if (ends_with(s, "(y/n)? ") || ends_with(s, "(y/n): ") || ends_with(s, "Объявляете? "))
            return "n";
        if (ends_with(s, "Укажите расход зерна на еду: ")) {
            const int64_t need = (int64_t{cur_krest} + cur_guard) * ed_eat;
            return std::to_string(need < cur_zerno ? need : cur_zerno) + "\n";
        }
        if (ends_with(s, ": ")) return "0\n";  // any other amount asked for
        return " ";                            // a bare wait for a key
    }
};

// One in-memory plain console with its king, set as the console of the run.
// Each time the game wants a byte and none is pending, the king reads what was
// written since his last answer and answers; then that text is forgotten. A
// question this king does not know would be answered with a blank for ever:
// past any reign's count of answers, the input ends.
struct Table {
    ScreenSink screen;
    King king;
    ScriptedSource in{[this] {
        std::string a = king.answer(screen.text());
        screen.clear();
        return a;
    }};
    GameTable game{in, screen, 1};
};

// Plays one whole reign from generator state seed; gives the years ruled on.
int play_reign(Table& t, uint32_t seed) {
    t.game.restart(seed);
    t.king = King{};
    try {
        new_game();
    } catch (const GameExit&) {
        return -1;  // the king ran out of answers: not a whole reign
    }
    return t.king.years;
}

// The first few seeds whose reign this king carries through all 50 years (the
// illness can still kill him). Found once, with whatever routines are built.
const std::vector<uint32_t>& full_reigns() {
    static const std::vector<uint32_t> seeds = [] {
        std::vector<uint32_t> found;
        Table t;
        for (uint32_t seed = 1; seed < 2000 && found.size() < 8; ++seed)
            if (play_reign(t, seed) == 50) found.push_back(seed);
        return found;
    }();
    return seeds;
}

// ---- Benchmarks ----

// A whole 50-year reign, from the first status report to the verdict.
void BM_Reign(benchmark::State& st) {
    const std::vector<uint32_t>& seeds = full_reigns();
    if (seeds.empty()) {
        st.SkipWithError("no seed gives a 50-year reign");
        return;
    }
    Table t;
    play_reign(t, seeds[0]);  // warm the buffers
    std::size_t k = 0;
    int64_t years = 0, answers = 0;
    const uint64_t bytes0 = t.screen.bytes();
    const uint64_t n0 = allocations(), b0 = allocated_bytes();
    for (auto _ : st) {
        years += play_reign(t, seeds[k]);
        answers += t.king.answers;
        k = (k + 1) % seeds.size();
    }
    const double games = static_cast<double>(st.iterations());
    st.counters["years"] = static_cast<double>(years) / games;
    st.counters["allocs"] = static_cast<double>(allocations() - n0) / games;
    st.counters["alloc_bytes"] = static_cast<double>(allocated_bytes() - b0) / games;
    st.counters["out_bytes"] = static_cast<double>(t.screen.bytes() - bytes0) / games;
    st.counters["answers"] = static_cast<double>(answers) / games;
    st.SetLabel("per reign, " + std::to_string(seeds.size()) + " seeds from " +
                std::to_string(seeds.front()));
}
BENCHMARK(BM_Reign)->Unit(benchmark::kMicrosecond);

// One year of the reign (play_year) from a kingdom in its tenth year or so, as
// the king plays it: the report, the exchange, the events, the allotment, the
// settlement and the ball. Each year starts from the same kingdom and a
// different generator state.
void BM_Year(benchmark::State& st) {
    Table t;
    uint32_t seed = 1;
    const uint64_t n0 = allocations(), b0 = allocated_bytes();
    const uint64_t bytes0 = t.screen.bytes();
    for (auto _ : st) {
        t.game.restart(seed++);
        beg_init();
        t.king = King{};
        try {
            benchmark::DoNotOptimize(play_year(10));
        } catch (const GameExit&) {
            st.SkipWithError("the king ran out of answers");
            break;
        }
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["allocs"] = static_cast<double>(allocations() - n0) / n;
    st.counters["alloc_bytes"] = static_cast<double>(allocated_bytes() - b0) / n;
    st.counters["out_bytes"] = static_cast<double>(t.screen.bytes() - bytes0) / n;
}
BENCHMARK(BM_Year)->Unit(benchmark::kMicrosecond);

// A kingdom in its tenth year or so, the grain allotted at the full norm.
void prepare_kingdom() {
    reset_state();
    beg_init();
    cur_money = 6000;
    cur_gold = 12;
    cur_land = 120;
    cur_krest = 110;
    cur_guard = 100;
    for_eat = (cur_krest + cur_guard) * ed_eat;
    for_posev = min(cur_land, cur_krest) * ed_posev;
    cur_zerno = 250;
}

// One settlement (make_turn) on the prepared kingdom; the kingdom is prepared
// afresh each time and the generator runs on, so the draws differ.
void BM_Settlement(benchmark::State& st) {
    Table t;
    set_random_state(1);
    const uint64_t n0 = allocations(), b0 = allocated_bytes();
    const uint64_t bytes0 = t.screen.bytes();
    for (auto _ : st) {
        prepare_kingdom();
        benchmark::DoNotOptimize(make_turn());
        t.screen.clear();
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["allocs"] = static_cast<double>(allocations() - n0) / n;
    st.counters["alloc_bytes"] = static_cast<double>(allocated_bytes() - b0) / n;
    st.counters["out_bytes"] = static_cast<double>(t.screen.bytes() - bytes0) / n;
}
BENCHMARK(BM_Settlement);

// The floor under the settlement: preparing the kingdom alone.
void BM_SettlementFloor(benchmark::State& st) {
    for (auto _ : st) {
        prepare_kingdom();
        benchmark::DoNotOptimize(cur_zerno);
    }
}
BENCHMARK(BM_SettlementFloor);

// One status report (prn_sost): eight formatted lines, the year's first screen.
void BM_StatusReport(benchmark::State& st) {
    Table t;
    prepare_kingdom();
    const uint64_t n0 = allocations();
    for (auto _ : st) {
        prn_sost(10);
        t.screen.clear();
    }
    st.counters["allocs"] =
        static_cast<double>(allocations() - n0) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_StatusReport);

// What one formatted line costs through prn, against the same line written by
// snprintf into a stack buffer and handed to the console.
void BM_PrnLine(benchmark::State& st) {
    Table t;
    const uint64_t n0 = allocations();
    int32_t v = 12345;
    for (auto _ : st) {
        prn("\n║ Крестьяне, душ │ %-10li ║", v);
        t.screen.clear();
    }
    st.counters["allocs"] =
        static_cast<double>(allocations() - n0) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_PrnLine);

void BM_SnprintfLine(benchmark::State& st) {
    Table t;
    const uint64_t n0 = allocations();
    int32_t v = 12345;
    for (auto _ : st) {
        char buf[128];
        const int len = std::snprintf(buf, sizeof buf, "\n║ Крестьяне, душ │ %-10li ║", long{v});
        con().write(std::string_view(buf, static_cast<std::size_t>(len)));
        t.screen.clear();
    }
    st.counters["allocs"] =
        static_cast<double>(allocations() - n0) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_SnprintfLine);

// A text with no conversion (a box rule) through prn, against writing it as it stands.
void BM_PrnLiteral(benchmark::State& st) {
    Table t;
    const uint64_t n0 = allocations();
    for (auto _ : st) {
        prn("\n╚════════════════╧════════════╝");
        t.screen.clear();
    }
    st.counters["allocs"] =
        static_cast<double>(allocations() - n0) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_PrnLiteral);

void BM_WriteLiteral(benchmark::State& st) {
    Table t;
    const uint64_t n0 = allocations();
    for (auto _ : st) {
        con().write("\n╚════════════════╧════════════╝");
        t.screen.clear();
    }
    st.counters["allocs"] =
        static_cast<double>(allocations() - n0) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_WriteLiteral);

}  // namespace

// The counters read best as columns; any flag given on the command line still holds.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char tabular[] = "--benchmark_counters_tabular=true";
    args.insert(args.begin() + 1, tabular);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
