// Arithmetic on holdings: shares formed exactly in 64 bits and results held
// within the signed 32-bit range, so that nothing ever wraps.
#pragma once

#include <cstdint>
#include <limits>

// A 64-bit value held within the signed 32-bit range.
constexpr int32_t sat32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// x * p / 100, multiplied first, truncated toward zero.
constexpr int32_t share(int32_t x, int64_t p) {
    return sat32(int64_t{x} * p / 100);
}

// The smaller of two amounts.
constexpr int32_t min(int32_t a, int32_t b) {
    return a <= b ? a : b;
}

// The sum and difference of two amounts, saturated.
constexpr int32_t sat_add(int32_t a, int64_t b) {
    return sat32(int64_t{a} + b);
}
constexpr int32_t sat_sub(int32_t a, int64_t b) {
    return sat32(int64_t{a} - b);
}
constexpr int32_t sat_mul(int32_t a, int64_t b) {
    return sat32(int64_t{a} * b);
}
