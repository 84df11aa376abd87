// The terminal console's text work done without a terminal: the ASCII
// stand-ins, the notice's layout, terminfo padding, the notes about TERM, and
// what the locale can show.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "console/terminal/term_locale.h"
#include "console/terminal/term_text.h"
#include "console/utf8.h"

namespace {

std::vector<std::wstring> lines(std::initializer_list<const wchar_t*> l) {
    return std::vector<std::wstring>(l.begin(), l.end());
}

}  // namespace

TEST(TermText, AsciiStandInsKeepTheShapeOfLinesAndBlocks) {
    const struct {
        char32_t ch, want;
    } cases[] = {
        {U'─', U'-'}, {U'━', U'-'}, {U'═', U'='}, {U'│', U'|'}, {U'║', U'|'}, {U'┌', U'+'},
        {U'╬', U'+'}, {U'╳', U'+'}, {U'█', U'#'}, {U'░', U'#'}, {U'▐', U'#'}, {U'▀', U'"'},
        {U'▄', U'_'}, {U'×', U'x'}, {U'Ж', U'?'}, {U'€', U'?'}, {U'▁', U'?'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ascii_fallback(c.ch), c.want) << "U+" << std::hex << static_cast<int>(c.ch);
}

TEST(TermText, WrapsWordsAndClausesToTheWidth) {
    const std::u32string notice = utf8_decode(
        "Окно терминала слишком маленькое: нужно не меньше 80×25 символов, сейчас 60×20.");
    const struct {
        const char* what;
        bool clauses;
        std::u32string text;
        int width;
        std::vector<std::wstring> want;
    } cases[] = {
        {"nothing", false, U"", 10, {}},
        {"blanks alone", false, U"   ", 10, {}},
        {"words fill a line exactly", false, U"ab cd ef", 5, lines({L"ab cd", L"ef"})},
        {"runs of blanks part words once", false, U"ab   cd", 10, lines({L"ab cd"})},
        {"a word longer than the line is cut", false, U"abcdefg hi", 3,
         lines({L"abc", L"def", L"g", L"hi"})},
        {"a width of one", false, U"ab c", 1, lines({L"a", L"b", L"c"})},
        {"the notice on one line", true, notice, 80,
         lines(
             {L"Окно терминала слишком маленькое: нужно не меньше 80×25 символов, сейчас 60×20."})},
        {"the notice by clauses", true, notice, 40,
         lines({L"Окно терминала слишком маленькое:", L"нужно не меньше 80×25 символов,",
                L"сейчас 60×20."})},
        {"a clause too wide goes by words", true, notice, 20,
         lines({L"Окно терминала", L"слишком маленькое:", L"нужно не меньше", L"80×25 символов,",
                L"сейчас 60×20."})},
        {"a colon with no blank after it parts nothing", true, U"a:b c", 3, lines({L"a:b", L"c"})},
    };
    for (const auto& c : cases) {
        const std::vector<std::wstring> got =
            c.clauses ? wrap_clauses(c.text, c.width) : wrap_words(c.text, c.width);
        EXPECT_EQ(got, c.want) << c.what;
        for (const std::wstring& l : got) EXPECT_LE(static_cast<int>(l.size()), c.width) << c.what;
    }
}

TEST(TermText, TerminfoPaddingIsLeftOut) {
    const struct {
        const char* cap;
        const char* want;
    } cases[] = {
        {"", ""},
        {"\x1b[?1049l", "\x1b[?1049l"},
        {"\x1b[H\x1b[2J$<50>", "\x1b[H\x1b[2J"},
        {"$<5*/>\x1b[m$<2>x", "\x1b[mx"},
        {"$5>", "$5>"},
        {"a$<unclosed", "a$<unclosed"},
    };
    for (const auto& c : cases) EXPECT_EQ(without_padding(c.cap), c.want) << c.cap;
}

TEST(TermText, NotesAboutTheTerminalFitTheirLine) {
    // The note leaves 34 columns: 27 of them are the words around a name.
    const std::string x17(17, 'x'), x18(18, 'x'), x60(60, 'x');
    const struct {
        const char* name;
        std::string want;
    } cases[] = {
        {"vt52", "терминала «vt52» нет в terminfo"},
        {"xterm-2", "терминала «xterm-2» нет в terminfo"},
        {"xterm-25", "«xterm-25» нет в terminfo"},
        {x17.c_str(), "«" + x17 + "» нет в terminfo"},
        {x18.c_str(), "«" + std::string(16, 'x') + "…» нет в terminfo"},
        {x60.c_str(), "«" + std::string(16, 'x') + "…» нет в terminfo"},
    };
    for (const auto& c : cases) {
        const std::string note = term_note("терминала", c.name, "нет в terminfo");
        EXPECT_EQ(note, c.want) << c.name;
        EXPECT_LE(utf8_decode(note).size(), 80u - 46u) << c.name;
    }
}

TEST(TermLocale, TellsTheSetsThatHaveTheRussianLetters) {
    const std::string was = std::setlocale(LC_ALL, nullptr);
    const struct {
        const char* locale;
        bool russian, c;
    } cases[] = {
        {"C", false, true},
        {"POSIX", false, true},
        {"C.UTF-8", true, false},
    };
    for (const auto& c : cases) {
        ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << c.locale;
        EXPECT_EQ(codeset_has_russian(), c.russian) << c.locale;
        EXPECT_EQ(c_locale(), c.c) << c.locale;
    }
    std::setlocale(LC_ALL, was.c_str());
}
