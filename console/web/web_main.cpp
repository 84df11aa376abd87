// The page's program: the address read as the command line, the console the
// page shows, and the reign: a replay the page was given, the reign kept in the
// browser taken up where it stood, or a new one, its journal kept as it goes.
#include "console/web/web_main.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/journal/journal_check.h"
#include "console/journal/journal_console.h"
#include "console/journal/journal_format.h"
#include "console/journal/journal_start.h"
#include "console/program/command_line.h"
#include "console/utf8.h"
#include "console/version.h"
#include "console/web/address.h"
#include "console/web/web_console.h"
#include "console/web/web_journal.h"
#include "console/web/web_page.h"
#include "console/web/web_plain.h"
#include "reign/game.h"

namespace {

// A journal that cannot be used, in the terminal edition's words: the name it
// goes by (control bytes and what is not UTF-8 as \xHH), the line at fault
// when there is one, and what is wrong.
std::string refusal(std::string_view name, const JournalError& err) {
    std::string s = "korolevstvo: " + shown_in_message(name, 200);
    if (err.line > 0) s += ", строка " + std::to_string(err.line);
    return s + ": " + err.what;
}

// The most inputs a replay the page is given (a link, a file) may hold. A
// reign of all fifty years takes under a thousand (some 850 keys and typed
// lines, a journal of 5 KB), a run of a few reigns a few thousand: 150 000 is
// over a hundred and fifty whole reigns. Yet a link of a few kilobytes, its
// journal deflated four hundredfold, could hold 800 000 inputs that each make
// the game write a page of text; bounded, what a replay makes the page do is
// bounded too (a 4 MiB journal is refused after its first 150 000 inputs).
constexpr std::size_t REPLAY_INPUTS_MAX = 150000;
static_assert(REPLAY_INPUTS_MAX % 1000 == 0, "said in thousands");

// A journal's inputs in memory, the browser given its turn now and then as
// the game takes them, so that a long journal leaves the page alive.
class TurnGivingRecords : public RecordList {
  public:
    using RecordList::RecordList;
    const JournalRecord* next() override {
        page_give_turn();
        return RecordList::next();
    }
};

// Reads a journal with the one reader the terminal edition reads it with; a
// replay's that holds more than REPLAY_INPUTS_MAX inputs is refused at the
// first input beyond them.
bool read_journal(std::string_view bytes, Journal* j, JournalError* err, bool replay) {
    return parse_journal(bytes, j, err, [&](const JournalRecord& r, JournalError* e) {
        if (replay && j->records.size() == REPLAY_INPUTS_MAX) {
            *e = {r.line_no, "в журнале больше " + std::to_string(REPLAY_INPUTS_MAX / 1000) +
                                 "\u00A0000" +
                                 " нажатий и строк ввода — столько не наберётся и в сотне "
                                 "партий на все пятьдесят лет; такой журнал страница не "
                                 "показывает"};
            return false;
        }
        page_give_turn();
        return true;
    });
}

// Reads and checks a journal as --resume and --replay do: the one reader, the
// rules it was played under, then the game played through on a console that
// draws nothing. *exited tells whether its run left through the menu's exit.
bool load(const std::string& bytes, Journal* j, bool* exited, JournalError* err, bool replay) {
    if (!read_journal(bytes, j, err, replay) || !journal_rules_fit(j->header, err)) return false;
    TurnGivingRecords records(*j);
    JournalPlay played;
    const bool ok = check_journal(j->header, records, &played, err);
    *exited = played.exited;
    return ok;
}

// An address that asks for another seed than the reign the browser holds: the
// reign goes on, and the page offers the asked one beside it.
std::string other_seed(const Journal& j, std::uint32_t asked) {
    const std::string n = std::to_string(asked);
    return "В браузере идёт партия с начальным числом " + std::to_string(j.header.seed) +
           ", а не " + n + ": она продолжается. Партию с числом " + n +
           " можно начать, сохранив эту в браузере:";
}

// The journal's inputs on screen at a steady pace, then a key; in ?plain the
// whole transcript at once, as --replay --plain writes it.
constexpr int REPLAY_PACE_MS = 400;

int replay(Console& out, bool plain, const Journal& j) {
    TurnGivingRecords records(j);
    return play_replay(out, records, j.header, !plain, REPLAY_PACE_MS);
}

// The reign with its journal in the browser: the journal's inputs first (none
// for a new reign), drawn at once when they are used up, then live ones, each
// stored before the game gets it; "end" once the run leaves through the menu.
int reign(Console& out, const Journal& j, bool keep_journal) {
    StorageSink sink;
    tell_inputs(j.records.size());
    reset_game(j.header.seed);
    TurnGivingRecords records(j);
    JournalConsole jc(out, records, JournalConsole::AtEnd::LIVE);
    jc.set_silent(!j.records.empty());
    if (keep_journal) jc.set_sink(&sink);
    set_console(&jc);
    const int status = play(j.header.title);
    if (keep_journal && status == 0 && !jc.interrupted()) sink.append_end();
    set_console(nullptr);
    return status;
}

int run_reign(const Options& opt, Console& out, bool* replayed) {
    // A replay the page was given (a dropped file, a shared link) comes first;
    // one that cannot be used is said so, and the player's own reign goes on.
    if (const std::string bytes = page_data(PageData::REPLAY); !bytes.empty()) {
        Journal j;
        bool exited = false;
        JournalError err;
        if (load(bytes, &j, &exited, &err, true)) {
            *replayed = true;
            return replay(out, opt.plain, j);
        }
        page_notice(refusal(page_data(PageData::REPLAY_NAME), err), PageNotice::REPLAY_REFUSED);
    }

    // The reign the browser holds, unless it has ended through the menu; one
    // it cannot take up is kept aside by the page, and a new one begins.
    page_hold_reign();
    if (const std::string stored = stored_journal(); !stored.empty()) {
        Journal j;
        bool exited = false;
        JournalError err;
        if (load(stored, &j, &exited, &err, false)) {
            if (!j.ended && !exited) {
                if (opt.seed && *opt.seed != j.header.seed)
                    page_notice(other_seed(j, *opt.seed), PageNotice::OTHER_SEED);
                if (j.whole_len < stored.size()) store_journal(stored.substr(0, j.whole_len));
                return reign(out, j, true);
            }
        } else {
            page_notice(refusal("журнал в браузере", err), PageNotice::STORED_REFUSED);
        }
    }

    Journal fresh;
    fresh.header =
        new_journal_header({opt.seed.has_value(), opt.seed.value_or(0), !skips_title(opt)});
    const bool kept = store_journal(journal_header_lines(fresh.header));
    if (!kept)
        page_notice(
            "В этом браузере партию не сохранить (хранилище выключено или полно): "
            "после перезагрузки страницы она начнётся заново.",
            PageNotice::PLAIN);
    return reign(out, fresh, kept);
}

}  // namespace

int run_page() {
    const std::vector<std::string> words = address_words(page_data(PageData::QUERY));
    const CommandLine cl =
        parse_command_line(std::vector<std::string_view>(words.begin(), words.end()));
    if (!cl.error.empty()) {
        page_refused("korolevstvo: " + cl.error);
        return 2;
    }
    const Options& opt = cl.options;
    if (opt.action == Options::Action::HELP) {
        page_text(help_text());
        return 0;
    }
    if (opt.action == Options::Action::VERSION) {
        page_text(std::string("korolevstvo ") + KOROLEVSTVO_VERSION + "\n");
        return 0;
    }
    if (opt.journal != JournalMode::NONE) {
        page_refused("korolevstvo: параметр " + std::string(journal_option(opt.journal)) +
                     " странице не нужен: журнал партии хранится в браузере");
        return 2;
    }

    page_begin(opt.plain);
    std::unique_ptr<Console> out;
    WebConsole* screen = nullptr;
    if (opt.plain) {
        out = open_page_plain_console();
    } else {
        out = std::make_unique<WebConsole>();
        screen = static_cast<WebConsole*>(out.get());
    }
    bool replayed = false;
    const int status = run_reign(opt, *out, &replayed);
    if (screen) screen->present();  // the screen as the game left it (cleared after the exit)
    out.reset();                    // the plain console's last text goes out
    if (replayed) page_replay_ended();
    page_ended(status);
    return status;
}
