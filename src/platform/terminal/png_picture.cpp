#include "platform/terminal/png_picture.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>

#include "platform/os/replace_file.h"
#include "platform/terminal/png_library.h"

namespace qv {
namespace {

constexpr std::array<std::uint8_t, png_signature_length> signature{0x89, 'P',  'N',  'G',
                                                                   '\r', '\n', 0x1A, '\n'};

void report_png_error(png_structp png, png_const_charp /*message*/) {
  png_library()->longjmp(png, 1);
}
void ignore_png_warning(png_structp /*png*/, png_const_charp /*message*/) {}

// The encoded bytes go to the replacement of the file; a write that fails is an error of the
// encoder's, which ends the encoding.
void write_png_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<FileWriter*>(png_library()->get_io_ptr(png));
  if (!out->write(std::span<const std::uint8_t>(data, length))) png_library()->longjmp(png, 1);
}
// The replacement syncs the file itself before it takes the name.
void flush_nothing(png_structp /*png*/) {}

// libpng reports errors by longjmp back to the setjmp here, so nothing in this function may need
// a destructor; the caller owns the rows and the writer.
bool encode_png(const PngLibrary& lib, FileWriter& out, int width, int height, png_bytepp rows) {
  png_structp png =
      lib.create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, report_png_error, ignore_png_warning);
  if (png == nullptr) return false;
  png_infop info = lib.create_info_struct(png);
  if (info == nullptr) {
    lib.destroy_write_struct(&png, nullptr);
    return false;
  }
  // What png_jmpbuf does, through the loaded library.
  if (setjmp(*lib.set_longjmp_fn(png, ::longjmp, sizeof(std::jmp_buf)))) {
    lib.destroy_write_struct(&png, &info);
    return false;
  }
  lib.set_write_fn(png, &out, write_png_bytes, flush_nothing);
  lib.set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  lib.write_info(png, info);
  lib.write_image(png, rows);
  lib.write_end(png, nullptr);
  lib.destroy_write_struct(&png, &info);
  return true;
}

// The file's bytes as libpng reads them: never past their end, which is an error of the
// decoder's like any other.
struct PngSource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void read_png_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_library()->get_io_ptr(png));
  if (length > source->bytes.size() - source->at) png_library()->longjmp(png, 1);
  std::memcpy(data, source->bytes.data() + source->at, length);
  source->at += length;
}

// What the decoder gives its caller; it lives in the caller's frame, out of the longjmp's way.
struct Decoding {
  int max_width = 0;
  int max_height = 0;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool too_large = false;
  std::vector<std::uint8_t> rgb;
  std::vector<png_bytep> rows;
};

// As encode_png: nothing here may need a destructor. The pixels are only made room for once the
// header has said a size within the limits.
bool decode_png(const PngLibrary& lib, PngSource& source, Decoding& out) {
  png_structp png =
      lib.create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, report_png_error, ignore_png_warning);
  if (png == nullptr) return false;
  png_infop info = lib.create_info_struct(png);
  if (info == nullptr) {
    lib.destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(*lib.set_longjmp_fn(png, ::longjmp, sizeof(std::jmp_buf)))) {
    lib.destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  lib.set_read_fn(png, &source, read_png_bytes);
  lib.read_info(png, info);
  int depth = 0;
  int colour = 0;
  lib.get_IHDR(png, info, &out.width, &out.height, &depth, &colour, nullptr, nullptr, nullptr);
  if (out.width > static_cast<png_uint_32>(out.max_width) ||
      out.height > static_cast<png_uint_32>(out.max_height)) {
    out.too_large = true;
    lib.destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  lib.set_expand(png);
  lib.set_strip_16(png);
  lib.set_strip_alpha(png);
  lib.set_gray_to_rgb(png);
  lib.set_interlace_handling(png);
  lib.read_update_info(png, info);
  if (lib.get_rowbytes(png, info) != std::size_t{out.width} * 3) {
    lib.destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  out.rgb.assign(std::size_t{out.width} * out.height * 3, 0);
  out.rows.resize(out.height);
  for (png_uint_32 y = 0; y < out.height; ++y) {
    out.rows[y] = out.rgb.data() + std::size_t{y} * out.width * 3;
  }
  lib.read_image(png, out.rows.data());
  lib.destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

RgbPicture::RgbPicture(int width_in, int height_in, Rgb background)
    : width(width_in), height(height_in) {
  rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t at = 0; at < rgb.size(); at += 3) {
    rgb[at] = background.red;
    rgb[at + 1] = background.green;
    rgb[at + 2] = background.blue;
  }
}

Rgb RgbPicture::pixel(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) return {};
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                         3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

void RgbPicture::put(int x, int y, Rgb colour) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                         3;
  rgb[at] = colour.red;
  rgb[at + 1] = colour.green;
  rgb[at + 2] = colour.blue;
}

bool has_png_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), bytes.begin());
}

bool write_png_picture(int width, int height, std::span<const std::uint8_t> rgb,
                       const std::string& path) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    return false;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // libpng only reads the rows; its interface just lacks the const.
    rows[y] = const_cast<png_bytep>(rgb.data() + y * static_cast<std::size_t>(width) * 3);
  }
  const PngLibrary* library = png_library();
  if (library == nullptr) return false;
  return replace_file(path,
                      [library, width, height, &rows](FileWriter& out) {
                        return encode_png(*library, out, width, height, rows.data());
                      })
      .ok();
}

std::variant<RgbPicture, std::string> read_png_picture(std::span<const std::uint8_t> bytes,
                                                       int max_width, int max_height) {
  if (!has_png_signature(bytes)) return std::string("no PNG picture");
  const PngLibrary* library = png_library();
  if (library == nullptr) return std::string("the PNG library is missing");
  PngSource source{bytes};
  Decoding decoding;
  decoding.max_width = max_width;
  decoding.max_height = max_height;
  if (!decode_png(*library, source, decoding)) {
    if (decoding.too_large) {
      return "larger than " + std::to_string(max_width) + " x " + std::to_string(max_height) +
             " pixels";
    }
    return std::string("a damaged or unreadable PNG picture");
  }
  RgbPicture picture;
  picture.width = static_cast<int>(decoding.width);
  picture.height = static_cast<int>(decoding.height);
  picture.rgb = std::move(decoding.rgb);
  return picture;
}

}  // namespace qv
