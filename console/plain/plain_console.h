// The plain console: UTF-8 text to a byte sink, keys and lines from a byte source.
// It is what pipes, scripts, screen readers and the tests see.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// Where the plain console writes its bytes.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
    // Passes on what is held back; false once a write has failed (nobody reads
    // us any more), and from then on.
    virtual bool flush() = 0;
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

// Bytes to a file descriptor, held in a buffer and written with write(2); the
// standard streams are not used, so that no start pays for setting them up.
class FdSink : public ByteSink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    ~FdSink() override { flush(); }
    FdSink(const FdSink&) = delete;
    FdSink& operator=(const FdSink&) = delete;
    void write(std::string_view bytes) override;
    bool flush() override;

  private:
    void write_all(const char* p, std::size_t n);

    int fd_;
    bool failed_ = false;
    std::size_t len_ = 0;
    char buf_[8192];
};

class PlainConsole : public Console {
  public:
    // echo_lines: write each line read for a number, as a transcript shows it.
    // tty_fd: the terminal standard input is, put in raw mode for key reads (-1: none).
    PlainConsole(ByteSource& in, ByteSink& out, bool echo_lines, int tty_fd = -1);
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
    ByteSink& out_;
    bool echo_;
    int tty_;
    bool at_line_start_ = true;
    bool have_saved_ = false;
    struct Saved;
    Saved* saved_ = nullptr;
};
