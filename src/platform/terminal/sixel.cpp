#include "platform/terminal/sixel.h"

#include <algorithm>
#include <array>

namespace qv {
namespace {

constexpr int kBand = 6;
constexpr int kMinRepeat = 4;  // "!3~" is no shorter than "~~~"
constexpr int kLargest = 4096;
constexpr std::size_t kRegisters = 256;
constexpr char kFirstSixel = 0x3F;
constexpr char kLastSixel = 0x7E;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = static_cast<int>(std::tuple_size_v<Glyph>);

// Rounds to one of 101 steps, so not every value survives the way there and back: 128 becomes 50
// and returns as 128, but 200 becomes 78 and returns as 199.
int percent(std::uint8_t value) {
  return (value * 100 + 127) / 255;
}

std::uint8_t from_percent(int value) {
  return static_cast<std::uint8_t>((std::clamp(value, 0, 100) * 255 + 50) / 100);
}

// Four equal sixels become "!4~", three characters in place of four; shorter runs are written out.
void append_run(std::string& out, char sixel, int count) {
  if (count >= kMinRepeat) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// The pixels as they land, row by row; a string without raster attributes gets the extent drawn.
class Canvas {
 public:
  // From here on pixels outside the given size are dropped. Pixels set earlier stay stored, and
  // image() cuts them off.
  void fix(int width, int height) {
    fixed_ = true;
    width_ = std::clamp(width, 0, kLargest);
    height_ = std::clamp(height, 0, kLargest);
  }

  void set(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= kLargest || y >= kLargest) return;
    if (fixed_ && (x >= width_ || y >= height_)) return;
    const auto row = static_cast<std::size_t>(y);
    const auto column = static_cast<std::size_t>(x);
    // Rows grow separately and only as far as needed: setting (5, 2) on an empty canvas makes
    // three rows, the last with six entries.
    if (rows_.size() <= row) rows_.resize(row + 1);
    if (rows_[row].size() <= column) rows_[row].resize(column + 1, 0);
    rows_[row][column] = colour;
  }

  SixelImage image(std::vector<Rgb> palette) const {
    int width = width_;
    int height = height_;
    // Without a fixed size the picture is as tall as the lowest pixel set and as wide as the
    // longest row.
    if (!fixed_) {
      height = static_cast<int>(rows_.size());
      for (const auto& row : rows_) width = std::max(width, static_cast<int>(row.size()));
    }
    SixelImage out{width, height, {}, std::move(palette)};
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (std::size_t y = 0; y < rows_.size() && y < static_cast<std::size_t>(height); ++y) {
      const auto& row = rows_[y];
      for (std::size_t x = 0; x < row.size() && x < static_cast<std::size_t>(width); ++x) {
        out.pixels[y * static_cast<std::size_t>(width) + x] = row[x];
      }
    }
    return out;
  }

 private:
  bool fixed_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::vector<std::uint8_t>> rows_;
};

// Reads decimal parameters separated by ';' from text at i; stops at any other byte.
std::vector<int> read_numbers(std::string_view text, std::size_t& i) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  while (i < text.size()) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      // The cap keeps the next multiplication by ten within int, however many digits follow.
      value = std::min(value * 10 + (c - '0'), 1'000'000);
      any = true;
    } else if (c == ';') {
      numbers.push_back(value);
      value = 0;
      any = false;
    } else {
      break;
    }
    ++i;
  }
  // A number left out counts as 0 once there is a ';': "1;" gives {1, 0} and ";5" gives {0, 5}.
  // With neither digit nor ';' the list is empty, which callers take as no parameters.
  if (any || !numbers.empty()) numbers.push_back(value);
  return numbers;
}

}  // namespace

std::string encode_sixel(const SixelImage& image) {
  std::string out = "\x1bP0;1;0q\"1;1;";
  out += std::to_string(image.width);
  out += ';';
  out += std::to_string(image.height);
  for (std::size_t r = 0; r < image.palette.size(); ++r) {
    const Rgb& c = image.palette[r];
    out += '#' + std::to_string(r) + ";2;" + std::to_string(percent(c.red)) + ';' +
           std::to_string(percent(c.green)) + ';' + std::to_string(percent(c.blue));
  }
  const auto width = static_cast<std::size_t>(std::max(image.width, 0));
  std::vector<char> columns(width);
  for (int top = 0; top < image.height; top += kBand) {
    if (top > 0) out += '-';
    std::array<bool, kRegisters> present{};
    for (int dy = 0; dy < kBand && top + dy < image.height; ++dy) {
      for (std::size_t x = 0; x < width; ++x)
        present[image.at(static_cast<int>(x), top + dy)] = true;
    }
    bool first_colour = true;
    for (std::size_t colour = 1; colour < kRegisters; ++colour) {
      if (!present[colour]) continue;
      std::size_t used = 0;  // columns up to the last one with a pixel of this colour
      for (std::size_t x = 0; x < width; ++x) {
        int bits = 0;
        for (int dy = 0; dy < kBand && top + dy < image.height; ++dy) {
          if (image.at(static_cast<int>(x), top + dy) == colour) bits |= 1 << dy;
        }
        columns[x] = static_cast<char>(kFirstSixel + bits);
        if (bits != 0) used = x + 1;
      }
      if (used == 0) continue;
      if (!first_colour) out += '$';
      first_colour = false;
      out += '#' + std::to_string(colour);
      for (std::size_t x = 0; x < used;) {
        std::size_t run = 1;
        while (x + run < used && columns[x + run] == columns[x]) ++run;
        append_run(out, columns[x], static_cast<int>(run));
        x += run;
      }
    }
  }
  out += "\x1b\\";
  return out;
}

// Gives nothing unless the string starts with ESC P, has a 'q' after its parameters and ends with
// ESC backslash. Bytes after that end are ignored.
std::optional<SixelImage> decode_sixel(std::string_view text) {
  if (text.size() < 2 || text[0] != '\x1b' || text[1] != 'P') return std::nullopt;
  std::size_t i = 2;
  read_numbers(text, i);
  if (i >= text.size() || text[i] != 'q') return std::nullopt;
  ++i;

  Canvas canvas;
  std::vector<Rgb> palette;
  std::uint8_t colour = 0;
  int x = 0;
  int top = 0;
  bool ended = false;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\x1b') {
      ended = i + 1 < text.size() && text[i + 1] == '\\';
      break;
    }
    // Stepping past the command byte first means that each round makes progress, even one that
    // ends in continue.
    ++i;
    if (c == '"') {
      const std::vector<int> p = read_numbers(text, i);
      if (p.size() >= 4) canvas.fix(p[2], p[3]);
    } else if (c == '#') {
      const std::vector<int> p = read_numbers(text, i);
      // A missing or too large number leaves the current colour as it was and drops any definition
      // that came with it.
      if (p.empty() || p[0] < 0 || static_cast<std::size_t>(p[0]) >= kRegisters) continue;
      colour = static_cast<std::uint8_t>(p[0]);
      if (p.size() >= 5) {
        if (palette.size() <= colour) palette.resize(colour + std::size_t{1});
        // Only RGB is written here; an HLS colour is kept as black.
        palette[colour] =
            p[1] == 2 ? Rgb{from_percent(p[2]), from_percent(p[3]), from_percent(p[4])} : Rgb{};
      }
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      // The clamp stops the position growing without end; at the limit Canvas::set drops the
      // pixels.
      top = std::min(top + kBand, kLargest);
    } else if (c == '!' || (c >= kFirstSixel && c <= kLastSixel)) {
      int count = 1;
      char sixel = c;
      if (c == '!') {
        const std::vector<int> p = read_numbers(text, i);
        // The byte that should have been a sixel is not consumed, so the next round reads it as a
        // command of its own.
        if (i >= text.size() || text[i] < kFirstSixel || text[i] > kLastSixel) continue;
        count = p.empty() ? 1 : std::clamp(p[0], 1, kLargest);
        sixel = text[i++];
      }
      const int bits = sixel - kFirstSixel;
      for (int k = 0; k < count && x < kLargest; ++k, ++x) {
        for (int dy = 0; dy < kBand; ++dy) {
          // Clear bits write nothing, so colours drawn in earlier passes over the band remain.
          if ((bits & (1 << dy)) != 0) canvas.set(x, top + dy, colour);
        }
      }
    }
    // Anything else (line breaks, blanks) carries no picture.
  }
  if (!ended) return std::nullopt;
  return canvas.image(std::move(palette));
}

int picture_columns(int pixel_width) {
  const int cell = std::clamp(pixel_width, 1, kLargest);
  return (std::max(cell, kGlyphWidth) + cell - 1) / cell;
}

int picture_rows(int pixel_height) {
  const int cell = std::clamp(pixel_height, 1, kLargest);
  return (std::max(cell, kGlyphHeight) + cell - 1) / cell;
}

SixelImage cell_image(const CellPlanes& planes, int pixel_width, int pixel_height, Rgb lit) {
  const int across = std::clamp(pixel_width, 1, kLargest);
  const int down = std::clamp(pixel_height, 1, kLargest);
  // Whole factors keep every pixel the same size, and at least one host pixel each keeps every
  // pixel there: a cell smaller than the glyph gets a picture larger than itself.
  const int glyph_width = std::max(1, across / kGlyphWidth) * kGlyphWidth;
  const int glyph_height = std::max(1, down / kGlyphHeight) * kGlyphHeight;
  const int width = std::max(across, glyph_width);
  const int height = std::max(down, glyph_height);
  const int left = (width - glyph_width) / 2;
  const int top = (height - glyph_height) / 2;

  SixelImage image{width, height, {}, {Rgb{}}};
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  std::array<std::uint8_t, 8> register_of{};  // plane bits to register; 0 for none yet
  for (int y = 0; y < glyph_height; ++y) {
    const auto row = static_cast<std::size_t>(y * kGlyphHeight / glyph_height);
    for (int x = 0; x < glyph_width; ++x) {
      const int bit = 7 - x * kGlyphWidth / glyph_width;
      unsigned bits = 0;
      for (std::size_t plane = 0; plane < planes.size(); ++plane) {
        if (((planes[plane][row] >> bit) & 1U) != 0) bits |= 1U << plane;
      }
      if (bits == 0) continue;
      if (register_of[bits] == 0) {
        register_of[bits] = static_cast<std::uint8_t>(image.palette.size());
        image.palette.push_back(bits == 7U
                                    ? lit
                                    : Rgb{(bits & 4U) != 0 ? std::uint8_t{255} : std::uint8_t{0},
                                          (bits & 2U) != 0 ? std::uint8_t{255} : std::uint8_t{0},
                                          (bits & 1U) != 0 ? std::uint8_t{255} : std::uint8_t{0}});
      }
      image.pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(left + x)] = register_of[bits];
    }
  }
  return image;
}

}  // namespace qv
