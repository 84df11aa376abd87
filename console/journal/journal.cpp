// The three ways a run meets its journal. Every check is made before the
// terminal is touched or the file changed, so a journal that cannot be used
// leaves both as they were.
#include "console/journal/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/checkpoint.h"
#include "console/dialog.h"
#include "console/journal/journal_console.h"
#include "console/program/entry.h"
#include "state/random.h"
#include "state/state.h"

namespace {

// A journal that cannot be used: its one line on standard error.
int refuse(const std::string& file, int line, const std::string& what) {
    if (line > 0) {
        std::fprintf(stderr, "korolevstvo: %s, строка %d: %s\n", file.c_str(), line, what.c_str());
    } else {
        std::fprintf(stderr, "korolevstvo: %s: %s\n", file.c_str(), what.c_str());
    }
    return 2;
}

std::string open_failure(int err) {
    switch (err) {
        case ENOENT:
            return "нет такого файла";
        case EACCES:
        case EPERM:
            return "нет доступа к файлу";
        case ELOOP:
            return "это символическая ссылка; журнал открывается только по прямому пути";
        case EISDIR:
            return "это каталог, а не журнал";
        default:
            return std::string("не удаётся открыть файл (") + std::strerror(err) + ")";
    }
}

// The journal's file, opened and locked against a second process. The file
// descriptor is closed on destruction, which also drops the lock.
struct JournalFile {
    int fd = -1;
    ~JournalFile() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens an existing journal that must be a regular file: locked for writing
// (resume) or only read (replay). Gives 0, or the status after the message.
int open_existing(const std::string& path, bool for_writing, JournalFile* f) {
    // O_NONBLOCK: a FIFO put in the journal's place must not hang the open.
    const int flags = (for_writing ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    f->fd = ::open(path.c_str(), flags);
    if (f->fd < 0) return refuse(path, 0, open_failure(errno));
    struct stat st {};
    if (fstat(f->fd, &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(path, 0, "это не обычный файл");
    ::fcntl(f->fd, F_SETFL, ::fcntl(f->fd, F_GETFL) & ~O_NONBLOCK);
    if (for_writing && flock(f->fd, LOCK_EX | LOCK_NB) != 0)
        return refuse(path, 0,
                      errno == EWOULDBLOCK ? "журнал сейчас ведёт другая запущенная игра"
                                           : "не удаётся закрепить файл за этой игрой");
    return 0;
}

bool read_all(int fd, std::string* bytes) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes->append(buf, static_cast<std::size_t>(n));
    }
}

// Reads, parses and checks a journal. Gives 0, or the status after the message.
int load(const std::string& path, int fd, bool for_resume, Journal* j) {
    std::string bytes;
    if (!read_all(fd, &bytes)) return refuse(path, 0, "не удаётся прочесть файл");
    JournalError err;
    if (!parse_journal(bytes, KOROLEVSTVO_VERSION, j, &err))
        return refuse(path, err.line, err.what);
    const std::string ended =
        "партия в этом журнале окончена выходом из меню, продолжать нечего; "
        "показать её: korolevstvo --replay " +
        path;
    if (for_resume && j->ended) return refuse(path, 0, ended);
    bool exited = false;
    if (!check_journal(*j, &exited, &err)) return refuse(path, err.line, err.what);
    if (for_resume && exited) return refuse(path, 0, ended);
    if (j->torn_line_no > 0)
        std::fprintf(stderr, "korolevstvo: %s, строка %d: оборвана при записи и отброшена\n",
                     path.c_str(), j->torn_line_no);
    return 0;
}

// The file being written: synced at every checkpoint (the start of a year).
JournalWriter* syncing = nullptr;

void sync_journal() {
    if (syncing) syncing->sync();
}

// The recording part of a run: the game on the console, every live input
// written first; "end" when the run left through the main menu's exit.
int play_recorded(JournalConsole& jc, JournalWriter& writer, bool show_title) {
    jc.set_writer(&writer);
    set_console(&jc);
    syncing = &writer;
    set_checkpoint_handler(sync_journal);
    const int status = play(show_title);
    if (status == 0 && !jc.interrupted() && writer.append(JOURNAL_END_LINE)) writer.sync();
    set_checkpoint_handler(nullptr);
    syncing = nullptr;
    return status;
}

// After the console is closed: a journal that could not be written is said so.
int report_writer(const std::string& path, const JournalWriter& writer, int status) {
    if (!writer.failed()) return status;
    std::fprintf(stderr, "korolevstvo: %s: не удалось записать журнал (%s); партия прервана\n",
                 path.c_str(), std::strerror(writer.error()));
    return 1;
}

void fresh_kingdom(uint32_t seed) {
    reset_game();
    set_random_state(seed);
}

int record(const JournalOptions& o, const GameStart& start, const ConsoleRunner& on_console) {
    uint32_t seed = start.seed;
    if (!start.seeded) {
        randomize();
        seed = random_state();
    }
    JournalFile f;
    // Created new, never over anything, with the user's umask.
    f.fd = ::open(o.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (f.fd < 0) {
        if (errno == EEXIST)
            return refuse(o.file, 0,
                          "файл уже есть; журнал пишется только в новый файл "
                          "(продолжить записанную партию: --resume)");
        return refuse(o.file, 0,
                      std::string("не удаётся создать файл (") + std::strerror(errno) + ")");
    }
    // Only a --resume that found the new file still empty can hold the lock,
    // and it lets go at once, refusing; so this wait is short.
    flock(f.fd, LOCK_EX);
    JournalWriter writer(f.fd);
    JournalHeader h;
    h.game = KOROLEVSTVO_VERSION;
    h.seed = seed;
    h.title = start.show_title;
    if (!writer.append(journal_header_lines(h)) || !writer.sync())
        return report_writer(o.file, writer, 1);
    // The new name itself is made durable with its directory.
    const std::size_t slash = o.file.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : o.file.substr(0, slash + 1);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }

    fresh_kingdom(seed);
    const int status = on_console([&](Console& c, bool) {
        JournalConsole jc(c, {}, JournalConsole::AtEnd::LIVE);
        return play_recorded(jc, writer, h.title);
    });
    return report_writer(o.file, writer, status);
}

int resume(const JournalOptions& o, const ConsoleRunner& on_console) {
    JournalFile f;
    Journal j;
    if (const int st = open_existing(o.file, true, &f)) return st;
    if (const int st = load(o.file, f.fd, true, &j)) return st;
    // A torn last line is cut off before anything more is written.
    if (j.torn_line_no > 0 && ::ftruncate(f.fd, static_cast<off_t>(j.whole_len)) != 0)
        return refuse(o.file, 0, "не удаётся обрезать оборванную строку");
    if (::lseek(f.fd, 0, SEEK_END) < 0) return refuse(o.file, 0, "не удаётся дописать файл");
    JournalWriter writer(f.fd);

    fresh_kingdom(j.header.seed);
    const int status = on_console([&](Console& c, bool) {
        JournalConsole jc(c, std::move(j.records), JournalConsole::AtEnd::LIVE);
        jc.set_silent(true);
        return play_recorded(jc, writer, j.header.title);
    });
    return report_writer(o.file, writer, status);
}

int replay(const JournalOptions& o, const ConsoleRunner& on_console) {
    JournalFile f;
    Journal j;
    if (const int st = open_existing(o.file, false, &f)) return st;
    if (const int st = load(o.file, f.fd, false, &j)) return st;
    ::close(f.fd);
    f.fd = -1;

    fresh_kingdom(j.header.seed);
    return on_console([&](Console& c, bool terminal) {
        JournalConsole jc(c, std::move(j.records),
                          terminal ? JournalConsole::AtEnd::ASK_KEY : JournalConsole::AtEnd::QUIT);
        if (terminal) jc.set_pace(o.pace_ms);
        set_console(&jc);
        return play(j.header.title);
    });
}

}  // namespace

bool check_journal(const Journal& journal, bool* exited, JournalError* err) {
    NullConsole null;
    JournalConsole jc(null, journal.records, JournalConsole::AtEnd::STOP);
    fresh_kingdom(journal.header.seed);
    set_console(&jc);
    *exited = false;
    bool ok = true;
    try {
        play(journal.header.title);
        *exited = true;
        if (jc.fed() < journal.records.size()) {
            *err = {journal.records[jc.fed()].line_no, "ввод после того, как партия окончилась"};
            ok = false;
        }
    } catch (const JournalUsedUp&) {
        if (journal.ended) {
            *err = {journal.end_line_no, "«end» там, где игра ещё ждёт ввода"};
            ok = false;
        }
    } catch (const JournalError& e) {
        *err = e;
        ok = false;
    }
    set_console(nullptr);
    return ok;
}

int run_journal(const JournalOptions& options, const GameStart& start,
                const ConsoleRunner& on_console) {
    switch (options.mode) {
        case JournalMode::RECORD:
            return record(options, start, on_console);
        case JournalMode::RESUME:
            return resume(options, on_console);
        case JournalMode::REPLAY:
            return replay(options, on_console);
        case JournalMode::NONE:
            break;
    }
    return 0;
}
