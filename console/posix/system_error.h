// What the system said went wrong, in words for the player: Russian words of
// our own for the errors a player meets, and the system's own description, in
// the user's language, for the rest.
#pragma once

#include <string>

// The words for errno value err, such as «нет места на диске».
std::string system_error_words(int err);
