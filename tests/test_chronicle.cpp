// The chronicle of a reign: each year holds what its status report showed and
// what befell it, the whole is told as the kept chronicles have it, the chart
// goes to a new file only, and a journal is refused as --replay refuses it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "console/chronicle/chronicle.h"
#include "console/journal/journal_format.h"
#include "console/utf8.h"
#include "tests/support/files.h"
#include "tests/support/journal_files.h"
#include "tests/support/run_binary.h"

namespace {

std::string source(const std::string& path) {
    return std::string(KOROLEVSTVO_SOURCE_DIR) + "/tests/" + path;
}

// A journal's file dated 31 December 2026, 12:00 UTC, so that its heading reads the same.
void date_it(const std::string& path) {
    const timeval noon[2] = {{1798718400, 0}, {1798718400, 0}};
    ASSERT_EQ(utimes(path.c_str(), noon), 0) << path;
}

// The journal that --record writes of a plain run at seed on these inputs.
std::string recorded(const TempDir& dir, const std::string& name, uint32_t seed,
                     const std::string& input) {
    const std::string path = dir.file(name);
    const BinaryRun r =
        run_binary({"--plain", "--seed", std::to_string(seed), "--record", path, "no"}, input);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return path;
}

// The chronicle the program prints of a journal, run where the journal is and
// with the journal named as it stands there, in UTC.
BinaryRun chronicle_of(const TempDir& dir, const std::string& name,
                       std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--chronicle", name};
    args.insert(args.end(), more.begin(), more.end());
    const std::string at = dir.file("");
    return run_binary(args, "", {"TZ=UTC"}, binary_deadline_ms(),
                      [at] { (void)chdir(at.c_str()); });
}

// A seed on the first line of a transcript's .seed file.
uint32_t transcript_seed(const std::string& name) {
    return static_cast<uint32_t>(std::stoul(read_file(source("transcripts/" + name + ".seed"))));
}

// The fuzz corpus's reigns: the seed in four bytes, then the player's input.
void corpus_reign(const std::string& name, uint32_t* seed, std::string* input) {
    const std::string bytes = read_file(source("fuzz/corpus/" + name));
    *seed = 0;
    for (int k = 3; k >= 0; --k) *seed = *seed << 8 | static_cast<unsigned char>(bytes[k]);
    *input = bytes.substr(4);
}

// The journals of the table: the transcripts' inputs recorded, a reign of
// fifty years, two games in one run, the fifty years cut short within a
// year, and one written in format 1.
struct Made {
    std::string name;  // the journal's file, and its kept chronicle's name
    std::string path;
};

std::vector<Made> table_of_journals(const TempDir& dir) {
    std::vector<Made> made;
    for (const char* t : {"reign_five_years", "reign_revolution", "events_caravan_war_marriage",
                          "events_shaman_death", "exchange_visit"}) {
        const std::string name = std::string(t) + ".journal";
        made.push_back({t, recorded(dir, name, transcript_seed(t),
                                    read_file(source("transcripts/") + t + ".in"))});
    }
    uint32_t seed = 0;
    std::string input;
    corpus_reign("fifty-years", &seed, &input);
    made.push_back({"fifty_years", recorded(dir, "fifty_years.journal", seed, input)});
    corpus_reign("two-games-and-rules", &seed, &input);
    made.push_back({"two_games", recorded(dir, "two_games.journal", seed, input)});
    // Cut within its twelfth year: a run stopped there, its journal unfinished.
    const std::string whole = read_file(dir.file("fifty_years.journal"));
    std::size_t at = 0;
    for (int lines = 0; lines < 160; ++lines) at = whole.find('\n', at) + 1;
    write_file(dir.file("unfinished.journal"), whole.substr(0, at));
    made.push_back({"unfinished", dir.file("unfinished.journal")});
    write_file(dir.file("format_1.journal"), read_file(source("journals/made-by-1.2.0.journal")));
    made.push_back({"format_1", dir.file("format_1.journal")});
    for (const Made& m : made) date_it(m.path);
    return made;
}

// The holdings of each status report a transcript shows: those of each year's
// start, and those of the end screen with the score after them.
struct Shown {
    std::vector<ChronicleHoldings> years;
    std::vector<ChronicleHoldings> ends;
    std::vector<int32_t> scores;
};

Shown status_reports(const std::string& out) {
    Shown s;
    const std::regex report(
        "(на \\d+-й год|после \\d+ лет) правления\\.\\nНаличность в казне: (\\d+) руб\\.\\n"
        "[^\\n]*\\n[^\\n]*\\n[^\\n]*\\n"
        "║ Золото, кг     │ (\\d+) *║\\n║ Земля, га      │ (\\d+) *║\\n"
        "║ Зерно, тонн    │ (\\d+) *║\\n║ Крестьяне, душ │ (\\d+) *║\\n"
        "║ Гвардия, чел\\.  │ (\\d+) *║");
    for (std::sregex_iterator it(out.begin(), out.end(), report), end; it != end; ++it) {
        const std::smatch& m = *it;
        ChronicleHoldings h{};
        for (int k = 0; k < HOLDINGS; ++k) h[k] = std::stoi(m[2 + k]);
        (m[1].str().rfind("на", 0) == 0 ? s.years : s.ends).push_back(h);
    }
    const std::regex score("Общая сумма Ваших очков: (-?\\d+)");
    for (std::sregex_iterator it(out.begin(), out.end(), score), end; it != end; ++it)
        s.scores.push_back(std::stoi((*it)[1]));
    return s;
}

Chronicle chronicle_in_memory(const std::string& path) {
    Journal j;
    JournalError err;
    EXPECT_TRUE(parse_journal(read_file(path), &j, &err)) << err.what;
    Chronicle c;
    EXPECT_TRUE(make_chronicle(j, &c, &err)) << err.what;
    return c;
}

}  // namespace

// Each year of a reign holds what that year's status report showed, and a
// finished reign its end screen's holdings and score, for every transcript.
TEST(Chronicle, EveryYearHoldsWhatItsStatusReportShowed) {
    TempDir dir;
    for (const char* t : {"reign_five_years", "reign_revolution", "events_caravan_war_marriage",
                          "events_shaman_death", "exchange_visit"}) {
        SCOPED_TRACE(t);
        const Chronicle c =
            chronicle_in_memory(recorded(dir, std::string(t) + ".journal", transcript_seed(t),
                                         read_file(source("transcripts/") + t + ".in")));
        const Shown shown = status_reports(read_file(source("transcripts/") + t + ".out"));
        std::vector<ChronicleHoldings> years, ends;
        std::vector<int32_t> scores;
        for (const ChronicleReign& r : c.reigns) {
            for (const ChronicleYear& y : r.years) years.push_back(y.holdings);
            if (r.finished()) {
                ends.push_back(r.final_holdings);
                scores.push_back(r.score);
            }
        }
        ASSERT_FALSE(years.empty());
        EXPECT_EQ(years, shown.years);
        EXPECT_EQ(ends, shown.ends);
        EXPECT_EQ(scores, shown.scores);
    }
}

// What befell a year is told in the year it came, as the game played it.
TEST(Chronicle, EventsStandInTheYearTheyCame) {
    TempDir dir;
    struct Case {
        const char* transcript;
        std::vector<std::pair<std::size_t, Befell>> wanted;  // year (from 1), event
        ReignEnd end;
    };
    const Case cases[] = {
        {"events_caravan_war_marriage",
         {{1, Befell::BLOCKADE},
          {1, Befell::CARAVAN_SENT},
          {1, Befell::INHERITANCE},
          {1, Befell::MARRIED},
          {2, Befell::WAR_DECLARED},
          {2, Befell::WAR_LOST},
          {2, Befell::QUEEN_DIED},
          {4, Befell::CARAVAN_ROBBED},
          {4, Befell::WAR_BY_WEAKNESS},
          {4, Befell::WAR_WON},
          {5, Befell::CARAVAN_BACK},
          {5, Befell::TEMPLE_GIFT},
          {5, Befell::CURED_BY_DOCTOR}},
         ReignEnd::ABDICATION},
        {"events_shaman_death", {{3, Befell::KING_DIED}}, ReignEnd::DEATH},
        {"reign_revolution", {{3, Befell::REVOLUTION}}, ReignEnd::REVOLUTION},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.transcript);
        const Chronicle c = chronicle_in_memory(
            recorded(dir, std::string(k.transcript) + ".journal", transcript_seed(k.transcript),
                     read_file(source("transcripts/") + k.transcript + ".in")));
        ASSERT_FALSE(c.reigns.empty());
        const ChronicleReign& r = c.reigns.front();
        for (const auto& [year, what] : k.wanted) {
            ASSERT_LE(year, r.years.size());
            bool found = false;
            for (const ChronicleEvent& e : r.years[year - 1].events) found |= e.what == what;
            EXPECT_TRUE(found) << "year " << year << ", event " << static_cast<int>(what);
        }
        EXPECT_EQ(r.end, k.end);
    }
}

// The chronicle of each journal of the table is the one kept beside the tests.
TEST(Chronicle, ToldAsTheKeptChronicleHasIt) {
    TempDir dir;
    for (const Made& m : table_of_journals(dir)) {
        SCOPED_TRACE(m.name);
        const BinaryRun r = chronicle_of(dir, m.name + ".journal");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, read_file(source("chronicles/" + m.name + ".txt")));
        // No control byte but the line feed reaches the terminal.
        EXPECT_EQ(std::count_if(r.out.begin(), r.out.end(),
                                [](char ch) { return ch != '\n' && ch >= 0 && ch < 0x20; }),
                  0);
        // Every line fits an 80-column terminal with a column to spare.
        std::size_t from = 0;
        for (std::size_t to; (to = r.out.find('\n', from)) != std::string::npos; from = to + 1)
            EXPECT_LE(utf8_decode(r.out.substr(from, to - from)).size(), 79u)
                << r.out.substr(from, to - from);
    }
}

// The reign the transcript reign_five_years plays: five year lines, the first
// with the opening treasury and granary, and the score its end screen shows.
TEST(Chronicle, TheFiveYearReignAsItsTranscriptEnds) {
    TempDir dir;
    recorded(dir, "five.journal", transcript_seed("reign_five_years"),
             read_file(source("transcripts/reign_five_years.in")));
    const BinaryRun r = chronicle_of(dir, "five.journal");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::regex year_line("\\n +([1-9]\\d*) +(\\d+) +(\\d+) +(\\d+) +(\\d+)");
    std::vector<std::smatch> years;
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), year_line), end; it != end; ++it)
        years.push_back(*it);
    ASSERT_EQ(years.size(), 5u);
    EXPECT_EQ(years[0][1], "1");
    EXPECT_EQ(years[0][2], "10000");
    EXPECT_EQ(years[0][5], "1000");
    EXPECT_EQ(years[4][1], "5");
    const std::string transcript = read_file(source("transcripts/reign_five_years.out"));
    std::smatch score;
    ASSERT_TRUE(
        std::regex_search(transcript, score, std::regex("Общая сумма Ваших очков: (\\d+)")));
    EXPECT_NE(r.out.find("Правление: 5 лет, очки: " + score[1].str() + "."), std::string::npos);
    EXPECT_NE(r.out.find("\nОчки: " + score[1].str() + ".\n"), std::string::npos);
}

// A journal --replay refuses is refused with the same line and status, and
// a torn last line is told the same way; nothing goes to standard output.
TEST(Chronicle, RefusedAsTheReplayRefuses) {
    TempDir dir;
    const std::string header = journal_header(60063);
    struct Case {
        const char* name;
        std::string bytes;  // "-": no file; "/": a directory
        int status;
    };
    const Case cases[] = {
        {"missing", "-", 2},
        {"directory", "/", 2},
        {"empty", "", 2},
        {"other file", "#!/bin/sh\necho hi\n", 2},
        {"other rules", "korolevstvo-journal 2\nrules 7\ngame 3.0.0\nseed 1\ntitle no\n", 2},
        {"key for a line", header + "k 49\nk 110\nk 121\nk 49\n", 2},
        {"left over", header + "k 51\nk 49\n", 2},
        {"end too early", header + "k 49\nend\n", 2},
        {"hostile bytes", header + "k 49\n\x1b]0;x\x07\n", 2},
        {"torn last line", header + "k 49\nk 110\nk 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = dir.file("j");
        rmdir(f.c_str());
        unlink(f.c_str());
        if (c.bytes == "/") {
            ASSERT_EQ(mkdir(f.c_str(), 0700), 0);
        } else if (c.bytes != "-") {
            write_file(f, c.bytes);
        }
        const BinaryRun replay = run_binary({"--replay", f, "--plain"}, "");
        const BinaryRun told = run_binary({"--chronicle", f}, "");
        EXPECT_EQ(told.status, c.status);
        EXPECT_EQ(replay.status, c.status);
        EXPECT_EQ(told.err, replay.err);
        EXPECT_NE(told.err, "");
        EXPECT_EQ(std::count(told.err.begin(), told.err.end(), '\n'), 1) << told.err;
        if (c.status != 0) {
            EXPECT_EQ(told.out, "");
        }
    }
    // A symbolic link is refused as --replay refuses it.
    const std::string real = recorded(dir, "real", 1, "3");
    const std::string link = dir.file("link");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    const BinaryRun replay = run_binary({"--replay", link, "--plain"}, "");
    const BinaryRun told = run_binary({"--chronicle", link}, "");
    EXPECT_EQ(told.status, replay.status);
    EXPECT_EQ(told.err, replay.err);
}

// The chart is written to a new file only: onto nothing that stands at its
// name, through no symbolic link, and not at all for a journal refused.
TEST(Chronicle, TheChartGoesToANewFileOnly) {
    TempDir dir;
    const std::string journal = recorded(dir, "j", transcript_seed("reign_five_years"),
                                         read_file(source("transcripts/reign_five_years.in")));
    const std::string chart = dir.file("chart.svg");
    const BinaryRun made = run_binary({"--chronicle", journal, "--svg", chart}, "");
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("Летопись королевства"), std::string::npos);
    const std::string svg = read_file(chart);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // The same reign gives the same chart, made in memory.
    const Chronicle c = chronicle_in_memory(journal);
    ASSERT_NE(chronicled_reign(c), nullptr);
    EXPECT_EQ(svg, chronicle_svg(*chronicled_reign(c), c.seed));

    struct Case {
        const char* name;
        std::string at;
        std::string message;
    };
    const std::string target = dir.file("target");
    ASSERT_EQ(symlink(target.c_str(), dir.file("dangling").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
    const std::string link =
        "на этом месте уже есть символическая ссылка; рисунок пишется только "
        "в новый файл, а по ссылкам не открывается";
    const Case cases[] = {
        {"existing file", chart, "файл уже есть; рисунок пишется только в новый файл"},
        {"dangling link", dir.file("dangling"), link},
        {"directory", dir.file("folder"), "это каталог; рисунок пишется только в новый файл"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const BinaryRun r = run_binary({"--chronicle", journal, "--svg", k.at}, "");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "korolevstvo: " + k.at + ": " + k.message + "\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(read_file(chart), svg);
    EXPECT_NE(access(target.c_str(), F_OK), 0);

    // A journal refused makes no chart.
    write_file(dir.file("bad"), "not a journal\n");
    const BinaryRun bad =
        run_binary({"--chronicle", dir.file("bad"), "--svg", dir.file("b.svg")}, "");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(access(dir.file("b.svg").c_str(), F_OK), 0);
    // Nor one that played no year: there is nothing to draw.
    const std::string no_year = recorded(dir, "menu-only", 1, "3");
    const BinaryRun none = run_binary({"--chronicle", no_year, "--svg", dir.file("n.svg")}, "");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "korolevstvo: " + no_year +
                            ": в журнале не сыграно ни одного года, рисовать нечего\n");
    EXPECT_NE(access(dir.file("n.svg").c_str(), F_OK), 0);
}

// Output that cannot be written ends the chronicle with the plain console's
// statuses: 141 when nobody reads, 1 with its reason otherwise.
TEST(Chronicle, OutputThatCannotBeWritten) {
    TempDir dir;
    const std::string journal = recorded(dir, "j", transcript_seed("reign_five_years"),
                                         read_file(source("transcripts/reign_five_years.in")));
    const BinaryRun full = run_binary({"--chronicle", journal}, "", {}, binary_deadline_ms(), [] {
        const int fd = open("/dev/full", O_WRONLY);
        dup2(fd, 1);
    });
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err,
              "korolevstvo: не удаётся писать в стандартный вывод (нет места на диске)\n");
}
