// The user's locale, taken from the environment for what the program reads
// of it.
#pragma once

namespace zr {

// Sets the locale from LC_ALL, LC_CTYPE ... and LANG as setlocale(LC_ALL, "")
// does, for the categories the program and the libraries it loads read:
// which bytes are characters (LC_CTYPE) and the language of the system's
// error texts (LC_MESSAGES). Numbers keep the decimal point whatever the
// locale (LC_NUMERIC stays "C"): they are read back, and by other programs.
//
// When the environment names one locale for every category (LANG or LC_ALL
// alone, the usual case), only those two categories are loaded; the others
// (money, paper, addresses ...), which nothing here reads, stay as they
// were, and a locale that cannot be loaded changes nothing, as with
// setlocale(LC_ALL, ""). When it names the categories apart, all of them
// are taken, as setlocale(LC_ALL, "") takes them.
void TakeUserLocale();

}  // namespace zr
