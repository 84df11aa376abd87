// What a terminal shows for a character its character set lacks.
#pragma once

// The ASCII stand-in for a box-drawing or block character a character set
// lacks: lines - = |, corners and joints +, blocks #, the half blocks " and _,
// × x; anything else ?.
char32_t ascii_fallback(char32_t ch);
