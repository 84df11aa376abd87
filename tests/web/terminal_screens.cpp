// The terminal edition's screens for a journal's inputs, for the browser tests
// to set the page's beside: the real program in an 80x25 pseudo-terminal read
// through libvterm, each input typed as a terminal sends the key, and the
// screen written out every time the program waits for the next.
//
//     web_terminal_screens JOURNAL            the journal's inputs, a screen a wait
//     web_terminal_screens --replay JOURNAL   the program's own --replay, its last screen
//
// The output is one JSON object: {"screens": [{"inputs", "rows", "colours",
// "cursor", "keys"}, ...]}. "inputs" counts the journal's inputs taken before
// the wait, "rows" are the 25 rows, "colours" a hexadecimal digit a cell (the
// game's colour, "." for a blank), "cursor" the row and column (from 1), and
// "keys" what was typed next, as xterm sends it ("" after the last).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/journal/journal_format.h"
#include "console/key_decoder.h"
#include "console/utf8.h"
#include "tests/e2e/vterm_harness.h"

namespace {

// The longest a screen may take to come: a slow machine under CI.
constexpr int WAIT_MS = 30000;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "web_terminal_screens: %s\n", why.c_str());
    std::exit(1);
}

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool read_journal(const std::string& path, Journal* j, JournalError* err) {
    return parse_journal(read_file(path), j, err);
}

// What xterm sends for the extended key of a PC code.
std::string extended_keys(int code) {
    switch (code) {
        case pc_key::UP:
            return "\x1b[A";
        case pc_key::DOWN:
            return "\x1b[B";
        case pc_key::RIGHT:
            return "\x1b[C";
        case pc_key::LEFT:
            return "\x1b[D";
        case pc_key::HOME:
            return "\x1b[H";
        case pc_key::END:
            return "\x1b[F";
        case pc_key::PGUP:
            return "\x1b[5~";
        case pc_key::PGDN:
            return "\x1b[6~";
        case pc_key::INS:
            return "\x1b[2~";
        case pc_key::DEL:
            return "\x1b[3~";
        case pc_key::F11:
            return "\x1b[23~";
        case pc_key::F12:
            return "\x1b[24~";
        case 3:
            return std::string(1, '\0');  // Ctrl-Space
        default:
            break;
    }
    if (code >= pc_key::F1 && code < pc_key::F1 + 4)
        return std::string("\x1bO") + static_cast<char>('P' + code - pc_key::F1);
    static const int tilde[] = {15, 17, 18, 19, 20, 21};  // F5 to F10
    if (code >= pc_key::F1 + 4 && code < pc_key::F1 + 10)
        return "\x1b[" + std::to_string(tilde[code - pc_key::F1 - 4]) + "~";
    fail("no key of the terminal gives the extended code " + std::to_string(code));
}

// What a terminal sends for the key of a PC code.
std::string key_of(int code) {
    switch (code) {
        case pc_key::ENTER:
            return "\r";
        case pc_key::BACKSPACE:
            return "\x7f";
        case pc_key::TAB:
            return "\t";
        case pc_key::ESC:
            return "\x1b";
        default:
            break;
    }
    if (code > 0 && code < 0x7F && code != '\n') return std::string(1, static_cast<char>(code));
    // A letter of the Russian alphabet, or (0xFF) any other character.
    if (code == 0xFF) return utf8_encode(U'é');
    for (char32_t cp = 0x401; cp <= 0x451; ++cp)
        if (cp >= 0x410 || cp == 0x401 || cp == 0x451)
            if (pc_code_of(cp) == code) return utf8_encode(cp);
    fail("no key of the terminal gives the code " + std::to_string(code));
}

// The inputs typed as keys: an extended key's two codes are one key, a typed
// line its characters and Enter.
struct Typed {
    std::string keys;
    std::size_t inputs;  // the journal's inputs it makes
};

std::vector<Typed> typed_keys(const std::vector<JournalRecord>& records) {
    std::vector<Typed> out;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const JournalRecord& r = records[k];
        if (r.is_line) {
            out.push_back({r.line + "\r", 1});
        } else if (r.key == 0) {
            if (k + 1 >= records.size() || records[k + 1].is_line)
                fail("an extended key without its code at line " + std::to_string(r.line_no));
            out.push_back({extended_keys(records[k + 1].key), 2});
            ++k;
        } else {
            out.push_back({key_of(r.key), 1});
        }
    }
    return out;
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The game's screen now, as one element of "screens".
std::string screen_json(const Pty& p, std::size_t inputs, const std::string& keys) {
    std::string rows, colours;
    for (int r = 1; r <= 25; ++r) {
        std::string text, shades;
        for (int c = 1; c <= 80; ++c) {
            const TermCell cell = p.game_cell(r, c);
            std::string ch;
            for (const char32_t c32 : cell.chars) ch += utf8_encode(c32);
            if (ch.empty()) ch = " ";
            text += ch;
            if (ch == " ") {
                shades += '.';
            } else {
                const int fg = cell.fg.index < 0 ? 7 : cell.fg.index & 7;
                shades += "0123456789abcdef"[fg + (cell.bold ? 8 : 0)];
            }
        }
        rows += (r > 1 ? "," : "") + json_string(text);
        colours += (r > 1 ? "," : "") + json_string(shades);
    }
    int row = 0, col = 0;
    p.game_cursor(&row, &col);
    return "{\"inputs\":" + std::to_string(inputs) + ",\"rows\":[" + rows + "],\"colours\":[" +
           colours + "],\"cursor\":[" + std::to_string(row) + "," + std::to_string(col) +
           "],\"keys\":" + json_string(keys) + "}";
}

// Reads the program's output until cond holds and no more output comes.
void settle(Pty& p, const std::function<bool()>& cond, const char* what) {
    if (!p.wait_until(cond, WAIT_MS)) fail(std::string("the program never ") + what);
    // ncurses writes one update in many pieces: the wait is for the last.
    for (std::size_t seen = p.output().size();;) {
        (void)p.wait_until([] { return false; }, 50);
        if (p.output().size() == seen && cond()) break;
        seen = p.output().size();
    }
}

int play_inputs(const Journal& j) {
    char dir[] = "/tmp/korolevstvo-screens-XXXXXX";
    if (!mkdtemp(dir)) fail("no temporary directory");
    const std::string recorded = std::string(dir) + "/run.journal";
    std::vector<std::string> args = {"--record", recorded, "--seed", std::to_string(j.header.seed)};
    if (!j.header.title) args.push_back("no");

    const std::vector<Typed> keys = typed_keys(j.records);
    std::string out = "{\"screens\":[";
    {
        Pty p(args);
        // The inputs the program has taken: it records each before acting on it.
        const auto taken = [&] {
            Journal now;
            JournalError err;
            return read_journal(recorded, &now, &err) ? now.records.size() : std::size_t{0};
        };
        std::size_t inputs = 0;
        for (std::size_t k = 0; k <= keys.size(); ++k) {
            if (k == keys.size() && j.ended) break;  // the program has left through the menu
            settle(
                p, [&] { return taken() >= inputs && p.waiting_for_input(); },
                "waited for the next input");
            const std::string next = k < keys.size() ? keys[k].keys : "";
            out += (k > 0 ? "," : "") + screen_json(p, inputs, next);
            if (k < keys.size()) {
                p.send(next);
                inputs += keys[k].inputs;
            }
        }
        if (j.ended && !p.wait_exit(WAIT_MS).exited) fail("the program did not end");
    }
    std::remove(recorded.c_str());
    rmdir(dir);
    std::printf("%s]}\n", out.c_str());
    return 0;
}

// The program's own --replay on screen, at no pace: its last screen, where it
// asks for a key.
int replay(const std::string& path) {
    Pty p({"--replay", path, "--pace", "0"});
    settle(
        p, [&] { return p.waiting_for_input(); }, "waited for a key at the end of the replay");
    std::printf("{\"screens\":[%s]}\n", screen_json(p, 0, "").c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool replaying = argc == 3 && std::string(argv[1]) == "--replay";
    if (argc != 2 && !replaying) fail("usage: web_terminal_screens [--replay] JOURNAL");
    const std::string path = argv[argc - 1];
    if (replaying) return replay(path);
    Journal j;
    JournalError err;
    if (!read_journal(path, &j, &err))
        fail(path + ", line " + std::to_string(err.line) + ": " + err.what);
    return play_inputs(j);
}
