#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Text as a host terminal is sent it: the H19 graphics characters in the host's forms, UTF-8.

// The H19 graphics characters 0x5E to 0x7E on a host: the Unicode shape, the VT100 line-drawing
// names that show it in the alternate character set (best first), and an ASCII stand-in.
struct GraphicsChar {
  char32_t unicode;
  const char* acs;
  char ascii;
};

// The graphics character of an H19 byte (clamped into 0x5E to 0x7E).
const GraphicsChar& graphics_char(std::uint8_t ch);

// Appends one code point in UTF-8 (below 0x80: the byte itself).
void append_code(std::string& out, char32_t code);

// The code points of a legend line; without UTF-8 every byte from 0x80 up is a '?'.
std::vector<char32_t> legend_codes(const std::string& line, bool utf8);

}  // namespace qv
