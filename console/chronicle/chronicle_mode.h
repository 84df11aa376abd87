// korolevstvo --chronicle FILE [--svg OUT.svg]: a journal's reign told as
// history on standard output, and its chart written to a new file.
#pragma once

#include <optional>
#include <string>

// Gives the exit status: 0 told; 1 the output or the chart could not be
// written; 2 a journal or a chart's file refused, with one line on standard error.
int run_chronicle(const std::string& journal, const std::optional<std::string>& svg);
