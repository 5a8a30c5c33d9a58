/*
 * Checks the picture made of a terminal's screen, first as pixels and then as a PNG file. The
 * tests write to a VirtualTerminal through feed and put, set plane bytes in a DisplayMemory, and
 * let compose_screen merge both into a ScreenPicture, whose cells picture_cell turns back into
 * glyph bits for comparison with the fonts. The file tests check the PNG header and what a failed
 * write leaves behind. The last test writes a sheet of glyphs to be judged by eye.
 */
#include "platform/terminal/screenshot.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/fault_conditions.h"

namespace qv {
namespace {

void feed(VirtualTerminal& terminal, std::string_view bytes) {
  for (char c : bytes) terminal.feed(static_cast<std::uint8_t>(c));
}

// ESC Y with the row and column, then the text.
void put(VirtualTerminal& terminal, int row, int column, std::string_view text) {
  // Rows and columns count from 1 and are sent with 0x1F added: row 1 is a space (0x20), row 25 is
  // "8" (0x38) and column 80 is "o" (0x6F).
  feed(terminal,
       std::string{"\x1bY"} + static_cast<char>(0x1F + row) + static_cast<char>(0x1F + column));
  feed(terminal, text);
}

// The 8 x 16 pixels of a cell of the picture, as lit (not background) bits.
CellGlyph picture_cell(const ScreenPicture& picture, int row, int column) {
  CellGlyph bits{};
  for (int scan = 0; scan < 16; ++scan) {
    for (int x = 0; x < 8; ++x) {
      if (picture.pixel((column - 1) * 8 + x, (row - 1) * 16 + scan) != screenshot_background) {
        // The leftmost pixel is the highest bit, as in the font's rows. Any colour but the
        // background counts as lit, so plane pixels would show up here too.
        bits[static_cast<std::size_t>(scan)] |= static_cast<std::uint8_t>(0x80 >> x);
      }
    }
  }
  return bits;
}

std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Screenshot, TextCellsShowTheFontAndReverseInvertsTheWholeCell) {
  VirtualTerminal terminal;
  put(terminal, 1, 1, "A");
  // ESC p turns reverse video on and ESC q off, so column 33 is plain, 34 is reversed and 35 stays
  // unwritten.
  put(terminal, 7, 33, "g\x1bpg\x1bq");
  put(terminal, 24, 80, "~");
  // The literal is split because F is a hex digit and would be read as part of the escape.
  feed(terminal,
       "\x1b"
       "F");
  // ESC F acts on characters written from now on; the "g" put down earlier must keep its text
  // glyph. The four characters land in columns 5 to 8, the last one reversed.
  put(terminal, 12, 5, "f`a\x1bpc");
  const ScreenPicture picture = compose_screen(terminal, DisplayMemory{});

  EXPECT_EQ(picture_cell(picture, 1, 1), text_cell_glyph('A'));
  EXPECT_EQ(picture_cell(picture, 7, 33), text_cell_glyph('g'));
  EXPECT_EQ(picture_cell(picture, 24, 80), text_cell_glyph('~'));
  CellGlyph inverted = text_cell_glyph('g');
  // The complement is computed as an int, so it is cut back to eight bits.
  for (auto& row : inverted) row = static_cast<std::uint8_t>(~row);
  EXPECT_EQ(picture_cell(picture, 7, 34), inverted);
  EXPECT_EQ(picture_cell(picture, 7, 35), CellGlyph{});

  EXPECT_EQ(picture_cell(picture, 12, 5), graphics_cell_glyph('f'));
  EXPECT_EQ(picture_cell(picture, 12, 6), graphics_cell_glyph('`'));
  EXPECT_EQ(picture_cell(picture, 12, 7), graphics_cell_glyph('a'));
  CellGlyph reverse_corner = graphics_cell_glyph('c');
  for (auto& row : reverse_corner) row = static_cast<std::uint8_t>(~row);
  EXPECT_EQ(picture_cell(picture, 12, 8), reverse_corner);

  EXPECT_EQ(picture.pixel(3, 0), screenshot_text_colour);  // the apex of the 'A'
  EXPECT_EQ(picture.pixel(2, 0), screenshot_background);
}

TEST(Screenshot, PlanesShowAsColourBitsOnTopOnceVideoIsEnabled) {
  VirtualTerminal terminal;
  put(terminal, 3, 11, "\x1bp ");  // a lit reverse cell under the plane pixels
  DisplayMemory display;
  // Text line 2, byte column 10, scan line 5: the cell of row 3, column 11.
  const std::uint16_t offset = 2 * 0x800 + 5 * 0x80 + 10;
  display.write(0xC000, offset, 0x81);  // blue at both ends
  display.write(0xD000, offset, 0x01);
  display.write(0xE000, offset, 0x01);                       // rightmost pixel in all three planes
  display.write(0xE000, 24 * 0x800 + 15 * 0x80 + 79, 0x80);  // last scan line of line 25

  EXPECT_EQ(compose_screen(terminal, display).pixel(80, 2 * 16 + 5), screenshot_text_colour)
      << "planes show before the video control port is written";

  // From here on a plane pixel replaces the text pixel below it: x = 80 turns pure blue, x = 87
  // has all three planes and is white, and x = 81 has none and keeps the text colour.
  display.write_port(0xD8, 8);
  const ScreenPicture picture = compose_screen(terminal, display);
  const int y = 2 * 16 + 5;
  EXPECT_EQ(picture.pixel(80, y), (Rgb{0, 0, 0xFF}));
  EXPECT_EQ(picture.pixel(87, y), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(picture.pixel(81, y), screenshot_text_colour);
  EXPECT_EQ(picture.pixel(79 * 8, 399), (Rgb{0xFF, 0, 0}));
}

TEST(Screenshot, LineTwentyFiveShowsOnlyWhileEnabled) {
  VirtualTerminal terminal;
  feed(terminal, "\x1bx1");
  put(terminal, 25, 1, "\x1bpStatus");
  // ESC x 1 has switched the line on, so the picture must match the terminal's own cell.
  EXPECT_EQ(picture_cell(compose_screen(terminal, DisplayMemory{}), 25, 1),
            cell_pixels(terminal.cell(25, 1)));
  feed(terminal, "\x1by1");
  ASSERT_EQ(terminal.cell(25, 1).ch, 'S') << "the terminal keeps the line while it is off";
  EXPECT_EQ(picture_cell(compose_screen(terminal, DisplayMemory{}), 25, 1), CellGlyph{});
}

TEST(Screenshot, WritesA640By400RgbPng) {
  VirtualTerminal terminal;
  put(terminal, 1, 1, "Hello");
  const std::string path = ::testing::TempDir() + "screenshot_test.png";
  ASSERT_TRUE(write_screenshot_png(terminal, DisplayMemory{}, path));
  const auto bytes = read_file(path);
  // The signature takes 8 bytes and the IHDR chunk 25 (length, type, 13 bytes of data, checksum),
  // so the fixed positions read below all exist.
  ASSERT_GT(bytes.size(), 33u);
  const std::vector<unsigned char> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8), signature);
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  // PNG stores numbers with the high byte first: 0, 0, 2, 0x80 is 2 * 256 + 128 = 640.
  auto word = [&](std::size_t at) {
    return bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
  };
  EXPECT_EQ(word(16), 640);
  EXPECT_EQ(word(20), 400);
  EXPECT_EQ(bytes[24], 8);  // bit depth
  EXPECT_EQ(bytes[25], 2);  // colour type RGB
  std::filesystem::remove(path);
}

TEST(Screenshot, ReportsFilesThatCannotBeWritten) {
  VirtualTerminal terminal;
  const DisplayMemory display;
  EXPECT_FALSE(write_screenshot_png(terminal, display, "/nonexistent-directory/shot.png"));
  EXPECT_FALSE(write_screenshot_png(terminal, display, ::testing::TempDir()));  // a directory
  if (std::filesystem::exists("/dev/full")) {  // a device is no picture: refused unopened
    EXPECT_FALSE(write_screenshot_png(terminal, display, "/dev/full"));
  }
}

// A write that fails on the way leaves the older file whole under the name, and nothing beside
// it: the picture is written to a temporary file that only a complete write renames.
TEST(Screenshot, AWriteThatFailsLeavesTheOlderFile) {
  const std::filesystem::path folder = ::testing::TempDir() + "screenshot_failing_write";
  // Leftovers of a run that was broken off would upset the count of directory entries below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "shot.png";
  // The temporary stream closes at the end of the statement, so the older picture is on disk
  // before the limit applies.
  std::ofstream(path, std::ios::binary) << "an older picture";
  ScreenPicture noise;  // does not compress, so libpng itself meets the failing write
  std::uint32_t state = 12345;
  for (auto& byte : noise.rgb) {
    state = state * 1103515245u + 12345u;
    // The top byte is used because the low bits of such a generator repeat after short periods and
    // might compress.
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  {
    // Holds only to the end of the block, so the same picture can be written in full afterwards.
    const test::FileSizeLimit limit(64 * 1024);  // the noise takes about 750 KiB
    EXPECT_FALSE(write_png(noise, path.string()));
  }
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older picture");
  // Just shot.png; a temporary file left behind would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  EXPECT_TRUE(write_png(noise, path.string()));
  // Shows that the limit really stood in the way of the first attempt.
  EXPECT_GT(std::filesystem::file_size(path), 64U * 1024);
  std::filesystem::remove_all(folder);
}

// Leaves screens/glyphs.png in the working directory for a person to look at: every character
// of the font, the graphics set, a box, reverse video and a glyph drawn into the planes.
TEST(Screenshot, WritesTheGlyphSheet) {
  DisplayMemory display;
  VirtualTerminal terminal(&display);
  feed(terminal, "\x1bx1");
  put(terminal, 1, 1, "Text font, 0x20 to 0x7E:");
  for (int code = 0x20; code <= 0x7E; ++code) {
    const int index = code - 0x20;
    // 32 characters to a row with a blank column between them: "A" has the index 33 and lands in
    // row 3, column 3.
    put(terminal, 2 + index / 32, 1 + 2 * (index % 32), std::string(1, static_cast<char>(code)));
  }
  put(terminal, 6, 1, "Graphics (ESC F), 0x5E to 0x7E:");
  feed(terminal,
       "\x1b"
       "F");
  for (int code = 0x5E; code <= 0x7E; ++code) {
    put(terminal, 7, 1 + 2 * (code - 0x5E), std::string(1, static_cast<char>(code)));
  }
  // With the corners and the middle piece the edge is 1 + 19 + 1 + 18 + 1 = 40 columns wide, which
  // puts the divider in column 21.
  const std::string left(19, 'a');
  const std::string right(18, 'a');
  put(terminal, 9, 1, "f" + left + "a" + right + "c");
  put(terminal, 10, 1, "`");
  put(terminal, 10, 40, "`");
  put(terminal, 11, 1, "v" + left + "s" + right + "t");
  put(terminal, 12, 1, "`");
  put(terminal, 12, 21, "`");
  put(terminal, 12, 40, "`");
  put(terminal, 13, 1, "e" + left + "u" + right + "d");
  put(terminal, 9, 44, "iiiiiiii  lmnopqr_  xyxy  zzzz");
  put(terminal, 10, 44, "iiiiiiii  ppppqqqq  yxyx  |  }");
  put(terminal, 11, 44, "^^^ hhh  g j k ~     www  {{{{");
  // Back to the text font; otherwise small letters in the labels would come out as graphics.
  feed(terminal, "\x1bG");
  put(terminal, 10, 3, "The quick brown fox jumps");
  put(terminal, 12, 3, "Left pane");
  put(terminal, 12, 23, "Right pane");
  put(terminal, 15, 1, "\x1bp Reverse video, 80 x 25 \x1bq  normal: {[(<$@#&%*+=>)]} g;j:p,q.y!");
  put(terminal, 17, 1, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 ?!'\"`~^_|\\/");
  put(terminal, 18, 1, "the quick brown fox jumps over the lazy dog. Typography: gjpqy mwMW");
  put(terminal, 20, 1, "Planes (font editor glyph 'A' in all planes, then red, green, blue):");
  // "8" and the space address row 25, column 1, which is visible because ESC x 1 was sent at the
  // start.
  feed(terminal, "\x1bY8 \x1bp Line 25 status \x1bq");
  display.write_port(0xD8, 8);
  const Glyph& glyph = ram_font_glyph('A');
  // Each entry is one copy of the glyph and the planes it goes into; a zero marks an unused place
  // and is skipped.
  const std::array<std::array<std::uint16_t, 3>, 4> placements{
      {{0xE000, 0xD000, 0xC000}, {0xE000, 0, 0}, {0xD000, 0, 0}, {0xC000, 0, 0}}};
  for (std::size_t i = 0; i < placements.size(); ++i) {
    for (const std::uint16_t segment : placements[i]) {
      if (segment == 0) continue;
      for (std::size_t row = 0; row < glyph.size(); ++row) {
        const auto offset = static_cast<std::uint16_t>(20 * 0x800 + row * 0x80 + 2 * i);
        display.write(segment, offset, glyph[row]);
      }
    }
  }
  std::filesystem::create_directories("screens");
  // Only the success of the write is checked, not the picture itself.
  EXPECT_TRUE(write_screenshot_png(terminal, display, "screens/glyphs.png"));
}

}  // namespace
}  // namespace qv
