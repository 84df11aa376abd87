// Run before the program's main under node: emscripten's NODERAWFS takes the
// standard streams for terminals whatever they are, and the plain console
// echoes typed lines only where standard input is not one. The streams are
// told what they really are.
Module["onRuntimeInitialized"] = function() {
    var tty = require("tty");
    for (var fd = 0; fd < 3; ++fd) FS.streams[fd].tty = tty.isatty(fd);
};
