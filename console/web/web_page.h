// What the page gives the program at its start, and what the program tells
// the page besides its screen: messages, texts and its end.
#pragma once

#include <string>
#include <string_view>

// The page holds each under a name of its own (web/bridge.js).
enum class PageData {
    QUERY,        // the address's query, "?seed=5&no"
    JOURNAL,      // the journal kept in the browser, "" when none
    REPLAY,       // a journal to replay (a dropped file, a shared link), "" when none
    REPLAY_NAME,  // the name its messages give it
};

// The bytes the page holds for what.
std::string page_data(PageData what);

// Which console the page shows: the 80x25 screen, or the plain log and its line.
void page_begin(bool plain);
// A one-line message above the game (a journal refused). With offer_stored,
// the journal the browser held is offered for download before it is replaced.
void page_notice(std::string_view text, bool offer_stored);
// The message of an address that cannot be taken, in place of the game.
void page_refused(std::string_view text);
// A whole text in place of the game (the help, the version).
void page_text(std::string_view text);
// Gives the browser its turn (its events, a frame, the page's scripts) when
// the game has kept it for a while without waiting on anything: a long replay
// leaves the page alive. Cheap to call often.
void page_give_turn();
// The program has ended with status; a replay has ended.
void page_ended(int status);
void page_replay_ended();
