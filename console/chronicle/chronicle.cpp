// The chronicle written down as the game plays a journal: the checkpoint at
// each year's start gives the holdings, the observer what befell the kingdom.
#include "console/chronicle/chronicle.h"

#include "console/checkpoint.h"
#include "console/journal/journal_check.h"
#include "reign/reign.h"
#include "state/state.h"

namespace {

// Turns the game's hooks into a record: while a listener lives, the checkpoint opens a year with
// its holdings, befell adds events to that year, and reign_over closes the reign and moves it to
// done_. make_chronicle builds the listener before check_journal plays the inputs, so that no year
// is missed, and takes the reigns while it still lives. The hooks and this pointer are global and
// the destructor clears them unconditionally, so two listeners must not overlap.
ChronicleListener* listening = nullptr;

void at_checkpoint() {
    if (listening) listening->year_begins();
}

ChronicleHoldings holdings_now() {
    // The place in this list is the index the chart uses: place 3 is drawn under HOLDING_NAMES[3],
    // the grain.
    return {cur_money, cur_gold, cur_land, cur_zerno, cur_krest, cur_guard};
}

bool befell_in(const ChronicleYear& y, Befell what) {
    for (const ChronicleEvent& e : y.events)
        if (e.what == what) return true;
    return false;
}

}  // namespace

ChronicleListener::ChronicleListener() {
    listening = this;
    set_reign_observer(this);
    set_checkpoint_handler(at_checkpoint);
}

ChronicleListener::~ChronicleListener() {
    set_checkpoint_handler(nullptr);
    set_reign_observer(nullptr);
    listening = nullptr;
}

void ChronicleListener::year_begins() {
    current_.years.push_back({holdings_now(), {}});
}

void ChronicleListener::befell(Befell what, int32_t amount) {
    // An event told before the first checkpoint of a reign has no year to belong to and is
    // dropped.
    if (!current_.years.empty()) current_.years.back().events.push_back({what, amount});
}

// The end screen has scored the reign: how it ended is told by its last year.
void ChronicleListener::reign_over(int32_t god, int32_t score) {
    ChronicleReign& r = current_;
    const bool last_year = !r.years.empty();
    // Death is asked before revolution and both before the year count, so a king who dies in the
    // year LAST_YEAR ends as DEATH, not FULL_TERM. Abdication is what remains.
    if (last_year && befell_in(r.years.back(), Befell::KING_DIED)) {
        r.end = ReignEnd::DEATH;
    } else if (last_year && befell_in(r.years.back(), Befell::REVOLUTION)) {
        r.end = ReignEnd::REVOLUTION;
    } else if (god >= LAST_YEAR) {
        r.end = ReignEnd::FULL_TERM;
    } else {
        r.end = ReignEnd::ABDICATION;
    }
    r.years_ruled = god;
    r.score = score;
    r.temples = build_xram;
    r.final_holdings = holdings_now();
    done_.push_back(std::move(r));
    // The moved-from reign is replaced whole, so the next one starts with no years, GOING_ON and
    // zero figures.
    current_ = ChronicleReign{};
}

std::vector<ChronicleReign> ChronicleListener::reigns() const {
    std::vector<ChronicleReign> all = done_;
    if (!current_.years.empty()) {
        all.push_back(current_);
        // The temples are stored by reign_over, so for a reign still going on they come from the
        // game's state at this call.
        all.back().temples = build_xram;
    }
    return all;
}

bool make_chronicle(const JournalHeader& h, RecordSource& source, Chronicle* out,
                    JournalError* err) {
    ChronicleListener listener;
    JournalPlay play;
    // On a refusal out is left as it was.
    if (!check_journal(h, source, &play, err)) return false;
    out->seed = h.seed;
    out->reigns = listener.reigns();
    return true;
}

bool make_chronicle(const Journal& journal, Chronicle* out, JournalError* err) {
    RecordList records(journal);
    return make_chronicle(journal.header, records, out, err);
}

std::string verdict_words(int32_t score) {
    std::string line = verdict(score);
    if (!line.empty() && line[0] == '\n') line.erase(0, 1);
    return line;
}

const ChronicleReign* chronicled_reign(const Chronicle& c) {
    for (auto it = c.reigns.rbegin(); it != c.reigns.rend(); ++it)
        if (!it->years.empty()) return &*it;
    return nullptr;
}

const char* counted(int32_t n, const char* one, const char* few, const char* many) {
    // 21 has units 1 and tens 21, so it takes one; 11 is held back by its tens and takes many. 22
    // takes few, but 112 has tens 12 and takes many.
    const int32_t tens = n % 100, units = n % 10;
    if (units == 1 && tens != 11) return one;
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return few;
    return many;
}

std::string years_ruled(int32_t n) {
    return std::to_string(n) + " " + counted(n, "год", "года", "лет");
}

std::string reign_ending(ReignEnd e) {
    switch (e) {
        case ReignEnd::FULL_TERM:
            return "прошли все 50 лет";
        case ReignEnd::ABDICATION:
            return "король не пожелал править дальше";
        case ReignEnd::DEATH:
            return "король умер от болезни";
        case ReignEnd::REVOLUTION:
            return "голодный народ восстал и сверг короля";
        case ReignEnd::GOING_ON:
            break;
    }
    return "";
}
