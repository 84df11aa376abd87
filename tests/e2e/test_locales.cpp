// The game's texts in the terminal's character set: the same characters in a
// UTF-8 and in the C locale; in a KOI8-R, a CP1251 or an ISO-8859-5 locale the
// very bytes of that set (with ASCII stand-ins for the frames the last two
// lack), keys typed in that set read as the letters they are; a set without
// Cyrillic told of, then UTF-8.
#include <iconv.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/game_steps.h"
#include "tests/e2e/vterm_harness.h"
#include "tests/support/run_binary.h"
#include "tests/support/screens.h"

namespace {

// UTF-8 text in another character set, or "" when a character has no place
// there.
std::string to_charset(std::string_view text, const char* charset) {
    iconv_t cd = iconv_open(charset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    std::string in(text), out(in.size() * 4 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return "";
    out.resize(out.size() - ol);
    return out;
}

// The bytes of a single-byte character set as a terminal takes them: every
// REP ("CSI n b", the last character n times more) written out.
std::string expand_rep(std::string_view s) {
    std::string out;
    char last = ' ';
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b == 0x1B && i + 1 < s.size() && s[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7E)) ++j;
            if (j >= s.size()) break;
            const std::string params(s.substr(i + 2, j - i - 2));
            if (s[j] == 'b' && params.find_first_not_of("0123456789") == std::string::npos) {
                out.append(static_cast<std::size_t>(params.empty() ? 1 : std::atoi(params.c_str())),
                           last);
            } else {
                out.append(s.substr(i, j + 1 - i));
            }
            i = j;
            continue;
        }
        out += s[i];
        if (b >= 0x20 && b != 0x7F) last = s[i];
    }
    return out;
}

testing::AssertionResult written(const Pty& p, std::string_view utf8_text, const char* charset,
                                 std::size_t from = 0) {
    const std::string bytes = to_charset(utf8_text, charset);
    if (bytes.empty())
        return testing::AssertionFailure() << "no " << charset << " for " << utf8_text;
    if (expand_rep(std::string_view(p.output()).substr(from)).find(bytes) != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << utf8_text << "\" was not written in " << charset;
}

const char* const MENU = R"(
                                1. Новая Игра.|
                                2. Помощь.|
                                3. Выход.|
)";

// The status table of year 1 where the character set has no box-drawing
// characters: double lines as '=', single and vertical ones as '|', corners
// and joints as '+'.
const char* const YEAR_ONE_ASCII_FRAME = R"(
|
                   Состояние Ваших дел на 1-й год правления.|
Наличность в казне: 10000 руб.|
+================+============+|
|    Название    |   Запасы   ||
+================+============+|
| Золото, кг     | 0          ||
| Земля, га      | 100        ||
| Зерно, тонн    | 1000       ||
| Крестьяне, душ | 100        ||
| Гвардия, чел.  | 100        ||
+================+============+|
)";

// The same where the character set has no block characters: the full block
// as '#', the upper half as '"', the lower half as '_'.
const char* const TITLE_ASCII_BLOCKS = R"(
        #  _" _"""_ #"""_ _"""_  _""# #"""" #"""_ _"""_ ""#"" #"""_ _"""_|
        # _"  #   # #   # #   #  #  # #     #   # #       #   #   # #   #|
        ##    #   # #"""  #   #  #  # #"""  #"""_ #       #   #"""_ #   #|
        # "_  #   # #     #   #  #  # #     #   # #       #   #   # #   #|
        #  "_ "___" #     "___" _"  # #____ #___" "___"   #   #___" "___"|
|
             _____      _    ______    _____   ___   _     _    _|
             #    #    # #   #     #   #   # _"   "_ #     #   # #|
             #____#   #   #  #_____"   #   # #     # #_____#  #   #|
             #     # #_____# #         #   # #     # #     # #_____#|
             #     # #     # #        #    # "_   _" #     # #     #|
             """"""  "     " "       "     "   """   "     " "     "|
|
                                В Е Р С И Я  1.2|
|
                    Королевство: издание 2026 года для современных терминалов|
)";

// Locales in legacy character sets, made for these tests in a directory of
// their own that LOCPATH points at.
class LegacyCharset : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        char dir[] = "/tmp/korolevstvo-locales-XXXXXX";
        if (mkdtemp(dir)) dir_ = dir;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
        dir_.clear();
    }

    struct Charset {
        const char* name;
        const char* year_one;  // the status table as that set shows it
        const char* title;
    };
    static inline const Charset CHARSETS[] = {
        {"KOI8-R", YEAR_ONE_STATUS, TITLE_FRAME},  // KOI8-R has every frame and block character
        {"CP1251", YEAR_ONE_ASCII_FRAME, TITLE_ASCII_BLOCKS},
        {"ISO-8859-5", YEAR_ONE_ASCII_FRAME, TITLE_ASCII_BLOCKS},  // a set no list names
    };

    // Makes ru_RU in that set (once) and gives the options that run the
    // program in it, with the terminal reading and typing that set; why is
    // set when the locale cannot be made.
    static PtyOptions options_for(const char* charset, std::string* why,
                                  const char* language = "ru_RU") {
        PtyOptions o;
        if (dir_.empty()) {
            *why = "no temporary directory";
            return o;
        }
        if (access("/usr/bin/localedef", X_OK) != 0) {
            *why = "localedef is not installed (Debian package locales)";
            return o;
        }
        const std::string name = std::string(language) + "." + charset;
        const std::string path = dir_ + "/" + name;
        if (access((path + "/LC_CTYPE").c_str(), F_OK) != 0) {
            // -c: ru_RU names a few characters the set lacks; the locale is
            // made all the same.
            const std::string cmd = std::string("/usr/bin/localedef -c -i ") + language + " -f " +
                                    charset + " '" + path + "' >/dev/null 2>&1";
            const int made = std::system(cmd.c_str());
            if (access((path + "/LC_CTYPE").c_str(), F_OK) != 0) {
                *why = "localedef could not make " + name + " (status " + std::to_string(made) +
                       "; no " + language + " or " + charset + " in /usr/share/i18n?)";
                return o;
            }
        }
        o.env = {"LANG=" + name, "LOCPATH=" + dir_};
        o.charset = charset;
        return o;
    }

    static std::string dir_;
};

std::string LegacyCharset::dir_;

}  // namespace

TEST(LocaleUtf8, TheCLocaleShowsTheSameCharactersAsCUtf8) {
    // The menu and the first screen of a year as C.UTF-8 shows them.
    Pty ref({"--seed", "41", "no"});
    ASSERT_TRUE(ref.expect_rows(11, MENU));
    const std::string menu = ref.screen_text();
    ref.send("1");
    ASSERT_TRUE(ref.expect_rows(1, YEAR_ONE_STATUS));
    ASSERT_TRUE(ref.expect_rows(13, YEAR_ONE_TRADE_QUESTION));
    const std::string year_one = ref.screen_text();

    // The C locale, however it is named: the terminal is taken to be UTF-8.
    const std::vector<std::vector<std::string>> c_locales = {
        {"LANG=C"}, {"LANG"}, {"LANG=POSIX"}, {"LANG=C.UTF-8", "LC_ALL=C"}};
    for (const std::vector<std::string>& env : c_locales) {
        SCOPED_TRACE(env.back());
        PtyOptions o;
        o.env = env;
        Pty p({"--seed", "41", "no"}, 80, 25, o);
        EXPECT_TRUE(p.expect_terminal(menu));
        p.send("1");
        EXPECT_TRUE(p.expect_terminal(year_one));
        // Typed Cyrillic is one character in UTF-8 too: echoed whole and
        // taken back whole by Backspace; the digits then make the number.
        for (const Step s : {Step{"n", "Желаете сами распределить расход зерна (y/n): "},
                             Step{"y", "Укажите расход зерна на еду: "},
                             Step{"б", "Укажите расход зерна на еду: б"}}) {
            p.send(s.keys);
            ASSERT_TRUE(p.wait_for(s.shown));
        }
        p.send(key::BACKSPACE);
        p.send("600\r");
        EXPECT_TRUE(p.wait_for("Укажите расход зерна на посев: "));
        EXPECT_TRUE(p.wait_for("Укажите расход зерна на еду: 600"));
        p.send(key::CTRL_C);
        const PtyExit e = p.wait_exit();
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, 130);
        EXPECT_TRUE(p.terminal_restored());
    }
}

// The rows of a screen literal from first to last (1-based), without their '|'.
std::vector<std::string> literal_rows(std::string_view rows, int first, int last) {
    std::vector<std::string> out;
    std::size_t start = rows.front() == '\n' ? 1 : 0;
    for (int r = 1; r <= last && start < rows.size(); ++r) {
        std::size_t nl = rows.find('\n', start);
        if (nl == std::string_view::npos) nl = rows.size();
        if (r >= first) out.emplace_back(rows.substr(start, nl - start - 1));
        start = nl + 1;
    }
    return out;
}

TEST_F(LegacyCharset, TextsAndFramesAreWrittenInTheLocalesBytes) {
    for (const Charset& cs : CHARSETS) {
        SCOPED_TRACE(cs.name);
        std::string why;
        const PtyOptions o = options_for(cs.name, &why);
        if (!why.empty()) GTEST_SKIP() << why;
        Pty p({"--seed", "41", "no"}, 80, 25, o);
        ASSERT_TRUE(p.expect_rows(11, MENU));
        for (const char* item : {"1. Новая Игра.", "2. Помощь.", "3. Выход."})
            EXPECT_TRUE(written(p, item, cs.name));

        p.send("1");
        EXPECT_TRUE(p.expect_rows(1, cs.year_one));
        EXPECT_TRUE(p.expect_rows(13, YEAR_ONE_TRADE_QUESTION));
        // The frame's top, middle and bottom rows and the question, byte for
        // byte; the other rows come with cursor moves among their blanks, and
        // the screen read above shows them.
        for (const std::string& line :
             {literal_rows(cs.year_one, 4, 4)[0], literal_rows(cs.year_one, 6, 6)[0],
              literal_rows(cs.year_one, 12, 12)[0],
              std::string("Желаете торговать на бирже (y/n)? ")})
            EXPECT_TRUE(written(p, line, cs.name));
        // Nothing went out in UTF-8.
        for (const char* utf8 : {"Новая", "Состояние", "═", "║", "│"})
            EXPECT_EQ(p.output().find(utf8), std::string::npos) << utf8;

        p.send(key::CTRL_C);
        const PtyExit e = p.wait_exit();
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, 130);
        EXPECT_TRUE(p.terminal_restored());
    }
}

TEST_F(LegacyCharset, KeysTypedInTheLocalesCharsetAreItsLetters) {
    for (const Charset& cs : CHARSETS) {
        SCOPED_TRACE(cs.name);
        std::string why;
        const PtyOptions o = options_for(cs.name, &why);
        if (!why.empty()) GTEST_SKIP() << why;
        // The terminal types in the locale's set: "д" goes out as one byte.
        Pty p({"--seed", "41", "no"}, 80, 25, o);
        ASSERT_TRUE(p.expect_rows(11, MENU));
        p.send("д");  // a Cyrillic key chooses nothing
        p.send("1");
        ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
        p.send("н");  // nor answers a question
        std::size_t mark = p.output().size();
        p.send("n");
        EXPECT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? НЕТ"));
        EXPECT_TRUE(written(p, "НЕТ", cs.name, mark));
        p.send("y");
        ASSERT_TRUE(p.wait_for("Укажите расход зерна на еду: "));

        // Each letter is one key: echoed as its own byte, taken back whole.
        mark = p.output().size();
        p.send("бё");
        EXPECT_TRUE(p.wait_for("Укажите расход зерна на еду: бё"));
        EXPECT_TRUE(written(p, "ё", cs.name, mark));
        p.send(key::BACKSPACE);
        p.send(key::BACKSPACE);
        p.send("600\r");
        EXPECT_TRUE(p.wait_for("Укажите расход зерна на посев: "));
        EXPECT_TRUE(p.wait_for("Укажите расход зерна на еду: 600"));
        p.send("100\r");
        EXPECT_TRUE(p.wait_for("Оставшийся запас в амбарах: 300 тонн."));

        p.send(key::CTRL_C);
        const PtyExit e = p.wait_exit();
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, 130);
    }
}

TEST_F(LegacyCharset, TitleBlocksInTheLocalesCharset) {
    for (const Charset& cs : CHARSETS) {
        SCOPED_TRACE(cs.name);
        std::string why;
        const PtyOptions o = options_for(cs.name, &why);
        if (!why.empty()) GTEST_SKIP() << why;
        Pty p({"--seed", "1"}, 80, 25, o);
        EXPECT_TRUE(p.expect_rows(7, cs.title));
        for (const char* utf8 : {"█", "▀", "▄"})
            EXPECT_EQ(p.output().find(utf8), std::string::npos) << utf8 << " in UTF-8";
        p.send("x");
        EXPECT_TRUE(p.expect_rows(11, MENU));
        EXPECT_TRUE(quits_from_menu(p));
    }
}

// A set without the Russian letters: a note on standard error says so, and
// the game goes on in UTF-8, as a terminal left at UTF-8 shows it.
TEST_F(LegacyCharset, ASetWithoutCyrillicIsToldOfThenUtf8) {
    std::string why;
    PtyOptions o = options_for("ISO-8859-1", &why, "en_US");
    if (!why.empty()) GTEST_SKIP() << why;
    o.charset.clear();  // the terminal reads UTF-8
    Pty p({"--seed", "41", "no"}, 80, 25, o);
    ASSERT_TRUE(p.expect_rows(11, MENU));
    EXPECT_NE(p.output().find("Новая"), std::string::npos) << "not written in UTF-8";
    EXPECT_TRUE(quits_from_menu(p));
    // The note stands on the normal screen, which the game's own gave back.
    EXPECT_TRUE(p.expect_terminal_text(
        1, 1, "korolevstvo: в кодировке «ISO-8859-1» нет русских букв; вывод идёт в UTF-8"));
    EXPECT_EQ(p.terminal_row(2), "");
}

// What the system says went wrong is Russian in a Russian locale: our own
// words for the errors a player meets, and the system's description, in the
// locale's language but always in UTF-8 as the rest of the line, for others.
TEST_F(LegacyCharset, SystemErrorsAreToldInTheLocalesLanguage) {
    struct Case {
        const char* charset;
        const char* language;
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {"UTF-8", "ru_RU", "/nonexistent-korolevstvo/j", "нет такого файла или каталога"},
        {"UTF-8", "ru_RU", "/etc/passwd/j", "Это не каталог"},
        {"KOI8-R", "ru_RU", "/etc/passwd/j", "Это не каталог"},
        {"UTF-8", "en_US", "/etc/passwd/j", "Not a directory"},
        {"UTF-8", "en_US", "/nonexistent-korolevstvo/j", "нет такого файла или каталога"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "." + c.charset + " " + c.file);
        std::string why;
        const PtyOptions o = options_for(c.charset, &why, c.language);
        if (!why.empty()) GTEST_SKIP() << why;
        const BinaryRun r = run_binary({"--record", c.file, "--plain"}, "", o.env);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "korolevstvo: " + c.file + ": не удаётся создать файл (" + c.reason + ")\n");
    }
}

// The plain console on a terminal in such a locale writes the terminal's
// set, frames as that set has them, and reads the letters typed in it; into
// a pipe it writes UTF-8 still.
TEST_F(LegacyCharset, ThePlainConsoleOnATerminalWritesAndReadsItsSet) {
    for (const Charset& cs : CHARSETS) {
        SCOPED_TRACE(cs.name);
        std::string why;
        const PtyOptions o = options_for(cs.name, &why);
        if (!why.empty()) GTEST_SKIP() << why;
        Pty p({"--plain", "--seed", "41", "no"}, 80, 25, o);
        ASSERT_TRUE(p.wait_for("3. Выход."));
        for (const char* item : {"1. Новая Игра.", "2. Помощь.", "3. Выход."})
            EXPECT_TRUE(written(p, item, cs.name));
        p.send("1");
        ASSERT_TRUE(p.wait_for("Желаете торговать на бирже (y/n)? "));
        EXPECT_TRUE(written(p, literal_rows(cs.year_one, 4, 4)[0], cs.name));
        p.send("n");
        p.send("y");
        ASSERT_TRUE(p.wait_for("Укажите расход зерна на еду: "));
        const std::size_t mark = p.output().size();
        p.send("бё");
        EXPECT_TRUE(p.wait_for("Укажите расход зерна на еду: бё"));
        EXPECT_TRUE(written(p, "бё", cs.name, mark));
        p.send(key::BACKSPACE);
        p.send(key::BACKSPACE);
        p.send("600\r");
        EXPECT_TRUE(p.wait_for("Укажите расход зерна на еду: 600"));
        p.send("100\r");
        EXPECT_TRUE(p.wait_for("Оставшийся запас в амбарах: 300 тонн."));
        for (const char* utf8 : {"Новая", "Состояние", "Укажите"})
            EXPECT_EQ(p.output().find(utf8), std::string::npos) << utf8;
        p.send(key::CTRL_C);
        const PtyExit e = p.wait_exit();
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, 130);

        std::vector<std::string> env = o.env;
        const BinaryRun piped = run_binary({"--plain", "--seed", "41", "no"}, "3", env);
        EXPECT_NE(piped.out.find("1. Новая Игра."), std::string::npos) << piped.out;
    }
}

// The chronicle on a terminal is in the terminal's character set, as the
// game is; into a pipe it stays UTF-8 (the unit tests' kept chronicles).
TEST_F(LegacyCharset, TheChronicleIsInTheLocalesCharset) {
    std::string why;
    const PtyOptions o = options_for("KOI8-R", &why);
    if (!why.empty()) GTEST_SKIP() << why;
    const std::string journal = dir_ + "/chronicle.journal";
    unlink(journal.c_str());
    const BinaryRun rec =
        run_binary({"--plain", "--seed", "60063", "--record", journal, "no"}, "1");
    ASSERT_EQ(rec.status, 0) << rec.err;
    Pty p({"--chronicle", journal}, 80, 25, o);
    EXPECT_TRUE(p.expect_terminal_text(1, 1, "Летопись королевства"));
    EXPECT_TRUE(p.wait_for("Правление не окончено: журнал обрывается на 1-м году."));
    const PtyExit e = p.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
    for (const char* utf8 : {"Летопись", "Казна", "—"})
        EXPECT_EQ(p.output().find(utf8), std::string::npos) << utf8 << " in UTF-8";
    // The dash KOI8-R lacks stands as a hyphen.
    EXPECT_TRUE(p.wait_for("крестьяне и гвардия по головам; запасы - на начало года"));
}
