#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace qv::test {

// A decoded picture, 3 bytes per pixel (red, green, blue), rows top to bottom.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  // Black outside the picture.
  bool lit(int x, int y) const;
};

// Encodes the picture as an 8-bit RGB PNG, as a paint program saving without loss would; false
// when it was not written.
bool write_png(const DecodedPng& picture, const std::filesystem::path& path);

// Decodes any PNG file into 8-bit RGB; nothing when it is no PNG or is damaged.
std::optional<DecodedPng> read_png(const std::filesystem::path& path);

}  // namespace qv::test
