// The plain console on a terminal whose character set is not UTF-8 (KOI8-R,
// CP1251, CP866, ...): the game's UTF-8 texts written in that set, and the
// keys typed in it read as the characters they are.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

#include "console/plain/plain_console.h"

// The character set the locale gives the terminal (LC_ALL, LC_CTYPE, LANG),
// when it is not UTF-8 and has every Russian letter; "" otherwise (UTF-8, the
// C locale, which is taken as UTF-8, or a set without Cyrillic).
std::string terminal_charset();

// The set through iconv.
class CharsetConverter : public TerminalCharset {
  public:
    explicit CharsetConverter(const std::string& charset);
    ~CharsetConverter() override;
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    // UTF-8 text in the terminal's set; a character the set lacks as its
    // ASCII stand-in.
    std::string to_terminal(std::string_view utf8) override;
    // One byte typed on the terminal: the UTF-8 of the character it ends,
    // "" while the character goes on, U+FFFD for a byte that makes none.
    std::string from_terminal(unsigned char b) override;

  private:
    iconv_t out_, in_;
    std::string pending_;  // the bytes of a character not yet whole
};

// Writes into another sink in the terminal's set.
class CharsetSink : public ByteSink {
  public:
    CharsetSink(ByteSink& out, CharsetConverter& conv) : out_(out), conv_(conv) {}
    void write(std::string_view bytes) override { out_.write(conv_.to_terminal(bytes)); }
    bool flush() override { return out_.flush(); }
    int failure() const override { return out_.failure(); }

  private:
    ByteSink& out_;
    CharsetConverter& conv_;
};
