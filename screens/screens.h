// The title screen and the rules pages.
#pragma once

// The animated title, then a wait for one key.
void intro();

// The two lines the title types out under the words, one character at a time.
extern const char* const TITLE_VERSION;  // at column 33 of row 20
extern const char* const TITLE_CREDIT;   // at column 21 of row 22

// The two pages of rules, each followed by a key pause.
void prn_rule();
