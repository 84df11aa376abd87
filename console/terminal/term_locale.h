// What the locale in use can show, asked before the terminal console starts.
#pragma once

// Whether the locale's character set can show the game's texts: UTF-8, or any
// set that has every Russian letter (KOI8-R, CP1251, CP866, ISO-8859-5, ...).
bool codeset_has_russian();

// Whether the locale in use is the C one, whatever it is called; a locale
// that could not be set leaves it so.
bool c_locale();
