// The screens the tests expect of the game, each written once, as the rows
// the end-to-end harness compares (a row's text, then '|'; see
// tests/e2e/harness_rows.h); printed() gives the text the game writes for them.
#pragma once

#include <string>
#include <string_view>

// The status table at the top of year 1 of a fresh kingdom (prn_sost(1)):
// rows 1 to 12 of the screen, from the blank row above its heading.
inline constexpr const char* YEAR_ONE_STATUS = R"(
|
                   Состояние Ваших дел на 1-й год правления.|
Наличность в казне: 10000 руб.|
╔════════════════╤════════════╗|
║    Название    │   Запасы   ║|
╠════════════════╪════════════╣|
║ Золото, кг     │ 0          ║|
║ Земля, га      │ 100        ║|
║ Зерно, тонн    │ 1000       ║|
║ Крестьяне, душ │ 100        ║|
║ Гвардия, чел.  │ 100        ║|
╚════════════════╧════════════╝|
)";

// The rows under it where year 1 asks its first question (seed 41 meets no
// event before it): rows 13 and 14.
inline constexpr const char* YEAR_ONE_TRADE_QUESTION = R"(
|
Желаете торговать на бирже (y/n)? |
)";

// The title's last frame, once the slide is over and the two lines are
// typed: the two words, the version and the credit, rows 7 to 22 of the
// screen.
inline constexpr const char* TITLE_FRAME = R"(
        █  ▄▀ ▄▀▀▀▄ █▀▀▀▄ ▄▀▀▀▄  ▄▀▀█ █▀▀▀▀ █▀▀▀▄ ▄▀▀▀▄ ▀▀█▀▀ █▀▀▀▄ ▄▀▀▀▄|
        █ ▄▀  █   █ █   █ █   █  █  █ █     █   █ █       █   █   █ █   █|
        ██    █   █ █▀▀▀  █   █  █  █ █▀▀▀  █▀▀▀▄ █       █   █▀▀▀▄ █   █|
        █ ▀▄  █   █ █     █   █  █  █ █     █   █ █       █   █   █ █   █|
        █  ▀▄ ▀▄▄▄▀ █     ▀▄▄▄▀ ▄▀  █ █▄▄▄▄ █▄▄▄▀ ▀▄▄▄▀   █   █▄▄▄▀ ▀▄▄▄▀|
|
             ▄▄▄▄▄      ▄    ▄▄▄▄▄▄    ▄▄▄▄▄   ▄▄▄   ▄     ▄    ▄|
             █    █    █ █   █     █   █   █ ▄▀   ▀▄ █     █   █ █|
             █▄▄▄▄█   █   █  █▄▄▄▄▄▀   █   █ █     █ █▄▄▄▄▄█  █   █|
             █     █ █▄▄▄▄▄█ █         █   █ █     █ █     █ █▄▄▄▄▄█|
             █     █ █     █ █        █    █ ▀▄   ▄▀ █     █ █     █|
             ▀▀▀▀▀▀  ▀     ▀ ▀       ▀     ▀   ▀▀▀   ▀     ▀ ▀     ▀|
|
                                В Е Р С И Я  1.2|
|
                    Королевство: издание 2026 года для современных терминалов|
)";

// What the game writes for rows that follow one another from the cursor's
// row: each row's text, with a line break between two rows.
inline std::string printed(std::string_view rows) {
    std::string out;
    bool first = true;
    if (rows.starts_with('\n')) rows.remove_prefix(1);
    while (!rows.empty()) {
        const std::size_t end = rows.find('\n');
        std::string_view row = rows.substr(0, end);
        rows = end == std::string_view::npos ? std::string_view() : rows.substr(end + 1);
        if (row.ends_with('|')) row.remove_suffix(1);
        if (!first) out += '\n';
        out += row;
        first = false;
    }
    return out;
}
