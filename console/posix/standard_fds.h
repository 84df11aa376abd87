// The three standard descriptors, always open: the program's first act.
#pragma once

// Opens /dev/null on each of standard input, output and error that the
// program was started without, so that no file it opens later (a journal)
// takes the place of one and gets what was meant for the screen.
void open_standard_descriptors();
