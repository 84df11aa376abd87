// Formatted writing: the game's printf-style texts, each argument passed in the
// type its conversion asks for, whatever integer type the caller holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// One argument of a format: an integer, a double or a text.
struct PrnArg {
    enum Kind { INT, DBL, STR } kind;
    long long i;
    double d;
    const char* s;
};

template <typename T>
PrnArg prn_arg(T v) {
    if constexpr (std::is_floating_point_v<T>) {
        return PrnArg{PrnArg::DBL, 0, static_cast<double>(v), nullptr};
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return PrnArg{PrnArg::INT, static_cast<long long>(v), 0.0, nullptr};
    } else {
        return PrnArg{PrnArg::STR, 0, 0.0, static_cast<const char*>(v)};
    }
}
inline PrnArg prn_arg(const std::string& s) {
    return PrnArg{PrnArg::STR, 0, 0.0, s.c_str()};
}

// Expands a printf-style format (conversions d i u x c s f lf and their flags,
// width and precision; "%%") with the given arguments into text.
std::string format_text(const char* fmt, const PrnArg* args, std::size_t n);

// Writes a formatted text at the cursor, through the standard output stream.
void prn_args(const char* fmt, const PrnArg* args, std::size_t n);
// Writes a formatted text straight onto the screen (the title screen).
void cprn_args(const char* fmt, const PrnArg* args, std::size_t n);

template <typename... A>
void prn(const char* fmt, A... a) {
    const PrnArg args[] = {prn_arg(a)..., PrnArg{PrnArg::STR, 0, 0.0, nullptr}};
    prn_args(fmt, args, sizeof...(A));
}

template <typename... A>
void cprn(const char* fmt, A... a) {
    const PrnArg args[] = {prn_arg(a)..., PrnArg{PrnArg::STR, 0, 0.0, nullptr}};
    cprn_args(fmt, args, sizeof...(A));
}

template <typename... A>
std::string fmt(const char* f, A... a) {
    const PrnArg args[] = {prn_arg(a)..., PrnArg{PrnArg::STR, 0, 0.0, nullptr}};
    return format_text(f, args, sizeof...(A));
}
