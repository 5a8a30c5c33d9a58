/*
 * Reads and writes PNG files through libpng's simplified API, holding pictures as packed 8-bit RGB
 * rows, and tells whether a pixel is anything but black.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstring>

namespace qv::test {

bool DecodedPng::lit(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  // In a picture 10 pixels wide, x 2 and y 1 give (1 * 10 + 2) * 3 = 36, the index of the red
  // byte.
  const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
  return rgb[at] != 0 || rgb[at + 1] != 0 || rgb[at + 2] != 0;
}

std::optional<DecodedPng> read_png(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  DecodedPng picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  // PNG_IMAGE_SIZE depends on the format as well as on width and height, so the format has to be
  // set before this.
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

bool write_png(const DecodedPng& picture, const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

}  // namespace qv::test
