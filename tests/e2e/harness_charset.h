// A terminal whose character set is not UTF-8 (KOI8-R, CP1251...): the
// program's output read in it, the keys typed written in it.
#pragma once

#include <string>
#include <string_view>

class TermCharset {
  public:
    // No conversion at all for "" (UTF-8); ok() is false for a set iconv lacks.
    explicit TermCharset(const std::string& name);
    ~TermCharset();
    TermCharset(const TermCharset&) = delete;
    TermCharset& operator=(const TermCharset&) = delete;

    bool ok() const { return ok_; }
    // The program's output as UTF-8. C1 controls come only of text in the
    // wrong set (UTF-8 read as a single-byte one), and some of them crash
    // libvterm 0.1.4: each is shown as U+FFFD, so that a wrong screen fails
    // its test.
    std::string from_terminal(std::string_view bytes) const;
    // UTF-8 keys in the terminal's set.
    std::string to_terminal(std::string_view keys) const;

  private:
    void* from_ = nullptr;  // iconv descriptors, or none for UTF-8
    void* to_ = nullptr;
    bool ok_ = true;
};
