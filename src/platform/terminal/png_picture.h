#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace qv {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// A picture of any size, 3 bytes per pixel (red, green, blue), rows top to bottom.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  RgbPicture() = default;
  RgbPicture(int width_in, int height_in, Rgb background);
  // Outside the picture gives black, and a pixel put there is dropped.
  Rgb pixel(int x, int y) const;
  void put(int x, int y, Rgb colour);
};

inline constexpr std::size_t png_signature_length = 8;
// Whether the bytes begin as every PNG file does.
bool has_png_signature(std::span<const std::uint8_t> bytes);

// Writes the pixels as an 8-bit RGB PNG through replace_file: the name holds the older file or
// the new picture whole, and what is not a regular file is refused unopened. False when it was not
// written (or the PNG library is missing).
bool write_png_picture(int width, int height, std::span<const std::uint8_t> rgb,
                       const std::string& path);

// A PNG file's pixels as RGB, whatever its colour type, depth or interlacing (alpha is dropped);
// or why not: no PNG, larger than the limits (told before a row is decoded), or damaged.
std::variant<RgbPicture, std::string> read_png_picture(std::span<const std::uint8_t> bytes,
                                                       int max_width, int max_height);

}  // namespace qv
