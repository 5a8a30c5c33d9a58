#include "platform/terminal/screenshot.h"

namespace qv {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = static_cast<int>(cell_height);

// Does no range check, so callers must keep x and y inside the picture. Pixel (1, 1) starts at
// byte (1 * 640 + 1) * 3 = 1923.
void put(ScreenPicture& picture, int x, int y, Rgb colour) {
  const std::size_t at = (static_cast<std::size_t>(y) * ScreenPicture::width + x) * 3;
  picture.rgb[at] = colour.red;
  picture.rgb[at + 1] = colour.green;
  picture.rgb[at + 2] = colour.blue;
}

// Takes row and column counted from 1, as the terminal counts them: row 2, column 3 has its top
// left pixel at (16, 16). Only lit bits are written; dark ones keep the black the picture starts
// with.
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

}  // namespace

// The last pixel (639, 399) starts at byte (399 * 640 + 639) * 3 = 767997, which leaves exactly
// its three bytes before the end at 768000.
Rgb ScreenPicture::pixel(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) return {};
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

// The inversion runs after the glyph has been extended to 16 rows, so the dark rows below a text
// glyph become fully lit (0x00 to 0xFF) and reverse video fills the cell.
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
  return write_png_picture(ScreenPicture::width, ScreenPicture::height, picture.rgb, path);
}

bool write_screenshot_png(const VirtualTerminal& terminal, const DisplayMemory& display,
                          const std::string& path) {
  return write_png(compose_screen(terminal, display), path);
}

}  // namespace qv
