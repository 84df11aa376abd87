// A journal played through the game before anything is drawn or written.
#include "console/journal/journal_check.h"

#include <string>

#include "console/version.h"
#include "reign/game.h"

bool journal_rules_fit(const JournalHeader& h, JournalError* err) {
    if (h.rules == KOROLEVSTVO_RULES) return true;
    err->line = 0;
    err->what = "журнал записан версией игры " + h.game + " по правилам версии " +
                std::to_string(h.rules) + ", а эта версия (" + KOROLEVSTVO_VERSION +
                ") играет по правилам версии " + std::to_string(KOROLEVSTVO_RULES) +
                "; продолжить и показать его может версия игры " + h.game;
    return false;
}

// Three ways out of play() decide the result: a plain return, JournalUsedUp when the inputs run
// out, or JournalError for a misfit or an unreadable record.
bool check_journal(const JournalHeader& h, RecordSource& source, JournalPlay* played,
                   JournalError* err) {
    NullConsole null;
    JournalConsole jc(null, source, JournalConsole::AtEnd::STOP);
    reset_game(h.seed);
    set_console(&jc);
    // Whatever ends the play (memory that ran out too), the console goes with it.
    struct Unset {
        // Declared after jc, so it runs first and the game never holds a pointer to a destroyed
        // console.
        ~Unset() { set_console(nullptr); }
    } unset;
    *played = JournalPlay{};
    bool ok = true;
    try {
        play(h.title);
        played->exited = true;
        // Still inside the try, since reading one record further can itself throw JournalError.
        if (const JournalRecord* r = source.next()) {
            *err = {r->line_no, "ввод после того, как партия окончилась"};
            ok = false;
        }
    } catch (const JournalUsedUp&) {
        if (const JournalLineNo end = source.end_line_no()) {
            *err = {end, "«end» там, где игра ещё ждёт ввода"};
            ok = false;
        }
    } catch (const JournalError& e) {
        *err = e;
        ok = false;
    }
    played->inputs = jc.fed();
    return ok;
}

// An input left over after the exit gives false with *exited true.
bool check_journal(const Journal& journal, bool* exited, JournalError* err) {
    RecordList records(journal);
    JournalPlay played;
    const bool ok = check_journal(journal.header, records, &played, err);
    *exited = played.exited;
    return ok;
}
