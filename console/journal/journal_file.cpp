// The journal's file: every line in one write(2), a sync at each checkpoint.
#include "console/journal/journal_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "console/posix/write_all.h"

void FileJournal::keep_copy(std::string bytes) {
    // Exactly COPY_MAX bytes are still kept; one byte more and copy() gives nullptr.
    copied_ = bytes.size() <= COPY_MAX;
    copy_ = copied_ ? std::move(bytes) : std::string();
}

bool FileJournal::append(std::string_view line) {
    // A failure is final: a line written after a torn one would run on from its broken piece.
    if (failed_) return false;
    unsynced_ = true;  // even a write that fails may have put a part of the line there
    if (const int err = write_all(fd_, line)) {
        failed_ = true;
        errno_ = err;
        return false;
    }
    // A copy missing a line would not be the whole journal, so it is dropped, and later lines do
    // not restart it; only keep_copy() does.
    if (copied_ && copy_.size() + line.size() > COPY_MAX) {
        copied_ = false;
        copy_ = std::string();
    } else if (copied_) {
        copy_.append(line);
    }
    return true;
}

bool FileJournal::sync() {
    if (failed_) return false;
    if (!unsynced_) return true;  // nothing new since the last sync
    unsynced_ = false;
    // EINVAL means the descriptor is of a kind that cannot be synced, which counts as success.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) {
        failed_ = true;
        errno_ = errno;
    }
    return !failed_;
}

JournalReader::Read read_from(int fd, int* err) {
    // The closure carries its own offset from 0, and err must outlive it.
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
    // Only ENOENT counts as removed; any other failure leaves the question open and gives 0.
    if (lstat(path.c_str(), &name_st) != 0) return errno == ENOENT ? ENOENT : 0;
    // An inode number is unique only within its device, so both must match.
    return name_st.st_dev == open_st.st_dev && name_st.st_ino == open_st.st_ino ? 0 : EEXIST;
}

bool file_holds(int fd, const std::string& bytes) {
    struct stat st {};
    // The loop below stops at bytes.size(), so a longer file has to be refused here.
    if (fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(bytes.size())) return false;
    char buf[8192];
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t got = ::pread(fd, buf, sizeof buf, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file shrank after the fstat.
        if (got <= 0 || bytes.compare(at, static_cast<std::size_t>(got), buf,
                                      static_cast<std::size_t>(got)) != 0)
            return false;
        at += static_cast<std::size_t>(got);
    }
    return true;
}

int write_whole(int fd, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t put =
            ::pwrite(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (put < 0 && errno == EINTR) continue;
        // A write of 0 sets no errno; EIO stands in, and the loop cannot spin.
        if (put <= 0) return put < 0 ? errno : EIO;
        at += static_cast<std::size_t>(put);
    }
    // Cuts off an older, longer tail: 60 bytes over 100 leave 40 to remove.
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    // pwrite does not move the offset, and append() writes wherever it stands.
    if (::lseek(fd, 0, SEEK_END) < 0) return errno;
    if (::fdatasync(fd) != 0 && errno != EINVAL) return errno;
    return 0;
}

bool still_named(int fd, std::string* where) {
    where->clear();
    struct stat st {};
    // An open file whose last name was removed has a link count of 0.
    if (fstat(fd, &st) != 0 || st.st_nlink == 0) return false;
    // Linux follows a rename: the descriptor's link names the file where it is now.
    char buf[4096];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(self.c_str(), buf, sizeof buf);
    // readlink cuts a long path silently, so a full buffer is not trusted.
    if (n > 0 && n < static_cast<ssize_t>(sizeof buf) && buf[0] == '/') {
        const std::string path(buf, static_cast<std::size_t>(n));
        struct stat named {};
        // The link's text may no longer lead to this file; then where stays empty, though the
        // result is still true.
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            *where = path;
    }
    return true;
}
