#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/display_memory.h"
#include "platform/terminal/png_picture.h"
#include "platform/terminal/ram_font.h"
#include "platform/terminal/virtual_terminal.h"

namespace qv {

// Console text is pale grey rather than white, so that pixels the program puts into the display
// planes (white when all three planes are lit) stand out from it.
inline constexpr Rgb screenshot_text_colour{0xC8, 0xC8, 0xC8};
inline constexpr Rgb screenshot_background{0, 0, 0};

// A picture of the screen, 3 bytes per pixel (red, green, blue), rows top to bottom.
struct ScreenPicture {
  static constexpr int width = VirtualTerminal::columns * 8;               // 640
  static constexpr int height = VirtualTerminal::rows * int{cell_height};  // 400
  std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(std::size_t{width} * height * 3);

  // x from 0 to 639, y from 0 to 399; outside the picture gives black.
  Rgb pixel(int x, int y) const;
};

// The 8 x 16 pixels of one character cell as the console text shows it, without the display
// planes: the glyph of the program's own font (the graphics form for graphics cells), inverted
// over the whole cell for reverse video.
CellGlyph cell_pixels(const Cell& cell);

// The whole screen: 80 x 25 cells of 8 x 16 pixels. Line 25 shows text only while it is enabled,
// as on the terminal. The three display planes are laid over the text wherever any of them has a
// lit pixel, as colour bits: plane 0 (segment 0xC000) blue, plane 1 (0xD000) green, plane 2
// (0xE000) red, so the program's usual same-glyph-in-every-plane writes come out white. As on the
// machine, the planes show only once the video control port has been written.
ScreenPicture compose_screen(const VirtualTerminal& terminal, const DisplayMemory& display);

// Writes the picture as an 8-bit RGB PNG, in the careful replacement every file of the program
// gets (replace_file): the name holds the older file or the new picture whole, never a torn one,
// and what is not a regular file is refused unopened. False when it was not written.
bool write_png(const ScreenPicture& picture, const std::string& path);

bool write_screenshot_png(const VirtualTerminal& terminal, const DisplayMemory& display,
                          const std::string& path);

}  // namespace qv
