// The chronicle of a reign: its years as the journal of the run played them,
// each with the holdings its status report showed and what befell the kingdom,
// and for a finished reign its score. Pure: the journal's inputs come from a
// source, and the game plays them on a console that draws nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/journal/journal_console.h"
#include "console/journal/journal_format.h"
#include "reign/observer.h"

// The six holdings in the order of the goods: money, gold, land, grain,
// peasants, guards.
inline constexpr int HOLDINGS = 6;
using ChronicleHoldings = std::array<int32_t, HOLDINGS>;

struct ChronicleEvent {
    Befell what;
    int32_t amount = 0;
};

struct ChronicleYear {
    ChronicleHoldings holdings{};  // at the year's start, as its status report shows them
    std::vector<ChronicleEvent> events;
};

// How a reign ended, when it did.
enum class ReignEnd : uint8_t {
    GOING_ON,    // the journal ends within the reign
    FULL_TERM,   // the fiftieth year is over
    ABDICATION,  // the king would rule no longer
    DEATH,       // the illness killed the king
    REVOLUTION,  // the starved people rose
};

struct ChronicleReign {
    std::vector<ChronicleYear> years;  // the first is year 1
    ReignEnd end = ReignEnd::GOING_ON;
    int32_t years_ruled = 0;             // as the end screen counts them (finished reigns)
    int32_t score = 0;                   // the end screen's score (finished reigns)
    int32_t temples = 0;                 // temples raised in the reign
    ChronicleHoldings final_holdings{};  // on the end screen (finished reigns)
    bool finished() const { return end != ReignEnd::GOING_ON; }
};

// A journal's reigns, in the order it played them.
struct Chronicle {
    uint32_t seed = 0;
    std::vector<ChronicleReign> reigns;
};

// While it lives, the reigns the game plays are written down: the year
// loop's checkpoint gives each year's holdings, the routines of the year what
// befell it. One at a time.
class ChronicleListener : public ReignObserver {
  public:
    ChronicleListener();
    ~ChronicleListener() override;
    ChronicleListener(const ChronicleListener&) = delete;
    ChronicleListener& operator=(const ChronicleListener&) = delete;

    void befell(Befell what, int32_t amount) override;
    void reign_over(int32_t god, int32_t score) override;
    // A year begins: the kingdom as it stands.
    void year_begins();

    // The reigns so far; a reign still going on comes last.
    std::vector<ChronicleReign> reigns() const;

  private:
    std::vector<ChronicleReign> done_;
    ChronicleReign current_;
};

// Plays a journal's inputs through the game and writes its reigns down. False,
// with the reason, for a journal the journal's modes refuse (check_journal).
bool make_chronicle(const JournalHeader& h, RecordSource& source, Chronicle* out,
                    JournalError* err);
bool make_chronicle(const Journal& journal, Chronicle* out, JournalError* err);

// ---- What the chronicle tells ----

// The heading's facts that come from outside the journal.
struct ChronicleSource {
    std::string file;  // the journal's name as a message shows it
    std::string date;  // when the file was last written, "31.12.2026 23:59"; "" unknown
};

// The chronicle as text, lines of at most width columns: a heading, a line a
// year (event words wrapped under their column, numbers never cut) and, for a
// finished reign, the score and its verdict. UTF-8.
inline constexpr int CHRONICLE_COLUMNS = 79;
std::string chronicle_text(const Chronicle& c, const ChronicleSource& from,
                           int width = CHRONICLE_COLUMNS);

// The Russian word for a count: one (1, 21, 101...), few (2-4, 22-24...) or many.
const char* counted(int32_t n, const char* one, const char* few, const char* many);
// "1 год", "3 года", "50 лет".
std::string years_ruled(int32_t n);
// How a finished reign ended, in a few words ("" for one going on).
std::string reign_ending(ReignEnd e);

// The verdict line of a score, without its "P.S." and line break ("" below 0).
std::string verdict_words(int32_t score);

// The reign the chart and the page's list take of a journal: the last with
// any year (nullptr: none).
const ChronicleReign* chronicled_reign(const Chronicle& c);

// The chart of a reign as an SVG document: a small chart of each holding by
// year on its own scale, the years of war, revolution and blockade marked, the
// score at the end; a title and a description for screen readers. Black and
// white, 800 units wide.
std::string chronicle_svg(const ChronicleReign& reign, uint32_t seed);
