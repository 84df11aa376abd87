// The page's address read as a command line: each parameter its option or the
// game's word, escapes decoded, and what the command line's reader then makes
// of the words (its own messages for what it cannot take).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/program/command_line.h"
#include "console/web/address.h"

namespace {

using Words = std::vector<std::string>;

CommandLine read(std::string_view query) {
    const Words words = address_words(query);
    return parse_command_line(std::vector<std::string_view>(words.begin(), words.end()));
}

// What the command line says of the same words, word for word.
std::string said(const Words& words) {
    return parse_command_line(std::vector<std::string_view>(words.begin(), words.end())).error;
}

}  // namespace

TEST(Address, ParametersBecomeOptionsAndNoTheGamesWord) {
    const struct {
        const char* query;
        Words words;
    } cases[] = {
        {"", {}},
        {"?", {}},
        {"?seed=5&no", {"--seed=5", "no"}},
        {"seed=5&no", {"--seed=5", "no"}},  // without its "?" too
        {"?NO&plain", {"NO", "--plain"}},
        {"?&no&&", {"no"}},               // empty parameters say nothing
        {"?no=", {"--no="}},              // with a value it is an option, unknown
        {"?seed=", {"--seed="}},          // an empty value stays one
        {"?seed=%31%32", {"--seed=12"}},  // escapes decoded
        {"?x=a+b%2", {"--x=a+b%2"}},      // a "+" and a broken escape kept as typed
        {"?seed=+5", {"--seed=+5"}},
        {"?seed=%D0%B6", {"--seed=\xD0\xB6"}},  // the bytes of a Cyrillic letter
        {"?a=b=c", {"--a=b=c"}},                // the first "=" parts name and value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(address_words(c.query), c.words);
    }
}

TEST(Address, TheCommandLineReadsTheWords) {
    const CommandLine ok = read("?seed=4294967295&no&plain");
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.seed, 4294967295u);
    EXPECT_TRUE(ok.options.plain);
    EXPECT_TRUE(skips_title(ok.options));
    EXPECT_TRUE(skips_title(read("?No").options));
    EXPECT_FALSE(skips_title(read("?seed=1").options));
    EXPECT_EQ(read("?help").options.action, Options::Action::HELP);

    // What the command line cannot take, the address cannot either, in its words.
    const struct {
        const char* query;
        Words words;
    } bad[] = {
        {"?seed=abc", {"--seed=abc"}}, {"?seed=4294967296", {"--seed=4294967296"}},
        {"?foo", {"--foo"}},           {"?plain=1", {"--plain=1"}},
        {"?seed", {"--seed"}},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.query);
        EXPECT_NE(read(b.query).error, "");
        EXPECT_EQ(read(b.query).error, said(b.words));
    }
}
