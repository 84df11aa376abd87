// The journal's file on a POSIX system: lines appended with write(2), synced
// with fdatasync, read back as a stream, and watched for being removed.
#pragma once

#include <string>
#include <string_view>

#include "console/journal/journal_console.h"
#include "console/journal/journal_format.h"

// Appends the journal's lines to its file, each with one write(2).
class FileJournal : public JournalSink {
  public:
    explicit FileJournal(int fd) : fd_(fd) {}
    // Writes the line whole; false (and nothing more is written) on an error.
    bool append(std::string_view line) override;
    // Makes what was written since the last sync durable; false on an error.
    bool sync();
    bool failed() const { return failed_; }
    // The reason of the first failure, as the system tells it (errno).
    int error() const { return errno_; }

  private:
    int fd_;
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
