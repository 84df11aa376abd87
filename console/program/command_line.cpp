// The command line: one table of options, read GNU style, and the help made
// from the same table, so an option is added in one place.
#include "console/program/command_line.h"

#include <algorithm>
#include <cstddef>

#include "console/utf8.h"

namespace {

// Takes an option's value into the options; false for a value it cannot be.
using Apply = bool (*)(Options& o, std::string_view value);

struct OptionRule {
    std::string_view name;  // the long name, "--seed"
    char short_name;        // "-h" is "--help"; 0 for none
    const char* value;      // the value's name in the help ("N"); nullptr: a flag
    const char* takes;      // what the value must be, for the error texts
    const char* help;       // the option's line in the help
    Apply apply;
    // The journal's mode the option asks for, its value the journal's file; a
    // run takes one mode.
    JournalMode journal = JournalMode::NONE;
};

// A decimal from 0 to 4294967295, digits only (leading zeros are fine).
bool parse_decimal(std::string_view s, uint32_t* out) {
    if (s.empty()) return false;
    uint64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > 0xffffffffull) return false;
    }
    *out = static_cast<uint32_t>(v);
    return true;
}

bool set_seed(Options& o, std::string_view s) {
    uint32_t v = 0;
    if (!parse_decimal(s, &v)) return false;
    o.seed = v;
    return true;
}

// A journal's file: any name but an empty one.
bool set_journal_file(Options& o, std::string_view file) {
    if (file.empty()) return false;
    o.journal_file = std::string(file);
    return true;
}

bool set_chronicle(Options& o, std::string_view file) {
    if (file.empty()) return false;
    o.chronicle_file = std::string(file);
    return true;
}

bool set_svg(Options& o, std::string_view file) {
    if (file.empty()) return false;
    o.svg_file = std::string(file);
    return true;
}

bool set_pace(Options& o, std::string_view s) {
    uint32_t ms = 0;
    if (!parse_decimal(s, &ms) || ms > static_cast<uint32_t>(REPLAY_PACE_MAX_MS)) return false;
    o.pace_ms = static_cast<int>(ms);
    return true;
}

const OptionRule OPTIONS[] = {
    {"--plain", 0, nullptr, nullptr,
     "простой режим: текст для перенаправления вывода, сценариев и программ чтения с экрана",
     [](Options& o, std::string_view) {
         o.plain = true;
         return true;
     }},
    {"--seed", 0, "N", "целое число от 0 до 4 294 967 295",
     "начальное число генератора, от 0 до 4 294 967 295", set_seed},
    {"--record", 0, "FILE", "имя нового файла", "играть, записывая журнал партии в новый файл FILE",
     set_journal_file, JournalMode::RECORD},
    {"--resume", 0, "FILE", "имя файла журнала", "продолжить прерванную партию из журнала FILE",
     set_journal_file, JournalMode::RESUME},
    {"--take-over", 0, nullptr, nullptr, "для --resume: завершить зависшую игру, что держит журнал",
     [](Options& o, std::string_view) {
         o.take_over = true;
         return true;
     }},
    {"--replay", 0, "FILE", "имя файла журнала",
     "показать записанную партию; с --plain весь текст сразу", set_journal_file,
     JournalMode::REPLAY},
    {"--pace", 0, "MS", "число миллисекунд от 0 до 100 000",
     "для --replay: пауза перед каждым вводом, мс (по умолчанию 400)", set_pace},
    {"--chronicle", 0, "FILE", "имя файла журнала",
     "рассказать партию из журнала FILE как летопись: год за годом запасы и события, "
     "в конце очки; ничего не играя на экране",
     set_chronicle},
    {"--svg", 0, "OUT", "имя нового файла",
     "для --chronicle: нарисовать запасы по годам в новый файл OUT (SVG)", set_svg},
    {"--help", 'h', nullptr, nullptr, "показать эту справку и выйти",
     [](Options& o, std::string_view) {
         o.action = Options::Action::HELP;
         return true;
     }},
    {"--version", 0, nullptr, nullptr, "показать версию и выйти",
     [](Options& o, std::string_view) {
         o.action = Options::Action::VERSION;
         return true;
     }},
};

const OptionRule* find_long(std::string_view name) {
    for (const OptionRule& s : OPTIONS)
        if (s.name == name) return &s;
    return nullptr;
}

const OptionRule* find_short(char c) {
    for (const OptionRule& s : OPTIONS)
        if (s.short_name != 0 && s.short_name == c) return &s;
    return nullptr;
}

// A word of the command line in an error: control bytes and what is not
// UTF-8 shown as \xHH, never sent to the terminal as they stand.
std::string quoted(std::string_view s) {
    return "«" + shown_in_message(s) + "»";
}

CommandLine failed(std::string why) {
    CommandLine r;
    r.error = std::move(why);
    return r;
}

}  // namespace

const char* const SYNOPSIS =
    "korolevstvo [--plain] [--seed N] [--record FILE | --resume FILE [--take-over] | "
    "--replay FILE [--pace MS]] [--help] [--version] [no]";
const char* const CHRONICLE_SYNOPSIS = "korolevstvo --chronicle FILE [--svg OUT]";

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
    CommandLine r;
    bool options_ended = false;
    const OptionRule* journal_given = nullptr;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view a = args[k];
        // A lone "-" is a word, as it is to most programs.
        if (options_ended || a.size() < 2 || a[0] != '-') {
            if (!r.options.word) r.options.word = std::string(a);
            continue;
        }
        if (a == "--") {
            options_ended = true;
            continue;
        }
        std::string_view name = a;
        std::optional<std::string_view> value;
        const OptionRule* rule = nullptr;
        if (a[1] == '-') {
            const std::size_t eq = a.find('=');
            if (eq != std::string_view::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
            }
            rule = find_long(name);
        } else if (a.size() == 2) {
            rule = find_short(a[1]);
        }
        if (!rule) return failed("неизвестный параметр: " + quoted(name));
        const std::string shown(rule->name);
        if (rule->value) {
            // The next word is the value whatever it looks like: "--seed -1"
            // is a bad seed, not an unknown option.
            if (!value) {
                if (k + 1 >= args.size())
                    return failed("не указано значение параметра " + shown + " (нужно " +
                                  rule->takes + ")");
                value = args[++k];
            }
            if (!rule->apply(r.options, *value))
                return failed("неверное значение " + shown + ": " + quoted(*value) + " (нужно " +
                              rule->takes + ")");
        } else {
            if (value) return failed("параметр " + shown + " не принимает значения: " + quoted(a));
            rule->apply(r.options, {});
        }
        if (rule->journal != JournalMode::NONE) {
            r.options.journal = rule->journal;
            if (journal_given && journal_given != rule)
                return failed("параметры " + std::string(journal_given->name) + " и " + shown +
                              " не сочетаются: журнал у партии один");
            journal_given = rule;
        }
        if (r.options.action != Options::Action::PLAY) return r;
    }

    // What only the whole line can tell.
    const Options& o = r.options;
    if (o.pace_ms && o.journal != JournalMode::REPLAY)
        return failed("параметр --pace задаётся только вместе с --replay");
    if (o.take_over && o.journal != JournalMode::RESUME)
        return failed("параметр --take-over задаётся только вместе с --resume");
    if (o.svg_file && !o.chronicle_file)
        return failed("параметр --svg задаётся только вместе с --chronicle");
    if (o.chronicle_file) {
        // The chronicle plays nothing on the screen: what only a game takes
        // has no place beside it.
        std::string other = o.plain         ? "--plain"
                            : o.seed        ? "--seed"
                            : journal_given ? std::string(journal_given->name)
                            : o.word        ? quoted(*o.word)
                                            : "";
        if (!other.empty())
            return failed("параметр --chronicle не сочетается с " + other +
                          ": летопись рассказывает записанную партию, ничего не играя");
    }
    if ((o.journal == JournalMode::RESUME || o.journal == JournalMode::REPLAY) &&
        (o.seed || o.word))
        return failed(
            "параметр " + std::string(journal_given->name) +
            " не сочетается с --seed и no: начальное число и заставка берутся из журнала");
    return r;
}

// "no" in any mix of letter case; only ASCII letters have a case here.
bool is_no(std::string_view word) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return word.size() == 2 && lower(word[0]) == 'n' && lower(word[1]) == 'o';
}

bool skips_title(const Options& o) {
    return o.word && is_no(*o.word);
}

std::string_view journal_option(JournalMode mode) {
    if (mode != JournalMode::NONE)
        for (const OptionRule& s : OPTIONS)
            if (s.journal == mode) return s.name;
    return {};
}

// The help is read on an 80-column terminal: its rows keep a column free.
constexpr std::size_t HELP_COLUMNS = 79;

std::string help_text() {
    struct Line {
        std::string label;
        const char* help;
    };
    std::vector<Line> lines;
    for (const OptionRule& s : OPTIONS) {
        std::string label;
        if (s.short_name != 0) label = std::string("-") + s.short_name + ", ";
        label += s.name;
        if (s.value) label += std::string(" ") + s.value;
        lines.push_back({label, s.help});
    }
    lines.push_back({"no", "не показывать заставку (регистр букв не важен)"});
    std::size_t width = 0;
    for (const Line& l : lines) width = std::max(width, l.label.size());

    // The usage line is too long for a terminal's row: it goes on under the
    // program's name (15 columns in, the width "Использование: " takes),
    // broken before the journal's options and, one column further in, inside them.
    struct Cut {
        std::string_view before;
        std::size_t indent;
    };
    std::string out = "Использование: ";
    std::string_view syn = SYNOPSIS;
    for (const Cut cut : {Cut{" [--record", 15}, Cut{" --replay", 16}}) {
        const std::size_t at = syn.find(cut.before);
        out += std::string(syn.substr(0, at)) + "\n" + std::string(cut.indent, ' ');
        syn.remove_prefix(at + 1);
    }
    out += std::string(syn) + "\n          или: " + CHRONICLE_SYNOPSIS + "\n\n";
    out += "Королевство — пошаговая игра: Вы правите королевством не дольше 50 лет.\n\n";
    // An option's text too long for its row goes on under itself.
    const std::size_t help_col = 2 + width + 2;
    for (const Line& l : lines) {
        std::string row = "  " + l.label + std::string(width + 2 - l.label.size(), ' ');
        std::size_t used = help_col;
        bool first = true;
        std::string_view words = l.help;
        while (!words.empty()) {
            const std::size_t blank = words.find(' ');
            const std::string_view word = words.substr(0, blank);
            words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
            const auto w = static_cast<std::size_t>(text_columns(word));
            if (!first && used + 1 + w > HELP_COLUMNS) {
                out += row + "\n";
                row = std::string(help_col, ' ');
                used = help_col;
                first = true;
            }
            if (!first) {
                row += ' ';
                ++used;
            }
            row += word;
            used += w;
            first = false;
        }
        out += row + "\n";
    }
    out +=
        "\n"
        "Параметры можно писать в любом месте строки; --seed=N — то же, что --seed N;\n"
        "после «--» параметров больше нет. С тем же начальным числом и теми же\n"
        "ответами партия повторяется в точности.\n"
        "\n"
        "В строке числа Backspace стирает знак, Ctrl-U — всю строку, Ctrl-W — слово.\n"
        "Ctrl-C завершает игру, Ctrl-Z приостанавливает её.\n"
        "\n"
        "Показ партии (--replay) в терминале ведут клавиши: пробел — пауза и дальше,\n"
        "+ и - — быстрее и медленнее, → или Enter — следующий ввод сразу,\n"
        "q или Esc — конец показа.\n"
        "\n"
        "Коды возврата: 0 — выход через меню или конец ввода; 1 — не удалось записать\n"
        "вывод или журнал; 2 — неверные параметры или непригодный журнал;\n"
        "129 — терминал закрыт; 130 — Ctrl-C; 141 — вывод больше никто не читает;\n"
        "128+N — игра прервана сигналом N.\n"
        "\n"
        "Подробнее: man korolevstvo\n";
    return out;
}
