// A point in the game where what the player has typed so far is worth making
// durable: the start of each year. Without a journal it does nothing.
#pragma once

void checkpoint();

// What a checkpoint does (nullptr: nothing).
void set_checkpoint_handler(void (*handler)());
