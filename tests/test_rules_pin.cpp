// The version of the rules is pinned by the transcripts' runs: each is played
// here with every read of the game traced (what it asks for, what it gets, the
// generator's state and the whole kingdom at that moment), and the trace's
// digest must be the one tests/transcripts/rules.pin holds for this rules
// version. A change of texts leaves the traces alone; a change of what the
// game draws or asks for changes them, and fails here until the rules version
// is raised and the pin written anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/version.h"
#include "state/state.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/kingdom.h"

namespace {

const std::string TRANSCRIPTS = std::string(KOROLEVSTVO_SOURCE_DIR) + "/tests/transcripts/";

// FNV-1a, 64 bits: a digest to compare traces by, not a guard against anyone.
class Digest {
  public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 1099511628211ull;
        }
    }
    void add(int64_t v) { add(std::to_string(v) + " "); }
    std::string hex() const {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash_));
        return buf;
    }

  private:
    uint64_t hash_ = 14695981039346656037ull;
};

// Everything the game's course is made of when it reads: every variable of
// the kingdom and the generator, and the constants of the rules.
void add_state(Digest& d) {
    for (const int64_t v : kingdom().v) d.add(v);
    const int64_t constants[] = {
#define KINGDOM_CONST(name, value) int64_t{name},
#include "state/variables.h"
    };
    for (const int64_t v : constants) d.add(v);
}

// The game's console with each read traced; what is drawn goes by untraced.
class TracingConsole : public Console {
  public:
    TracingConsole(Console& below, Digest& d) : below_(below), d_(d) {}
    void clrscr() override { below_.clrscr(); }
    void gotoxy(int x, int y) override { below_.gotoxy(x, y); }
    void textcolor(int c) override { below_.textcolor(c); }
    void write(std::string_view t) override { below_.write(t); }
    void cputs(std::string_view t) override { below_.cputs(t); }
    void delay(int ms) override { below_.delay(ms); }
    bool animates() const override { return below_.animates(); }
    int getch() override {
        d_.add("k ");
        add_state(d_);
        const int c = below_.getch();
        d_.add(c);
        return c;
    }
    std::string read_line() override {
        d_.add("l ");
        add_state(d_);
        std::string s = below_.read_line();
        d_.add(s + "\n");
        return s;
    }

  private:
    Console& below_;
    Digest& d_;
};

// The first line of a file, or fallback when there is none.
std::string first_line(const std::string& path, const std::string& fallback) {
    std::ifstream f(path);
    std::string line;
    return std::getline(f, line) ? line : fallback;
}

// The digest of one transcript's run, played as compare.cmake plays it: the
// seed of NAME.seed, the title unless NAME.args names another word than no.
std::string run_digest(const std::string& name) {
    const uint32_t seed =
        static_cast<uint32_t>(std::stoul(first_line(TRANSCRIPTS + name + ".seed", "1")));
    bool title = false;
    if (std::filesystem::exists(TRANSCRIPTS + name + ".args")) {
        std::string args = read_file(TRANSCRIPTS + name + ".args");
        while (!args.empty() && (args.back() == '\n' || args.back() == ' ')) args.pop_back();
        title = args != "no";
    }
    Digest d;
    d.add(std::string(title ? "title " : "no title ") + std::to_string(seed) + "\n");
    ScriptedSource in(read_file(TRANSCRIPTS + name + ".in"));
    ScreenSink out;
    GameTable table(in, out, seed);
    TracingConsole traced(con(), d);
    set_console(&traced);
    d.add(static_cast<int64_t>(play(title)));
    return d.hex();
}

}  // namespace

TEST(Rules, TheTranscriptsPinTheRulesVersion) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(TRANSCRIPTS))
        if (e.path().extension() == ".in") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());

    std::map<std::string, std::string> pinned;
    int pinned_rules = 0;
    std::istringstream pin(read_file(TRANSCRIPTS + "rules.pin"));
    for (std::string line; std::getline(pin, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string a, b;
        words >> a >> b;
        if (a == "rules") {
            pinned_rules = std::stoi(b);
        } else {
            pinned[a] = b;
        }
    }

    std::string fresh = "rules " + std::to_string(KOROLEVSTVO_RULES) + "\n";
    std::vector<std::string> changed;
    for (const std::string& name : names) {
        const std::string digest = run_digest(name);
        fresh += name + " " + digest + "\n";
        if (pinned.count(name) == 0 || pinned[name] != digest) changed.push_back(name);
    }
    const std::string how =
        "\nIf the game now draws or asks for something else for the same seed and inputs, raise "
        "KOROLEVSTVO_RULES in CMakeLists.txt (journals of the old rules are then refused, as they "
        "would play otherwise); then put these lines after the comments of "
        "tests/transcripts/rules.pin:\n" +
        fresh;
    EXPECT_EQ(pinned_rules, KOROLEVSTVO_RULES)
        << "the rules version was raised: the pin is to be written anew." << how;
    if (pinned_rules == KOROLEVSTVO_RULES) {
        for (const std::string& name : changed)
            ADD_FAILURE() << "the run of " << name << " plays otherwise than under the rules "
                          << KOROLEVSTVO_RULES << " it was pinned for (or is not pinned yet)."
                          << how;
    }
}
