#include "platform/terminal/screenshot.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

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

void report_png_error(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}
void ignore_png_warning(png_structp /*png*/, png_const_charp /*message*/) {}

// libpng reports errors by longjmp back to the setjmp here, so nothing in this function may need
// a destructor; the caller owns the rows and the file.
bool encode_png(std::FILE* file, png_bytepp rows) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, report_png_error, ignore_png_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, ScreenPicture::width, ScreenPicture::height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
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
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool encoded = encode_png(file, rows.data());
  const bool closed = std::fclose(file) == 0;
  return encoded && closed;
}

bool write_screenshot_png(const VirtualTerminal& terminal, const DisplayMemory& display,
                          const std::string& path) {
  return write_png(compose_screen(terminal, display), path);
}

}  // namespace qv
