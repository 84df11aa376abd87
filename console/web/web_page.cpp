// The page's script, as the program calls it beside the console.
#include "console/web/web_page.h"

#include <emscripten.h>

namespace {

EM_JS(int, page_data_size, (const char* name),
      { return Module.page.data(UTF8ToString(name)).length; });
EM_JS(void, page_data_copy, (const char* name, char* to),
      { HEAPU8.set(Module.page.data(UTF8ToString(name)), to); });

// The name the page knows each by.
const char* data_name(PageData what) {
    switch (what) {
        case PageData::QUERY:
            return "query";
        case PageData::JOURNAL:
            return "journal";
        case PageData::REPLAY:
            return "replay";
        case PageData::REPLAY_NAME:
            return "replayName";
    }
    return "";
}

const char* notice_name(PageNotice kind) {
    switch (kind) {
        case PageNotice::PLAIN:
            return "";
        case PageNotice::STORED_REFUSED:
            return "storedRefused";
        case PageNotice::REPLAY_REFUSED:
            return "replayRefused";
        case PageNotice::OTHER_SEED:
            return "otherSeed";
    }
    return "";
}

EM_JS(void, page_begin_js, (int plain), { Module.page.begin(plain != 0); });
EM_JS(void, page_notice_js, (const char* text, int len, const char* kind),
      { Module.page.notice(UTF8ToString(text, len), UTF8ToString(kind)); });
EM_JS(int, page_reign_held, (), { return Module.page.reignHeld() ? 1 : 0; });
EM_ASYNC_JS(void, page_wait_reign, (), { await Module.page.waitReign(); });
EM_JS(void, page_refused_js, (const char* text, int len),
      { Module.page.refused(UTF8ToString(text, len)); });
EM_JS(void, page_text_js, (const char* text, int len),
      { Module.page.text(UTF8ToString(text, len)); });
EM_JS(void, page_ended_js, (int status), { Module.page.ended(status); });
EM_JS(void, page_replay_ended_js, (), { Module.page.replayEnded(); });
// A task of its own: the browser runs what is due (input, a frame, timers)
// before the game goes on.
EM_ASYNC_JS(void, page_turn_js, (),
            { await new Promise(function(resolve) { setTimeout(resolve, 0); }); });

// The game's share of the browser between two turns, in milliseconds: about
// a frame, so that the page answers at once even on a loaded machine, and
// long enough that the turns themselves (a timer's few milliseconds) cost
// no more than the game's work.
constexpr double TURN_MS = 15;
double turn_given_at = 0;
int calls_since_turn = 0;

}  // namespace

std::string page_data(PageData what) {
    const char* name = data_name(what);
    std::string s(static_cast<std::size_t>(page_data_size(name)), '\0');
    if (!s.empty()) page_data_copy(name, s.data());
    return s;
}

void page_begin(bool plain) {
    page_begin_js(plain ? 1 : 0);
}

void page_notice(std::string_view text, PageNotice kind) {
    page_notice_js(text.data(), static_cast<int>(text.size()), notice_name(kind));
}

void page_hold_reign() {
    if (!page_reign_held()) page_wait_reign();
}

void page_refused(std::string_view text) {
    page_refused_js(text.data(), static_cast<int>(text.size()));
}

void page_text(std::string_view text) {
    page_text_js(text.data(), static_cast<int>(text.size()));
}

void page_ended(int status) {
    page_ended_js(status);
}

void page_give_turn() {
    // The clock is read once in a while: most calls cost a count.
    if (++calls_since_turn < 32) return;
    calls_since_turn = 0;
    const double now = emscripten_get_now();
    if (now - turn_given_at < TURN_MS) return;
    page_turn_js();
    turn_given_at = emscripten_get_now();
}

void page_replay_ended() {
    page_replay_ended_js();
}
