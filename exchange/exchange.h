// The exchange: prices drawn around the base prices, the quote board, and trading.
#pragma once

// Draws the five current prices, gold first, guards last.
void make_price();

// Prints the treasury and the board of holdings, prices and courses.
void prn_birge();

// One visit to the exchange: buy and sell until the player leaves.
void torgovla();
