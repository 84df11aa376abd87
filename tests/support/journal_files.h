// Files for the journal's tests: a fresh directory, whole files read and
// written, and a journal's inputs turned back into the plain console's bytes.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "console/journal/journal_format.h"
#include "console/version.h"
#include "tests/support/files.h"

// A directory of its own for a test, removed with what it holds.
class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/korolevstvo-journal-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() {
        if (DIR* d = opendir(path_.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..") unlink((path_ + "/" + n).c_str());
            }
            closedir(d);
        }
        rmdir(path_.c_str());
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The header this program writes for a run at seed.
inline std::string journal_header(uint32_t seed, bool title = false) {
    JournalHeader h;
    h.rules = KOROLEVSTVO_RULES;
    h.game = KOROLEVSTVO_VERSION;
    h.seed = seed;
    h.title = title;
    return journal_header_lines(h);
}

inline Journal parse_or_empty(const std::string& bytes) {
    Journal j;
    JournalError e;
    if (!parse_journal(bytes, &j, &e)) j = Journal{};
    return j;
}

// The bytes the plain console reads as these inputs: a key as its byte, a
// line with its line feed (keys above 127 do not occur in these tests).
inline std::string plain_bytes(const Journal& j, std::size_t from = 0) {
    std::string s;
    for (std::size_t k = from; k < j.records.size(); ++k) {
        const JournalRecord& r = j.records[k];
        s += r.is_line ? r.line + "\n" : std::string(1, static_cast<char>(r.key));
    }
    return s;
}
