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
#include <functional>
#include <memory>
#include <new>

#include "console/checkpoint.h"
#include "console/journal/journal_check.h"
#include "console/journal/journal_console.h"
#include "console/journal/journal_file.h"
#include "console/journal/journal_start.h"
#include "console/journal/lock_holder.h"
#include "console/posix/system_error.h"
#include "console/utf8.h"
#include "reign/game.h"

namespace {

// A file's name as a message shows it: control bytes and what is not UTF-8
// as \xHH, a name of a sane length.
std::string shown(const std::string& path) {
    return shown_in_message(path, 200);
}

// A journal that cannot be used: its one line on standard error.
int refuse(const std::string& file, JournalLineNo line, const std::string& what, int status = 2) {
    if (line > 0) {
        std::fprintf(stderr, "korolevstvo: %s, строка %lld: %s\n", shown(file).c_str(),
                     static_cast<long long>(line), what.c_str());
    } else {
        std::fprintf(stderr, "korolevstvo: %s: %s\n", shown(file).c_str(), what.c_str());
    }
    return status;
}

// What stands at a name where a journal's file was looked for, when it is
// not a regular file.
std::string not_a_file(mode_t mode) {
    if (S_ISDIR(mode)) return "это каталог, а не файл журнала";
    if (S_ISFIFO(mode)) return "это именованный канал (FIFO), а не файл журнала";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "это устройство, а не файл журнала";
    if (S_ISSOCK(mode)) return "это сокет, а не файл журнала";
    if (S_ISLNK(mode)) return "это символическая ссылка; укажите сам файл журнала, а не ссылку";
    return "это не обычный файл";
}

// Whether a regular file begins as a journal does.
bool looks_like_journal(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[32];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    const std::string magic = std::string(JOURNAL_MAGIC) + " ";
    return n >= static_cast<ssize_t>(magic.size()) &&
           magic.compare(0, magic.size(), buf, magic.size()) == 0;
}

// Why a new journal cannot be made where something already stands.
std::string taken_name(const std::string& path, const struct stat& st) {
    if (S_ISREG(st.st_mode)) {
        if (looks_like_journal(path))
            return "файл уже есть, и это журнал партии; журнал пишется только в новый файл "
                   "(продолжить ту партию: korolevstvo --resume " +
                   shown(path) + ")";
        return "файл уже есть; журнал пишется только в новый файл";
    }
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0)
            return "на этом месте уже есть символическая ссылка, и она ведёт в никуда; журнал "
                   "пишется только в новый файл, а по ссылкам не открывается";
        return "на этом месте уже есть символическая ссылка; журнал пишется только в новый файл, "
               "а по ссылкам не открывается";
    }
    return not_a_file(st.st_mode);
}

// Why an existing journal could not be opened.
std::string open_failure(int err, bool for_writing) {
    switch (err) {
        case ENOENT:
            return "нет такого файла";
        case EACCES:
        case EPERM:
            return for_writing ? "нет прав на чтение и запись файла" : "нет прав на чтение файла";
        case ELOOP:
            return not_a_file(S_IFLNK);
        case EISDIR:
            return not_a_file(S_IFDIR);
        default:
            return "не удаётся открыть файл (" + system_error_words(err) + ")";
    }
}

// Why the journal could not be written: the run stopped before the game acted
// on an input the file lacks, so all it took is there to go on from.
std::string write_failure(const std::string& path, int err) {
    const std::string stopped = "партия остановлена до того, как игра приняла незаписанный ввод; ";
    const std::string go_on = "korolevstvo --resume " + shown(path);
    std::string room;
    if (err == ENOSPC) room = "нет места на диске";
    if (err == EDQUOT) room = "исчерпана дисковая квота";
    if (err == EFBIG) room = "файл журнала достиг предельного размера (ulimit -f)";
    if (!room.empty())
        return room + ", журнал не дописан; " + stopped + "когда место будет, продолжите: " + go_on;
    return "не удалось записать журнал (" + system_error_words(err) + "); " + stopped +
           "продолжить её: " + go_on;
}

// The journal's file, opened and locked against a second process. The file
// descriptor is closed on destruction, which also drops the lock.
struct JournalFile {
    int fd = -1;
    JournalFile() = default;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;
    ~JournalFile() {
        if (fd >= 0) ::close(fd);
    }
};

// The journal is held by another process: it is named, with the way to end
// it; with --take-over it is ended here (one of the user's own only).
int held_elsewhere(const JournalOptions& o, int fd) {
    LockHolder h;
    if (!find_lock_holder(fd, &h))
        return refuse(o.file, 0, "журнал сейчас ведёт другая запущенная игра");
    const std::string who =
        "процесс " + std::to_string(h.pid) + (h.since.empty() ? "" : ", запущенный " + h.since);
    if (!o.take_over)
        return refuse(o.file, 0,
                      "журнал сейчас ведёт другая запущенная игра (" + who +
                          "); если она зависла или связь с ней оборвалась, завершите её и "
                          "продолжите здесь: korolevstvo --resume " +
                          shown(o.file) + " --take-over");
    if (h.uid != getuid())
        return refuse(o.file, 0,
                      "журнал ведёт игра другого пользователя (" + who +
                          "); --take-over завершает только свои игры");
    if (!take_over_lock(fd, h))
        return refuse(o.file, 0, "игра, что ведёт журнал (" + who + "), не завершилась");
    std::fprintf(stderr,
                 "korolevstvo: %s: игра, что вела журнал (%s), завершена; партия "
                 "продолжается здесь\n",
                 shown(o.file).c_str(), who.c_str());
    return 0;
}

// Opens an existing journal that must be a regular file: locked for writing
// (resume) or only read (replay). Gives 0, or the status after the message.
int open_existing(const JournalOptions& o, bool for_writing, JournalFile* f) {
    // O_NONBLOCK: a FIFO put in the journal's place must not hang the open.
    const int flags = (for_writing ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    f->fd = ::open(o.file.c_str(), flags);
    if (f->fd < 0) return refuse(o.file, 0, open_failure(errno, for_writing));
    struct stat st {};
    if (fstat(f->fd, &st) != 0) return refuse(o.file, 0, open_failure(errno, for_writing));
    if (!S_ISREG(st.st_mode)) return refuse(o.file, 0, not_a_file(st.st_mode));
    ::fcntl(f->fd, F_SETFL, ::fcntl(f->fd, F_GETFL) & ~O_NONBLOCK);
    if (!for_writing || flock(f->fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EWOULDBLOCK) return held_elsewhere(o, f->fd);
    return refuse(o.file, 0, "не удаётся заблокировать файл (" + system_error_words(errno) + ")");
}

// A refusal of what the reader found, with the system's reason for a read
// that failed.
int refuse_read(const std::string& path, const JournalError& err, int read_errno) {
    if (read_errno != 0)
        return refuse(path, 0, err.what + " (" + system_error_words(read_errno) + ")");
    return refuse(path, err.line, err.what);
}

// What the first reading of a journal found: its header, how far the game
// took it, and the state of its end.
struct Loaded {
    JournalHeader header;
    JournalPlay play;
    std::size_t whole_len = 0;
    JournalLineNo torn_line_no = 0;
};

// Reads the journal as a stream and plays it through the game, checking it
// line by line. Gives 0, or the status after the message.
int load(const std::string& path, int fd, bool for_resume, Loaded* out) {
    int read_errno = 0;
    {
        JournalReader reader(read_from(fd, &read_errno));
        JournalError err;
        if (!reader.read_header(&out->header, &err)) return refuse_read(path, err, read_errno);
        if (!journal_rules_fit(out->header, &err)) return refuse(path, 0, err.what);
        ReaderSource records(reader);
        if (!check_journal(out->header, records, &out->play, &err))
            return refuse_read(path, err, read_errno);
        if (for_resume && (reader.ended() || out->play.exited))
            return refuse(path, 0,
                          "партия в этом журнале окончена выходом из меню, продолжать нечего; "
                          "показать её: korolevstvo --replay " +
                              shown(path));
        out->whole_len = reader.whole_len();
        out->torn_line_no = reader.torn_line_no();
    }
    if (out->torn_line_no > 0)
        std::fprintf(stderr,
                     "korolevstvo: %s: последняя строка (%lld) оборвана при записи и отброшена\n",
                     shown(path).c_str(), static_cast<long long>(out->torn_line_no));
    return 0;
}

// Memory ran out while the journal was read and checked: said with the file's
// name as it was shown before, so that saying it needs no more memory (and
// without it, when there was no memory even for that).
int out_of_memory(const std::string& shown_name) {
    if (shown_name.empty()) {
        std::fputs("korolevstvo: не хватает памяти, чтобы прочесть журнал\n", stderr);
    } else {
        std::fprintf(stderr, "korolevstvo: %s: не хватает памяти, чтобы прочесть журнал\n",
                     shown_name.c_str());
    }
    return 2;
}

// The second reading, that feeds the game its inputs on the real console: as
// many as the check took. The file is locked or only read meanwhile, so it
// reads as before; were it changed all the same, the run ends at once.
class SecondReading : public RecordSource {
  public:
    SecondReading(int fd, std::size_t inputs)
        : reader_(read_from(fd, &read_errno_)), records_(reader_, inputs) {
        JournalHeader h;
        if (!reader_.read_header(&h, &error_) && error_.what.empty())
            error_.what = "не удаётся прочесть файл";
    }
    const JournalRecord* next() override {
        if (!error_.what.empty()) throw GameExit{2};
        try {
            return records_.next();
        } catch (const JournalError& e) {
            error_ = e;
            throw GameExit{2};
        }
    }
    JournalLineNo end_line_no() const override { return records_.end_line_no(); }
    // The message for a file that changed under the run, after the console is closed.
    int report(const std::string& path, int status) const {
        if (error_.what.empty()) return status;
        return refuse(path, error_.line, "журнал изменился во время игры: " + error_.what);
    }

  private:
    int read_errno_ = 0;
    JournalReader reader_;
    ReaderSource records_;
    JournalError error_;
};

// ---- Recording ----

// The journal being written: synced at every checkpoint (the start of a
// year), where it is also seen whether its name still leads to it.
struct Recording {
    FileJournal* file = nullptr;
    JournalConsole* console = nullptr;
    const std::string* path = nullptr;
    int fd = -1;
    bool plain = false;
    bool gone_seen = false;
    // The note about a journal gone, for standard error, and whether it was
    // told there already.
    std::string note;
    bool note_told = false;
};
Recording* recording = nullptr;

bool tell_on_stderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return true;
}

bool tell_recording_note() {
    return recording && tell_on_stderr(recording->note);
}

// The journal's name no longer leads to it: said under the game's screen in
// short, and on standard error with the file's name.
void tell_gone(Recording& rec, int gone) {
    const bool removed = gone == ENOENT;
    rec.note =
        "korolevstvo: " + shown(*rec.path) +
        (removed ? ": журнал удалён во время игры" : ": на месте журнала теперь другой файл") +
        "; после обрыва партию не продолжить";
    rec.console->set_note(removed ? "Журнал партии удалён: после обрыва её уже не продолжить."
                                  : "На месте журнала теперь другой файл: после обрыва партию не "
                                    "продолжить.",
                          rec.plain ? tell_recording_note : nullptr);
}

void at_checkpoint() {
    if (!recording) return;
    recording->file->sync();
    if (recording->gone_seen) return;
    if (const int gone = journal_gone(recording->fd, *recording->path)) {
        recording->gone_seen = true;
        tell_gone(*recording, gone);
    }
}

// The recording part of a run: the game on the console, every live input
// written first; "end" when the run left through the main menu's exit.
int play_recorded(JournalConsole& jc, FileJournal& file, Recording& rec, bool show_title) {
    rec.console = &jc;
    jc.set_sink(&file);
    set_console(&jc);
    recording = &rec;
    set_checkpoint_handler(at_checkpoint);
    const int status = play(show_title);
    if (status == 0 && !jc.interrupted() && file.append(JOURNAL_END_LINE)) file.sync();
    set_checkpoint_handler(nullptr);
    recording = nullptr;
    rec.note_told = jc.note_told_elsewhere();
    rec.console = nullptr;
    return status;
}

// After the console is closed: a journal that could not be written is said
// so, and a note the player has not yet read on standard error is told there.
int after_recording(const std::string& path, const FileJournal& file, const Recording& rec,
                    int status) {
    if (!rec.note.empty() && !rec.note_told) tell_on_stderr(rec.note);
    if (!file.failed()) return status;
    return refuse(path, 0, write_failure(path, file.error()), 1);
}

// The directory a file's name stands in.
std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a new journal: its header is written and synced in a file of the same
// directory that has no name yet, which then gets the journal's name if that
// is free; so the name never stands on a file without its whole header. Gives
// 0 (f holds the file, locked) or the status after the message.
int create_journal(const std::string& path, const std::string& header, JournalFile* f) {
    const std::string dir = directory_of(path);
    // A file without a name (O_TMPFILE), else one under a name of our own
    // that goes once it is linked; created with the user's umask.
    std::string temp;
    f->fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (f->fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int attempt = 0; attempt < 100 && f->fd < 0; ++attempt) {
            temp = dir + "/.korolevstvo-journal-" + std::to_string(getpid()) + "-" +
                   std::to_string(attempt);
            f->fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (f->fd < 0 && errno != EEXIST) break;
        }
    }
    if (f->fd < 0)
        return refuse(path, 0, "не удаётся создать файл (" + system_error_words(errno) + ")");
    struct Unlinked {
        const std::string& temp;
        ~Unlinked() {
            if (!temp.empty()) ::unlink(temp.c_str());
        }
    } unlinked{temp};
    // Only a --resume of the new name can wait on this lock, and only once
    // the name is there; it then finds the run going on.
    flock(f->fd, LOCK_EX);
    FileJournal writer(f->fd);
    if (!writer.append(header) || !writer.sync()) {
        const int err = writer.error();
        return refuse(
            path, 0,
            "не удаётся начать журнал (" + system_error_words(err) + "); файл не создан" +
                (err == ENOSPC || err == EDQUOT ? " — освободите место и запустите --record снова"
                                                : ""),
            1);
    }
    int linked = -1;
    if (temp.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(f->fd);
        linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
            linked = ::linkat(f->fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    } else {
        linked = ::link(temp.c_str(), path.c_str());
    }
    if (linked != 0) {
        const int err = errno;
        struct stat st {};
        if (err == EEXIST && ::lstat(path.c_str(), &st) == 0)
            return refuse(path, 0, taken_name(path, st));
        return refuse(path, 0, "не удаётся создать файл (" + system_error_words(err) + ")");
    }
    // The new name itself is made durable with its directory.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return 0;
}

int record(const JournalOptions& o, const GameStart& start, const ConsoleRunner& on_console) {
    const JournalHeader h = new_journal_header(start);
    // Whatever stands at the name is said before anything is made.
    struct stat st {};
    if (::lstat(o.file.c_str(), &st) == 0) return refuse(o.file, 0, taken_name(o.file, st));
    JournalFile f;
    if (const int status = create_journal(o.file, journal_header_lines(h), &f)) return status;

    FileJournal file(f.fd);
    Recording rec;
    rec.file = &file;
    rec.path = &o.file;
    rec.fd = f.fd;
    reset_game(h.seed);
    const int status = on_console([&](Console& c, bool terminal) {
        const Journal none;
        RecordList nothing(none);
        JournalConsole jc(c, nothing, JournalConsole::AtEnd::LIVE);
        rec.plain = !terminal;
        return play_recorded(jc, file, rec, h.title);
    });
    return after_recording(o.file, file, rec, status);
}

// Opens, reads and checks the journal of a resume (for_resume) or a replay,
// and makes ready its second reading; a torn last line of a resumed journal
// is cut off before anything more is written. Gives 0, or the status after
// the message.
int prepare(const JournalOptions& o, bool for_resume, JournalFile* f, Loaded* loaded,
            std::unique_ptr<SecondReading>* records) {
    std::string name;
    try {
        name = shown(o.file);
        if (const int st = open_existing(o, for_resume, f)) return st;
        if (const int st = load(o.file, f->fd, for_resume, loaded)) return st;
        if (for_resume && loaded->torn_line_no > 0 &&
            ::ftruncate(f->fd, static_cast<off_t>(loaded->whole_len)) != 0)
            return refuse(o.file, 0, "не удаётся обрезать оборванную строку");
        *records = std::make_unique<SecondReading>(f->fd, loaded->play.inputs);
    } catch (const std::bad_alloc&) {
        return out_of_memory(name);
    }
    if (for_resume && ::lseek(f->fd, 0, SEEK_END) < 0)
        return refuse(o.file, 0, "не удаётся дописать файл");
    return 0;
}

int resume(const JournalOptions& o, const ConsoleRunner& on_console) {
    JournalFile f;
    Loaded loaded;
    std::unique_ptr<SecondReading> records;
    if (const int st = prepare(o, true, &f, &loaded, &records)) return st;
    FileJournal file(f.fd);
    Recording rec;
    rec.file = &file;
    rec.path = &o.file;
    rec.fd = f.fd;

    reset_game(loaded.header.seed);
    // Passed by reference: nothing more is allocated between the reading and
    // the console.
    const auto body = [&](Console& c, bool terminal) {
        JournalConsole jc(c, *records, JournalConsole::AtEnd::LIVE);
        jc.set_silent(true);
        rec.plain = !terminal;
        return play_recorded(jc, file, rec, loaded.header.title);
    };
    const int status = on_console(std::cref(body));
    return records->report(o.file, after_recording(o.file, file, rec, status));
}

int replay(const JournalOptions& o, const ConsoleRunner& on_console) {
    JournalFile f;
    Loaded loaded;
    std::unique_ptr<SecondReading> records;
    if (const int st = prepare(o, false, &f, &loaded, &records)) return st;

    const auto body = [&](Console& c, bool terminal) {
        return play_replay(c, *records, loaded.header, terminal, o.pace_ms);
    };
    const int status = on_console(std::cref(body));
    return records->report(o.file, status);
}

}  // namespace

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

int play_journal_file(const std::string& file, JournalHeader* header, std::time_t* written) {
    JournalOptions o;
    o.mode = JournalMode::REPLAY;
    o.file = file;
    JournalFile f;
    Loaded loaded;
    std::string name;
    try {
        name = shown(file);
        if (const int st = open_existing(o, false, &f)) return st;
        struct stat st {};
        *written = fstat(f.fd, &st) == 0 ? st.st_mtime : 0;
        if (const int status = load(file, f.fd, false, &loaded)) return status;
    } catch (const std::bad_alloc&) {
        return out_of_memory(name);
    }
    *header = loaded.header;
    return 0;
}
