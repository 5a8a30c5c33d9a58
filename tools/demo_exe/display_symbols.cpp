#include <array>
#include <cstddef>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"
#include "demo_exe/glyph_art.h"

namespace qv::demo {
namespace {

constexpr std::size_t special_fonts_offset = 0x1493;

constexpr GlyphArt empty = {
    "........", "........", "........", "........", "........",
    "........", "........", "........", "........",
};

// The "No Display" forms are empty, so blanks, tabs and line ends show as nothing unless the
// display flags ask for their symbols.
constexpr std::array<GlyphArt, 15> special_fonts = {{
    // BLANK Display Font: a dot in the middle of the cell.
    {
        "........",
        "........",
        "........",
        "........",
        "...#....",
        "........",
        "........",
        "........",
        "........",
    },
    empty,  // BLANK No Display Font
    // New Line Display Font: a small return arrow.
    {
        "........",
        "........",
        ".....#..",
        "..#..#..",
        ".##..#..",
        "######..",
        ".##.....",
        "..#.....",
        "........",
    },
    empty,  // New Line No Display Font
    // TAB BLANK Display Font: a dot on the base line.
    {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "...#....",
        "........",
    },
    empty,  // TAB BLANK No Display Font
    // TAB Display Font: an arrow to the right.
    {
        "........",
        "........",
        "....#...",
        ".....#..",
        "#######.",
        ".....#..",
        "....#...",
        "........",
        "........",
    },
    empty,  // TAB No Display Font
    // Separator Tab Stop Font: the separator line with a tick.
    {
        "........",
        "........",
        "...#....",
        "...#....",
        "########",
        "........",
        "........",
        "........",
        "........",
    },
    // First Separator Font: a solid line.
    {
        "........",
        "........",
        "........",
        "........",
        "########",
        "........",
        "........",
        "........",
        "........",
    },
    // Second Separator Font: a dotted line.
    {
        "........",
        "........",
        "........",
        "........",
        "#.#.#.#.",
        "........",
        "........",
        "........",
        "........",
    },
    // Third Separator Font: a double line.
    {
        "........",
        "........",
        "........",
        "########",
        "........",
        "########",
        "........",
        "........",
        "........",
    },
    // End Of File Font: a diamond.
    {
        "...#....",
        "..###...",
        ".#####..",
        "#######.",
        ".#####..",
        "..###...",
        "...#....",
        "........",
        "........",
    },
    // Separator Left Margin Font: an opening bracket on the separator line.
    {
        "........",
        "........",
        "####....",
        "#.......",
        "########",
        "#.......",
        "####....",
        "........",
        "........",
    },
    // Separator Right Margin Font: a closing bracket on the separator line.
    {
        "........",
        "........",
        "....####",
        ".......#",
        "########",
        ".......#",
        "....####",
        "........",
        "........",
    },
}};

}  // namespace

void write_special_fonts(std::span<std::uint8_t> edat) {
  for (std::size_t i = 0; i < special_fonts.size(); ++i) {
    put_bytes(edat, special_fonts_offset + 9 * i, glyph(special_fonts[i]));
  }
}

}  // namespace qv::demo
