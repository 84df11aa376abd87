// The three ways a run meets its journal. Every check is made before the
// terminal is touched or the file changed, so a journal that cannot be used
// leaves both as they were.
#include "console/journal/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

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

// A command for the player to type, with the file's name as the shell needs
// it; a name that cannot be pasted (bytes shown as \xHH) is said to be so.
std::string command(const std::string& option, const std::string& path,
                    const std::string& after = "") {
    const std::string word = shell_word(path);
    if (!word.empty()) return "korolevstvo " + option + " " + word + after;
    return "korolevstvo " + option + " " + shown(path) + after +
           " (имя файла так не вставить: в нём есть байты, показанные как \\xHH)";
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
                   "(продолжить ту партию: " +
                   command("--resume", path) + ")";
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

// A file with no room for more, in words: "" for any other reason.
std::string room_words(int err) {
    if (err == ENOSPC) return "нет места на диске";
    if (err == EDQUOT) return "исчерпана дисковая квота";
    if (err == EFBIG) return "файл журнала достиг предельного размера (ulimit -f)";
    return "";
}

// Why the journal could not be written: the run stopped before the game acted
// on an input the file lacks, so all it took is there to go on from.
std::string write_failure(const std::string& path, int err) {
    const std::string stopped = "партия остановлена до того, как игра приняла незаписанный ввод; ";
    const std::string go_on = command("--resume", path);
    const std::string room = room_words(err);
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

// A process that holds the journal, as messages name it.
std::string named(const LockHolder& h) {
    return "процесс " + std::to_string(h.pid) + (h.since.empty() ? "" : ", запущенный " + h.since);
}

// The journal is held by another process: it is named, with the way to end
// it; with --take-over it is ended here (a game of the user's own only).
int held_elsewhere(const JournalOptions& o, int fd) {
    LockHolder h;
    if (!find_lock_holder(fd, &h))
        return refuse(o.file, 0, "журнал сейчас ведёт другая запущенная игра");
    const std::string who = named(h);
    if (!o.take_over)
        return refuse(o.file, 0,
                      "журнал сейчас ведёт другая запущенная игра (" + who +
                          "); если она зависла или связь с ней оборвалась, завершите её и "
                          "продолжите здесь: " +
                          command("--resume", o.file, " --take-over"));
    if (!h.this_game)
        return refuse(o.file, 0,
                      "журнал держит не игра, а программа «" +
                          shown_in_message(h.program.empty() ? "?" : h.program, 40) + "» (" + who +
                          "); --take-over завершает только зависшую игру, а эту программу "
                          "завершите сами, если она больше не нужна");
    if (h.uid != getuid())
        return refuse(o.file, 0,
                      "журнал ведёт игра другого пользователя (" + who +
                          "); --take-over завершает только свои игры");
    LockHolder winner;
    if (!take_over_lock(fd, h, &winner)) {
        if (winner.pid != 0)
            return refuse(o.file, 0,
                          "журнал уже перехватила другая запущенная игра (" + named(winner) + ")");
        return refuse(o.file, 0, "игра, что ведёт журнал (" + who + "), не завершилась");
    }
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
                          "показать её: " +
                              command("--replay", path));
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

// ---- Making a journal's file ----

// The directory a file's name stands in.
std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where files cannot be made without a name (no O_TMPFILE), a new journal is
// first written under a name of our own: ".korolevstvo-journal-PID-N".
constexpr std::string_view TEMP_PREFIX = ".korolevstvo-journal-";

// The names of our own that a process killed while it made its journal here
// left behind: those of a process that is no more are removed.
void remove_stale_temporaries(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (!name.starts_with(TEMP_PREFIX)) continue;
        char* end = nullptr;
        const long pid = std::strtol(e->d_name + TEMP_PREFIX.size(), &end, 10);
        if (pid <= 0 || *end != '-' || pid == getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// The new name itself is made durable with its directory.
void sync_directory(const std::string& dir) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Why the bytes of a new journal could not be written: "файл не создан", as
// the name was never made or is taken back.
std::string unwritten(int err) {
    const std::string room = room_words(err);
    return "не удаётся начать журнал (" + (room.empty() ? system_error_words(err) : room) +
           "); файл не создан" +
           (err == ENOSPC || err == EDQUOT ? " — освободите место и запустите --record снова" : "");
}

// Writes and syncs the bytes at fd; 0, or the errno.
int write_synced(int fd, const std::string& bytes) {
    FileJournal writer(fd);
    if (writer.append(bytes) && writer.sync()) return 0;
    return writer.error();
}

// A file system that links no file (FAT, exFAT, some network ones): the name
// is made at once, and the bytes are written and synced in it. A kill in this
// instant leaves the name on a file short of its header, which --resume
// explains.
int make_in_place(const std::string& path, const std::string& bytes, int* fd_out,
                  std::string* why) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        *why = err == EEXIST && ::lstat(path.c_str(), &st) == 0
                   ? taken_name(path, st)
                   : "не удаётся создать файл (" + system_error_words(err) + ")";
        return 2;
    }
    flock(fd, LOCK_EX);
    if (const int err = write_synced(fd, bytes)) {
        ::unlink(path.c_str());
        ::close(fd);
        *why = unwritten(err);
        return 1;
    }
    sync_directory(directory_of(path));
    *fd_out = fd;
    return 0;
}

// Makes a new file at path holding bytes (a new journal's header, or a whole
// journal written again): they are written and synced in a file of the same
// directory that has no name yet, which then gets the name if that is free;
// so the name never stands on a file without its whole header, wherever the
// file system can link a file. Gives 0 (*fd_out holds the file, locked), or
// the status with the reason in *why.
int make_file(const std::string& path, const std::string& bytes, int* fd_out, std::string* why) {
    const std::string dir = directory_of(path);
    // A file without a name (O_TMPFILE), else one under a name of our own
    // that goes once it is linked; created with the user's umask.
    std::string temp;
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        remove_stale_temporaries(dir);
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = dir + "/" + std::string(TEMP_PREFIX) + std::to_string(getpid()) + "-" +
                   std::to_string(attempt);
            fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) {
        *why = "не удаётся создать файл (" + system_error_words(errno) + ")";
        return 2;
    }
    struct Held {
        int fd;
        const std::string& temp;
        ~Held() {
            if (!temp.empty()) ::unlink(temp.c_str());
            if (fd >= 0) ::close(fd);
        }
    } held{fd, temp};
    // Only a --resume of the new name can wait on this lock, and only once
    // the name is there; it then finds the run going on.
    flock(fd, LOCK_EX);
    if (const int err = write_synced(fd, bytes)) {
        *why = unwritten(err);
        return 1;
    }
    int linked = -1;
    if (temp.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
            linked = ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    } else {
        linked = ::link(temp.c_str(), path.c_str());
    }
    if (linked != 0) {
        const int err = errno;
        struct stat st {};
        if (err == EEXIST && ::lstat(path.c_str(), &st) == 0) {
            *why = taken_name(path, st);
            return 2;
        }
        if (err == EPERM || err == EOPNOTSUPP || err == ENOSYS)
            return make_in_place(path, bytes, fd_out, why);
        *why = "не удаётся создать файл (" + system_error_words(err) + ")";
        return 2;
    }
    sync_directory(dir);
    *fd_out = fd;
    held.fd = -1;
    return 0;
}

// ---- Recording ----

// The journal being written: synced at every checkpoint (the start of a
// year), where it is also seen whether its name still leads to it and
// whether the file still holds what was written; a journal removed or
// changed meanwhile is written out again from the copy the run keeps.
struct Recording {
    FileJournal* file = nullptr;
    JournalFile* open = nullptr;  // its descriptor, changed when the journal is made again
    JournalConsole* console = nullptr;
    std::string path;  // where the journal is now
    bool plain = false;
    bool lost = false;  // gone for good, and told: nothing more is watched
    bool away = false;  // moved to a name the system does not tell, and told
    // The last note for standard error, and whether it was told there already.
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

// A note about the journal: in short under the game's screen, and with the
// file's name on standard error.
void tell(Recording& rec, const std::string& name, const std::string& what,
          const std::string& screen) {
    rec.note = "korolevstvo: " + shown(name) + ": " + what;
    rec.console->set_note(screen, rec.plain ? tell_recording_note : nullptr);
}

// The name beside a file that took the journal's place: the first of
// NAME.1 to NAME.99 that is free ("" when none is).
std::string beside(const std::string& path) {
    for (int k = 1; k < 100; ++k) {
        const std::string name = path + "." + std::to_string(k);
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
    }
    return "";
}

// The journal's file was removed: the run holds all of it, and writes it out
// again at its name, or beside the file that now stands there.
void write_again(Recording& rec) {
    const std::string* copy = rec.file->copy();
    const std::string old = rec.path;
    struct stat st {};
    const bool taken = ::lstat(old.c_str(), &st) == 0;
    const std::string target = taken ? beside(old) : old;
    int fd = -1;
    std::string why = "свободного имени рядом нет";
    if (copy && !target.empty() && make_file(target, *copy, &fd, &why) == 0) {
        ::close(rec.open->fd);  // the old file's lock goes with it
        rec.open->fd = fd;
        rec.file->set_fd(fd);
        rec.path = target;
        if (!taken)
            return tell(rec, old, "журнал удалён во время игры и записан заново",
                        "Журнал партии удалили во время игры: он записан заново.");
        return tell(rec, old,
                    "журнал удалён во время игры, а на его месте теперь другой файл; журнал "
                    "записан заново рядом: " +
                        shown(target),
                    "Журнал удалили, на его месте другой файл: журнал записан рядом, в «" +
                        shown_in_message(target.substr(target.rfind('/') + 1), 20) + "».");
    }
    rec.lost = true;
    if (!copy) why = "журнал слишком велик, чтобы держать его в памяти";
    tell(rec, old,
         std::string(taken ? "журнал удалён во время игры, на его месте теперь другой файл"
                           : "журнал удалён во время игры") +
             ", а записать его заново не удалось (" + why + "); после обрыва партию не продолжить",
         "Журнал партии удалён, записать его заново не удалось: после обрыва её не продолжить.");
}

void watch_journal(Recording& rec) {
    const int fd = rec.open->fd;
    std::string where;
    if (!still_named(fd, &where)) return write_again(rec);
    if (!rec.away && journal_gone(fd, rec.path) != 0) {
        // Moved: the file is whole where it went, and the run writes on there.
        const std::string old = rec.path;
        if (where.empty()) {
            // A file made without a name keeps none the system could tell.
            rec.away = true;
            tell(rec, old,
                 "журнал больше не лежит под этим именем, но не удалён; партия пишется в него "
                 "там, где он теперь",
                 "Журнал партии перенесли: партия пишется в него там, где он теперь.");
        } else {
            rec.path = where;
            tell(rec, old, "журнал перенесён в " + shown(where) + "; партия пишется туда",
                 "Журнал партии перенесли: партия пишется туда, где он теперь.");
        }
    }
    const std::string* copy = rec.file->copy();
    if (!copy || file_holds(fd, *copy)) return;
    // Emptied or written over in place: the file holds something else now.
    if (const int err = write_whole(fd, *copy)) {
        rec.lost = true;
        return tell(rec, rec.path,
                    "журнал изменён во время игры, а записать его заново не удалось (" +
                        system_error_words(err) + "); после обрыва партию не продолжить",
                    "Журнал партии изменили, записать его заново не удалось: после обрыва её не "
                    "продолжить.");
    }
    tell(rec, rec.path, "журнал изменён во время игры и записан заново",
         "Журнал партии изменили во время игры: он записан заново.");
}

void at_checkpoint() {
    if (!recording) return;
    recording->file->sync();
    if (recording->lost || recording->file->failed()) return;
    // While a resume feeds the game its journal, the file is being read:
    // it is watched once the run goes on live.
    if (recording->console && !recording->console->live()) return;
    watch_journal(*recording);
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
int after_recording(const FileJournal& file, const Recording& rec, int status) {
    if (!rec.note.empty() && !rec.note_told) tell_on_stderr(rec.note);
    if (!file.failed()) return status;
    return refuse(rec.path, 0, write_failure(rec.path, file.error()), 1);
}

int record(const JournalOptions& o, const GameStart& start, const ConsoleRunner& on_console) {
    const JournalHeader h = new_journal_header(start);
    // Whatever stands at the name is said before anything is made.
    struct stat st {};
    if (::lstat(o.file.c_str(), &st) == 0) return refuse(o.file, 0, taken_name(o.file, st));
    const std::string header = journal_header_lines(h);
    JournalFile f;
    std::string why;
    if (const int status = make_file(o.file, header, &f.fd, &why))
        return refuse(o.file, 0, why, status);

    FileJournal file(f.fd);
    file.keep_copy(header);
    Recording rec;
    rec.file = &file;
    rec.open = &f;
    rec.path = o.file;
    reset_game(h.seed);
    const int status = on_console([&](Console& c, bool terminal) {
        const Journal none;
        RecordList nothing(none);
        JournalConsole jc(c, nothing, JournalConsole::AtEnd::LIVE);
        rec.plain = !terminal;
        return play_recorded(jc, file, rec, h.title);
    });
    return after_recording(file, rec, status);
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

// The whole journal being resumed, for the copy the run keeps; false when it
// is larger than the copy may be, or cannot be read whole.
bool read_whole(int fd, std::string* bytes) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size < 0 ||
        static_cast<std::size_t>(st.st_size) > FileJournal::COPY_MAX)
        return false;
    try {
        bytes->resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t at = 0; at < bytes->size();) {
        const ssize_t got =
            ::pread(fd, bytes->data() + at, bytes->size() - at, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += static_cast<std::size_t>(got);
    }
    return true;
}

int resume(const JournalOptions& o, const ConsoleRunner& on_console) {
    JournalFile f;
    Loaded loaded;
    std::unique_ptr<SecondReading> records;
    if (const int st = prepare(o, true, &f, &loaded, &records)) return st;
    FileJournal file(f.fd);
    if (std::string bytes; read_whole(f.fd, &bytes)) file.keep_copy(std::move(bytes));
    Recording rec;
    rec.file = &file;
    rec.open = &f;
    rec.path = o.file;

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
    return records->report(o.file, after_recording(file, rec, status));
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
    // A file size limit (ulimit -f) is met as a full file is, by a write that
    // fails and is said so, not by the signal that would end the run unsaid.
    if (options.mode == JournalMode::RECORD || options.mode == JournalMode::RESUME)
        ::signal(SIGXFSZ, SIG_IGN);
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
