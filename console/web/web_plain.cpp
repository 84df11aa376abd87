// The plain console on the page. Its bytes come from the page's input line and
// go to the page's log; what it waits for (a key or a line) is told to the page,
// whose input line takes one key at once or a whole line ended by Enter.
#include "console/web/web_plain.h"

#include <emscripten.h>

#include "console/plain/plain_console.h"
#include "console/utf8.h"
#include "console/web/web_console.h"

namespace {

EM_JS(void, page_log, (const char* text, int len), { Module.page.log(UTF8ToString(text, len)); });

// The page's input line, a character at a time, as UTF-8 bytes.
class PageSource : public ByteSource {
  public:
    int peek() override {
        while (pos_ >= bytes_.size()) {
            const int c = page_next_input(want);
            if (c < 0) continue;  // the end of a key event says nothing here
            bytes_ = utf8_encode(static_cast<char32_t>(c));
            pos_ = 0;
        }
        return static_cast<unsigned char>(bytes_[pos_]);
    }
    PageWait want = PageWait::KEY;

  protected:
    void drop() override { ++pos_; }

  private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

// The log: what the console wrote since its last read goes out as one piece,
// or in pieces of a bounded size when the game writes on without reading (a
// replay), so that what the page is handed at once stays small.
class PageLog : public ByteSink {
  public:
    // What is held goes out at the end too (the line break after the last text).
    ~PageLog() override { flush(); }
    void write(std::string_view bytes) override {
        held_ += bytes;
        if (held_.size() >= PIECE_MAX) flush();
    }
    bool flush() override {
        if (!held_.empty()) page_log(held_.data(), static_cast<int>(held_.size()));
        held_.clear();
        return true;
    }

  private:
    static constexpr std::size_t PIECE_MAX = 32768;
    std::string held_;
};

// The streams stand in a base of their own, made before the console that reads
// and writes them and gone after it (its end may still write a line break).
struct PageStreams {
    PageSource source;
    PageLog log;
};

class PagePlainConsole : private PageStreams, public PlainConsole {
  public:
    PagePlainConsole() : PlainConsole(source, log, true) {}
    int getch() override {
        source.want = PageWait::KEY;
        return PlainConsole::getch();
    }
    std::string read_line() override {
        source.want = PageWait::LINE;
        return PlainConsole::read_line();
    }
};

}  // namespace

std::unique_ptr<Console> open_page_plain_console() {
    return std::make_unique<PagePlainConsole>();
}
