// What the locale in use can show, asked before the terminal console starts,
// and text written in its character set.
#pragma once

#include <string>
#include <string_view>

// Whether the locale's character set can show the game's texts: UTF-8, or any
// set that has every Russian letter (KOI8-R, CP1251, CP866, ISO-8859-5, ...).
bool codeset_has_russian();

// Whether the locale in use is the C one, whatever it is called; a locale
// that could not be set leaves it so.
bool c_locale();

// UTF-8 text in the locale's character set: each character as the set writes
// it, or its ASCII stand-in where the set lacks it.
std::string in_locale_charset(std::string_view utf8);
