// The number reader's word buffer, seen from outside console/get_chislo.cpp
// only by reset_game: a fresh game forgets the words a typed line left.
#pragma once

void clear_word_buffer();
