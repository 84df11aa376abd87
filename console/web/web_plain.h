// ?plain: the plain console's text stream in the page's log, read by a screen
// reader as it grows, and its input from the page's one input line.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"

// The plain console on the page; its typed lines are echoed into the log, as
// a transcript shows them.
std::unique_ptr<Console> open_page_plain_console();
