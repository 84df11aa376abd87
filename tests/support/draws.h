// Seeds picked by the draws they give, for the event tests: a test states the
// draws a routine will make, in order, and gets a seed whose draws are the ones
// it needs, so that a chosen path is taken and its amounts are known.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "state/random.h"

// The draws a seed gives for bounds, one after another.
inline std::vector<int32_t> draws_of(uint32_t seed, std::initializer_list<int32_t> bounds) {
    set_random_state(seed);
    std::vector<int32_t> d;
    for (int32_t b : bounds) d.push_back(random(b));
    return d;
}

// The first seed from 1 on for which draws, drawing with random() from that
// seed, gives true.
inline uint32_t seed_where(const std::function<bool()>& draws) {
    for (uint32_t seed = 1;; ++seed) {
        set_random_state(seed);
        if (draws()) return seed;
    }
}

// The generator's state after k draws from seed: where a routine that makes
// exactly k draws leaves it.
inline uint32_t state_after(uint32_t seed, int k) {
    set_random_state(seed);
    for (int i = 0; i < k; ++i) random(1);
    return random_state();
}

inline std::string num(int64_t v) {
    return std::to_string(v);
}
