// One reign: the year loop and the yearly routines it calls.
#pragma once

#include <cstdint>

// Wherever a routine takes the year of the reign, it is god (the year),
// counted from 1; on the end screen it is the number of years ruled.

// The last year a reign may last.
constexpr int32_t LAST_YEAR = 50;

// Plays one whole game: resets the kingdom, runs the years, shows the end screen.
void new_game();

// One year of the reign, from the status report to the New Year ball. Returns
// false when the reign ended within the year (illness, revolution, abdication).
bool play_year(int32_t god);

// Offers the New Year ball and takes what the king gives for it.
void new_year_ball();

// The end screen of a reign ended in year god: cause, final state, score, verdict.
void end_of_reign(int32_t god);

// The verdict line the end screen prints for a score ("" below 0).
const char* verdict(int32_t score);

// Prints the heading, the treasury and the table of holdings for year god.
void prn_sost(int32_t god);

// The Grand Vizier tells what the last settlement did to the kingdom.
void visir_message();

// Allots grain for food and for sowing, taking it out of the granary.
void choice_zerno();

// Settles the year: the food verdict, then harvest, rats, runaways, births, pay,
// desertion and thefts. Returns 1 when the people rose in revolution.
int32_t make_turn();

// The score of a reign of god years, from the holdings, the temples and the years.
int32_t make_ochki(int32_t god);

// Prints what each holding, the temples and the years brought to the score.
void prn_ochki(int32_t god);
