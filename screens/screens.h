// The title screen and the rules pages.
#pragma once

// The animated title, then a wait for one key.
void intro();

// The two pages of rules, each followed by a key pause.
void prn_rule();
