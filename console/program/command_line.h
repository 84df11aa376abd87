// The command line, read GNU style: options anywhere, "--name=value" or
// "--name value", "--" ends the options. A pure function: nothing is printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/journal/journal_mode.h"

// What the command line asks of the program.
struct Options {
    enum class Action { PLAY, HELP, VERSION };
    Action action = Action::PLAY;
    bool plain = false;               // the plain console, asked for
    std::optional<uint32_t> seed;     // the generator's state; none: from the clock
    std::optional<std::string> word;  // the first word that is not an option

    JournalMode journal = JournalMode::NONE;  // the journal of the run
    std::string journal_file;
    std::optional<int> pace_ms;  // a replay on screen: the pause before each input
    bool take_over = false;      // --resume: end the frozen game that holds the journal

    std::optional<std::string> chronicle_file;  // --chronicle: the journal told as history
    std::optional<std::string> svg_file;        // --svg: its chart, into a new file
};

// The options, or the one-line reason they cannot be taken (error not empty).
struct CommandLine {
    Options options;
    std::string error;
};

// Reads the words after the program's name. A --help or --version ends the
// reading at once, as the program will do nothing else.
CommandLine parse_command_line(const std::vector<std::string_view>& args);

// Whether a word is the game's own "no", in any letter case.
bool is_no(std::string_view word);
// Whether the game's own first word skips the title: "no".
bool skips_title(const Options& o);

// The option that asks for a journal's mode ("--record"); "" for none.
std::string_view journal_option(JournalMode mode);

// The usage line, and the whole text --help prints.
extern const char* const SYNOPSIS;
extern const char* const CHRONICLE_SYNOPSIS;
std::string help_text();
