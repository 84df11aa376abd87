// A closed standard descriptor is /dev/null, before anything else is opened.
#include "console/posix/standard_fds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open gives the lowest free descriptor, which is this one: those
        // below it are open by now.
        const int got = open("/dev/null", O_RDWR);
        if (got >= 0 && got != fd) {
            dup2(got, fd);
            close(got);
        }
    }
}
