// The journal: its lines read back as written, a recorded run replays as it
// was played, a resumed run goes on where it stopped, and a journal that
// cannot be used is refused with the file left as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/journal_files.h"
#include "tests/support/run_binary.h"
#include "tests/support/varied_player.h"

namespace {

const std::string HEADER =
    "korolevstvo-journal 1\ngame " + std::string(KOROLEVSTVO_VERSION) + "\nseed 60063\ntitle no\n";

std::vector<std::string> plain_args(uint32_t seed) {
    return {"--plain", "--seed", std::to_string(seed), "no"};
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
    };
    std::string bytes = HEADER;
    for (const std::string& t : typed) bytes += journal_text_line(t);
    bytes += journal_key_line(0) + journal_key_line(255);
    Journal j;
    JournalError e;
    ASSERT_TRUE(parse_journal(bytes, KOROLEVSTVO_VERSION, &j, &e)) << e.line << " " << e.what;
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
    for (char c : bytes.substr(HEADER.size())) {
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20);
    }
}

TEST(JournalFormat, ATornLastLineIsLeftOutAndTold) {
    Journal j;
    JournalError e;
    const std::string whole = HEADER + "k 49\nl 100\n";
    ASSERT_TRUE(parse_journal(whole + "k 5", KOROLEVSTVO_VERSION, &j, &e));
    EXPECT_EQ(j.records.size(), 2u);
    EXPECT_EQ(j.whole_len, whole.size());
    EXPECT_EQ(j.torn_line_no, 7);
    ASSERT_TRUE(parse_journal(whole, KOROLEVSTVO_VERSION, &j, &e));
    EXPECT_EQ(j.torn_line_no, 0);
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
        EXPECT_EQ(r.err, "korolevstvo: " + dir.file("part") + ", строка " +
                             std::to_string(cut + 5) + ": оборвана при записи и отброшена\n");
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

// Every journal that cannot be used: one line naming the file (and the line),
// status 2, the file as it was.
TEST(Journal, ABadJournalIsRefusedAndLeftAsItWas) {
    TempDir dir;
    const std::string f = dir.file("j");
    const std::string other_game = "korolevstvo-journal 1\ngame 0.9\nseed 1\ntitle no\n";
    struct Case {
        const char* name;
        std::string bytes;  // the file's content ("-": no file)
        std::vector<std::string> args;
        std::string message;  // what follows "korolevstvo: FILE"
    };
    const std::vector<Case> cases = {
        {"missing", "-", {"--resume"}, ": нет такого файла"},
        {"missing replay", "-", {"--replay"}, ": нет такого файла"},
        {"empty", "", {"--resume"}, ": это не журнал игры"},
        {"other file", "#!/bin/sh\necho hi\n", {"--resume"}, ": это не журнал игры"},
        {"format 2",
         "korolevstvo-journal 2\n",
         {"--replay"},
         ", строка 1: журнал в формате версии 2, а программа читает версию 1"},
        {"game 0.9",
         other_game,
         {"--resume"},
         ", строка 2: журнал записан версией игры 0.9, а это версия " +
             std::string(KOROLEVSTVO_VERSION)},
        {"torn header",
         "korolevstvo-journal 1\ngame ",
         {"--resume"},
         ", строка 2: заголовок журнала оборван"},
        {"bad seed",
         HEADER.substr(0, HEADER.find("seed")) + "seed x\ntitle no\n",
         {"--resume"},
         ", строка 3: неверная строка с начальным числом"},
        {"malformed middle",
         HEADER + "k 49\nkey 13\nk 13\n",
         {"--resume"},
         ", строка 6: непонятная запись"},
        {"key 256", HEADER + "k 256\n", {"--replay"}, ", строка 5: неверный код клавиши"},
        {"bad escape",
         HEADER + "k 49\nk 110\nl 1\\q\n",
         {"--resume"},
         ", строка 7: неверно записанная строка ввода"},
        {"ended",
         HEADER + "k 51\nend\n",
         {"--resume"},
         ": партия в этом журнале окончена выходом из меню, продолжать нечего; показать её: "
         "korolevstvo --replay " +
             f},
        {"exit without end",
         HEADER + "k 51\n",
         {"--resume"},
         ": партия в этом журнале окончена выходом из меню, продолжать нечего; показать её: "
         "korolevstvo --replay " +
             f},
        {"line for a key",
         HEADER + "l 1\n",
         {"--resume"},
         ", строка 5: строка ввода там, где игра ждёт клавишу"},
        {"key for a line",
         HEADER + "k 49\nk 110\nk 121\nk 49\n",
         {"--replay"},
         ", строка 8: клавиша там, где игра ждёт строку ввода"},
        {"left over",
         HEADER + "k 51\nk 49\n",
         {"--replay"},
         ", строка 6: ввод после того, как партия окончилась"},
        {"end too early",
         HEADER + "k 49\nend\n",
         {"--replay"},
         ", строка 6: «end» там, где игра ещё ждёт ввода"},
        {"after end",
         HEADER + "k 51\nend\nk 49\n",
         {"--replay"},
         ", строка 7: запись после строки «end»"},
        {"exists",
         HEADER,
         {"--record"},
         ": файл уже есть; журнал пишется только в новый файл (продолжить записанную партию: "
         "--resume)"},
    };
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

// One process at a time, and never through a symbolic link.
TEST(Journal, ALockedOrLinkedJournalIsRefused) {
    TempDir dir;
    const std::string f = dir.file("j");
    write_file(f, HEADER);
    const int fd = open(f.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    BinaryRun r = run_binary({"--resume", f, "--plain"}, "1");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korolevstvo: " + f + ": журнал сейчас ведёт другая запущенная игра\n");
    close(fd);

    ASSERT_EQ(symlink(f.c_str(), dir.file("link").c_str()), 0);
    r = run_binary({"--resume", dir.file("link"), "--plain"}, "1");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korolevstvo: " + dir.file("link") +
                         ": это символическая ссылка; журнал открывается только по прямому пути\n");
    // A link where a new journal is to be made is never followed, even to nowhere.
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str()), 0);
    r = run_binary({"--record", dir.file("dangling"), "--plain"}, "3");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(access(dir.file("nowhere").c_str(), F_OK), 0);
    EXPECT_EQ(read_file(f), HEADER);
}

TEST(Journal, TheCommandLineRefusesWhatTheJournalDecides) {
    TempDir dir;
    const std::vector<std::vector<std::string>> bad = {
        {"--resume", dir.file("j"), "--seed", "5"},
        {"--resume", dir.file("j"), "no"},
        {"--replay", dir.file("j"), "--seed=5"},
        {"--record", dir.file("j"), "--resume", dir.file("j")},
        {"--record", dir.file("j"), "--pace", "10"},
        {"--replay", dir.file("j"), "--pace", "x"},
        {"--record"},
    };
    write_file(dir.file("j"), HEADER);
    for (const auto& args : bad) {
        const BinaryRun r = run_binary(args, "3");
        EXPECT_EQ(r.status, 2) << args[0] << " " << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read_file(dir.file("j")), HEADER);
    }
}
