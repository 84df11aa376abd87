// The journal's file: every line in one write(2), a sync at each checkpoint.
#include "console/journal/journal_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/posix/write_all.h"

bool FileJournal::append(std::string_view line) {
    if (failed_) return false;
    unsynced_ = true;  // even a write that fails may have put a part of the line there
    if (const int err = write_all(fd_, line)) {
        failed_ = true;
        errno_ = err;
    }
    return !failed_;
}

bool FileJournal::sync() {
    if (failed_) return false;
    if (!unsynced_) return true;  // nothing new since the last sync
    unsynced_ = false;
    if (::fdatasync(fd_) != 0 && errno != EINVAL) {
        failed_ = true;
        errno_ = errno;
    }
    return !failed_;
}

JournalReader::Read read_from(int fd, int* err) {
    return [fd, err, at = off_t{0}](char* buf, std::size_t n) mutable -> long {
        for (;;) {
            const ssize_t got = ::pread(fd, buf, n, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) *err = errno;
            if (got > 0) at += got;
            return static_cast<long>(got);
        }
    };
}

int journal_gone(int fd, const std::string& path) {
    struct stat open_st {
    }, name_st{};
    if (fstat(fd, &open_st) != 0) return 0;
    if (lstat(path.c_str(), &name_st) != 0) return errno == ENOENT ? ENOENT : 0;
    return name_st.st_dev == open_st.st_dev && name_st.st_ino == open_st.st_ino ? 0 : EEXIST;
}
