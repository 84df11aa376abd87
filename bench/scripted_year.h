// One whole scripted year, typed key by key: the output benchmark counts its
// bytes and the pictures show where it ends.
#pragma once

namespace scripted_year {

inline constexpr const char* SEED = "1000";

// Year 1 with seed 1000, from the main menu to the question that opens year 2:
// the exchange (100 t of grain, 5 ha of land), the grain allotted by hand, a
// ball, the key after the year; year 2 then shows its status and the vizier.
inline constexpr const char* KEYS[] = {
    "1",                                              // the main menu: a new game
    "y",                                              // trade on the exchange
    "3", "1", "1", "0",  "0",  "\r",                  // grain, buy, 100
    "2", "1", "5", "\r",                              // land, buy, 5
    "6",                                              // leave the exchange
    "y", "6", "0", "0",  "\r", "1",  "0", "5", "\r",  // the grain by hand: 600 food, 105 seed
    "y",                                              // rule on
    "y", "5", "0", "0",  "\r",                        // a ball of 500 roubles
    " ",                                              // the key after the year
};

// Where it ends: year 2's first question.
inline constexpr const char* LAST_QUESTION = "Желаете торговать на бирже (y/n)? ";

}  // namespace scripted_year
