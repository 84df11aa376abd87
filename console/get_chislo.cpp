// The number reader: whitespace-delimited words from typed lines. The words left
// on a line wait in the word buffer for the next number prompt.
#include <cctype>
#include <limits>

#include "console/console.h"
#include "console/dialog.h"
#include "console/prn.h"
#include "console/word_buffer.h"

static std::string line_buffer;   // the last typed line
static std::size_t line_pos = 0;  // where its unread words begin

static bool is_blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool next_word(const std::string& line, std::size_t& pos, std::string& word) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos >= line.size()) return false;
    const std::size_t start = pos;
    while (pos < line.size() && !is_blank(line[pos])) ++pos;
    word.assign(line, start, pos - start);
    return true;
}

int32_t word_value(std::string_view w) {
    std::size_t i = 0;
    bool neg = false;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) neg = w[i++] == '-';
    // Beyond the 32-bit range the value is held at its limit, however long the word.
    int64_t v = 0;
    const int64_t cap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) {
        v = v * 10 + (w[i] - '0');
        if (v > cap) v = cap;
    }
    if (neg) return v >= cap ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(-v);
    return v >= cap ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(v);
}

bool word_is_amount(std::string_view word, int32_t* value) {
    const int32_t v = word_value(word);
    if (v > 0 || (!word.empty() && word[0] == '0')) {
        *value = v;
        return true;
    }
    return false;
}

void clear_word_buffer() {
    line_buffer.clear();
    line_pos = 0;
}

int32_t get_chislo() {
    std::string word;
    for (;;) {
        while (!next_word(line_buffer, line_pos, word)) {
            line_buffer = con().read_line();
            line_pos = 0;
        }
        int32_t v = 0;
        if (word_is_amount(word, &v)) return v;
    }
}

int32_t check_enter(int32_t v_old, int32_t v_new) {
    while (v_new > v_old) {
        prn("\nУ Вас столько нету. Повторите ввод: ");
        v_new = get_chislo();
    }
    return v_new;
}
