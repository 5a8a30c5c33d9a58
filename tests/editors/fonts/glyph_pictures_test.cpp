// The font editor through the translating painter on a sixel terminal, at the cell sizes of
// common terminal fonts: every lit pixel of every glyph the program draws must be in the picture
// the host gets, every unlit one left unpainted, and no picture drawn over text.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "editors/editor_list.h"
#include "platform/device/host_console.h"
#include "platform/device/key_codes.h"
#include "platform/device/key_feed.h"
#include "platform/os/pause.h"
#include "platform/terminal/terminal_painter.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/host_terminal_model.h"
#include "support/scenario.h"
#include "support/sixel_pixels.h"
#include "support/string_sink.h"

namespace qv {
namespace {

using KeptBytes = test::StringSink;

// Keys one at a time; before handing out key n it calls the check named for n (once), when the
// painter has just brought the host up to date.
class CheckedKeys final : public KeyFeed {
 public:
  void key(std::uint8_t code) { keys_.push_back(code); }
  void check_here(std::function<void()> check) { checks_[keys_.size()] = std::move(check); }
  std::optional<InputEvent> poll() override { return std::nullopt; }
  InputEvent wait() override {
    if (const auto found = checks_.find(next_); found != checks_.end()) {
      const std::function<void()> check = std::move(found->second);
      checks_.erase(found);
      check();
    }
    if (next_ >= keys_.size()) return InputEvent::end();
    return InputEvent::key(keys_[next_++]);
  }

 private:
  std::vector<std::uint8_t> keys_;
  std::map<std::size_t, std::function<void()>> checks_;
  std::size_t next_ = 0;
};

struct CellSize {
  int width;
  int height;
  bool light = false;  // a light terminal, which says its text is black
};

// The picture against the cell's three planes: P2 = 1, each glyph pixel a block of whole factors
// of host pixels, centred where the picture is larger than the glyph; lit pixels in the planes'
// colour (the terminal's text colour for all three), nothing else painted.
testing::AssertionResult shows_every_pixel(const std::string& text, const DisplayMemory& display,
                                           std::size_t line, std::size_t column, CellSize cell) {
  const auto image = test::read_sixel_pixels(text);
  if (!image) return testing::AssertionFailure() << "not a sixel picture";
  if (image->background != 1) return testing::AssertionFailure() << "unlit pixels are painted";
  const int fx = std::max(1, cell.width / 8);
  const int fy = std::max(1, cell.height / 9);
  if (image->width < 8 * fx || image->height < 9 * fy) {
    return testing::AssertionFailure()
           << "a picture of " << image->width << " x " << image->height << " cannot hold the glyph";
  }
  const int left = (image->width - 8 * fx) / 2;
  const int top = (image->height - 9 * fy) / 2;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      std::int32_t expected = test::not_painted;
      const int gx = (x - left) / fx;
      const int gy = (y - top) / fy;
      if (x >= left && y >= top && gx < 8 && gy < 9) {
        int colour = 0;
        for (std::size_t plane = 0; plane < DisplayMemory::plane_count; ++plane) {
          const auto row = display.cell_row(plane, line, column, static_cast<std::size_t>(gy));
          if ((row & (0x80U >> gx)) != 0) colour |= 0xFF << (8 * plane);
        }
        if (colour != 0) expected = colour == 0xFFFFFF && cell.light ? 0 : colour;
      }
      if (image->at(x, y) != expected) {
        return testing::AssertionFailure()
               << "host pixel " << x << "," << y << " is " << image->at(x, y) << ", wanted "
               << expected << " (-1: not painted)";
      }
    }
  }
  return testing::AssertionSuccess();
}

class GlyphPictures : public testing::TestWithParam<CellSize> {
 protected:
  // The host as the bytes so far leave it: every glyph cell a picture that holds all of its
  // pixels, every picture over blank H19 cells, the text as the H19 has it.
  void check_screen(const std::string& when, int at_least) {
    SCOPED_TRACE(when);
    const CellSize cell = GetParam();
    test::HostModel host(25, 80);
    host.set_cell_pixels(cell.width, cell.height);
    host.feed(sink.bytes);
    int pictures = 0;
    for (int row = 1; row <= 24; ++row) {
      ASSERT_EQ(host.text(row), test::expected_row(painter->screen(), row)) << "row " << row;
      for (int column = 1; column <= 80; ++column) {
        const int image = host.at(row, column).image;
        if (image >= 0) {
          ASSERT_EQ(painter->screen().cell(row, column).ch, ' ')
              << "a picture over text at " << row << "," << column;
        }
        const auto line = static_cast<std::size_t>(row - 1);
        const auto byte_column = static_cast<std::size_t>(column - 1);
        if (!display.cell_has_pixels(line, byte_column)) continue;
        ASSERT_GE(image, 0) << "no picture at " << row << "," << column;
        ASSERT_TRUE(column == 1 || host.at(row, column - 1).image != image)
            << "the picture at " << row << "," << column << " starts further left";
        ASSERT_TRUE(shows_every_pixel(host.picture_texts()[static_cast<std::size_t>(image)],
                                      display, line, byte_column, cell))
            << "at " << row << "," << column;
        ++pictures;
      }
    }
    EXPECT_GE(pictures, at_least);
    EXPECT_EQ(host.unknown(), std::vector<std::string>{});
  }

  KeptBytes sink;
  DisplayMemory display;
  std::unique_ptr<TerminalPainter> painter;
};

TEST_P(GlyphPictures, TheFontTableAndThePixelEditorShowEveryPixel) {
  const CellSize cell = GetParam();
  test::Scenario scenario;
  const TerminfoCaps caps = [] {
    CapabilityTable table;
    table.known = false;
    return TerminfoCaps(table);
  }();
  PainterOptions options;
  options.utf8 = true;
  options.rows = 25;
  painter = std::make_unique<TerminalPainter>(sink, caps, display, options);
  painter->enable_sixel(cell.width, cell.height);
  if (cell.light) painter->set_glyph_colour(Rgb{0, 0, 0});

  CheckedKeys keys;
  for (const std::uint8_t k : {key::ret, key::f(4), key::f(0)}) keys.key(k);
  // The table of 256 glyphs with their marks, every one a picture.
  keys.check_here([this] { check_screen("font table", 256); });
  for (const std::uint8_t k : {key::ret, key::f(1), std::uint8_t{'A'}}) keys.key(k);
  keys.check_here([this] { check_screen("pixel editor", 2); });
  // A flip changes the sample under the box: the new picture replaces the old one whole.
  keys.key('x');
  keys.check_here([this] { check_screen("a pixel flipped", 2); });
  keys.key(key::right);
  keys.key('x');
  keys.check_here([this] { check_screen("another", 2); });

  HostConsole device(*painter, keys);
  NoPause pauser;
  Console console(device, display, pauser);
  Session session(console, scenario.files());
  run_program(session, editor_list());
}

INSTANTIATE_TEST_SUITE_P(CellSizes, GlyphPictures,
                         testing::Values(CellSize{6, 13}, CellSize{8, 16}, CellSize{10, 20},
                                         CellSize{6, 13, true}, CellSize{10, 20, true}),
                         [](const testing::TestParamInfo<CellSize>& size) {
                           return std::to_string(size.param.width) + "x" +
                                  std::to_string(size.param.height) +
                                  (size.param.light ? "Light" : "");
                         });

}  // namespace
}  // namespace qv
