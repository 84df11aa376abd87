// Expected rows read out of a test's raw literal.
#include "tests/e2e/harness_rows.h"

#include "console/utf8.h"

namespace {

// The N of a "*N" repeat marker, or 0 when it is not one.
int repeat_count(std::string_view marker) {
    // Two to four characters leave one to three digits, so n stays at or below 999 and cannot
    // overflow. "*0" also gives 0 and is refused like a malformed marker.
    if (marker.size() < 2 || marker.size() > 4 || marker[0] != '*') return 0;
    int n = 0;
    for (char c : marker.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

bool parse_rows(std::string_view text, std::vector<std::u32string>* rows, std::string* error) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The test is <= so that text ending in a newline still yields a last, empty line: "a|\n"
    // splits into "a|" and "".
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        lines.push_back(text.substr(start, end - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    if (!lines.empty() && lines.back().find_first_not_of(' ') == std::string_view::npos)
        lines.pop_back();
    for (std::string_view l : lines) {
        // The last bar ends the row, so the row's own text may contain bars. For "ab|*3" bar is 2,
        // the marker is "*3" and "ab" is added three times.
        const std::size_t bar = l.rfind('|');
        const int times = bar == std::string_view::npos ? 0
                          : bar + 1 == l.size()         ? 1
                                                        : repeat_count(l.substr(bar + 1));
        if (times <= 0) {
            *error = "an expected row does not end in '|' or '|*N': \"" + std::string(l) + "\"";
            return false;
        }
        // Rows are appended to what the caller passed in, and those added before a bad line stay
        // there when false is returned.
        rows->insert(rows->end(), static_cast<std::size_t>(times), utf8_decode(l.substr(0, bar)));
    }
    return true;
}
