/* A stand-in for a file system that makes no file without a name and links
   none (FAT, exFAT, some network file systems), loaded with LD_PRELOAD:
   KOROLEVSTVO_TEST_REFUSE names what is refused, "tmpfile" (open with
   O_TMPFILE fails with EOPNOTSUPP) and "link" (link and linkat fail with
   EPERM). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int refused(const char* what) {
    const char* r = getenv("KOROLEVSTVO_TEST_REFUSE");
    return r != NULL && strstr(r, what) != NULL;
}

static int tmpfile_refused(int flags) {
    if ((flags & O_TMPFILE) != O_TMPFILE || !refused("tmpfile")) return 0;
    errno = EOPNOTSUPP;
    return 1;
}

#define OPEN_LIKE(name, next_args, ...)                      \
    int name(__VA_ARGS__, int flags, ...) {                  \
        mode_t mode = 0;                                     \
        if (flags & (O_CREAT | O_TMPFILE)) {                 \
            va_list ap;                                      \
            va_start(ap, flags);                             \
            mode = va_arg(ap, mode_t);                       \
            va_end(ap);                                      \
        }                                                    \
        if (tmpfile_refused(flags)) return -1;               \
        static int (*next)(__VA_ARGS__, int, ...);           \
        if (!next) *(void**)&next = dlsym(RTLD_NEXT, #name); \
        return next next_args;                               \
    }

OPEN_LIKE(open, (path, flags, mode), const char* path)
OPEN_LIKE(open64, (path, flags, mode), const char* path)
OPEN_LIKE(openat, (dir, path, flags, mode), int dir, const char* path)
OPEN_LIKE(openat64, (dir, path, flags, mode), int dir, const char* path)

int link(const char* from, const char* to) {
    if (refused("link")) {
        errno = EPERM;
        return -1;
    }
    static int (*next)(const char*, const char*);
    if (!next) *(void**)&next = dlsym(RTLD_NEXT, "link");
    return next(from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    if (refused("link")) {
        errno = EPERM;
        return -1;
    }
    static int (*next)(int, const char*, int, const char*, int);
    if (!next) *(void**)&next = dlsym(RTLD_NEXT, "linkat");
    return next(from_dir, from, to_dir, to, flags);
}
