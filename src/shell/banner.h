#pragma once

#include <string>

namespace qv {

// Fills "XXXXX.XXX" with the system's version: the major number left-aligned with NUL bytes
// behind it, a point, the minor number as two digits, the suffix byte as it is.
void fill_version(std::string& text);

// The start-up banner and the main menu, with the version filled in.
std::string banner_text();
std::string main_menu_text();

}  // namespace qv
