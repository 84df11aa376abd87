// Writing a whole buffer to a file descriptor, the one loop every writer of
// the program shares.
#pragma once

#include <cstddef>
#include <string_view>

// Writes all of bytes to fd: a write broken off by a signal, or one that
// takes only a part, goes on with the rest. Gives 0 when everything went out,
// else the error that stopped it (ENOSPC for a write that took nothing).
int write_all(int fd, std::string_view bytes);
