// The terminal console's text work that needs no terminal.
#include "console/terminal/term_text.h"

#include "console/utf8.h"

// Text is laid out, stripped or joined from the arguments alone, with no state kept between calls.
// wrap_clauses fills a line with whole clauses and hands one that does not fit to wrap_words,
// which breaks it at blanks. Both measure width in wchar_t units and hold the last line open until
// the text ends.
std::vector<std::wstring> wrap_words(const std::u32string& text, int width) {
    std::vector<std::wstring> wrapped;
    std::wstring line, word;
    auto flush_word = [&] {
        if (word.empty()) return;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            wrapped.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += L' ';
        line += word;
        word.clear();
        // Only a word longer than width gets here: 10 characters at width 4 give lines of 4 and 4,
        // and the last 2 stay open for the next word.
        while (static_cast<int>(line.size()) > width) {
            wrapped.push_back(line.substr(0, static_cast<std::size_t>(width)));
            line.erase(0, static_cast<std::size_t>(width));
        }
    };
    for (char32_t c : text) {
        if (c == U' ') {
            flush_word();
        } else {
            word += static_cast<wchar_t>(c);
        }
    }
    flush_word();
    if (!line.empty()) wrapped.push_back(line);
    return wrapped;
}

std::vector<std::wstring> wrap_clauses(const std::u32string& text, int width) {
    std::vector<std::wstring> wrapped;
    std::wstring line;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = from;
        // A mark ends a clause only before a blank, so "3.5" stays whole.
        while (end < text.size() &&
               !((text[end] == U':' || text[end] == U',' || text[end] == U'.') &&
                 end + 1 < text.size() && text[end + 1] == U' '))
            ++end;
        if (end < text.size()) ++end;  // the colon, comma or full stop ends its clause
        const std::u32string clause = text.substr(from, end - from);
        from = end < text.size() ? end + 1 : end;
        if (!line.empty() && static_cast<int>(line.size() + 1 + clause.size()) <= width) {
            line += L' ';
            line.append(clause.begin(), clause.end());
            continue;
        }
        if (!line.empty()) wrapped.push_back(line);
        std::vector<std::wstring> words = wrap_words(clause, width);
        // The clause's last line stays open, so the next clause may join it.
        line = words.empty() ? std::wstring() : words.back();
        if (!words.empty()) words.pop_back();
        for (std::wstring& w : words) wrapped.push_back(w);
    }
    if (!line.empty()) wrapped.push_back(line);
    return wrapped;
}

std::string without_padding(std::string_view cap) {
    std::string out;
    for (std::size_t k = 0; k < cap.size(); ++k) {
        if (cap[k] == '$' && k + 1 < cap.size() && cap[k + 1] == '<') {
            // An unclosed "$<" is copied as it stands.
            const std::size_t end = cap.find('>', k);
            if (end != std::string_view::npos) {
                // The loop's own ++k then steps past the '>'.
                k = end;
                continue;
            }
        }
        out += cap[k];
    }
    return out;
}

std::string term_note(const char* word, const char* name, const char* rest) {
    const std::u32string n = utf8_decode(name);
    std::string shown;
    if (n.size() <= TERM_NAME_SHOWN) {
        shown = name;
    } else {
        // Cutting by decoded characters splits no UTF-8 sequence; 39 of them and the "…" make 40.
        for (std::size_t k = 0; k + 1 < TERM_NAME_SHOWN; ++k) shown += utf8_encode(n[k]);
        shown += "…";
    }
    return std::string(word) + " «" + shown + "» " + rest;
}
