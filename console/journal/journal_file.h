// The journal's file on a POSIX system: lines appended with write(2), synced
// with fdatasync, read back as a stream, and watched for being removed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/journal/journal_console.h"
#include "console/journal/journal_format.h"

// Appends the journal's lines to its file, each with one write(2), and keeps
// a copy of the whole journal while it stays small enough to hold.
class FileJournal : public JournalSink {
  public:
    explicit FileJournal(int fd) : fd_(fd) {}
    // From now on the journal's bytes are kept, beginning with these (what
    // the file held when it was taken up); nothing is kept of a journal
    // larger than COPY_MAX.
    static constexpr std::size_t COPY_MAX = std::size_t{8} << 20;
    void keep_copy(std::string bytes);
    // The whole journal as written, when it is kept.
    const std::string* copy() const { return copied_ ? &copy_ : nullptr; }
    // The file the lines go to from now on.
    void set_fd(int fd) { fd_ = fd; }
    // Writes the line whole; false (and nothing more is written) on an error.
    bool append(std::string_view line) override;
    // Makes what was written since the last sync durable; false on an error.
    bool sync();
    bool failed() const { return failed_; }
    // The reason of the first failure, as the system tells it (errno).
    int error() const { return errno_; }

  private:
    int fd_;
    std::string copy_;
    bool copied_ = false;
    bool failed_ = false;
    bool unsynced_ = false;
    int errno_ = 0;
};

// The file's bytes for a JournalReader from its start, read with pread(2), so
// that the file's own offset stays where the writer wants it; a read that
// fails keeps its errno in *err.
JournalReader::Read read_from(int fd, int* err);

// What stands at path, when it is not the file open at fd: 0 while the name
// still leads to it; ENOENT when the file was removed; EEXIST when another
// file took its name.
int journal_gone(int fd, const std::string& path);

// Whether the file open at fd holds exactly these bytes.
bool file_holds(int fd, const std::string& bytes);
// Writes the bytes over the whole file open at fd, cuts it to their length,
// leaves its offset at the end and makes it durable; 0, or the errno.
int write_whole(int fd, const std::string& bytes);

// The file open at fd: whether it still has a name somewhere (not removed),
// and that name when the system tells it ("" when it does not).
bool still_named(int fd, std::string* where);
