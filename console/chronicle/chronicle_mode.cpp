// The chronicle on the command line: the journal read and played as --replay
// reads it, the text on standard output (UTF-8 into a pipe or a file, the
// terminal's character set on a terminal), the chart into a new file only.
#include "console/chronicle/chronicle_mode.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <ctime>

#include "console/chronicle/chronicle.h"
#include "console/journal/journal.h"
#include "console/plain/plain_console.h"
#include "console/posix/signals.h"
#include "console/posix/system_error.h"
#include "console/posix/write_all.h"
#include "console/terminal/term_locale.h"
#include "console/utf8.h"

namespace {

std::string shown(const std::string& path) {
    return shown_in_message(path, 200);
}

int refuse(const std::string& file, const std::string& what, int status = 2) {
    std::fprintf(stderr, "korolevstvo: %s: %s\n", shown(file).c_str(), what.c_str());
    return status;
}

// Why the chart cannot be written where something already stands: it is
// written to a new file only, and never through a symbolic link.
std::string taken(const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return "на этом месте уже есть символическая ссылка; рисунок пишется только в новый "
               "файл, а по ссылкам не открывается";
    if (S_ISDIR(st.st_mode)) return "это каталог; рисунок пишется только в новый файл";
    return "файл уже есть; рисунок пишется только в новый файл";
}

// When the journal was last written, in local time.
std::string date_of(std::time_t t) {
    if (t == 0) return "";
    struct tm tm {};
    if (!localtime_r(&t, &tm)) return "";
    char buf[32];
    return std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M", &tm) ? buf : "";
}

// The text as the terminal shows it: in its locale's character set when that
// has the Russian letters, else as UTF-8 (told, unless the locale is C's).
std::string for_terminal(const std::string& text) {
    std::setlocale(LC_ALL, "");
    if (codeset_has_russian()) return in_locale_charset(text);
    if (!c_locale())
        std::fprintf(stderr, "korolevstvo: в кодировке «%s» нет русских букв; вывод идёт в UTF-8\n",
                     nl_langinfo(CODESET));
    return text;
}

// Writes the chart into a new file at path, never over one that is there; a
// file half written is taken away again.
int write_chart(const std::string& path, const std::string& svg) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        struct stat st {};
        if (errno == EEXIST && ::lstat(path.c_str(), &st) == 0) return refuse(path, taken(st));
        return refuse(path, "не удаётся создать файл (" + system_error_words(errno) + ")");
    }
    int err = write_all(fd, svg);
    if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(path.c_str());
        return refuse(path, "не удалось записать рисунок (" + system_error_words(err) + ")", 1);
    }
    return 0;
}

}  // namespace

int run_chronicle(const std::string& journal, const std::optional<std::string>& svg) {
    // A chart's file that cannot be new is said before the journal is read.
    struct stat st {};
    if (svg && ::lstat(svg->c_str(), &st) == 0) return refuse(*svg, taken(st));

    Chronicle c;
    std::time_t written = 0;
    {
        ChronicleListener listener;
        JournalHeader h;
        if (const int status = play_journal_file(journal, &h, &written)) return status;
        c.seed = h.seed;
        c.reigns = listener.reigns();
    }
    if (svg) {
        const ChronicleReign* r = chronicled_reign(c);
        if (!r) return refuse(journal, "в журнале не сыграно ни одного года, рисовать нечего");
        if (const int status = write_chart(*svg, chronicle_svg(*r, c.seed))) return status;
    }

    std::string text = chronicle_text(c, {shown(journal), date_of(written)});
    if (isatty(STDOUT_FILENO)) text = for_terminal(text);
    FdSink out(STDOUT_FILENO);
    out.write(text);
    if (!out.flush()) {
        const int status = out.failure();
        if (status == EXIT_WRITE_FAILED)
            std::fprintf(stderr, "korolevstvo: не удаётся писать в стандартный вывод (%s)\n",
                         system_error_words(out.error()).c_str());
        return status;
    }
    return 0;
}
