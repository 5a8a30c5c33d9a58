/*
 * Paints a sixel string into a grid of colours. After the introducer each command byte is taken in
 * turn, and numbers reads its parameters, moving the shared position past them. Colour, column and
 * band carry over from one command to the next. Malformed input ends the reading with no image.
 */
#include "support/sixel_pixels.h"

#include <array>
#include <cctype>

namespace qv::test {
namespace {

// Decimal numbers separated by ';' from `at` on; `at` ends on the first other byte.
std::vector<int> numbers(std::string_view text, std::size_t& at) {
  std::vector<int> out;
  bool any = false;
  int value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      value = value * 10 + (c - '0');
      any = true;
      // This keeps value from overflowing; the commands that need parameters refuse the empty
      // list.
      if (value > 100000) return {};
    } else if (c == ';') {
      out.push_back(value);
      value = 0;
      any = false;
    } else {
      break;
    }
  }
  // An omitted number counts as 0 once there is a separator: ";1" gives 0 and 1, "1;" gives 1 and
  // 0, and no digits at all give an empty list.
  if (any || !out.empty()) out.push_back(value);
  return out;
}

std::int32_t from_percent(int r, int g, int b) {
  // Adding 50 rounds to the nearest: 50 percent is 12800 / 100 = 128.
  const auto byte = [](int percent) { return (percent * 255 + 50) / 100; };
  return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace

std::optional<SixelPixels> read_sixel_pixels(std::string_view text) {
  if (text.substr(0, 2) != "\x1bP" || text.size() < 4 || text.substr(text.size() - 2) != "\x1b\\") {
    return std::nullopt;
  }
  text.remove_suffix(2);
  std::size_t at = 2;
  SixelPixels image;
  const std::vector<int> intro = numbers(text, at);
  if (intro.size() >= 2) image.background = intro[1];
  if (at >= text.size() || text[at] != 'q') return std::nullopt;
  ++at;
  std::array<std::int32_t, 256> registers{};
  std::int32_t colour = 0;
  int x = 0;
  int band = 0;
  bool sized = false;
  while (at < text.size()) {
    const char c = text[at++];
    if (c == '"') {
      const std::vector<int> p = numbers(text, at);
      if (p.size() != 4 || sized) return std::nullopt;
      sized = true;
      image.width = p[2];
      image.height = p[3];
      image.pixels.assign(static_cast<std::size_t>(image.width * image.height), not_painted);
    } else if (c == '#') {
      const std::vector<int> p = numbers(text, at);
      if (p.empty() || p[0] > 255) return std::nullopt;
      // "#3" only selects register 3, while "#3;2;100;0;0" first sets it to 0xFF0000 and then
      // selects it too.
      if (p.size() == 5) {
        if (p[1] != 2) return std::nullopt;
        registers[static_cast<std::size_t>(p[0])] = from_percent(p[2], p[3], p[4]);
      }
      colour = registers[static_cast<std::size_t>(p[0])];
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      band += 6;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int count = 1;
      char sixel = c;
      if (c == '!') {
        const std::vector<int> p = numbers(text, at);
        if (p.size() != 1 || at >= text.size()) return std::nullopt;
        count = p[0];
        sixel = text[at++];
        if (sixel < '?' || sixel > '~') return std::nullopt;
      }
      if (!sized) return std::nullopt;
      // The lowest bit is the top row of the band: 'A' gives 2, which paints only row band + 1.
      const int bits = sixel - '?';
      for (int k = 0; k < count; ++k, ++x) {
        for (int dy = 0; dy < 6; ++dy) {
          if ((bits & (1 << dy)) == 0) continue;
          const int y = band + dy;
          // Only painted pixels are checked, so a last band may hang over a height that is no
          // multiple of six if its extra rows are blank.
          if (x >= image.width || y >= image.height) return std::nullopt;
          image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
        }
      }
    } else {
      return std::nullopt;
    }
  }
  if (!sized) return std::nullopt;
  return image;
}

}  // namespace qv::test
