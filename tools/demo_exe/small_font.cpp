#include <array>
#include <cstddef>
#include <string_view>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"
#include "demo_exe/glyph_art.h"

namespace qv::demo {
namespace {

constexpr std::size_t small_font_offset = 0x12B0;

// The sixteen hexadecimal digits, 4 pixels wide and 5 high, from which the glyph of every
// character without one of its own is made.
constexpr std::array<std::array<std::string_view, 5>, 16> digits = {{
    {".##.", "#..#", "#..#", "#..#", ".##."},  // 0
    {".#..", "##..", ".#..", ".#..", "###."},  // 1
    {"###.", "...#", ".##.", "#...", "####"},  // 2
    {"###.", "...#", ".##.", "...#", "###."},  // 3
    {"#..#", "#..#", "####", "...#", "...#"},  // 4
    {"####", "#...", "###.", "...#", "###."},  // 5
    {".##.", "#...", "###.", "#..#", ".##."},  // 6
    {"####", "...#", "..#.", ".#..", ".#.."},  // 7
    {".##.", "#..#", ".##.", "#..#", ".##."},  // 8
    {".##.", "#..#", ".###", "...#", ".##."},  // 9
    {".##.", "#..#", "####", "#..#", "#..#"},  // A
    {"###.", "#..#", "###.", "#..#", "###."},  // B
    {".###", "#...", "#...", "#...", ".###"},  // C
    {"###.", "#..#", "#..#", "#..#", "###."},  // D
    {"####", "#...", "###.", "#...", "####"},  // E
    {"####", "#...", "###.", "#...", "#..."},  // F
}};

}  // namespace

void write_small_font(std::span<std::uint8_t> edat) {
  for (std::size_t d = 0; d < digits.size(); ++d) {
    put_bytes(edat, small_font_offset + 5 * d, glyph_rows<5>(digits[d]));
  }
}

}  // namespace qv::demo
