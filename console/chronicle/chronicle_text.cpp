// The chronicle told as text: a heading, then a reign's years in a table of
// the holdings with what befell each year beside them, then how it ended.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/chronicle/chronicle.h"
#include "console/utf8.h"

namespace {

// Inside an event's words: a blank that never breaks the line (between a
// number and its unit), written as a blank.
constexpr char KEEP = '\x1f';

std::string num(int32_t n) {
    return std::to_string(n);
}

// The blank between number and unit is KEEP, so wrapped, which breaks only at ' ', can't part
// them; it becomes a real blank once the lines are laid out.
std::string roubles(int32_t n) {
    return num(n) + KEEP + "руб.";
}

// A war told in one phrase, how it came with how it ended.
std::string war(Befell cause, bool won) {
    // Only the three causes have words of their own; WAR_WON, which year_words passes when it has
    // seen no cause, falls to the default.
    switch (cause) {
        case Befell::WAR_BY_OFFENCE:
            return won ? "война за отказ невесте: победа" : "война за отказ невесте: поражение";
        case Befell::WAR_BY_WEAKNESS:
            return won ? "война с соседями: победа" : "война с соседями: поражение";
        case Befell::WAR_DECLARED:
            return won ? "объявленная война: победа" : "объявленная война: поражение";
        default:
            return won ? "война выиграна" : "война проиграна";
    }
}

// What befell a year, in a few words each, in the order it came.
std::vector<std::string> year_words(const ChronicleYear& y) {
    std::vector<std::string> out;
    // WAR_WON can stand for "none" because it is an outcome and is not stored as a cause by the
    // cases below. The variable is local, so a cause does not carry over into the next year.
    Befell cause = Befell::WAR_WON;  // none yet
    for (const ChronicleEvent& e : y.events) {
        const int32_t n = e.amount;
        switch (e.what) {
            case Befell::BLOCKADE:
                out.push_back("блокада");
                break;
            case Befell::CARAVAN_SENT:
                out.push_back("караван ушёл: " + roubles(n));
                break;
            case Befell::CARAVAN_ROBBED:
                out.push_back("караван ограблен: " + roubles(n));
                break;
            case Befell::CARAVAN_LOST:
                out.push_back("караван разграблен дочиста");
                break;
            case Befell::CARAVAN_BACK:
                out.push_back("караван вернулся: " + roubles(n));
                break;
            case Befell::TEMPLE_GIFT:
                out.push_back("на храм: " + roubles(n));
                break;
            case Befell::TEMPLES_RAISED:
                // A single temple is told without its number. Otherwise verb and noun are both
                // chosen from the same n so that they agree; the line may break after the verb,
                // but not between number and noun.
                out.push_back(n == 1 ? std::string("воздвигнут храм")
                                     : std::string(counted(n, "воздвигнут ", "воздвигнуто ",
                                                           "воздвигнуто ")) +
                                           num(n) + KEEP + counted(n, "храм", "храма", "храмов"));
                break;
            case Befell::WAR_BY_OFFENCE:
            case Befell::WAR_BY_WEAKNESS:
            case Befell::WAR_DECLARED:
                // The cause is only remembered here and gives no phrase of its own: the words come
                // with the outcome, so a war with no outcome among this year's events leaves no
                // trace in the list.
                cause = e.what;
                break;
            case Befell::WAR_WON:
            case Befell::WAR_LOST:
                out.push_back(war(cause, e.what == Befell::WAR_WON));
                // Forgotten once told, so that a second outcome in the same year is not given the
                // first war's cause.
                cause = Befell::WAR_WON;
                break;
            case Befell::VIZIER_FLED:
                out.push_back("визирь бежал: " + roubles(n));
                break;
            case Befell::VIZIER_CAUGHT:
                out.push_back("визирь пойман: " + roubles(n));
                break;
            case Befell::INHERITANCE:
                out.push_back("наследство");
                break;
            case Befell::MARRIED:
                out.push_back("свадьба");
                break;
            case Befell::BRIDE_REFUSED:
                out.push_back("отказ невесте");
                break;
            case Befell::SON_BORN:
                out.push_back("родился сын");
                break;
            case Befell::QUEEN_DIED:
                out.push_back("умерла королева");
                break;
            case Befell::CURED_BY_DOCTOR:
                out.push_back("болезнь: вылечил лекарь");
                break;
            case Befell::CURED_BY_ITSELF:
                out.push_back("болезнь: прошла сама");
                break;
            case Befell::CURED_BY_SHAMAN:
                out.push_back("болезнь: спас шаман");
                break;
            case Befell::CURED_BY_MIRACLE:
                out.push_back("болезнь: исцеление чудом");
                break;
            case Befell::KING_DIED:
                out.push_back("болезнь: король умер");
                break;
            case Befell::REVOLUTION:
                out.push_back("революция");
                break;
        }
    }
    return out;
}

// Words laid out in lines of at most width columns, broken only at blanks;
// a word longer than a line stands alone on its own.
std::vector<std::string> wrapped(std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string line;
    int used = 0;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // Without another blank, substr above took all that was left and the text becomes empty,
        // which ends the loop. Otherwise the one blank is dropped with the word, and a blank at
        // the very end adds nothing.
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        const int w = text_columns(word);
        // The 1 is the blank before the word: at width 10 with 4 columns used, a word of 5 fits
        // exactly (4 + 1 + 5) and one of 6 starts a new line. The test for an empty line keeps an
        // overlong word from pushing an empty line out before it.
        if (!line.empty() && used + 1 + w > width) {
            lines.push_back(line);
            line.clear();
            used = 0;
        }
        if (!line.empty()) {
            line += ' ';
            ++used;
        }
        line += word;
        used += w;
    }
    // Empty text still gives one empty line: phrases_wrapped takes cut.back() without checking.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    // Done only after the breaks are chosen; earlier, the kept blanks would be places to break.
    for (std::string& l : lines) std::replace(l.begin(), l.end(), KEEP, ' ');
    return lines;
}

// A year's phrases laid out in lines of at most width columns, each phrase
// kept whole on a line where it fits, its words wrapped where it does not.
std::vector<std::string> phrases_wrapped(const std::vector<std::string>& phrases, int width) {
    std::vector<std::string> lines;
    std::string line;
    int used = 0;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        // The semicolon is joined on before measuring, so it counts towards the width and can't be
        // left to begin a line.
        const std::string p = phrases[i] + (i + 1 < phrases.size() ? ";" : "");
        const int w = text_columns(p);
        // A phrase joins the open line only if it fits there whole: at width 20 with 8 columns
        // used, one of 11 joins and one of 12 starts a new line, even if its first words would
        // have fitted.
        if (!line.empty() && used + 1 + w <= width) {
            line += " " + p;
            used += 1 + w;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        std::vector<std::string> cut = wrapped(p, width);
        // The last piece stays open so that the next phrase may follow it on the same line; the
        // pieces before it are finished and go out now.
        line = cut.back();
        used = text_columns(line);
        cut.pop_back();
        lines.insert(lines.end(), cut.begin(), cut.end());
    }
    if (!line.empty()) lines.push_back(line);
    // Phrases that came through wrapped have their blanks already; those appended to an open line
    // still hold KEEP.
    for (std::string& l : lines) std::replace(l.begin(), l.end(), KEEP, ' ');
    return lines;
}

void put_wrapped(std::string& out, std::string_view text, int width) {
    for (const std::string& l : wrapped(text, width)) out += l + "\n";
}

std::string padded_left(const std::string& s, int width) {
    // Measured in columns, not bytes, as a Cyrillic letter takes two bytes in UTF-8. A string
    // wider than the column is returned uncut, and max keeps a negative difference from turning
    // into a huge size.
    const int w = text_columns(s);
    return std::string(static_cast<std::size_t>(std::max(0, width - w)), ' ') + s;
}

// The heads of the table's columns; the first is the year's.
const char* const HEADS[1 + HOLDINGS] = {"Год",   "Казна",     "Золото", "Земля",
                                         "Зерно", "Крестьяне", "Гвардия"};
constexpr int GAP = 1;
// Fewer columns than this left for the events, and they go under the numbers.
constexpr int EVENTS_MIN = 20;

void put_reign(std::string& out, const ChronicleReign& r, int width) {
    // Each column as wide as its head or its widest number.
    int cols[1 + HOLDINGS];
    for (int k = 0; k <= HOLDINGS; ++k) cols[k] = text_columns(HEADS[k]);
    cols[0] = std::max(cols[0], text_columns(r.finished() ? "Итог" : "Год"));
    auto widen = [&cols](const ChronicleHoldings& h) {
        // Holding k stands in column k + 1 under HEADS[k + 1], so the heads must keep the order of
        // the holdings' indexes. Bytes serve as columns here, since a number is only digits and a
        // sign.
        for (int k = 0; k < HOLDINGS; ++k)
            cols[k + 1] = std::max(cols[k + 1], static_cast<int>(num(h[k]).size()));
    };
    for (const ChronicleYear& y : r.years) widen(y.holdings);
    if (r.finished()) widen(r.final_holdings);
    // Years are numbered from 1, so the last number, the count itself, is the widest.
    cols[0] = std::max(cols[0], static_cast<int>(num(static_cast<int32_t>(r.years.size())).size()));

    int numbers = 0;
    // This counts a GAP after each column, while row puts one before each holding. The GAP left
    // over and the 1 added below make up the two blanks row writes before the events, so these
    // must change together.
    for (const int c : cols) numbers += c + GAP;
    numbers += 1;  // two blanks before the events
    // For a finished reign with no number wider than its head, numbers is 49: a width of 80 leaves
    // 31 columns and the events go beside, while 68 leaves 19 and they go under, indented by 3.
    const bool beside = width - numbers >= EVENTS_MIN;
    const int events_at = beside ? numbers : GAP * 3;
    const int events_width = width - events_at;

    // A null h draws the row of heads instead of a row of holdings.
    auto row = [&](const std::string& first, const ChronicleHoldings* h,
                   const std::vector<std::string>& words) {
        std::string line = padded_left(first, cols[0]);
        for (int k = 0; k < HOLDINGS; ++k)
            line +=
                std::string(GAP, ' ') + padded_left(h ? num((*h)[k]) : HEADS[k + 1], cols[k + 1]);
        if (words.empty()) {
            out += line + "\n";
            return;
        }
        // There is at least one phrase here and none is empty, so lines[0] below exists.
        const std::vector<std::string> lines = phrases_wrapped(words, events_width);
        std::size_t i = 0;
        if (beside) {
            out += line + "  " + lines[0] + "\n";
            i = 1;
        } else {
            out += line + "\n";
        }
        for (; i < lines.size(); ++i)
            out += std::string(static_cast<std::size_t>(events_at), ' ') + lines[i] + "\n";
    };

    // Events set under the numbers have no column of their own, so they get no head.
    row(HEADS[0], nullptr,
        beside ? std::vector<std::string>{"Что было"} : std::vector<std::string>{});
    for (std::size_t i = 0; i < r.years.size(); ++i) {
        row(num(static_cast<int32_t>(i + 1)), &r.years[i].holdings, year_words(r.years[i]));
    }
    if (r.finished()) row("Итог", &r.final_holdings, {});
    out += "\n";
    if (r.finished()) {
        put_wrapped(out, "Правление окончено: " + reign_ending(r.end) + ".", width);
        put_wrapped(out, "Очки: " + num(r.score) + ".", width);
        const std::string v = verdict_words(r.score);
        // Empty text would be printed as a blank line.
        if (!v.empty()) put_wrapped(out, v, width);
    } else {
        put_wrapped(out,
                    "Правление не окончено: журнал обрывается на " +
                        num(static_cast<int32_t>(r.years.size())) + "-м году.",
                    width);
    }
}

// The line that sums a reign up before its table.
std::string summary(const ChronicleReign& r) {
    // A reign still going on is told by the count of its recorded years, a finished one by its own
    // years_ruled.
    if (!r.finished())
        return "идёт " + num(static_cast<int32_t>(r.years.size())) + "-й год, не окончено";
    return years_ruled(r.years_ruled) + ", очки: " + num(r.score);
}

}  // namespace

std::string chronicle_text(const Chronicle& c, const ChronicleSource& from, int width) {
    std::string out = "Летопись королевства\n";
    std::string about = "Журнал «" + from.file + "»";
    // The date and the seed each stay on one line with their words.
    std::string date = from.date;
    // With its blanks turned into KEEP, a date of several words is one word to wrapped. The file's
    // name is left as it is and may be broken at its blanks.
    std::replace(date.begin(), date.end(), ' ', KEEP);
    if (!date.empty()) about += ", записан" + std::string(1, KEEP) + date;
    // KEEP is made a string first because a literal plus a char would move the pointer instead of
    // appending.
    about += "; начальное" + std::string(1, KEEP) + "число" + KEEP + std::to_string(c.seed) + ".";
    put_wrapped(out, about, width);

    // Reigns without a year are left out before numbering: of three with the second empty, the
    // last is headed as 2 of 2. The pointers lead into c, which must stay unchanged while they are
    // used.
    std::vector<const ChronicleReign*> reigns;
    for (const ChronicleReign& r : c.reigns)
        if (!r.years.empty()) reigns.push_back(&r);
    if (reigns.empty()) {
        put_wrapped(out, "В этом журнале не сыграно ни одного года правления.", width);
        return out;
    }
    put_wrapped(out,
                "Казна в рублях, золото в килограммах, земля в гектарах, зерно в тоннах, "
                "крестьяне и гвардия по головам; запасы — на начало года, как их показал "
                "отчёт о состоянии дел.",
                width);
    for (std::size_t i = 0; i < reigns.size(); ++i) {
        out += "\n";
        std::string head = "Правление";
        if (reigns.size() > 1)
            head += " " + std::to_string(i + 1) + "-е из " + std::to_string(reigns.size());
        put_wrapped(out, head + ": " + summary(*reigns[i]) + ".", width);
        out += "\n";
        put_reign(out, *reigns[i], width);
    }
    return out;
}
