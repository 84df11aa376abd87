// The plain console: UTF-8 text to a byte sink, keys and lines from a byte source.
// It is what pipes, scripts, screen readers and the tests see.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"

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
    // Whether the next byte is there or comes within ms milliseconds (the end
    // of input counts as there). A source that holds all its bytes at once
    // always has it.
    virtual bool arrives_within(int /*ms*/) { return true; }

  protected:
    virtual void drop() = 0;
};

// Where the plain console writes its bytes.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
    // Passes on what is held back; false once a write has failed, and from then on.
    virtual bool flush() = 0;
    // Once a write has failed, the status the game ends with for it; 0 while
    // every write went out.
    virtual int failure() const { return 0; }
};

// The console that has the terminal a source reads from: told when the
// program stops for Ctrl-Z and when it has been continued.
class TerminalStops {
  public:
    virtual ~TerminalStops() = default;
    // Ctrl-Z: gives the terminal back, stops, and returns once continued.
    virtual void stop() = 0;
    // A continue after a stop from outside (SIGSTOP).
    virtual void continued() = 0;
};

// Bytes of a file descriptor, read as they come; the wait lets signals in.
class FdSource : public ByteSource {
  public:
    explicit FdSource(int fd) : fd_(fd) {}
    int peek() override;
    bool arrives_within(int ms) override;

    // The standard output whose reader going away (a pipe or a socket whose
    // far end is closed) ends the game at once, even while it waits for a key.
    void watch_reader(int out_fd) { reader_fd_ = out_fd; }
    // The console to tell of stops and continues; without one a stop is only a stop.
    void set_stops(TerminalStops* stops) { stops_ = stops; }

  protected:
    void drop() override { ++pos_; }

  private:
    bool fill(int ms);
    void take_typed();

    int fd_;
    int reader_fd_ = -1;
    TerminalStops* stops_ = nullptr;
    unsigned char buf_[4096];
    std::size_t pos_ = 0, len_ = 0;
    bool ended_ = false;
};

// Bytes to a file descriptor, held in a buffer and written with write(2); the
// standard streams are not used, so that no start pays for setting them up.
class FdSink : public ByteSink {
  public:
    explicit FdSink(int fd);
    ~FdSink() override { flush(); }
    FdSink(const FdSink&) = delete;
    FdSink& operator=(const FdSink&) = delete;
    void write(std::string_view bytes) override;
    bool flush() override;
    // The reader gone (EPIPE): EXIT_READER_GONE; a terminal hung up (EIO):
    // EXIT_HANG_UP; any other error: EXIT_WRITE_FAILED.
    int failure() const override;
    // The error that stopped the writes (errno), 0 while none has.
    int error() const { return error_; }

  private:
    void write_out(std::string_view bytes);

    int fd_;
    bool terminal_;
    int error_ = 0;
    std::size_t len_ = 0;
    char buf_[8192];
};

// A terminal's character set that is not UTF-8, as the plain console reads
// and echoes in it (console/plain/terminal_charset.h has the one the program
// opens; a console that never meets such a terminal links none).
class TerminalCharset {
  public:
    virtual ~TerminalCharset() = default;
    // UTF-8 text in the terminal's set.
    virtual std::string to_terminal(std::string_view utf8) = 0;
    // One byte typed on the terminal: the UTF-8 of the character it ends, ""
    // while the character goes on.
    virtual std::string from_terminal(unsigned char b) = 0;
};

class PlainConsole : public Console, private TerminalStops {
  public:
    // echo_lines: write each line read for a number, as a transcript shows it.
    // tty_fd: the terminal standard input is (-1: none). Its keys are read
    // raw and decoded as the terminal console decodes them, and the number
    // lines are echoed and edited here.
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

    // The terminal's character set, when it is not UTF-8: the keys typed are
    // read in it, and the echo written in it (the output goes through a sink
    // of its own).
    void set_charset(TerminalCharset* conv) { conv_ = conv; }

    // Puts the terminal back as it was found (also done on destruction).
    void restore();
    // What the source calls at a stop and a continue, when it reads the terminal.
    TerminalStops* stops() { return this; }

  private:
    void stop() override;
    void continued() override;

    void line_break();
    void flush_out();
    int next_byte();
    void note_text(std::string_view text);
    void note_line_break();

    // Stream input: a byte is a key, a line ends at its line feed.
    int stream_key();
    std::string stream_line();
    // Terminal input: keys through the key decoder, lines edited here.
    void raw_mode();
    void next_key(int* code, char32_t* ch);
    void feed_byte(unsigned char b);
    void feed_utf8(unsigned char b);
    void echo(std::string_view text);
    int terminal_width() const;

    ByteSource& in_;
    ByteSink& out_;
    bool echo_;
    bool at_line_start_ = true;
    int column_ = 0;  // the terminal's column the output stands at
    TerminalCharset* conv_ = nullptr;

    struct Terminal;
    std::unique_ptr<Terminal> term_;  // only when standard input is a terminal
    KeyDecoder dec_;
    std::string partial_;                 // the bytes of a character not yet whole
    const LineEditor* typing_ = nullptr;  // the number line being typed
    // The question being asked, to write again after a continue: what was
    // written since the last blank line, clear or answered question.
    std::string question_;
    bool answered_ = false;  // a read has ended since; the next line break starts anew
};
