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

// What a message above the game is about, and so what the page does with it.
// The page knows each by a name of its own (web/bridge.js).
enum class PageNotice {
    PLAIN,           // a message alone
    STORED_REFUSED,  // the journal the browser held cannot be taken up: the page keeps it
                     // aside for the player to download or drop, and a new reign begins
    REPLAY_REFUSED,  // the replay given cannot be shown: the page forgets it
    OTHER_SEED,      // the reign the browser holds has another seed than the address asks
                     // for: it goes on, and the page offers a new reign beside it
};

// Which console the page shows: the 80x25 screen, or the plain log and its line.
void page_begin(bool plain);
// A one-line message above the game.
void page_notice(std::string_view text, PageNotice kind);
// Returns once this tab holds the reign kept in the browser (one tab at a time
// plays it and writes its journal), or the browser keeps no reign at all;
// until then the page says that the reign goes on in another tab.
void page_hold_reign();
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
