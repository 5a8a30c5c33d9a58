// The real program on a pseudo-terminal that plays a sixel terminal with a light background:
// it reports its cells in pixels (xterm's default font, 6 x 13) and answers the program's
// questions about sixel and its text colour. The pixel editor's sample of 'A' must come out with
// every pixel of the glyph, in the terminal's text colour, the rest left unpainted.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/ram_font.h"
#include "program_folder.h"
#include "support/host_terminal_model.h"
#include "support/pty_process.h"
#include "support/sixel_pixels.h"

namespace qv {
namespace {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 13;

class GlyphPicturesOnATerminal : public test::ProgramFolder {};

TEST_F(GlyphPicturesOnATerminal, ThePixelEditorsSampleHasEveryPixelInTheTextColour) {
  test::PtyProcess program({QVCONFIG_BINARY}, folder, {25, 80, 80 * kCellWidth, 25 * kCellHeight},
                           {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
  ASSERT_TRUE(program.started());
  std::string screen = program.read_until_quiet();
  ASSERT_NE(screen.find("\x1b]10;?"), std::string::npos) << "the text colour is asked for";
  ASSERT_NE(screen.find("\x1b[c"), std::string::npos) << "sixel is asked for";
  // The terminal's answers, dark grey text and sixel among its attributes, then the keys: the
  // drive prompt, the font editor (F4), a glyph to change (F1) and 'A'.
  program.type("\x1b]10;rgb:3333/3333/3333\x1b\\\x1b[?62;4;22c");
  screen += program.read_until_quiet();
  for (const char* key : {"\r", "\x1bOS", "\x1bOP", "A"}) {
    program.type(key);
    screen += program.read_until_quiet();
  }

  test::HostModel host(25, 80);
  host.set_cell_pixels(kCellWidth, kCellHeight);
  host.feed(screen);
  ASSERT_NE(host.trimmed(14).find("RAM Font"), std::string::npos) << host.trimmed(14);
  // Under the middle of the RAM Font box, on the line below it, reaching over the blank cell
  // to its right.
  const int image = host.at(12, 25).image;
  ASSERT_GE(image, 0) << host.trimmed(12);
  EXPECT_EQ(host.at(12, 26).image, image);
  const auto picture =
      test::read_sixel_pixels(host.picture_texts().at(static_cast<std::size_t>(image)));
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->background, 1);
  ASSERT_EQ(picture->width, 8);
  ASSERT_EQ(picture->height, kCellHeight);
  const Glyph& a = ram_font_glyph('A');
  const int top = (kCellHeight - 9) / 2;
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      const bool lit =
          y >= top && y < top + 9 && (a[static_cast<std::size_t>(y - top)] & (0x80U >> x)) != 0;
      EXPECT_EQ(picture->at(x, y), lit ? 0x333333 : test::not_painted) << x << "," << y;
    }
  }
  program.hang_up();
}

}  // namespace
}  // namespace qv
