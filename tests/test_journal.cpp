// The journal: its lines read back as written, a recorded run replays as it
// was played, a resumed run goes on where it stopped, and a journal that
// cannot be used is refused with the file left as it was.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/journal/journal_console.h"
#include "console/screen_buffer.h"
#include "console/utf8.h"
#include "tests/support/journal_files.h"
#include "tests/support/run_binary.h"
#include "tests/support/varied_player.h"

namespace {

const std::string HEADER = journal_header(60063);

std::vector<std::string> plain_args(uint32_t seed) {
    return {"--plain", "--seed", std::to_string(seed), "no"};
}

std::string journal_dir() {
    return std::string(KOROLEVSTVO_SOURCE_DIR) + "/tests/journals/";
}

// Whether the text has a byte a terminal would act on: C0 controls but the
// line feed, DEL, or a C1 control (0xC2 0x80 to 0xC2 0x9F in UTF-8).
bool has_control(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0 &&
            static_cast<unsigned char>(s[i + 1]) >= 0x80)
            return true;
    }
    return false;
}

}  // namespace

TEST(JournalFormat, AnyTypedLineReadsBackTheSame) {
    const std::vector<std::string> typed = {
        "",
        "100",
        " 12  7 ",
        "a\\b",
        "\\x41",
        "\t\r\x01\x7f",
        "Сто рублей",
        std::string("\0z", 2),
        "\xff\xfe\xc0",
        "\xd0",
        "\xe2\x82",
        "ok\xd0\xb0\xd0",
        "\xe0\x80\xbc",
        "\xed\xa0\x80\xed\xbf\xbf",
        "\xf4\x90\x80\x80",
    };
    std::string bytes = HEADER;
    for (const std::string& t : typed) bytes += journal_text_line(t);
    bytes += journal_key_line(0) + journal_key_line(255);
    Journal j;
    JournalError e;
    ASSERT_TRUE(parse_journal(bytes, &j, &e)) << e.line << " " << e.what;
    ASSERT_EQ(j.records.size(), typed.size() + 2);
    for (std::size_t k = 0; k < typed.size(); ++k) {
        EXPECT_TRUE(j.records[k].is_line);
        EXPECT_EQ(j.records[k].line, typed[k]) << k;
    }
    EXPECT_EQ(j.records[typed.size()].key, 0);
    EXPECT_EQ(j.records[typed.size() + 1].key, 255);
    // Readable: Cyrillic stays as it is, one record a line, no control bytes.
    EXPECT_EQ(journal_text_line("Сто \\ 5"), "l Сто \\\\ 5\n");
    EXPECT_EQ(journal_text_line("\t\xff"), "l \\x09\\xFF\n");
    // What Unicode forbids is no character: an overlong '<' and a surrogate
    // are bytes, escaped one at a time.
    EXPECT_EQ(journal_text_line("\xe0\x80\xbc\xed\xa0\x80"), "l \\xE0\\x80\\xBC\\xED\\xA0\\x80\n");
    for (char c : bytes.substr(HEADER.size())) {
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20);
    }
}

TEST(JournalFormat, ATornLastLineIsLeftOutAndTold) {
    Journal j;
    JournalError e;
    const std::string whole = HEADER + "k 49\nl 100\n";
    ASSERT_TRUE(parse_journal(whole + "k 5", &j, &e));
    EXPECT_EQ(j.records.size(), 2u);
    EXPECT_EQ(j.whole_len, whole.size());
    EXPECT_EQ(j.torn_line_no, 8);
    ASSERT_TRUE(parse_journal(whole, &j, &e));
    EXPECT_EQ(j.torn_line_no, 0);
}

// A line is taken only if writing what was read gives the same line: the
// cases the fuzz target found (upper-case hex only, no escape of a byte the
// writer leaves bare), and their kin.
TEST(JournalFormat, TheReaderTakesOnlyWhatTheWriterWrites) {
    const std::string at_prompt = HEADER + "k 49\nk 121\nk 51\nk 49\n";  // the grain's amount
    struct Case {
        const char* name;
        std::string bytes;
        int line;
        std::string what;
    };
    const std::string bad_line = "неверно записанная строка ввода";
    std::vector<Case> cases = {
        {"lower-case hex", at_prompt + "l \\xa9\n", 10, bad_line},
        {"an escaped digit", at_prompt + "l \\x31000\n", 10, bad_line},
        {"an escaped backslash", at_prompt + "l 1\\x5C\n", 10, bad_line},
        {"an escaped letter of Cyrillic", at_prompt + "l \\xD0\\xB0\n", 10, bad_line},
        {"a bare tab", at_prompt + "l 1\t0\n", 10, bad_line},
        {"a bare byte that is not UTF-8", at_prompt + "l 1\xff\n", 10, bad_line},
        {"a bare overlong", at_prompt + "l 1\xe0\x80\xbc\n", 10, bad_line},
        {"a bare surrogate", at_prompt + "l \xed\xa0\x80" + "1\n", 10, bad_line},
        {"a bare code above U+10FFFF", at_prompt + "l 1\xf4\x90\x80\x80\n", 10, bad_line},
        {"a typed line beyond the cap",
         at_prompt + "l " + std::string(JOURNAL_TYPED_MAX + 1, '1') + "\n", 10, bad_line},
        {"a line longer than any written",
         at_prompt + "l " + std::string(JOURNAL_LINE_MAX, '1') + "\n", 10,
         "строка длиннее любой, что пишет игра"},
        {"a key with a leading zero", HEADER + "k 049\n", 6, "неверный код клавиши"},
        {"a key with two blanks", HEADER + "k  49\n", 6, "неверный код клавиши"},
        {"an empty line with a blank", HEADER + "k 49\nl \n", 7, "непонятная запись: «l »"},
        {"the rules with a leading zero", "korolevstvo-journal 2\nrules 01\n", 2,
         "неверная строка с версией правил"},
        {"a seed with a sign", "korolevstvo-journal 2\nrules 1\ngame 1.2.0\nseed +5\ntitle no\n", 4,
         "неверная строка с начальным числом"},
    };
    // The fuzz target's own finds, kept as it found them.
    const std::pair<const char*, int> found[] = {
        {"fuzz-lower-case-hex-1", 8},     {"fuzz-lower-case-hex-2", 8},
        {"fuzz-lower-case-hex-3", 6},     {"fuzz-escaped-bare-byte-1", 7},
        {"fuzz-escaped-bare-byte-2", 26}, {"fuzz-escaped-bare-byte-3", 6},
        {"fuzz-escaped-bare-byte-4", 12},
    };
    for (const auto& [name, line] : found)
        cases.push_back({name, read_file(journal_dir() + name + ".journal"), line, bad_line});
    for (const Case& c : cases) {
        Journal j;
        JournalError e;
        EXPECT_FALSE(parse_journal(c.bytes, &j, &e)) << c.name;
        EXPECT_EQ(e.line, c.line) << c.name;
        EXPECT_EQ(e.what, c.what) << c.name;
    }
}

// A typed line longer than the cap is kept cut, at the start of a character,
// and every line the writer writes stays within what the reader takes.
TEST(JournalFormat, ALongTypedLineIsCutAtACharacter) {
    const std::string long_line = std::string(JOURNAL_TYPED_MAX - 1, '7') + "ЖЖ";
    const std::string_view cut = journal_typed_cut(long_line);
    EXPECT_EQ(cut, std::string(JOURNAL_TYPED_MAX - 1, '7'));
    EXPECT_EQ(journal_typed_cut("12 Ж"), "12 Ж");
    EXPECT_LE(journal_text_line(std::string(JOURNAL_TYPED_MAX, '\x01')).size(),
              JOURNAL_LINE_MAX + 1);
}

// The same run three ways: played, played with a journal, and replayed from
// it, each in the plain console; the journal of a run that left through the
// menu ends with "end", and a fresh journal takes the user's umask.
TEST(Journal, ARecordedRunReplaysByteForByte) {
    TempDir dir;
    const uint32_t seed = 60063;
    const Reign reign = record_reign(seed, 7, {2, 12, true});
    const BinaryRun played = run_binary(plain_args(seed), reign.input);
    const mode_t old_mask = umask(027);
    std::vector<std::string> args = plain_args(seed);
    args.insert(args.begin(), {"--record", dir.file("j")});
    const BinaryRun recorded = run_binary(args, reign.input);
    umask(old_mask);
    EXPECT_EQ(recorded.status, 0) << recorded.err;
    EXPECT_EQ(recorded.out, played.out);
    EXPECT_EQ(recorded.err, "");
    struct stat st {};
    ASSERT_EQ(stat(dir.file("j").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const std::string journal = read_file(dir.file("j"));
    EXPECT_EQ(journal.rfind(HEADER, 0), 0u);
    EXPECT_TRUE(journal.ends_with("\nk 51\nend\n"));
    const BinaryRun replayed = run_binary({"--replay", dir.file("j"), "--plain"}, "");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    EXPECT_EQ(read_file(dir.file("j")), journal);  // a replay never writes
}

// With the title shown, the plain console gets its last frame alone whether
// a journal is kept, replayed or not there at all.
TEST(Journal, TheTitleIsOneFrameInAPlainRecordAndReplay) {
    TempDir dir;
    const std::string keys = "x3";
    const BinaryRun played = run_binary({"--plain", "--seed", "5"}, keys);
    const BinaryRun recorded =
        run_binary({"--plain", "--seed", "5", "--record", dir.file("j")}, keys);
    const BinaryRun replayed = run_binary({"--replay", dir.file("j"), "--plain"}, "");
    ASSERT_EQ(played.status, 0);
    EXPECT_EQ(recorded.status, 0) << recorded.err;
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(recorded.out, played.out);
    EXPECT_EQ(replayed.out, played.out);
}

// A run cut short at any input, resumed with the rest: the same journal as
// the run that was never cut, and a torn last line cut off with a note.
TEST(Journal, AResumedRunEndsWithTheJournalOfTheWholeRun) {
    TempDir dir;
    const uint32_t seed = 60063;
    const Reign reign = record_reign(seed, 11, {1, 8, false});
    std::vector<std::string> args = plain_args(seed);
    args.insert(args.begin(), {"--record", dir.file("whole")});
    ASSERT_EQ(run_binary(args, reign.input).status, 0);
    const std::string whole = read_file(dir.file("whole"));
    const Journal j = parse_or_empty(whole);
    ASSERT_GT(j.records.size(), 40u);

    for (std::size_t cut :
         {std::size_t{0}, std::size_t{1}, j.records.size() / 3, j.records.size() - 1}) {
        // The journal as a kill after `cut` inputs leaves it, half a line more.
        std::string part = HEADER;
        for (std::size_t k = 0; k < cut; ++k) {
            const JournalRecord& r = j.records[k];
            part += r.is_line ? journal_text_line(r.line) : journal_key_line(r.key);
        }
        write_file(dir.file("part"), part + "l 12");
        const BinaryRun r =
            run_binary({"--resume", dir.file("part"), "--plain"}, plain_bytes(j, cut));
        EXPECT_EQ(r.status, 0) << cut << r.err;
        EXPECT_EQ(r.err, "korolevstvo: " + dir.file("part") + ": последняя строка (" +
                             std::to_string(cut + 6) + ") оборвана при записи и отброшена\n");
        EXPECT_EQ(read_file(dir.file("part")), whole) << cut;
    }
}

// The plain console after a resume shows the screen as it stands: what was
// written since the last clear, down to the question being asked.
TEST(Journal, APlainResumeShowsTheCurrentScreen) {
    TempDir dir;
    write_file(dir.file("j"), HEADER + "k 49\n");
    const BinaryRun r = run_binary({"--resume", dir.file("j"), "--plain"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("\n                   Состояние Ваших дел на 1-й год правления.", 0), 0u);
    // The input ends there, and the program ends the last line as it goes.
    EXPECT_TRUE(r.out.ends_with("Желаете торговать на бирже (y/n)? \n")) << r.out;
}

// A journal written by the game's version 1.2.0 (format 1, before the rules
// had a number) is replayed and resumed by this one; a journal of the same
// rules from any other version of the game is taken too.
TEST(Journal, AJournalOfAnotherVersionWithTheSameRulesIsTaken) {
    TempDir dir;
    const std::string old = read_file(journal_dir() + "made-by-1.2.0.journal");
    ASSERT_EQ(old.rfind("korolevstvo-journal 1\ngame 1.2.0\n", 0), 0u);
    const std::string transcript = read_file(std::string(KOROLEVSTVO_SOURCE_DIR) +
                                             "/tests/transcripts/events_caravan_war_marriage.out");
    write_file(dir.file("old"), old);
    const BinaryRun replayed = run_binary({"--replay", dir.file("old"), "--plain"}, "");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, transcript);

    // Cut before its last two inputs and resumed with them: the same file,
    // its header still of format 1.
    const Journal j = parse_or_empty(old);
    ASSERT_TRUE(j.ended);
    const std::size_t keep = old.rfind('\n', old.size() - 2 - std::string("end\n").size());
    const std::size_t cut = old.rfind('\n', keep - 1) + 1;
    write_file(dir.file("old"), old.substr(0, cut));
    const BinaryRun resumed =
        run_binary({"--resume", dir.file("old"), "--plain"}, plain_bytes(j, j.records.size() - 2));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(read_file(dir.file("old")), old);

    // The same run under the rules of this program, written by a version of
    // the game that is not this one.
    JournalHeader h = j.header;
    h.format = JOURNAL_FORMAT;
    h.rules = KOROLEVSTVO_RULES;
    h.game = "9.9.9~other";
    std::string other = journal_header_lines(h) + old.substr(old.find("k "));
    write_file(dir.file("other"), other);
    const BinaryRun other_replayed = run_binary({"--replay", dir.file("other"), "--plain"}, "");
    EXPECT_EQ(other_replayed.status, 0) << other_replayed.err;
    EXPECT_EQ(other_replayed.out, transcript);
}

// Every journal that cannot be used: one line naming the file (and the line),
// status 2, the file as it was.
TEST(Journal, ABadJournalIsRefusedAndLeftAsItWas) {
    TempDir dir;
    const std::string f = dir.file("j");
    const std::string at_creation =
        "запись прервалась, когда журнал создавался; удалите файл, и --record начнёт партию заново";
    const std::string ended =
        ": партия в этом журнале окончена выходом из меню, продолжать нечего; показать её: "
        "korolevstvo --replay " +
        f;
    struct Case {
        const char* name;
        std::string bytes;  // the file's content ("-": no file)
        std::vector<std::string> args;
        std::string message;  // what follows "korolevstvo: FILE"
    };
    std::vector<Case> cases = {
        {"missing", "-", {"--resume"}, ": нет такого файла"},
        {"missing replay", "-", {"--replay"}, ": нет такого файла"},
        {"empty", "", {"--resume"}, ": файл пуст: " + at_creation},
        {"torn first line",
         "korolevstvo-jour",
         {"--resume"},
         ", строка 1: заголовок журнала оборван: " + at_creation},
        {"torn header",
         "korolevstvo-journal 2\nrules 1\ngame ",
         {"--resume"},
         ", строка 3: заголовок журнала оборван: " + at_creation},
        {"header without its records",
         "korolevstvo-journal 2\nrules 1\ngame 1.2.0\n",
         {"--replay"},
         ", строка 4: заголовок журнала оборван: " + at_creation},
        {"other file", "#!/bin/sh\necho hi\n", {"--resume"}, ": это не журнал игры"},
        {"a long first line",
         "korolevstvo-journal " + std::string(100, '2') + "\n",
         {"--resume"},
         ": это не журнал игры"},
        {"format 3",
         "korolevstvo-journal 3\n",
         {"--replay"},
         ", строка 1: журнал в формате версии 3, а эта программа читает форматы 1 и 2"},
        {"CR LF",
         "korolevstvo-journal 2\r\nrules 1\r\n",
         {"--resume"},
         ": строки журнала кончаются на CR LF (файл сохранили как текст Windows?), а журнал "
         "пишется с одним LF; верните концы строк LF, и журнал прочтётся"},
        {"other rules",
         "korolevstvo-journal 2\nrules 7\ngame 3.0.0\nseed 1\ntitle no\n",
         {"--resume"},
         ": журнал записан версией игры 3.0.0 по правилам версии 7, а эта версия (" +
             std::string(KOROLEVSTVO_VERSION) + ") играет по правилам версии " +
             std::to_string(KOROLEVSTVO_RULES) +
             "; продолжить и показать его может версия игры 3.0.0"},
        {"format 1 of another game",
         "korolevstvo-journal 1\ngame 0.9\nseed 1\ntitle no\n",
         {"--resume"},
         ", строка 2: журнал в формате версии 1 назван журналом версии игры 0.9, а этот формат "
         "писала только версия 1.2.0"},
        {"bad seed",
         HEADER.substr(0, HEADER.find("seed")) + "seed x\ntitle no\n",
         {"--resume"},
         ", строка 4: неверная строка с начальным числом"},
        {"malformed middle",
         HEADER + "k 49\nkey 13\nk 13\n",
         {"--resume"},
         ", строка 7: непонятная запись: «key 13»"},
        {"key 256", HEADER + "k 256\n", {"--replay"}, ", строка 6: неверный код клавиши"},
        {"bad escape",
         HEADER + "k 49\nk 110\nl 1\\q\n",
         {"--resume"},
         ", строка 8: неверно записанная строка ввода"},
        {"escape the writer never writes",
         HEADER + "k 49\nk 121\nk 51\nk 49\nl \\x31000\n",
         {"--resume"},
         ", строка 10: неверно записанная строка ввода"},
        {"a line longer than any written",
         HEADER + "k 49\nk 121\nk 51\nk 49\nl " + std::string(JOURNAL_LINE_MAX, '1') + "\n",
         {"--replay"},
         ", строка 10: строка длиннее любой, что пишет игра"},
        {"ended", HEADER + "k 51\nend\n", {"--resume"}, ended},
        {"exit without end", HEADER + "k 51\n", {"--resume"}, ended},
        {"line for a key",
         HEADER + "l 1\n",
         {"--resume"},
         ", строка 6: строка ввода там, где игра ждёт клавишу"},
        {"key for a line",
         HEADER + "k 49\nk 110\nk 121\nk 49\n",
         {"--replay"},
         ", строка 9: клавиша там, где игра ждёт строку ввода"},
        {"left over",
         HEADER + "k 51\nk 49\n",
         {"--replay"},
         ", строка 7: ввод после того, как партия окончилась"},
        {"end too early",
         HEADER + "k 49\nend\n",
         {"--replay"},
         ", строка 7: «end» там, где игра ещё ждёт ввода"},
        {"after end",
         HEADER + "k 51\nend\nk 49\n",
         {"--replay"},
         ", строка 8: запись после строки «end»"},
    };
    // The fuzz target's finds, as the program meets them playing the file
    // through: a line of the wrong kind may come before the badly written one.
    const std::pair<const char*, std::string> found[] = {
        {"fuzz-lower-case-hex-1", ", строка 8: неверно записанная строка ввода"},
        {"fuzz-lower-case-hex-2", ", строка 7: строка ввода там, где игра ждёт клавишу"},
        {"fuzz-lower-case-hex-3", ", строка 6: неверно записанная строка ввода"},
        {"fuzz-escaped-bare-byte-1", ", строка 6: строка ввода там, где игра ждёт клавишу"},
        {"fuzz-escaped-bare-byte-2", ", строка 25: строка ввода там, где игра ждёт клавишу"},
        {"fuzz-escaped-bare-byte-3", ", строка 6: неверно записанная строка ввода"},
        {"fuzz-escaped-bare-byte-4", ", строка 9: клавиша там, где игра ждёт строку ввода"},
    };
    for (const auto& [name, message] : found)
        cases.push_back(
            {name, read_file(journal_dir() + name + ".journal"), {"--resume"}, message});
    for (const Case& c : cases) {
        unlink(f.c_str());
        if (c.bytes != "-") write_file(f, c.bytes);
        std::vector<std::string> args = c.args;
        args.push_back(f);
        args.push_back("--plain");
        const BinaryRun r = run_binary(args, "1y");
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.err, "korolevstvo: " + f + c.message + "\n") << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        if (c.bytes == "-") {
            EXPECT_NE(access(f.c_str(), F_OK), 0) << c.name;
        } else {
            EXPECT_EQ(read_file(f), c.bytes) << c.name;
        }
    }
}

// What stands where --record is to make a new journal is said as what it is;
// and --resume and --replay name the same things the same way.
TEST(Journal, WhatStandsAtTheNameIsSaid) {
    TempDir dir;
    write_file(dir.file("journal"), HEADER + "k 49\n");
    write_file(dir.file("text"), "notes\n");
    ASSERT_EQ(mkdir(dir.file("dir").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("journal").c_str(), dir.file("link").c_str()), 0);
    const std::string new_file_only = "; журнал пишется только в новый файл";
    const std::string link_record = new_file_only + ", а по ссылкам не открывается";
    struct Case {
        const char* mode;
        std::string name;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"--record", dir.file("journal"),
         "файл уже есть, и это журнал партии" + new_file_only +
             " (продолжить ту партию: korolevstvo --resume " + dir.file("journal") + ")"},
        {"--record", dir.file("text"), "файл уже есть" + new_file_only},
        {"--record", dir.file("dir"), "это каталог, а не файл журнала"},
        {"--resume", dir.file("dir"), "это каталог, а не файл журнала"},
        {"--replay", dir.file("dir"), "это каталог, а не файл журнала"},
        {"--record", dir.file("fifo"), "это именованный канал (FIFO), а не файл журнала"},
        {"--resume", dir.file("fifo"), "это именованный канал (FIFO), а не файл журнала"},
        {"--record", "/dev/null", "это устройство, а не файл журнала"},
        {"--replay", "/dev/null", "это устройство, а не файл журнала"},
        {"--record", dir.file("dangling"),
         "на этом месте уже есть символическая ссылка, и она ведёт в никуда" + link_record},
        {"--record", dir.file("link"), "на этом месте уже есть символическая ссылка" + link_record},
        {"--resume", dir.file("link"),
         "это символическая ссылка; укажите сам файл журнала, а не ссылку"},
    };
    for (const Case& c : cases) {
        const BinaryRun r = run_binary({c.mode, c.name, "--plain"}, "3");
        EXPECT_EQ(r.status, 2) << c.mode << " " << c.name;
        EXPECT_EQ(r.err, "korolevstvo: " + c.name + ": " + c.message + "\n")
            << c.mode << " " << c.name;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_NE(access(dir.file("nowhere").c_str(), F_OK), 0);
    EXPECT_EQ(read_file(dir.file("journal")), HEADER + "k 49\n");
}

// A standard descriptor the program was started without is /dev/null: the
// journal never takes its place, so the game's screen and notes never land in
// the journal, and the journal resumes.
TEST(Journal, AClosedStandardDescriptorKeepsTheJournalClean) {
    TempDir dir;
    const Reign reign = record_reign(1056, 3, {1, 2, false});
    const std::size_t third = reign.input.size() / 3;
    const std::string first = reign.input.substr(0, third);
    const std::string second = reign.input.substr(third, third);
    const std::vector<std::string> record = {"--record", dir.file("j"), "--plain",
                                             "--seed",   "1056",        "no"};
    const std::vector<std::string> resume = {"--resume", dir.file("j"), "--plain"};
    struct Case {
        const char* name;
        bool resume;  // a run that resumes the first third played, or one that records it
        int closed;   // the descriptor it starts without
    };
    const Case cases[] = {
        {"record without input", false, 0},  {"record without output", false, 1},
        {"record without errors", false, 2}, {"resume without input", true, 0},
        {"resume without output", true, 1},  {"resume without errors", true, 2},
    };
    for (const Case& c : cases) {
        unlink(dir.file("j").c_str());
        if (c.resume) {
            ASSERT_EQ(run_binary(record, first).status, 0);
        }
        const int closed = c.closed;
        const BinaryRun r = run_binary(c.resume ? resume : record, c.resume ? second : first, {},
                                       binary_deadline_ms(), [closed] { close(closed); });
        EXPECT_EQ(r.status, 0) << c.name << r.err;
        Journal j;
        JournalError e;
        EXPECT_TRUE(parse_journal(read_file(dir.file("j")), &j, &e))
            << c.name << ": line " << e.line << " " << e.what;
        // The rest of the reign goes on from it.
        const BinaryRun rest = run_binary(resume, reign.input.substr(plain_bytes(j).size()));
        EXPECT_EQ(rest.status, 0) << c.name << rest.err;
    }
}

// A file size limit where a full disk would be: the write fails at once, and
// the signal it sends is ignored, as a full disk sends none.
static void small_files(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The journal's name appears only on a file with its whole header: killed at
// any instant after its start, a --record leaves either no file or a journal
// that resumes; a write that fails at creation leaves no file at all.
TEST(Journal, TheNameAppearsOnlyWithAWholeHeader) {
    signal(SIGPIPE, SIG_IGN);
    TempDir dir;
    const std::string f = dir.file("j");
    const std::vector<std::string> record = {"--record", f, "--plain", "--seed", "1", "no"};
    std::mt19937 dice(2024);
    int whole = 0, none = 0;
    for (int trial = 0; trial < 200; ++trial) {
        unlink(f.c_str());
        const pid_t pid = start_binary_quietly(record);
        const struct timespec pause = {0, static_cast<long>(dice() % 3000) * 1000};
        nanosleep(&pause, nullptr);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (access(f.c_str(), F_OK) != 0) {
            ++none;
            continue;
        }
        ++whole;
        Journal j;
        JournalError e;
        ASSERT_TRUE(parse_journal(read_file(f), &j, &e)) << trial << ": " << e.what;
        const BinaryRun r = run_binary({"--resume", f, "--plain"}, "");
        EXPECT_EQ(r.status, 0) << trial << r.err;
    }
    EXPECT_EQ(none + whole, 200);

    // No room for the header.
    unlink(f.c_str());
    const BinaryRun full =
        run_binary(record, "", {}, binary_deadline_ms(), [] { small_files(10); });
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err.rfind("korolevstvo: " + f + ": не удаётся начать журнал (", 0), 0u)
        << full.err;
    EXPECT_TRUE(full.err.ends_with("); файл не создан\n")) << full.err;
    EXPECT_NE(access(f.c_str(), F_OK), 0);
    EXPECT_EQ(run_binary(record, "").status, 0);
}

// A file system that makes no file without a name (no O_TMPFILE), and one
// that links no file either (FAT, exFAT): a journal is recorded there all the
// same, resumed and replayed; a run killed at any instant of its start leaves
// no file of its own behind once the next --record has been there.
TEST(Journal, RecordsWhereFilesCannotBeUnnamedOrLinked) {
    signal(SIGPIPE, SIG_IGN);
    const Reign reign = record_reign(60063, 5, {1, 3, false});
    const BinaryRun played = run_binary(plain_args(60063), reign.input);
    const char* asan = std::getenv("ASAN_OPTIONS");
    for (const std::string refuse : {"tmpfile", "tmpfile,link"}) {
        SCOPED_TRACE(refuse);
        TempDir dir;
        const std::string f = dir.file("j");
        const std::vector<std::string> env = {
            std::string("LD_PRELOAD=") + REFUSED_LINKS, "KOROLEVSTVO_TEST_REFUSE=" + refuse,
            "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0"};
        const std::vector<std::string> record = {"--record", f, "--plain", "--seed", "60063", "no"};
        const std::string half = reign.input.substr(0, reign.input.size() / 2);
        const BinaryRun first = run_binary(record, half, env);
        EXPECT_EQ(first.status, 0) << first.err;
        const Journal part = parse_or_empty(read_file(f));
        ASSERT_GT(part.records.size(), 10u);
        const BinaryRun rest = run_binary({"--resume", f, "--plain"},
                                          reign.input.substr(plain_bytes(part).size()), env);
        EXPECT_EQ(rest.status, 0) << rest.err;
        EXPECT_EQ(run_binary({"--replay", f, "--plain"}, "").out, played.out);

        std::mt19937 dice(7);
        const std::vector<std::string> short_record = {"--record", dir.file("k"), "--plain",
                                                       "--seed",   "1",           "no"};
        for (int trial = 0; trial < 60; ++trial) {
            unlink(dir.file("k").c_str());
            const pid_t pid = start_binary_quietly(short_record, "", env);
            const struct timespec pause = {0, static_cast<long>(dice() % 4000) * 1000};
            nanosleep(&pause, nullptr);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        unlink(dir.file("k").c_str());
        EXPECT_EQ(run_binary(short_record, "", env).status, 0);
        DIR* d = opendir(dir.file("").c_str());
        ASSERT_NE(d, nullptr);
        std::vector<std::string> names;
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.' || std::string_view(e->d_name).size() > 2)
                names.push_back(e->d_name);
        closedir(d);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"j", "k"}));
    }
}

// A file size limit as the shell sets it (ulimit -f), with its signal left as
// it is: the run is not killed by SIGXFSZ but ends with status 1 and the
// message of a full file, at the header as further on.
TEST(Journal, AFileSizeLimitEndsTheRunWithTheFullFilesMessage) {
    TempDir dir;
    const std::string f = dir.file("j");
    const auto limited = [](rlim_t bytes) {
        return [bytes] {
            signal(SIGXFSZ, SIG_DFL);
            const struct rlimit limit = {bytes, bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        };
    };
    const std::vector<std::string> record = {"--record", f, "--plain", "--seed", "60063", "no"};
    const BinaryRun none = run_binary(record, "1", {}, binary_deadline_ms(), limited(0));
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "korolevstvo: " + f +
                            ": не удаётся начать журнал (файл журнала достиг предельного размера "
                            "(ulimit -f)); файл не создан\n");
    EXPECT_NE(access(f.c_str(), F_OK), 0);

    ASSERT_EQ(run_binary(record, "1").status, 0);
    const std::string kept = read_file(f);
    const BinaryRun more = run_binary({"--resume", f, "--plain"}, "y", {}, binary_deadline_ms(),
                                      limited(static_cast<rlim_t>(kept.size())));
    EXPECT_EQ(more.status, 1);
    EXPECT_TRUE(more.err.starts_with("korolevstvo: " + f +
                                     ": файл журнала достиг предельного размера (ulimit -f), "
                                     "журнал не дописан;"))
        << more.err;
    EXPECT_EQ(read_file(f), kept);
}

// A journal that cannot be written on stops the run before the game acts on
// the input it lacks, says so, and goes on with --resume once there is room.
TEST(Journal, AJournalThatCannotBeWrittenStopsTheRunAndResumesLater) {
    TempDir dir;
    const Reign reign = record_reign(60063, 5, {1, 3, false});
    const std::string f = dir.file("j");
    const BinaryRun played = run_binary(plain_args(60063), reign.input);
    // Room for the header and a few dozen inputs only.
    const BinaryRun cut =
        run_binary({"--record", f, "--plain", "--seed", "60063", "no"}, reign.input, {},
                   binary_deadline_ms(), [] { small_files(150); });
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "korolevstvo: " + f +
                           ": файл журнала достиг предельного размера (ulimit -f), журнал не "
                           "дописан; партия остановлена до того, как игра приняла незаписанный "
                           "ввод; когда место будет, продолжите: korolevstvo --resume " +
                           f + "\n");
    // The game showed no more than the journal holds: past the replay's text
    // stands at most the echo of the line that could not be written.
    const BinaryRun replayed = run_binary({"--replay", f, "--plain"}, "");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    ASSERT_FALSE(replayed.out.empty());
    EXPECT_TRUE(cut.out.starts_with(replayed.out.substr(0, replayed.out.size() - 1)));
    EXPECT_LE(std::count(cut.out.begin() + static_cast<long>(replayed.out.size()) - 1,
                         cut.out.end(), '\n'),
              1);
    const Journal part = parse_or_empty(read_file(f));
    ASSERT_GT(part.records.size(), 10u);
    const BinaryRun rest =
        run_binary({"--resume", f, "--plain"}, reign.input.substr(plain_bytes(part).size()));
    EXPECT_EQ(rest.status, 0) << rest.err;
    EXPECT_EQ(run_binary({"--replay", f, "--plain"}, "").out, played.out);
}

// Texts from the file or the command line that an error quotes: control
// bytes and what is not UTF-8 as \xHH, the controls that turn bidirectional
// text around as \uHHHH, cut to a sane length, never echoed.
TEST(Journal, HostileBytesAreQuotedNotEchoed) {
    TempDir dir;
    const std::string f = dir.file("j");
    struct Case {
        const char* name;
        std::string file;  // the file's bytes ("-": none)
        std::vector<std::string> args;
        std::string err;  // the whole of standard error
    };
    const std::string hostile = "\x1b[2J\x1b]0;PWNED\x07\r";
    const std::vector<Case> cases = {
        {"a format of escapes",
         "korolevstvo-journal " + hostile + "1\n",
         {"--resume", f},
         "korolevstvo: " + f +
             ", строка 1: журнал в формате версии \\x1B[2J\\x1B]0;PWNED\\x07\\x0D1, а эта "
             "программа "
             "читает форматы 1 и 2\n"},
        {"a record of escapes",
         HEADER + "k 49\n" + hostile + "\xc2\x9b" + "31m\n",
         {"--replay", f},
         "korolevstvo: " + f +
             ", строка 7: непонятная запись: «\\x1B[2J\\x1B]0;PWNED\\x07\\x0D\\xC2\\x9B31m»\n"},
        {"a long record",
         HEADER + std::string(500, 'z') + "\n",
         {"--replay", f},
         "korolevstvo: " + f + ", строка 6: непонятная запись: «" + std::string(40, 'z') + "…»\n"},
        {"a file name of escapes",
         "-",
         {"--resume", dir.file(hostile + "\xff")},
         "korolevstvo: " + dir.file("\\x1B[2J\\x1B]0;PWNED\\x07\\x0D\\xFF") +
             ": нет такого файла\n"},
        {"an option of escapes",
         "-",
         {"--" + hostile},
         "korolevstvo: неизвестный параметр: «--\\x1B[2J\\x1B]0;PWNED\\x07\\x0D»\n"
         "Подробнее: korolevstvo --help\n"},
        {"a record that turns the message around",
         HEADER + "\u202E\u2066строка\u2069\n",
         {"--replay", f},
         "korolevstvo: " + f + ", строка 6: непонятная запись: «\\u202E\\u2066строка\\u2069»\n"},
        {"a file name that turns the message around",
         "-",
         {"--replay", dir.file("\u202Blanruoj\u202C")},
         "korolevstvo: " + dir.file("\\u202Blanruoj\\u202C") + ": нет такого файла\n"},
        {"an option that turns the message around",
         "-",
         {"--\u202E=1"},
         "korolevstvo: неизвестный параметр: «--\\u202E»\n"
         "Подробнее: korolevstvo --help\n"},
    };
    for (const Case& c : cases) {
        unlink(f.c_str());
        if (c.file != "-") write_file(f, c.file);
        const BinaryRun r = run_binary(c.args, "");
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_FALSE(has_control(r.err)) << c.name;
    }
}

// A typed line of a crafted journal is echoed as the line editor shows a
// line typed live: no control, C1 control or broken byte of it reaches
// standard output, in a replay or a resume; a line of a real reign is echoed
// as it stands.
TEST(Journal, ATypedLineIsEchoedAsTheLineEditorShowsIt) {
    TempDir dir;
    const std::string f = dir.file("j");
    const Reign reign = record_reign(60063, 5, {1, 3, false});
    const std::string rec = dir.file("rec");
    ASSERT_EQ(run_binary({"--record", rec, "--plain", "--seed", "60063", "no"}, reign.input).status,
              0);
    const Journal j = parse_or_empty(read_file(rec));
    std::size_t line = 0;
    while (line < j.records.size() && !j.records[line].is_line) ++line;
    ASSERT_LT(line, j.records.size());
    std::string before = HEADER;
    for (std::size_t k = 0; k < line; ++k) before += journal_key_line(j.records[k].key);
    struct Case {
        const char* name;
        std::string typed;
        std::string echoed;
    };
    const std::vector<Case> cases = {
        {"a real line", j.records[line].line, j.records[line].line},
        {"escapes", "l \x1b]0;PWNED\x07\x1b[2J\x1b[31mRED", "l ]0;PWNED[2J[31mRED"},
        {"C1 controls",
         "12\xc2\x9b"
         "31m\xc2\x85",
         "1231m"},
        {"broken bytes and a tab", "5\xff\xc3\t7", "5 7"},
        {"carriage return and backspace", "99\r\b\b1", "991"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(f.c_str());
        write_file(f, before + journal_text_line(c.typed));
        for (const char* mode : {"--replay", "--resume"}) {
            const BinaryRun r = run_binary({mode, f, "--plain"}, "");
            EXPECT_EQ(r.status, 0) << mode << r.err;
            EXPECT_FALSE(has_control(r.out)) << mode;
            // A resume shows only the screen the game stands on.
            if (std::string_view(mode) == "--replay") {
                EXPECT_NE(r.out.find(c.echoed + "\n"), std::string::npos);
            }
        }
    }
}

// What a byte stream shows a terminal that acts on controls: a byte below 32
// but the line feed, DEL, a C1 control in UTF-8 (0xC2 0x80 to 0xC2 0x9F), or
// a byte 0x80 to 0x9F that is not within a UTF-8 character (a terminal of 8-bit
// controls takes 0x9B for CSI). Gives the first one's offset, or npos.
std::size_t first_control(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = utf8_sequence_at(s, i);
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (len == 0 && b >= 0x80 && b < 0xA0) return i;
        if (len == 1 && ((b < 0x20 && b != '\n') || b == 0x7F)) return i;
        if (len == 2 && b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return i;
        i += std::max<std::size_t>(len, 1);
    }
    return std::string::npos;
}

// A crafted journal's typed line reaches a terminal as the live line editor
// would have shown it: its controls and C1 controls never written, whether
// the journal is replayed or resumed.
TEST(Journal, HostileTypedLinesWriteNoControlsToATerminal) {
    TempDir dir;
    const std::string f = dir.file("j");
    const std::string at_prompt = HEADER + "k 49\nk 121\nk 51\nk 49\n";  // the grain's amount
    const struct {
        const char* what;
        std::string typed;
    } cases[] = {
        {"a window's title, a clear and red", "\x1b]0;PWNED\x07\x1b[2J\x1b[31mRED"},
        {"C1 controls: CSI, OSC and ST",
         "\xc2\x9b"
         "31m\xc2\x9d"
         "0;x\xc2\x9c"},
        {"bare bytes of 8-bit controls",
         "\x9b"
         "2J\x9d"
         "0;x\x07"},
        {"an overlong ESC",
         "\xc0\x9b"
         "2J"},
        {"a carriage return and backspaces over the text",
         "100\r\x08\x08"
         "5"},
        {"NUL, tabs, form feed, DEL", std::string("1\0\t\x0b\x0c\x7f", 6)},
    };
    for (const auto& c : cases) {
        write_file(f, at_prompt + journal_text_line(c.typed));
        const BinaryRun replay = run_binary({"--replay", f, "--plain"}, "");
        EXPECT_EQ(replay.status, 0) << c.what << ": " << replay.err;
        EXPECT_NE(replay.out.find("Состояние Ваших дел"), std::string::npos) << c.what;
        const BinaryRun resume = run_binary({"--resume", f, "--plain"}, "");
        EXPECT_EQ(resume.status, 0) << c.what << ": " << resume.err;
        for (const BinaryRun* r : {&replay, &resume}) {
            const std::size_t at = first_control(r->out);
            EXPECT_EQ(at, std::string::npos)
                << c.what << (r == &replay ? ", --replay" : ", --resume") << ": "
                << shown_in_message(r->out.substr(at == std::string::npos ? 0 : at, 40));
        }
    }
}

// The command a message gives can be pasted into a shell as it stands: a
// name with blanks and quotes in single quotes; a name with bytes shown as
// \xHH is said not to paste.
TEST(Journal, TheCommandInAMessageCanBePasted) {
    TempDir dir;
    const Reign reign = record_reign(60063, 5, {1, 3, false});
    for (const std::string name : {"my reign.j", "it's $HOME `x`;*.j", "plain-name_1.j"}) {
        SCOPED_TRACE(name);
        const std::string f = dir.file(name);
        ASSERT_EQ(run_binary({"--record", f, "--plain", "--seed", "60063", "no"},
                             reign.input.substr(0, reign.input.size() / 2))
                      .status,
                  0);
        const BinaryRun again = run_binary({"--record", f, "--plain"}, "");
        EXPECT_EQ(again.status, 2);
        const std::string lead = "(продолжить ту партию: korolevstvo ";
        const std::size_t at = again.err.find(lead);
        ASSERT_NE(at, std::string::npos) << again.err;
        const std::string command =
            again.err.substr(at + lead.size(), again.err.size() - at - lead.size() - 2);
        // The shell runs it with this program in place of the name "korolevstvo".
        const BinaryRun pasted = run_binary({"--plain"}, "", {}, binary_deadline_ms(), [&] {
            execl("/bin/sh", "sh", "-c",
                  ("exec \"$0\" " + command + " --plain < /dev/null").c_str(), KOROLEVSTVO_BIN,
                  static_cast<char*>(nullptr));
        });
        EXPECT_EQ(pasted.status, 0) << command << pasted.err;
        EXPECT_EQ(pasted.err, "") << command;
    }
    const BinaryRun odd = run_binary({"--record", dir.file("a\nb"), "--plain"}, "");
    const BinaryRun taken = run_binary({"--record", dir.file("a\nb"), "--plain"}, "");
    EXPECT_EQ(odd.status, 0);
    EXPECT_TRUE(taken.err.ends_with("korolevstvo --resume " + dir.file("a\\x0Ab") +
                                    " (имя файла так не вставить: в нём есть байты, показанные "
                                    "как \\xHH))\n"))
        << taken.err;
}

// One process at a time, and never through a symbolic link. The refusal names
// the process that holds the journal and how to end it.
TEST(Journal, ALockedOrLinkedJournalIsRefused) {
    TempDir dir;
    const std::string f = dir.file("j");
    write_file(f, HEADER);
    const int fd = open(f.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    BinaryRun r = run_binary({"--resume", f, "--plain"}, "1");
    EXPECT_EQ(r.status, 2);
    const std::string held = "korolevstvo: " + f +
                             ": журнал сейчас ведёт другая запущенная игра (процесс " +
                             std::to_string(getpid()) + ", запущенный ";
    EXPECT_EQ(r.err.rfind(held, 0), 0u) << r.err;
    EXPECT_TRUE(
        r.err.ends_with("); если она зависла или связь с ней оборвалась, завершите её и "
                        "продолжите здесь: korolevstvo --resume " +
                        f + " --take-over\n"))
        << r.err;
    close(fd);

    ASSERT_EQ(symlink(f.c_str(), dir.file("link").c_str()), 0);
    r = run_binary({"--resume", dir.file("link"), "--plain"}, "1");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korolevstvo: " + dir.file("link") +
                         ": это символическая ссылка; укажите сам файл журнала, а не ссылку\n");
    EXPECT_EQ(read_file(f), HEADER);
}

TEST(Journal, TheCommandLineRefusesWhatTheJournalDecides) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string error;  // "" where any refusal will do
    };
    const std::vector<Case> bad = {
        {{"--resume", dir.file("j"), "--seed", "5"},
         "параметр --resume не сочетается с --seed и no: начальное число и заставка берутся из "
         "журнала"},
        {{"--resume", dir.file("j"), "no"}, ""},
        {{"--replay", dir.file("j"), "--seed=5"}, ""},
        {{"--record", dir.file("j"), "--resume", dir.file("j")}, ""},
        {{"--record", dir.file("j"), "--pace", "10"}, ""},
        {{"--replay", dir.file("j"), "--pace", "x"}, ""},
        {{"--record"}, ""},
        {{"--replay", dir.file("j"), "--take-over"},
         "параметр --take-over задаётся только вместе с --resume"},
        {{"--take-over"}, "параметр --take-over задаётся только вместе с --resume"},
    };
    write_file(dir.file("j"), HEADER);
    for (const Case& c : bad) {
        const BinaryRun r = run_binary(c.args, "3");
        EXPECT_EQ(r.status, 2) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(r.out, "");
        if (!c.error.empty()) {
            EXPECT_EQ(r.err, "korolevstvo: " + c.error + "\nПодробнее: korolevstvo --help\n");
        }
        EXPECT_EQ(read_file(dir.file("j")), HEADER);
    }
}

namespace {

// A console that draws into a screen buffer, as the terminal console does.
class BufferConsole : public Console {
  public:
    void clrscr() override { screen.clrscr(); }
    void gotoxy(int x, int y) override { screen.gotoxy(x - 1, y - 1); }
    void textcolor(int c) override { screen.set_colour(c); }
    void write(std::string_view t) override { screen.write(t); }
    int getch() override { return '3'; }
    std::string read_line() override { return ""; }
    void delay(int) override {}
    ScreenBuffer screen;
};

}  // namespace

// What a resume keeps of a screen drawn while silent is the screen it makes,
// however much was drawn on it without a clear: text that ran off the top,
// and text drawn over itself at cursor moves, in their colours.
TEST(JournalConsole, AScreenDrawnWithoutAClearIsKeptAsItShows) {
    struct Case {
        const char* name;
        bool moves;  // cursor moves among the lines: the whole screen is folded
    };
    for (const Case c : {Case{"lines that scroll", false}, Case{"lines drawn at moves", true}}) {
        SCOPED_TRACE(c.name);
        BufferConsole direct, resumed;
        const Journal none;
        RecordList nothing(none);
        JournalConsole jc(resumed, nothing, JournalConsole::AtEnd::LIVE);
        jc.set_silent(true);
        for (Console* out : {static_cast<Console*>(&direct), static_cast<Console*>(&jc)}) {
            out->clrscr();
            for (int k = 0; k < 40000; ++k) {
                if (c.moves && k % 7 == 0) out->gotoxy(1 + k % 60, 1 + k % 25);
                out->textcolor(k % 16);
                out->write("строка " + std::to_string(k) + (k % 3 ? "\n" : " "));
            }
        }
        EXPECT_EQ(jc.getch(), '3');  // the console goes live: the kept screen is drawn
        for (int r = 0; r < ScreenBuffer::ROWS; ++r) {
            EXPECT_EQ(resumed.screen.row_text(r), direct.screen.row_text(r)) << r;
            for (int col = 0; col < ScreenBuffer::COLS; ++col) {
                if (direct.screen.at(col, r).ch != U' ') {
                    EXPECT_EQ(resumed.screen.at(col, r).colour, direct.screen.at(col, r).colour)
                        << r << " " << col;
                }
            }
        }
        EXPECT_EQ(resumed.screen.cursor_row(), direct.screen.cursor_row());
        EXPECT_EQ(resumed.screen.cursor_col(), direct.screen.cursor_col());
    }
}
