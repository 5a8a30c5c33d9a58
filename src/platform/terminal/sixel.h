#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/display_memory.h"
#include "platform/terminal/ram_font.h"
#include "platform/terminal/screenshot.h"

namespace qv {

// A picture in colour registers: every pixel names a register of the palette.
struct SixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height register numbers, rows top to bottom
  std::vector<Rgb> palette;          // register n's colour

  std::uint8_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool operator==(const SixelImage&) const = default;
};

// The picture as one DCS ... ST string: raster attributes with square pixels and the exact size,
// the palette in RGB percent, then each band of six rows colour by colour, runs of four or more
// equal columns as repeats. Register 0 is the background: its pixels are never drawn, and the
// introducer's P2 = 1 tells the terminal to leave what it has there, so that the picture takes
// the terminal's own background, light or dark. What was under the picture has to be erased
// before it is drawn.
std::string encode_sixel(const SixelImage& image);

// Reads such a string back: the size from its raster attributes (or the extent drawn), pixels
// never drawn as register 0. Nothing for what is not a sixel string. The walk is bounded by the
// input and by a largest picture of 4096 x 4096.
std::optional<SixelImage> decode_sixel(std::string_view text);

// The 8 x 9 pixels of one display cell (its three planes, scan lines 0 to 8) as a picture for one
// host character cell of pixel_width x pixel_height pixels: each pixel repeated by whole factors
// (at least 1), centred in the cell. Every pixel is kept: a cell narrower than 8 pixels or lower
// than 9 gets a picture of the glyph's own size, from the cell's top-left corner, which reaches
// over into the cells to its right (picture_columns) or below. A pixel's colour comes from the
// planes as on the screen: plane 0 blue, plane 1 green, plane 2 red, so a glyph in all three is
// white, or `lit`: the terminal's own foreground where it told it, so that on a light background
// the glyphs are as dark as its text. Register 0 is the unlit background; only the colours used
// are in the palette.
using CellPlanes = std::array<Glyph, DisplayMemory::plane_count>;
inline constexpr Rgb white_pixel{255, 255, 255};
SixelImage cell_image(const CellPlanes& planes, int pixel_width, int pixel_height,
                      Rgb lit = white_pixel);

// How many host cells across, and down, cell_image's picture covers: 1 unless the cell is
// smaller than the glyph.
int picture_columns(int pixel_width);
int picture_rows(int pixel_height);

}  // namespace qv
