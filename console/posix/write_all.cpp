// The write loop.
#include "console/posix/write_all.h"

#include <unistd.h>

#include <cerrno>

int write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;  // nothing taken, and nothing said why: no room
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}
