// The page's list of reigns and its chart ask the game for a journal's
// chronicle through one exported call.
#include "console/web/web_chronicle.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/chronicle/chronicle.h"
#include "console/journal/journal_check.h"
#include "console/utf8.h"

namespace {

// Text as a JSON string: quotes, backslashes and control characters escaped.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (b < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", b);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The journal's words made valid UTF-8 before they go to the page's JSON.
std::string valid(std::string_view s) {
    std::string out;
    for (const char32_t ch : utf8_decode(s)) out += utf8_encode(ch);
    return out;
}

}  // namespace

std::string chronicle_json(std::string_view journal, std::string_view name, std::string_view date) {
    Journal j;
    JournalError err;
    Chronicle c;
    if (!parse_journal(journal, &j, &err) || !journal_rules_fit(j.header, &err) ||
        !make_chronicle(j, &c, &err)) {
        std::string what = "korolevstvo: " + shown_in_message(name, 200);
        if (err.line > 0) what += ", строка " + std::to_string(err.line);
        return "{\"ok\":false,\"error\":" + quoted(valid(what + ": " + err.what)) + "}";
    }
    const ChronicleReign* r = chronicled_reign(c);
    std::string out = "{\"ok\":true,\"seed\":" + std::to_string(c.seed);
    out += ",\"years\":" + std::to_string(r ? r->years.size() : 0);
    out += std::string(",\"finished\":") + (r && r->finished() ? "true" : "false");
    out += ",\"score\":" + std::to_string(r && r->finished() ? r->score : 0);
    out += ",\"verdict\":" + quoted(r && r->finished() ? verdict_words(r->score) : "");
    out += ",\"end\":" + quoted(r ? reign_ending(r->end) : "");
    out += ",\"text\":" +
           quoted(valid(chronicle_text(c, {shown_in_message(name, 200), std::string(date)})));
    out += ",\"svg\":" + quoted(r ? chronicle_svg(*r, c.seed) : "") + "}";
    return out;
}

// The page's call: the journal's bytes, its name and its date, each with its
// length; the answer is a NUL-ended text in memory the page frees (free).
extern "C" EMSCRIPTEN_KEEPALIVE char* korolevstvo_chronicle(const char* journal, int journal_len,
                                                            const char* name, int name_len,
                                                            const char* date, int date_len) {
    const std::string json = chronicle_json({journal, static_cast<std::size_t>(journal_len)},
                                            {name, static_cast<std::size_t>(name_len)},
                                            {date, static_cast<std::size_t>(date_len)});
    char* out = static_cast<char*>(std::malloc(json.size() + 1));
    if (out) std::memcpy(out, json.c_str(), json.size() + 1);
    return out;
}
