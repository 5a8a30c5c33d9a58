#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qv::test {

// A sixel string read the way a terminal draws it, apart from the program's own decoder: which
// pixels it paints and in which colour, and which it leaves alone. Only what the painter needs
// is read (raster attributes, RGB registers, sixels, repeats, carriage returns, new lines).
struct SixelPixels {
  int background = 0;  // the introducer's P2: 1 leaves unpainted pixels as they were
  int width = 0;       // from the raster attributes
  int height = 0;
  // Row by row: -1 for a pixel never painted, else the colour as 0xRRGGBB (each 0 to 255).
  std::vector<std::int32_t> pixels;

  std::int32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

inline constexpr std::int32_t not_painted = -1;

// Nothing when the text is no complete sixel string with raster attributes, or paints outside
// them.
std::optional<SixelPixels> read_sixel_pixels(std::string_view text);

}  // namespace qv::test
