// The environment and the libvterm terminal of a program in a pseudo-terminal.
#include "tests/pty/pty_start.h"

#include <unistd.h>
#include <vterm.h>

#include <cstdlib>

// Prepares a program's environment and its libvterm terminal. The list starts from fixed values
// and the sanitizer options set here, then takes the changes in order, a later one replacing an
// earlier. The terminal's replies go to the descriptor master points to.
std::vector<std::string> pty_environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "LANG=C.UTF-8"};
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    for (const std::string& e : changes) {
        const std::string name = e.substr(0, e.find('='));
        // Comparing with the '=' keeps "LANG" from removing "LANGUAGE=...".
        std::erase_if(env, [&](const std::string& x) {
            return x.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (e.find('=') != std::string::npos) env.push_back(e);
    }
    return env;
}

// libvterm's answers to the program's queries go back to it.
static void answer(const char* s, std::size_t len, void* user) {
    const int fd = *static_cast<int*>(user);
    // The descriptor is read at each reply, so the int must outlive the terminal; a negative one
    // drops the reply.
    if (fd >= 0) {
        const ssize_t w = ::write(fd, s, len);
        (void)w;
    }
}

VTerm* new_pty_vterm(int rows, int cols, int* master) {
    VTerm* vt = vterm_new(rows, cols);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, answer, master);
    return vt;
}
