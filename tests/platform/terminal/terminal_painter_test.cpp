#include "platform/terminal/terminal_painter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "editors/editor_list.h"
#include "platform/device/host_console.h"
#include "platform/device/key_feed.h"
#include "platform/os/pause.h"
#include "platform/terminal/ram_font.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/host_terminal_model.h"
#include "support/scenario.h"
#include "support/string_sink.h"

namespace qv {
namespace {

using test::HostModel;
using test::same_screen;

using BufferSink = test::StringSink;

// xterm's strings, as an unknown terminal gets them.
TerminfoCaps xterm_caps() {
  CapabilityTable table;
  // A table marked unknown, with no strings of its own, makes TerminfoCaps fall back on xterm's,
  // so these tests do not depend on a terminal entry of the machine they run on.
  table.known = false;
  return TerminfoCaps(table);
}

// The H19's direct cursor address: ESC Y, then row and column, each counted from 1 and sent as a
// character from the space upwards. go(1, 1) ends in two spaces (0x1F + 1 = 0x20), go(24, 75) in
// '7' and 'j' (0x37 and 0x6A).
std::string go(int row, int column) {
  return {'\x1b', 'Y', static_cast<char>(0x1F + row), static_cast<char>(0x1F + column)};
}

// Starts a session: until the painter has seen this, it leaves the host alone.
constexpr std::string_view kStart = "\x1by?";
// Ends the session: the host goes back to its normal screen, and the program's last text is kept
// there.
constexpr std::string_view kEnd = "\x1bx?";

// A painter between a program and a model host.
struct Rig {
  // Members are built in the order of their declaration below, whatever the order of this list.
  // The host must read the rows and columns before the painter's initializer moves options away,
  // and the painter is handed sink, caps and display, so it has to stay the last member.
  explicit Rig(PainterOptions options = {}, TerminfoCaps capabilities = xterm_caps())
      : caps(std::move(capabilities)),
        host(options.rows, options.columns),
        painter(sink, caps, display, std::move(options)) {}

  // Only the painter gets these bytes; the host sees their effect after flush() or deliver().
  void program(std::string_view bytes) {
    for (const char c : bytes) painter.put_byte(static_cast<std::uint8_t>(c));
  }
  // Flushes and hands what was sent to the host; returns it.
  std::string flush() {
    painter.flush();
    return deliver();
  }
  std::string resize(int rows, int columns) {
    // The host changes size first, because the painter's repaint is meant for the new size and
    // deliver() feeds it to the host right after.
    host.resize(rows, columns);
    painter.resize(rows, columns);
    return deliver();
  }
  std::string deliver() {
    host.feed(sink.bytes);
    std::string sent;
    // The swap leaves the sink empty, so each byte reaches the host once, and an empty result
    // means the painter sent nothing since the last delivery.
    std::swap(sent, sink.bytes);
    return sent;
  }
  // Draws a glyph as the font editor does: the video port, then the same rows in every plane.
  void draw(const Glyph& glyph, int row, int column) {
    // Without this write to the port the pixels below would stay hidden.
    display.write_port(DisplayMemory::video_control_port, DisplayMemory::video_control_value);
    // The same rows in all three planes make the glyph white on black.
    for (const std::uint16_t segment : {0xE000, 0xD000, 0xC000}) {
      for (std::size_t scan = 0; scan < glyph.size(); ++scan) {
        display.write(segment,
                      static_cast<std::uint16_t>((row - 1) * 0x800 + scan * 0x80 + column - 1),
                      glyph[scan]);
      }
    }
  }

  TerminfoCaps caps;
  DisplayMemory display;
  BufferSink sink;
  HostModel host;
  TerminalPainter painter;
};

PainterOptions utf8_options(int rows = 24, int columns = 80) {
  PainterOptions options;
  options.rows = rows;
  options.columns = columns;
  options.utf8 = true;
  return options;
}

// ESC stands in a literal of its own before E and F, because both are hex digits: "\x1bE" would be
// read as one escape with the value 0x1BE. The text has reverse video, a box in graphics mode and
// text in the bottom row, and leaves the cursor at row 12, column 37, just after the prompt.
const std::string kMenu =
    "\x1b"
    "E\x1bpError In Something\x1bq\r\n"
    "F0   Show Standard Font Table         F5   Show Auxiliary Font Table\r\n"
    "F1   Change Individual Standard Font  F6   Change Individual Auxiliary Font\r\n\n"
    "\x1b"
    "F"
    "faaaaac\r\n` h X `\r\neaaaaad\x1bG\r\n"
    "RETURN  Return To Main Menu\r\n" +
    go(24, 1) + "bottom row" + go(24, 75) + "right" + go(12, 30) + "Enter: ";

TEST(TerminalPainter, FirstPaintShowsTheScreenOnTheAlternateScreen) {
  Rig rig(utf8_options());
  rig.program(kStart);
  rig.program(kMenu);
  rig.flush();
  EXPECT_TRUE(rig.host.alternate());
  EXPECT_TRUE(rig.painter.on_alternate_screen());
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  // The extra line feed after the F1 line puts the box on row 5. In graphics mode f, a, c and `
  // draw its corners, lines and sides and h the arrow, while X stays a letter.
  EXPECT_EQ(rig.host.text(5, 1, 7), "┌─────┐");
  EXPECT_EQ(rig.host.text(6, 1, 7), "│ → X │");
  // Nothing changed: nothing sent.
  EXPECT_EQ(rig.flush(), "");
}

TEST(TerminalPainter, NothingIsPaintedOutsideTheSession) {
  Rig rig(utf8_options());
  rig.program("before the session");
  EXPECT_EQ(rig.flush(), "");
  EXPECT_FALSE(rig.host.alternate());
}

TEST(TerminalPainter, ChangesGoOutAloneAndAttributesOnlyWhenTheyChange) {
  Rig rig(utf8_options());
  rig.program(kStart);
  rig.program(kMenu);
  rig.flush();

  // An echoed key lands where the cursor already is: the key alone goes out.
  rig.program("7");
  EXPECT_EQ(rig.flush(), "7");
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));

  // The " V" in normal video keeps RE and ERSE apart as two reverse runs, which the count below
  // relies on. The last address puts the cursor back at column 38, where the echoed 7 had left it.
  rig.program(go(3, 6) + "Alter" + go(20, 1) + "\x1bpRE\x1bq V\x1bpERSE\x1bq" + go(12, 38));
  const std::string sent = rig.flush();
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  // The program sent 32 bytes; the host's cursor addresses are longer than the H19's.
  EXPECT_LT(sent.size(), 50U) << sent;
  // Two reverse runs: each switched on once and off once.
  std::size_t on = 0;
  for (auto at = sent.find("\x1b[7m"); at != std::string::npos; at = sent.find("\x1b[7m", at + 1)) {
    ++on;
  }
  EXPECT_EQ(on, 2U);

  // Erasing the end of a line and of the page.
  rig.program(go(2, 10) + "\x1bK" + go(5, 3) + "\x1bJ");
  rig.flush();
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
}

TEST(TerminalPainter, ANewScreenCostsNoMoreThanTheProgramSent) {
  Rig rig(utf8_options());
  rig.program(kStart);
  rig.program(kMenu);
  rig.flush();
  // The text starts by clearing the screen, so the old menu has to vanish as well, and all of it
  // within the number of bytes the program itself used.
  const std::string next =
      "\x1b"
      "EF0     Change Flags\r\nF1     Change Colors\r\nF2     Change Display Format\r\n"
      "\r\nSelect: ";
  rig.program(next);
  const std::string sent = rig.flush();
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  EXPECT_LE(sent.size(), next.size()) << sent;
}

// The hint takes the lowest row the program leaves blank, moves off a row the program writes to,
// and is gone for good once dropped; it never covers the program's text.
TEST(TerminalPainter, TheHintKeepsToABlankRow) {
  PainterOptions options = utf8_options();
  options.hint = "hint";
  Rig rig(options);
  rig.program(kStart);
  rig.program(
      "\x1b"
      "E"
      "Prompt: ");
  rig.flush();
  EXPECT_EQ(rig.host.trimmed(24), "hint");
  EXPECT_EQ(rig.host.trimmed(1), "Prompt:");
  rig.program(go(24, 1) + "bottom" + go(23, 5) + "\x1bp \x1bq" + go(1, 9));
  rig.flush();
  EXPECT_EQ(rig.host.trimmed(24), "bottom");
  EXPECT_EQ(rig.host.trimmed(23), "");  // a reverse-video blank is the program's
  EXPECT_EQ(rig.host.trimmed(22), "hint");
  rig.painter.drop_hint();
  rig.flush();
  EXPECT_EQ(rig.host.trimmed(22), "");
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
}

TEST(TerminalPainter, ResizeRepaintsAndShowsTheLegendWhereThereIsRoom) {
  PainterOptions options = utf8_options();
  options.legend = {"PgUp F0   PgDn HELP", "End BREAK"};
  Rig rig(options);
  rig.program(kStart);
  rig.program(kMenu);
  rig.flush();

  rig.resize(30, 100);
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  EXPECT_EQ(rig.host.trimmed(25), "");
  EXPECT_EQ(rig.host.trimmed(26), "PgUp F0   PgDn HELP");
  EXPECT_EQ(rig.host.trimmed(27), "End BREAK");

  // Too small: a notice, while the program's screen goes on changing underneath.
  rig.resize(20, 60);
  // The notice gives columns before rows, the reverse of the arguments of resize(). Its 56
  // characters fit into one row of 60.
  EXPECT_EQ(rig.host.trimmed(1), "Window too small: 60 x 20. Please enlarge it to 80 x 24.");
  rig.program(go(1, 1) + "Changed while hidden");
  rig.flush();
  EXPECT_EQ(rig.host.trimmed(1), "Window too small: 60 x 20. Please enlarge it to 80 x 24.");
  EXPECT_EQ(rig.host.trimmed(2), "");

  // Back at full size the host must catch up with what the program wrote while the notice was up,
  // without any new program output.
  rig.resize(24, 80);
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  EXPECT_EQ(rig.host.trimmed(1).substr(0, 20), "Changed while hidden");

  // A window so narrow that the notice wraps.
  rig.resize(6, 20);
  // Lines break between words, but a size stays in one piece: "enlarge it to 80 x" has 18
  // characters and would fit into 20 columns, yet "80 x 24." moves down whole.
  EXPECT_EQ(rig.host.trimmed(1), "Window too small:");
  EXPECT_EQ(rig.host.trimmed(2), "20 x 6. Please");
  EXPECT_EQ(rig.host.trimmed(3), "enlarge it to");
  EXPECT_EQ(rig.host.trimmed(4), "80 x 24.");
}

TEST(TerminalPainter, Line25NeedsATwentyFifthRow) {
  Rig rig(utf8_options());
  rig.program(kStart);
  rig.program(std::string("\x1bx1") + go(25, 1) + "status line" + go(3, 3));
  rig.flush();
  EXPECT_EQ(rig.host.trimmed(1), "Window too small: 80 x 24. Please enlarge it to 80 x 25.");
  rig.resize(25, 80);
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  EXPECT_EQ(rig.host.trimmed(25), "status line");
  rig.program("\x1by1");
  rig.flush();
  EXPECT_EQ(rig.host.trimmed(25), "");
}

TEST(TerminalPainter, EveryGraphicsCharacterInUtf8) {
  Rig rig(utf8_options());
  rig.program(kStart);
  // The characters from ^ to ~ fill columns 1 to 33 and the space column 34. That puts h in column
  // 11, the reversed a in column 35 and ] in column 36.
  rig.program(std::string("\x1b"
                          "F") +
              "^_`abcdefghijklmnopqrstuvwxyz{|}~ \x1bpa\x1bq]\x1bG");
  rig.flush();
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  EXPECT_EQ(rig.host.text(1, 1, 1), "█");
  EXPECT_EQ(rig.host.text(1, 11, 11), "→");
  EXPECT_EQ(rig.host.text(1, 35, 36), "─]");  // below 0x5E graphics mode changes nothing
}

TEST(TerminalPainter, GraphicsThroughTheAlternateCharacterSetOrAscii) {
  // Eleven graphics characters followed by " ok" make the 14 columns compared below. The last
  // three, h, ^ and j, show how the painter falls back when the host has no matching character.
  const std::string bytes = std::string(kStart) +
                            "\x1b"
                            "Ffaac`eadh^j\x1bG ok";
  {
    Rig rig;  // xterm's acsc, no UTF-8
    rig.program(bytes);
    const std::string sent = rig.flush();
    for (const char c : sent) ASSERT_LT(static_cast<unsigned char>(c), 0x80U) << sent;
    // The lines and ▒ come from the alternate character set; the arrow and the slanted line have
    // no place in xterm's, so plain > and / are sent.
    EXPECT_EQ(rig.host.text(1, 1, 14), "┌──┐│└─┘>▒/ ok");
    EXPECT_TRUE(rig.host.unknown().empty());
  }
  {
    CapabilityTable plain;  // a known terminal without an alternate character set
    plain.strings = {{"cup", "\x1b[%i%p1%d;%p2%dH"}, {"clear", "\x1b[H\x1b[2J"}, {"el", "\x1b[K"}};
    Rig rig(PainterOptions{}, TerminfoCaps(plain));
    rig.program(bytes);
    rig.flush();
    // With no character set to switch to, corners become +, lines - and |, and the shaded block #.
    EXPECT_EQ(rig.host.text(1, 1, 14), "+--+|+-+>#/ ok");
  }
}

TEST(TerminalPainter, CursorVisibilityAndBellPassThrough) {
  Rig rig(utf8_options());
  rig.program(kStart);
  // ESC x5 hides the cursor and ESC y5 shows it again.
  rig.program(std::string("\x07hello\x1bx5"));
  rig.flush();
  EXPECT_EQ(rig.host.bells(), 1);
  EXPECT_FALSE(rig.host.cursor_visible());
  rig.program(std::string("\x1by5") + go(10, 20));
  rig.flush();
  EXPECT_TRUE(rig.host.cursor_visible());
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
}

TEST(TerminalPainter, AnOverlayCoversTheScreenUntilItGoes) {
  Rig rig(utf8_options());
  rig.program(kStart);
  rig.program(kMenu);
  rig.flush();
  rig.painter.show_overlay({"Keys of a PC keyboard", "", " Page Up   F0"});
  // show_overlay() writes to the sink by itself, so a deliver() is enough here, with no flush().
  rig.deliver();
  EXPECT_TRUE(rig.painter.overlay_shown());
  EXPECT_EQ(rig.host.trimmed(1), "Keys of a PC keyboard");
  EXPECT_EQ(rig.host.trimmed(3), " Page Up   F0");
  EXPECT_EQ(rig.host.trimmed(4), "");
  EXPECT_EQ(rig.host.trimmed(24), "");
  // The program goes on underneath, unseen.
  rig.program(go(1, 1) + "Changed under the map");
  EXPECT_EQ(rig.flush(), "");
  EXPECT_EQ(rig.host.trimmed(1), "Keys of a PC keyboard");

  // Hiding the overlay repaints the program's screen at once, including what was printed
  // underneath it in the meantime.
  rig.painter.hide_overlay();
  rig.deliver();
  EXPECT_FALSE(rig.painter.overlay_shown());
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  EXPECT_EQ(rig.host.trimmed(1).substr(0, 21), "Changed under the map");
  EXPECT_TRUE(rig.host.unknown().empty());
}

// The title names the key-map key while the screen shows; a stock xterm sends ESC and the letter
// for Alt only with meta-sends-escape on. Both are as they were once the screen goes.
TEST(TerminalPainter, TitleAndAltKeysWhileTheScreenShows) {
  PainterOptions options = utf8_options();
  options.title = "qv - Alt-? keys";
  options.meta_sends_escape = true;
  Rig rig(options);
  rig.program(kStart);
  rig.program("Some menu");
  rig.flush();
  EXPECT_EQ(rig.host.title(), "qv - Alt-? keys");
  EXPECT_TRUE(rig.host.meta_sends_escape());
  // The sequence that leaves the screen must also restore the Alt key setting, not just the
  // alternate screen.
  EXPECT_NE(rig.painter.leave_sequence().find("\x1b[?1036r"), std::string::npos);
  rig.program(kEnd);
  rig.flush();
  EXPECT_EQ(rig.host.title(), "shell");
  EXPECT_FALSE(rig.host.meta_sends_escape());
  // front() is evaluated only when the check fails, and then the list has at least one entry.
  EXPECT_TRUE(rig.host.unknown().empty()) << rig.host.unknown().front();

  // Without them nothing of either is sent.
  Rig plain(utf8_options());
  plain.program(kStart);
  const std::string sent = plain.flush();
  EXPECT_EQ(sent.find("\x1b]"), std::string::npos);
  EXPECT_EQ(sent.find("1036"), std::string::npos);
}

TEST(TerminalPainter, SessionEndLeavesAndKeepsTheLastWords) {
  Rig rig(utf8_options());
  std::vector<std::string> heard;
  rig.painter.set_leave_hook([&heard](const std::string& s) { heard.push_back(s); });
  rig.program(kStart);
  rig.program("Some menu");
  rig.flush();
  // The hook has been told two things by now: an empty sequence while there was nothing to undo,
  // then, once the alternate screen was on, the string that leaves it.
  ASSERT_EQ(heard.size(), 2U);
  EXPECT_EQ(heard[0], "");
  EXPECT_NE(heard[1].find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(rig.painter.leave_sequence(), heard[1]);

  // No flush comes between this text and kEnd, so the message was never painted on the alternate
  // screen and has to appear on the normal one. The F stands in its own literal because "\x07F"
  // would be read as the single character 0x7F.
  rig.program(
      "\x1b"
      "E\x07"
      "File Not Found\r\n");
  rig.program(kEnd);
  rig.flush();
  EXPECT_FALSE(rig.host.alternate());
  EXPECT_FALSE(rig.painter.on_alternate_screen());
  EXPECT_EQ(rig.host.trimmed(1), "File Not Found");
  EXPECT_EQ(rig.host.bells(), 1);
  ASSERT_EQ(heard.size(), 3U);
  // With the screen left there is nothing more to undo, and the hook hears that as an empty
  // string.
  EXPECT_EQ(heard[2], "");
  EXPECT_EQ(rig.painter.leave_sequence(), "");

  // A session that ends before anything was painted still leaves its words.
  Rig quick(utf8_options());
  quick.program(std::string(kStart) + "Incorrect Version\r\n" + std::string(kEnd));
  quick.flush();
  EXPECT_FALSE(quick.host.alternate());
  EXPECT_EQ(quick.host.trimmed(1), "Incorrect Version");
}

TEST(TerminalPainter, GlyphPixelsAsSixelPicturesThatVanish) {
  PainterOptions options = utf8_options();
  options.sixel = true;
  // At 10 x 20 pixels a cell holds the 8 x 9 glyph once across and twice down, 8 x 18, with a
  // border of one pixel.
  options.cell_width = 10;
  options.cell_height = 20;
  Rig rig(options);
  rig.program(kStart);
  rig.program(
      "\x1b"
      "E");
  const Glyph& a = ram_font_glyph('A');
  rig.draw(a, 3, 5);
  rig.draw(ram_font_glyph('B'), 3, 7);
  rig.draw(a, 24, 1);  // the host's last row: a character instead
  // Parks the cursor away from the glyphs, so that the check of row 17 below shows that sending
  // pictures does not leave it elsewhere.
  rig.program(go(17, 1));
  rig.flush();

  const auto& cell = rig.host.at(3, 5);
  // An image of -1 means the cell has none; the test must stop here then, as the cast below would
  // turn -1 into a huge index.
  ASSERT_GE(cell.image, 0);
  const SixelImage& shown = rig.host.images()[static_cast<std::size_t>(cell.image)];
  // Filling the planes with one glyph repeats what draw() wrote, so the expected picture is made
  // from the same pixels.
  CellPlanes planes{};
  planes.fill(a);
  EXPECT_EQ(shown, cell_image(planes, 10, 20));
  EXPECT_GE(rig.host.at(3, 7).image, 0);
  EXPECT_EQ(rig.host.at(24, 1).image, -1);
  EXPECT_EQ(rig.host.text(24, 1, 1), "A");
  EXPECT_EQ(rig.host.row(), 17);

  // Text written over one, and a cleared screen for the rest.
  rig.program(go(3, 5) + "x" + go(17, 1));
  rig.flush();
  EXPECT_EQ(rig.host.at(3, 5).image, -1);
  EXPECT_EQ(rig.host.text(3, 5, 5), "x");
  EXPECT_GE(rig.host.at(3, 7).image, 0);
  rig.program(
      "\x1b"
      "E");
  rig.flush();
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
}

TEST(TerminalPainter, NarrowCellsGetPicturesThatReachOverTheBlankCellBeside) {
  PainterOptions options = utf8_options();
  options.sixel = true;
  options.cell_width = 6;
  options.cell_height = 13;
  Rig rig(options);
  rig.host.set_cell_pixels(6, 13);
  rig.program(kStart);
  rig.program(
      "\x1b"
      "E" +
      go(3, 10) + "x" + go(5, 20) + "hello");
  rig.draw(ram_font_glyph('A'), 3, 5);   // a blank cell beside it
  rig.draw(ram_font_glyph('B'), 3, 9);   // text beside it
  rig.draw(ram_font_glyph('C'), 3, 80);  // the last column: no cell beside it
  rig.program(go(17, 1));
  rig.flush();
  const int a = rig.host.at(3, 5).image;
  ASSERT_GE(a, 0);
  EXPECT_EQ(rig.host.at(3, 6).image, a);
  EXPECT_EQ(rig.host.images()[static_cast<std::size_t>(a)].width, 8);
  EXPECT_EQ(rig.host.text(3, 9, 10), "Bx");
  EXPECT_EQ(rig.host.at(3, 9).image, -1);
  EXPECT_EQ(rig.host.text(3, 80, 80), "C");
  EXPECT_TRUE(rig.host.unknown().empty());

  // Text beside the picture turns it into its character and erases both cells.
  rig.program(go(3, 6) + "y" + go(17, 1));
  rig.flush();
  EXPECT_EQ(rig.host.text(3, 5, 6), "Ay");
  EXPECT_EQ(rig.host.at(3, 5).image, -1);
  EXPECT_EQ(rig.host.at(3, 6).image, -1);
  // And back: the picture again, over the erased cell.
  rig.program(go(3, 6) + " " + go(17, 1));
  rig.draw(ram_font_glyph('A'), 3, 5);
  rig.flush();
  EXPECT_GE(rig.host.at(3, 6).image, 0);
  EXPECT_TRUE(rig.host.unknown().empty());
  rig.program(
      "\x1b"
      "E");
  rig.flush();
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
}

TEST(TerminalPainter, TheHostsTextColourRedrawsThePicturesInIt) {
  PainterOptions options = utf8_options();
  options.sixel = true;
  Rig rig(options);
  rig.program(kStart);
  rig.draw(ram_font_glyph('G'), 2, 2);
  rig.flush();
  const Rgb dark{0, 51, 102};
  rig.painter.set_glyph_colour(dark);
  rig.deliver();
  CellPlanes planes{};
  planes.fill(ram_font_glyph('G'));
  ASSERT_EQ(rig.host.images().size(), 2U);
  EXPECT_EQ(rig.host.images().back(), cell_image(planes, 10, 20, dark));
  EXPECT_EQ(rig.host.images().back().palette.at(1), dark);
  EXPECT_TRUE(rig.host.unknown().empty());
}

TEST(TerminalPainter, SixelLearnedLaterTurnsGlyphCharactersIntoPictures) {
  Rig rig(utf8_options());
  rig.program(kStart);
  rig.draw(ram_font_glyph('G'), 2, 2);
  rig.flush();
  EXPECT_EQ(rig.host.text(2, 2, 2), "G");
  // The glyph is already on the host as a letter. Learning the cell size must replace it without
  // new program output, and with one picture, not a repaint of more.
  rig.painter.enable_sixel(8, 9);
  rig.deliver();
  ASSERT_GE(rig.host.at(2, 2).image, 0);
  CellPlanes planes{};
  planes.fill(ram_font_glyph('G'));
  EXPECT_EQ(rig.host.images().back(), cell_image(planes, 8, 9));
  EXPECT_EQ(rig.host.images().size(), 1U);
  EXPECT_EQ(rig.host.row(), rig.painter.screen().cursor_row());
}

TEST(TerminalPainter, GlyphPixelsAsTextWithoutSixel) {
  Rig rig(utf8_options());
  rig.program(kStart);
  rig.program(
      "\x1b"
      "E");
  rig.draw(ram_font_glyph('Q'), 1, 1);
  rig.draw(Glyph{0, 0x08, 0x14, 0x22, 0, 0, 0, 0, 0}, 2, 1);  // the replacement mark
  rig.draw(Glyph{0x40, 0xC0, 0x40, 0x40, 0xE6, 0x05, 0x06, 0x05, 0x06}, 1, 3);
  rig.flush();
  // Pixels that match a glyph of the RAM font are shown as that character.
  EXPECT_EQ(rig.host.text(1, 1, 1), "Q");
  EXPECT_EQ(rig.host.text(2, 1, 1), "^");
  // For this pattern no particular character is asked for, only that the cell does not look empty.
  EXPECT_NE(rig.host.text(1, 3, 3), " ");
  // Pixels stay hidden until the program has opened the video port.
  Rig closed(utf8_options());
  closed.program(kStart);
  // This is the top scan line of row 1, column 1 in one plane, written directly because draw()
  // would open the port first.
  closed.display.write(0xC000, 0, 0xFF);
  closed.flush();
  EXPECT_EQ(closed.host.text(1, 1, 1), " ");
}

// A host that is itself an H19: the painter speaks only through its capability strings.
TEST(TerminalPainter, PaintsAnH19ThroughItsOwnStrings) {
  CapabilityTable h19;
  // This cup adds a space to row and column counted from 0, which gives the same bytes as go(). In
  // acsc each pair names a line-drawing character by its VT100 letter and then gives the H19's
  // own: "qa" means that a horizontal line is sent as a.
  h19.strings = {{"cup", "\x1bY%p1%' '%+%c%p2%' '%+%c"},
                 {"clear",
                  "\x1b"
                  "E"},
                 {"el", "\x1bK"},
                 {"ed", "\x1bJ"},
                 {"smso", "\x1bp"},
                 {"rmso", "\x1bq"},
                 {"civis", "\x1bx5"},
                 {"cnorm", "\x1by5"},
                 {"smacs",
                  "\x1b"
                  "F"},
                 {"rmacs", "\x1bG"},
                 {"acsc", "lfqakcjdmex`nbwsutvutv+h"},
                 {"cr", "\r"},
                 {"cud1", "\n"},
                 {"cub1", "\b"}};
  // This host keeps the cursor at the right margin instead of wrapping, and the Z in row 24,
  // column 80 puts that to the test: a wrong guess could scroll or shift the screen.
  h19.wraps_at_margin = false;
  BufferSink sink;
  DisplayMemory display;
  const TerminfoCaps caps(h19);
  TerminalPainter painter(sink, caps, display);
  // An emulated H19 takes the place of the Rig's HostModel, so text and attributes can be compared
  // row by row with the painter's own screen.
  VirtualTerminal host;
  const std::string bytes = std::string(kStart) + kMenu + go(24, 80) + "Z" + go(7, 7) + "\x1bx5";
  for (const char c : bytes) painter.put_byte(static_cast<std::uint8_t>(c));
  painter.flush();
  for (const char c : sink.bytes) host.feed(static_cast<std::uint8_t>(c));
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(host.row_text(row), painter.screen().row_text(row)) << row;
    EXPECT_EQ(host.row_attributes(row), painter.screen().row_attributes(row)) << row;
  }
  EXPECT_FALSE(host.cursor_visible());
}

// Random program output, as a damaged text or a careless editor might send: the host must show
// the H19's screen after every flush, whatever the bytes.
std::string random_output(std::mt19937& random) {
  // Cases 0 to 7 each come up once in 20 draws; the other 12 values give plain text, so the screen
  // has something to move and erase.
  std::uniform_int_distribution<int> pick(0, 19);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> position(0x18, 0x72);  // in range and out of it
  std::string out;
  // Each of these letters completes an escape sequence by itself. Y, x and y need further bytes
  // and have their own cases below.
  const std::string_view escapes = "EKJpqFGjkADHBCIlboLMN@Ovw";
  for (int i = 0; i < 40; ++i) {
    switch (pick(random)) {
      case 0:
        out += "\r\n";
        break;
      case 1:
        out += '\t';
        break;
      case 2:
        out += '\b';
        break;
      case 3:
        out += '\a';
        break;
      case 4:
        out += '\x1b';
        out += escapes[static_cast<std::size_t>(byte(random)) % escapes.size()];
        break;
      case 5:
        out += "\x1bY";
        out += static_cast<char>(position(random));
        out += static_cast<char>(position(random));
        break;
      case 6:
        out += byte(random) % 2 == 0 ? "\x1bx5" : "\x1by5";
        break;
      case 7:
        out += static_cast<char>(byte(random));
        break;  // anything, high bytes too
      default:
        // The limit is drawn anew on every pass, so a run has at least one character and at most
        // 12, and long runs are rare. The characters range from the space to ~ (0x20 + 0x5E =
        // 0x7E).
        for (int k = 0; k < 1 + byte(random) % 12; ++k) {
          out += static_cast<char>(0x20 + byte(random) % 0x5F);
        }
    }
  }
  // Line 25 and the session's end are not part of this test.
  for (std::size_t at = out.find("\x1bx"); at != std::string::npos;
       at = out.find("\x1bx", at + 1)) {
    // Such a sequence can arise by chance, when a random byte is ESC and the text after it starts
    // with x1 or x?. Turning the third byte into 5 makes it hide the cursor instead.
    if (at + 2 < out.size() && (out[at + 2] == '1' || out[at + 2] == '?')) out[at + 2] = '5';
  }
  // A trailing ESC would join the first byte of the next round's output, where the scan above
  // cannot see the pair.
  if (!out.empty() && out.back() == '\x1b') out.pop_back();
  return out;
}

TEST(TerminalPainter, RandomOutputIsAlwaysShownFaithfully) {
  // The fixed seed makes a failing round repeatable with the same standard library. The generator
  // runs on from the first pass to the second, so the two passes get different bytes.
  std::mt19937 random(7);
  for (const bool utf8 : {true, false}) {
    // One Rig serves all 300 rounds, so each round starts from the screen, modes and cursor that
    // the last one left behind.
    Rig rig(utf8 ? utf8_options() : PainterOptions{});
    rig.program(kStart);
    for (int round = 0; round < 300; ++round) {
      rig.program(random_output(random));
      rig.flush();
      // Without UTF-8 some graphics characters have only ASCII stand-ins, so the text can be
      // compared only with it; the rest must still come through unharmed.
      if (utf8) {
        ASSERT_TRUE(same_screen(rig.painter.screen(), rig.host)) << "round " << round;
      } else {
        ASSERT_TRUE(rig.host.unknown().empty()) << "round " << round;
        // The painter has to reach the bottom right corner without making the host scroll, even
        // when the program's own output scrolls the H19's screen.
        ASSERT_EQ(rig.host.scrolls(), 0) << "round " << round;
      }
    }
  }
}

// A key feed that checks, each time the program waits, that the host shows the H19's screen.
class CheckingFeed final : public KeyFeed {
 public:
  CheckingFeed(std::vector<InputEvent> keys, Rig& rig) : keys_(std::move(keys)), rig_(rig) {}
  std::optional<InputEvent> poll() override { return keys_.poll(); }
  InputEvent wait() override {
    // Only deliver(), not flush(): the console must have flushed by itself before it waits for a
    // key, and a flush here would hide that it had not.
    rig_.deliver();
    EXPECT_TRUE(same_screen(rig_.painter.screen(), rig_.host)) << "at key " << waits_;
    ++waits_;
    return keys_.wait();
  }
  int waits() const { return waits_; }

 private:
  QueuedFeed keys_;
  Rig& rig_;
  int waits_ = 0;
};

// Twenty keys: RETURN, then three for each of the six entries, then a last RETURN.
std::vector<InputEvent> menu_tour() {
  std::vector<InputEvent> keys = {InputEvent::key(key::ret)};
  for (const int entry : {0, 1, 2, 6, 9, 11}) {
    keys.push_back(InputEvent::key(key::f(entry)));
    keys.push_back(InputEvent::key(key::ret));
    keys.push_back(InputEvent::key('x'));  // an invalid key: the error line
  }
  keys.push_back(InputEvent::key(key::ret));
  return keys;
}

TEST(TerminalPainter, AWholeSessionIsShownFaithfullyAndCompactly) {
  test::Scenario scenario;
  Rig rig(utf8_options());
  // The feed keeps a reference to the Rig, which therefore has to be declared before it.
  CheckingFeed keys(menu_tour(), rig);
  HostConsole device(rig.painter, keys);
  NoPause pauser;
  // The console writes pixels into the same DisplayMemory that the painter reads, so glyphs drawn
  // by the editors take part in the comparison too.
  Console console(device, rig.display, pauser);
  Session session(console, scenario.files());
  run_program(session, editor_list());
  // What the program sent after its last wait, the end of the session included, has not reached
  // the host yet.
  rig.deliver();
  EXPECT_GT(keys.waits(), 10);
  EXPECT_FALSE(rig.host.alternate());
  // Over the whole session the host must not get more bytes than the program sent, although its
  // cursor addresses are longer.
  EXPECT_LE(rig.painter.host_bytes(), rig.painter.program_bytes());
  // Puts both totals into the test report, where a change in the painter's economy shows even
  // while the limit above still holds.
  RecordProperty("program_bytes", static_cast<int>(rig.painter.program_bytes()));
  RecordProperty("host_bytes", static_cast<int>(rig.painter.host_bytes()));
}

}  // namespace
}  // namespace qv
