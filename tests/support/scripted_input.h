// The one scripted input of the tests, the fuzz target and the engine
// benchmark: keys and lines from a string, or from a player who answers what
// the game has just written, and the screen they read it from.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "console/plain/plain_console.h"

// Whether the text written so far ends with tail: how a player tells what it is asked.
inline bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Thrown by a scripted input that is read on and on after its end: a game
// that ignores the end of input would otherwise spin for ever.
struct InputSpins : std::logic_error {
    InputSpins() : std::logic_error("the game reads on and on after the end of its input") {}
};

// Keys and lines for the plain console. A fixed script is read once; a player
// is asked for the next bytes each time none are pending, and an empty answer
// ends the input. A player asked more than max_answers times in a game is taken
// to face a game that asks for ever, and its input ends there (gave_up() says so).
class ScriptedSource : public ByteSource {
  public:
    using Next = std::function<std::string()>;
    // How often the end of input may be read before the game is taken to spin:
    // more than any reader that stops at the end needs.
    static constexpr int READS_AFTER_END = 64;

    explicit ScriptedSource(std::string bytes) : pending_(std::move(bytes)) {}
    explicit ScriptedSource(Next next, long max_answers = 100000)
        : next_(std::move(next)), max_answers_(max_answers) {}

    int peek() override {
        while (pos_ >= pending_.size()) {
            if (!next_ || ended_) {
                if (++reads_after_end_ > READS_AFTER_END) throw InputSpins();
                return -1;
            }
            if (++answers_ > max_answers_) {
                gave_up_ = true;
                ended_ = true;
                continue;
            }
            pending_ = next_();
            pos_ = 0;
            if (pending_.empty()) ended_ = true;
        }
        return static_cast<unsigned char>(pending_[pos_]);
    }

    bool gave_up() const { return gave_up_; }

    // Starts the script over for another game: nothing pending, nothing ended.
    void restart() {
        pending_.clear();
        pos_ = 0;
        answers_ = 0;
        reads_after_end_ = 0;
        ended_ = gave_up_ = false;
    }

  protected:
    void drop() override { ++pos_; }

  private:
    Next next_;
    long max_answers_ = 0;
    long answers_ = 0;
    std::string pending_;
    std::size_t pos_ = 0;
    bool ended_ = false;
    bool gave_up_ = false;
    int reads_after_end_ = 0;
};

// What the game writes, kept for the test or the player to read, and counted.
// clear() forgets the text (a player that reads only what came since its last
// answer) but not the count; the string keeps its capacity.
class ScreenSink : public ByteSink {
  public:
    void write(std::string_view bytes) override {
        text_ += bytes;
        bytes_ += bytes.size();
    }
    bool flush() override { return true; }
    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }
    uint64_t bytes() const { return bytes_; }

  private:
    std::string text_;
    uint64_t bytes_ = 0;
};
