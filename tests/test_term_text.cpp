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

// The vector's iterator-pair constructor turns each wide literal into a wstring, so a row of a
// case table can give its expected lines as plain literals.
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
    // The first sentence is 79 characters, 33 up to its colon and 45 after it. So it stays whole
    // at width 80, parts at the colon at width 50, and at width 20 even its clauses have to be
    // broken between words.
    const std::u32string notice = utf8_decode(
        "Окно терминала слишком маленькое: нужно не меньше 80×25 символов, сейчас 60×20. "
        "Увеличьте окно или запустите игру с --plain.");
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
        {"a sentence a line", true, notice, 80,
         lines({L"Окно терминала слишком маленькое: нужно не меньше 80×25 символов, сейчас 60×20.",
                L"Увеличьте окно или запустите игру с --plain."})},
        {"the notice by clauses", true, notice, 50,
         lines({L"Окно терминала слишком маленькое:",
                L"нужно не меньше 80×25 символов, сейчас 60×20.",
                L"Увеличьте окно или запустите игру с --plain."})},
        {"a clause too wide goes by words", true, notice, 20,
         lines({L"Окно терминала", L"слишком маленькое:", L"нужно не меньше", L"80×25 символов,",
                L"сейчас 60×20.", L"Увеличьте окно или", L"запустите игру с", L"--plain."})},
        {"a full stop with no blank after it parts nothing", true, U"a.b c", 3,
         lines({L"a.b", L"c"})},
        {"a colon with no blank after it parts nothing", true, U"a:b c", 3, lines({L"a:b", L"c"})},
    };
    for (const auto& c : cases) {
        // Both functions return the same kind of list, so one table serves them and the flag picks
        // the one to call.
        const std::vector<std::wstring> got =
            c.clauses ? wrap_clauses(c.text, c.width) : wrap_words(c.text, c.width);
        EXPECT_EQ(got, c.want) << c.what;
        // Counting wchar_t gives the width here because every character in the table is one
        // wchar_t and one column.
        for (const std::wstring& l : got) EXPECT_LE(static_cast<int>(l.size()), c.width) << c.what;
    }
}

TEST(TermText, TerminfoPaddingIsLeftOut) {
    // In terminfo a delay is written $<number>, with an optional '*' or '/' after the number. Only
    // a complete mark is dropped: a '$' without '<', or a mark that is never closed, stays as
    // text.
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

// Standard error is no 80-column screen: the note keeps its word, and only a
// name too long to read is cut short.
TEST(TermText, NotesAboutTheTerminalKeepTheirWordAndCutAHugeName) {
    // The names lie on both sides of the limit: 40 characters pass whole, while 41 are cut to 39
    // and an ellipsis, which is 40 again. The strings are named variables because the table keeps
    // only their c_str() pointers.
    const std::string x40(40, 'x'), x41(41, 'x'), x500(500, 'x');
    const std::string cut = "«" + std::string(39, 'x') + "…» нет в базе terminfo";
    const struct {
        const char* name;
        std::string want;
    } cases[] = {
        {"vt52", "терминала «vt52» нет в базе terminfo"},
        {"no-such-terminal", "терминала «no-such-terminal» нет в базе terminfo"},
        {x40.c_str(), "терминала «" + x40 + "» нет в базе terminfo"},
        {x41.c_str(), "терминала " + cut},
        {x500.c_str(), "терминала " + cut},
        {"эвм-терминал", "терминала «эвм-терминал» нет в базе terminfo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(term_note("терминала", c.name, "нет в базе terminfo"), c.want) << c.name;
}

TEST(TermLocale, TellsTheSetsThatHaveTheRussianLetters) {
    // With a null name setlocale only reports the current locale. The result is copied because
    // later calls may overwrite the storage it points to.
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
        // A locale the system lacks gives null and leaves the previous one in force, so the checks
        // below, which take no argument and go by the current locale, would be judging the wrong
        // one.
        ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << c.locale;
        EXPECT_EQ(codeset_has_russian(), c.russian) << c.locale;
        EXPECT_EQ(c_locale(), c.c) << c.locale;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, was.c_str());
}
