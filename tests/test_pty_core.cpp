// The pseudo-terminal core: REP expanded before libvterm and nothing else
// touched, however the output is cut; /proc/PID/stat read whatever the name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/pty/proc_reader.h"
#include "tests/pty/rep_filter.h"

// REP repeats the last character, so "a" with a count of 3 comes to four in all. The digits in the
// cap case exceed 64 bits, so the count has to be limited while it is read. Some literals are
// split in two because a hex escape takes in every hex digit after it: "\x18a" would be read as
// one escape.
TEST(RepFilter, ExpandsRepAndPassesEveryOtherSequenceAsItCame) {
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"text alone", "ab\r\n", "ab\r\n"},
        {"a count", "a\x1b[3b", "aaaa"},
        {"no count and 0 count once", "x\x1b[bx\x1b[0b", "xxxx"},
        {"a Cyrillic letter", "Жx\x1b[1bЖ\x1b[2b", "ЖxxЖЖЖ"},
        {"a box-drawing line", "═\x1b[4b", "═════"},
        {"nothing before it", "\x1b[5b", ""},
        {"controls do not count as the character", "a\r\x1b[2b", "a\raa"},
        {"an SGR between", "a\x1b[1;37m\x1b[1b", "a\x1b[1;37ma"},
        {"a count cut to the cap", "a\x1b[99999999999999999999b", "a" + std::string(REP_MAX, 'a')},
        {"several parameters are no REP", "a\x1b[2;3b", "a\x1b[2;3b"},
        {"a private marker is no REP", "a\x1b[?2b", "a\x1b[?2b"},
        {"an intermediate is no REP", "a\x1b[2 b", "a\x1b[2 b"},
        {"another final", "a\x1b[2B\x1b[10;20H", "a\x1b[2B\x1b[10;20H"},
        {"ESC ( B ends at B", "a\x1b(Bb", "a\x1b(Bb"},
        {"an escape with intermediates ends only at a final byte",
         "a\x1b( \x7f"
         "0\x1b[2b",
         "a\x1b( \x7f"
         "0aa"},
        {"ESC = and ESC >", "\x1b=a\x1b>\x1b[1b", "\x1b=a\x1b>a"},
        {"a title string ended by BEL", "\x1b]0;a\x1b[2b\x07z\x1b[1b", "\x1b]0;a\x1b[2b\x07zz"},
        {"a string ended by ST", "\x1bP1$q\x1b\\q\x1b[1b", "\x1bP1$q\x1b\\qq"},
        {"an escape that breaks off a CSI", "a\x1b[2\x1b[1b", "a\x1b[2a"},
        {"CAN breaks off a CSI", "a\x1b[2\x18\x1b[1b",
         "a\x1b[2\x18"
         "a"},
        {"a control inside a CSI acts", "a\x1b[2\rb", "a\raa"},
        {"ESC ESC [", "a\x1b\x1b[1b",
         "a\x1b"
         "a"},
    };
    // A sequence broken off by ESC or CAN goes out as it came, and the next one still repeats the
    // "a" before it. A carriage return inside a CSI goes out ahead, and the count of 2 still
    // holds.
    for (const auto& c : cases) {
        RepState whole;
        // RepState carries over between calls what has been read so far. Bytes already returned
        // cannot be taken back, so the start of a possible REP has to be held until its final byte
        // comes. A letter may be cut too: "═" arrives as three calls and must still be repeated
        // whole.
        EXPECT_EQ(expand_rep(c.in, &whole), c.out) << c.what;
        // The same cut into single bytes, as a slow pseudo-terminal may give it.
        RepState bytes;
        std::string out;
        for (char b : c.in) out += expand_rep(std::string_view(&b, 1), &bytes);
        EXPECT_EQ(out, c.out) << c.what << ", a byte at a time";
    }
}

// The name may itself hold blanks and parentheses, so it ends at the last ")" of the line: in "42
// (a) (b) T 9" the state is T and the parent 9.
TEST(ProcReader, ReadsStatWhateverTheNameHolds) {
    // Fields 5 to 13, then utime 17 and stime 25, then more.
    const std::string rest = " 1 2 3 4 5 6 7 8 9 17 25 0 0 20 0 1";
    const struct {
        std::string line;
        bool ok;
        char state;
        pid_t parent;
        // User and system time together: 17 + 25 = 42. The short line stops before either of them
        // and is refused.
        long long ticks;
    } cases[] = {
        {"42 (korolevstvo) S 7" + rest, true, 'S', 7, 42},
        {"42 (a) (b) T 9" + rest, true, 'T', 9, 42},
        {"42 (two words) R 1" + rest, true, 'R', 1, 42},
        {"42 ()) Z 3" + rest, true, 'Z', 3, 42},
        {"42 (short) S 7 1 2", false, '?', 0, 0},
        {"no parentheses S 7" + rest, false, '?', 0, 0},
        {"", false, '?', 0, 0},
    };
    for (const auto& c : cases) {
        ProcStat s;
        ASSERT_EQ(parse_proc_stat(c.line, &s), c.ok) << c.line;
        // Checked for refused lines as well: they must leave '?', 0 and 0 in the result.
        EXPECT_EQ(s.state, c.state) << c.line;
        EXPECT_EQ(s.parent, c.parent) << c.line;
        EXPECT_EQ(s.cpu_ticks(), c.ticks) << c.line;
    }
    ProcStat self;
    ASSERT_TRUE(read_proc_stat(getpid(), &self));
    // A process that reads its own stat is running at that moment, hence R.
    EXPECT_EQ(self.state, 'R');
    EXPECT_EQ(self.parent, getppid());
    EXPECT_GT(proc_number(getpid(), "status", "VmRSS"), 0);
    // A line that is not there gives -1, which cannot be mistaken for a value of 0.
    EXPECT_EQ(proc_number(getpid(), "status", "NoSuchLine"), -1);
}
