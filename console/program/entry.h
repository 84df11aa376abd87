// The program's entry: the command line, the choice of console, the game.
#pragma once

// The whole program: parses the command line, opens a console, plays, and
// gives the exit status.
int run(int argc, char** argv);
