#include <array>
#include <cstddef>
#include <cstdint>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"

namespace qv::demo {
namespace {

constexpr std::size_t main_colors_offset = 0x7C;
constexpr std::size_t second_screen_colors_offset = 0x10E;
constexpr std::size_t use_entry_colors = 0x1409;
constexpr std::size_t split_same_colors = 0x140A;

// A colour pair as the editor stores it. Codes: bit 0 blue, bit 1 red, bit 2 green.
constexpr std::uint8_t pair(std::uint8_t foreground, std::uint8_t background) {
  return static_cast<std::uint8_t>(background << 4 | foreground);
}

constexpr std::uint8_t black = 0, blue = 1, red = 2, magenta = 3, green = 4, cyan = 5, yellow = 6,
                       white = 7;

// Display, status, command, error message, first separator, second separator, error line and
// third separator colours. The first three keep to the editor's rule for them: the background
// is made of components of the foreground.
constexpr std::array<std::uint8_t, 8> main_colors = {
    pair(white, blue),  pair(cyan, blue),  pair(yellow, red), pair(white, red),
    pair(green, black), pair(cyan, black), pair(yellow, red), pair(magenta, black)};
constexpr std::array<std::uint8_t, 8> second_screen_colors = {
    pair(white, black), pair(cyan, blue),  pair(yellow, green), pair(white, red),
    pair(red, black),   pair(blue, black), pair(white, green),  pair(yellow, black)};

}  // namespace

void write_colours(std::span<std::uint8_t> edat) {
  put_bytes(edat, main_colors_offset, main_colors);
  put_bytes(edat, second_screen_colors_offset, second_screen_colors);
  // The configured colours are used, and the split screen shares the main ones until the user
  // gives it its own.
  put_byte(edat, use_entry_colors, 0);
  put_byte(edat, split_same_colors, 1);
}

}  // namespace qv::demo
