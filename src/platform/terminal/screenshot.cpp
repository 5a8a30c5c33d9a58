#include "platform/terminal/screenshot.h"

#include <dlfcn.h>
#include <png.h>

#include <csetjmp>

#include "platform/os/replace_file.h"

namespace qv {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = static_cast<int>(cell_height);

void put(ScreenPicture& picture, int x, int y, Rgb colour) {
  const std::size_t at = (static_cast<std::size_t>(y) * ScreenPicture::width + x) * 3;
  picture.rgb[at] = colour.red;
  picture.rgb[at + 1] = colour.green;
  picture.rgb[at + 2] = colour.blue;
}

void draw_cell(ScreenPicture& picture, int row, int column, const CellGlyph& pixels) {
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  for (int scan = 0; scan < kCellHeight; ++scan) {
    const std::uint8_t bits = pixels[static_cast<std::size_t>(scan)];
    for (int x = 0; x < kCellWidth; ++x) {
      if (bits & (0x80 >> x)) put(picture, left + x, top + scan, screenshot_text_colour);
    }
  }
}

void draw_planes(ScreenPicture& picture, const DisplayMemory& display) {
  for (std::size_t line = 0; line < VirtualTerminal::rows; ++line) {
    for (std::size_t column = 0; column < VirtualTerminal::columns; ++column) {
      if (!display.cell_has_pixels(line, column)) continue;
      for (std::size_t scan = 0; scan < cell_height; ++scan) {
        const std::uint8_t blue = display.cell_row(0, line, column, scan);
        const std::uint8_t green = display.cell_row(1, line, column, scan);
        const std::uint8_t red = display.cell_row(2, line, column, scan);
        for (int x = 0; x < kCellWidth; ++x) {
          const unsigned bit = 0x80u >> x;
          if (((blue | green | red) & bit) == 0) continue;
          const Rgb colour{static_cast<std::uint8_t>(red & bit ? 0xFF : 0),
                           static_cast<std::uint8_t>(green & bit ? 0xFF : 0),
                           static_cast<std::uint8_t>(blue & bit ? 0xFF : 0)};
          put(picture, static_cast<int>(column) * kCellWidth + x,
              static_cast<int>(line * cell_height + scan), colour);
        }
      }
    }
  }
}

// The library's functions the encoder calls, each found by its name.
struct PngLibrary {
  decltype(&png_create_write_struct) create_write_struct = nullptr;
  decltype(&png_create_info_struct) create_info_struct = nullptr;
  decltype(&png_destroy_write_struct) destroy_write_struct = nullptr;
  decltype(&png_set_longjmp_fn) set_longjmp_fn = nullptr;
  decltype(&png_longjmp) longjmp = nullptr;
  decltype(&png_set_write_fn) set_write_fn = nullptr;
  decltype(&png_get_io_ptr) get_io_ptr = nullptr;
  decltype(&png_set_IHDR) set_IHDR = nullptr;
  decltype(&png_write_info) write_info = nullptr;
  decltype(&png_write_image) write_image = nullptr;
  decltype(&png_write_end) write_end = nullptr;
};

#ifdef QV_LINKED_LIBRARIES
// A program linked whole has the library inside: nothing to load, nothing to miss.
const PngLibrary* png_library() {
  static const PngLibrary linked{
      &png_create_write_struct,
      &png_create_info_struct,
      &png_destroy_write_struct,
      &png_set_longjmp_fn,
      &png_longjmp,
      &png_set_write_fn,
      &png_get_io_ptr,
      &png_set_IHDR,
      &png_write_info,
      &png_write_image,
      &png_write_end,
  };
  return &linked;
}
#else
// In a dynamically linked build the PNG library is loaded when a picture is written and only
// then: most runs write none, and every library linked is paid for at each start. The name is
// the soname of the library the program was built against.
#define QV_STRING_OF(x) #x
#define QV_STRING(x) QV_STRING_OF(x)
constexpr const char* png_soname =
    "libpng" QV_STRING(PNG_LIBPNG_VER_DLLNUM) ".so." QV_STRING(PNG_LIBPNG_VER_SONUM);
#undef QV_STRING
#undef QV_STRING_OF

template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

// Loaded once for the process and kept; nothing when the library or a function is missing.
const PngLibrary* png_library() {
  static const PngLibrary* const library = []() -> const PngLibrary* {
    void* handle = ::dlopen(png_soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static PngLibrary png;
    const bool found = find(handle, "png_create_write_struct", png.create_write_struct) &&
                       find(handle, "png_create_info_struct", png.create_info_struct) &&
                       find(handle, "png_destroy_write_struct", png.destroy_write_struct) &&
                       find(handle, "png_set_longjmp_fn", png.set_longjmp_fn) &&
                       find(handle, "png_longjmp", png.longjmp) &&
                       find(handle, "png_set_write_fn", png.set_write_fn) &&
                       find(handle, "png_get_io_ptr", png.get_io_ptr) &&
                       find(handle, "png_set_IHDR", png.set_IHDR) &&
                       find(handle, "png_write_info", png.write_info) &&
                       find(handle, "png_write_image", png.write_image) &&
                       find(handle, "png_write_end", png.write_end);
    return found ? &png : nullptr;
  }();
  return library;
}
#endif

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
bool encode_png(const PngLibrary& lib, FileWriter& out, png_bytepp rows) {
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
  lib.set_IHDR(png, info, ScreenPicture::width, ScreenPicture::height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib.write_info(png, info);
  lib.write_image(png, rows);
  lib.write_end(png, nullptr);
  lib.destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Rgb ScreenPicture::pixel(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) return {};
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

CellGlyph cell_pixels(const Cell& cell) {
  CellGlyph pixels = cell.graphics ? graphics_cell_glyph(cell.ch) : text_cell_glyph(cell.ch);
  if (cell.reverse) {
    for (auto& row : pixels) row = static_cast<std::uint8_t>(~row);
  }
  return pixels;
}

ScreenPicture compose_screen(const VirtualTerminal& terminal, const DisplayMemory& display) {
  ScreenPicture picture;
  const int text_rows =
      terminal.line25_enabled() ? VirtualTerminal::rows : VirtualTerminal::rows - 1;
  for (int row = 1; row <= text_rows; ++row) {
    for (int column = 1; column <= VirtualTerminal::columns; ++column) {
      draw_cell(picture, row, column, cell_pixels(terminal.cell(row, column)));
    }
  }
  if (display.video_enabled()) draw_planes(picture, display);
  return picture;
}

bool write_png(const ScreenPicture& picture, const std::string& path) {
  if (picture.rgb.size() != std::size_t{ScreenPicture::width} * ScreenPicture::height * 3) {
    return false;
  }
  std::vector<png_bytep> rows(ScreenPicture::height);
  for (int y = 0; y < ScreenPicture::height; ++y) {
    // libpng only reads the rows; its interface just lacks the const.
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
        picture.rgb.data() + static_cast<std::size_t>(y) * ScreenPicture::width * 3);
  }
  const PngLibrary* library = png_library();
  if (library == nullptr) return false;
  return replace_file(path, [library, &rows](
                                FileWriter& out) { return encode_png(*library, out, rows.data()); })
      .ok();
}

bool write_screenshot_png(const VirtualTerminal& terminal, const DisplayMemory& display,
                          const std::string& path) {
  return write_png(compose_screen(terminal, display), path);
}

}  // namespace qv
