// The kingdom as the tests set it and look at it: the six holdings in the order
// of the goods, every variable a game changes, and a share as the game forms it.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "state/random.h"
#include "state/state.h"

// The holdings: money, gold, land, grain, peasants, guards.
using Holdings = std::array<int32_t, 6>;

inline void set_holdings(const Holdings& h) {
    cur_money = h[0];
    cur_gold = h[1];
    cur_land = h[2];
    cur_zerno = h[3];
    cur_krest = h[4];
    cur_guard = h[5];
}

inline Holdings holdings() {
    return {cur_money, cur_gold, cur_land, cur_zerno, cur_krest, cur_guard};
}

// x * p / 100, multiplied first and truncated toward zero.
inline int32_t pct(int32_t x, int32_t p) {
    return static_cast<int32_t>(int64_t{x} * p / 100);
}

// Every variable a game changes, in the order of state/variables.h, and the
// generator's state last: to tell that two runs left the game alike.
struct Kingdom {
    std::vector<int64_t> v;
    bool operator==(const Kingdom&) const = default;
};

inline Kingdom kingdom() {
    return {{
#define KINGDOM_VAR(name, low, high) name,
#include "state/variables.h"
        random_state()}};
}

inline std::ostream& operator<<(std::ostream& o, const Kingdom& k) {
    static const char* const names[] = {
#define KINGDOM_VAR(name, low, high) #name,
#include "state/variables.h"
        "random_state"};
    for (std::size_t i = 0; i < k.v.size(); ++i)
        o << (i < std::size(names) ? names[i] : "?") << ' ' << k.v[i] << ' ';
    return o;
}
