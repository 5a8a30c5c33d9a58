#include <cstddef>
#include <cstdint>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"
#include "demo_exe/glyph_art.h"

namespace qv::demo {
namespace {

constexpr std::size_t font_attribute_table_offset = 0xA80;
constexpr std::size_t font_attribute_entries = 256;

struct Replacement {
  std::uint8_t code;
  Glyph glyph;
};

constexpr Glyph help_glyph = glyph({
    ".####...",
    "#....#..",
    ".....#..",
    "...##...",
    "...#....",
    "........",
    "...#....",
    "........",
    "........",
});

constexpr Glyph inverted(const Glyph& g) {
  Glyph result{};
  for (std::size_t r = 0; r < g.size(); ++r) result[r] = static_cast<std::uint8_t>(~g[r]);
  return result;
}

// The control characters the text shows get symbols of their own instead of their
// hexadecimal glyphs, in the order the list was delivered.
constexpr Replacement delivered_replacements[] = {
    {0x09,  // TAB: an arrow up to a tab stop
     glyph({
         "........",
         "...#...#",
         "...##..#",
         "######.#",
         "...##..#",
         "...#...#",
         "........",
         "........",
         "........",
     })},
    {0x0A,  // LF: an arrow down
     glyph({
         "...#....",
         "...#....",
         "...#....",
         "...#....",
         "#..#..#.",
         ".#.#.#..",
         "..###...",
         "...#....",
         "........",
     })},
    {0x0D,  // CR: an arrow down and back
     glyph({
         "........",
         "......#.",
         "......#.",
         "..#...#.",
         ".##...#.",
         "#######.",
         ".##.....",
         "..#.....",
         "........",
     })},
    {0x08,  // BS: an arrow back
     glyph({
         "........",
         "........",
         "..#.....",
         ".##.....",
         "#######.",
         ".##.....",
         "..#.....",
         "........",
         "........",
     })},
    {0x15,  // superscript: a small arrow up at the top of the cell
     glyph({
         "...#....",
         "..###...",
         ".#.#.#..",
         "...#....",
         "...#....",
         "........",
         "........",
         "........",
         "........",
     })},
    {0x16,  // subscript: a small arrow down at the bottom of the cell
     glyph({
         "........",
         "........",
         "........",
         "........",
         "...#....",
         "...#....",
         ".#.#.#..",
         "..###...",
         "...#....",
     })},
    {0x17,  // underline: an underlined U
     glyph({
         "#....#..",
         "#....#..",
         "#....#..",
         "#....#..",
         "#....#..",
         ".####...",
         "........",
         "########",
         "........",
     })},
    {0x18,  // boldface: a heavy B
     glyph({
         "######..",
         "##...##.",
         "##...##.",
         "######..",
         "##...##.",
         "##...##.",
         "######..",
         "........",
         "........",
     })},
    {0x19,  // strikeout: a struck-through O
     glyph({
         "..###...",
         ".#...#..",
         ".#...#..",
         "#######.",
         ".#...#..",
         ".#...#..",
         "..###...",
         "........",
         "........",
     })},
    {0xD0,  // end of paragraph: a pilcrow
     glyph({
         ".######.",
         "####.#..",
         "####.#..",
         ".###.#..",
         "...#.#..",
         "...#.#..",
         "...#.#..",
         "........",
         "........",
     })},
    {0xA0,  // hard blank: an open box on the base line
     glyph({
         "........",
         "........",
         "........",
         "........",
         "........",
         "#.....#.",
         "#.....#.",
         "#######.",
         "........",
     })},
    {0xAE,  // keypad point: a bullet
     glyph({
         "........",
         "........",
         "..###...",
         ".#####..",
         ".#####..",
         "..###...",
         "........",
         "........",
         "........",
     })},
    {0x95, help_glyph},            // HELP: a question mark
    {0xD5, inverted(help_glyph)},  // S-HELP: the question mark in reverse
};

}  // namespace

// A leading byte 0, the records (code and glyph), and the closing 0.
Bytes font_replacements_area() {
  Bytes area{0x00};
  for (const Replacement& replacement : delivered_replacements) {
    area.push_back(replacement.code);
    area.insert(area.end(), replacement.glyph.begin(), replacement.glyph.end());
  }
  area.push_back(0x00);
  return area;
}

// No large font: the closing 0 alone.
Bytes large_fonts_area() {
  return Bytes{0x00};
}

// No auxiliary font buffer: the closing 0xFF alone.
Bytes auxiliary_fonts_area() {
  return Bytes{0xFF};
}

// Every combination of attributes uses the standard font.
void write_font_attribute_table(std::span<std::uint8_t> edat) {
  for (std::size_t e = 0; e < font_attribute_entries; ++e) {
    put_byte(edat, font_attribute_table_offset + e, 0);
  }
}

}  // namespace qv::demo
