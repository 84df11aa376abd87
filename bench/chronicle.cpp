// The chronicle's cost: a journal of a 50-year reign told as history from the
// program's start to its end (--chronicle, and with --svg the chart too), with
// the most memory the program held; and in memory alone, the play of the
// journal, the text and the chart, each timed apart.
//
//     chronicle
#include "console/chronicle/chronicle.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/proc_figures.h"
#include "bench/pty_session.h"
#include "tests/support/files.h"
#include "tests/support/run_binary.h"
#include "tests/support/varied_player.h"

namespace {

// Each round gives one sample to every series below, so each printed median rests on 30 samples.
constexpr int ROUNDS = 30;

}  // namespace

int main() {
    char tmpl[] = "/tmp/korolevstvo-bench-chronicle-XXXXXX";
    // mkdtemp fills in the X's in place, which is why the template is a writable array and not a
    // string literal.
    const std::string dir = mkdtemp(tmpl);
    uint32_t seed = 0;
    const Reign reign = fifty_year_reign(&seed);
    const std::string input = dir + "/input", journal = dir + "/reign";
    write_file(input, reign.input);
    // The recording must run with the very seed that fifty_year_reign reports, because the typed
    // answers fit only the draws of that seed.
    const BinaryRun rec = run_binary(
        {"--record", journal, "--plain", "--seed", std::to_string(seed), "no"}, reign.input);
    const std::string bytes = read_file(journal);
    Journal j;
    JournalError err;
    // A failed recording short-circuits the parse. The parsed j is then reused by every round, so
    // parsing is in none of the in-memory times.
    if (rec.status != 0 || !parse_journal(bytes, &j, &err)) {
        std::printf("the 50-year journal could not be made: %s\n", err.what.c_str());
        return 1;
    }

    std::vector<double> told, drawn, started, played, texts, charts;
    long told_kb = 0, drawn_kb = 0, started_kb = 0, kb = 0;
    for (int k = 0; k < ROUNDS; ++k) {
        // kb is overwritten by each run, so it is folded into that command's own peak before the
        // next run starts.
        told.push_back(timed_run({"--chronicle", journal}, "", &kb));
        told_kb = std::max(told_kb, kb);
        // A new name each round means the program creates its chart file every time; the unlink
        // comes after the timed run has ended.
        const std::string svg = dir + "/chart" + std::to_string(k) + ".svg";
        drawn.push_back(timed_run({"--chronicle", journal, "--svg", svg}, "", &kb));
        drawn_kb = std::max(drawn_kb, kb);
        unlink(svg.c_str());
        started.push_back(timed_run({"--version"}, "", &kb));
        started_kb = std::max(started_kb, kb);

        // A fresh Chronicle each round keeps one play's result out of the next. The text and the
        // chart both read c, so make_chronicle has to come first.
        Chronicle c;
        Clock::time_point t = Clock::now();
        make_chronicle(j, &c, &err);
        played.push_back(ms_between(t, Clock::now()));
        t = Clock::now();
        const std::string text = chronicle_text(c, {"reign", "31.12.2026 12:00"});
        texts.push_back(ms_between(t, Clock::now()));
        t = Clock::now();
        const std::string chart = chronicle_svg(*chronicled_reign(c), c.seed);
        charts.push_back(ms_between(t, Clock::now()));
        // An empty result would make the times meaningless, so the run fails without printing
        // figures.
        if (text.empty() || chart.empty()) return 1;
    }
    // rmdir removes only an empty directory, so the files go first; the charts went round by
    // round.
    unlink(input.c_str());
    unlink(journal.c_str());
    rmdir(dir.c_str());

    std::printf(
        "chronicle of a 50-year journal (%zu inputs, %zu bytes), start to end, median of %d "
        "(target: under 50 ms and 10 MB):\n",
        j.records.size(), bytes.size(), ROUNDS);
    std::printf("  --chronicle:             %6.2f ms, at most %ld kB\n", median(told), told_kb);
    std::printf("  --chronicle with --svg:  %6.2f ms, at most %ld kB\n", median(drawn), drawn_kb);
    std::printf("  --version (the floor):   %6.2f ms, at most %ld kB\n", median(started),
                started_kb);
    std::printf("in memory: the play %.3f ms, the text %.3f ms, the chart %.3f ms\n",
                median(played), median(texts), median(charts));
    return 0;
}
