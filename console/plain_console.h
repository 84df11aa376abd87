// The plain console: UTF-8 text on a stream, keys and lines from a byte source.
// It is what pipes, scripts, screen readers and the tests see.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "console/console.h"

// Where the plain console takes its bytes from.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The next byte (0 to 255) without taking it, or -1 at the end of input.
    virtual int peek() = 0;
    // The next byte, taken, or -1 at the end of input.
    int get() {
        const int c = peek();
        if (c >= 0) drop();
        return c;
    }

  protected:
    virtual void drop() = 0;
};

// Bytes of a stream (the tests' scripted input).
class StreamSource : public ByteSource {
  public:
    explicit StreamSource(std::istream& in) : in_(in) {}
    int peek() override;

  protected:
    void drop() override { in_.get(); }

  private:
    std::istream& in_;
};

// Bytes of a file descriptor, read as they come; the wait lets signals in.
class FdSource : public ByteSource {
  public:
    explicit FdSource(int fd) : fd_(fd) {}
    int peek() override;

  protected:
    void drop() override { ++pos_; }

  private:
    int fd_;
    unsigned char buf_[4096];
    std::size_t pos_ = 0, len_ = 0;
    bool ended_ = false;
};

class PlainConsole : public Console {
  public:
    // echo_lines: write each line read for a number, as a transcript shows it.
    // tty_fd: the terminal standard input is, put in raw mode for key reads (-1: none).
    PlainConsole(ByteSource& in, std::ostream& out, bool echo_lines, int tty_fd = -1);
    ~PlainConsole() override;

    void clrscr() override;
    void gotoxy(int x, int y) override;
    void textcolor(int) override {}
    void write(std::string_view text) override;
    int getch() override;
    std::string read_line() override;
    void delay(int) override {}
    bool animates() const override { return false; }

    // Puts the terminal back as it was found (also done on destruction).
    void restore();

  private:
    void line_break();
    void flush_out();
    int next_byte();

    ByteSource& in_;
    std::ostream& out_;
    bool echo_;
    int tty_;
    bool at_line_start_ = true;
    bool have_saved_ = false;
    struct Saved;
    Saved* saved_ = nullptr;
};
