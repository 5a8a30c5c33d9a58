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
#include "support/scenario.h"

namespace qv {
namespace {

std::string utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// DEC special graphics as an xterm shows them.
char32_t dec_graphic(char c) {
  switch (c) {
    case '`':
      return U'\u25C6';
    case 'a':
      return U'\u2592';
    case 'g':
      return U'\u00B1';
    case 'j':
      return U'\u2518';
    case 'k':
      return U'\u2510';
    case 'l':
      return U'\u250C';
    case 'm':
      return U'\u2514';
    case 'n':
      return U'\u253C';
    case 'o':
      return U'\u23BA';
    case 'q':
      return U'\u2500';
    case 's':
      return U'\u23BD';
    case 't':
      return U'\u251C';
    case 'u':
      return U'\u2524';
    case 'v':
      return U'\u2534';
    case 'w':
      return U'\u252C';
    case 'x':
      return U'\u2502';
    case '~':
      return U'\u00B7';
    default:
      return static_cast<char32_t>(c);
  }
}

// An xterm-like host terminal, as much of one as the painter may use, and strict about the rest:
// sequences it does not know are kept for the test to see, scrolling is counted, and text written
// over a sixel picture leaves the picture (as on some terminals), so only an explicit erase
// removes it.
class HostModel {
 public:
  struct Cell {
    char32_t code = U' ';
    bool reverse = false;
    int image = -1;  // index into images
  };

  HostModel(int rows, int columns) { resize(rows, columns); }

  void resize(int rows, int columns) {
    for (auto* grid : {&normal_, &alternate_}) {
      std::vector<Cell> cells(static_cast<std::size_t>(rows * columns));
      for (int r = 1; r <= std::min(rows, rows_); ++r) {
        for (int c = 1; c <= std::min(columns, columns_); ++c) {
          cells[static_cast<std::size_t>((r - 1) * columns + c - 1)] =
              (*grid)[static_cast<std::size_t>((r - 1) * columns_ + c - 1)];
        }
      }
      *grid = std::move(cells);
    }
    rows_ = rows;
    columns_ = columns;
    row_ = std::min(row_, rows_);
    column_ = std::min(column_, columns_);
  }

  void feed(std::string_view bytes) {
    for (const char c : bytes) byte(static_cast<unsigned char>(c));
  }

  const Cell& at(int row, int column) const {
    return grid()[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  std::string text(int row, int from = 1, int to = 80) const {
    std::u32string codes;
    for (int c = from; c <= std::min(to, columns_); ++c) codes += at(row, c).code;
    return utf8(codes);
  }
  std::string trimmed(int row) const {
    std::string t = text(row, 1, columns_);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  std::string reverse(int row) const {
    std::string out;
    for (int c = 1; c <= std::min(80, columns_); ++c) out += at(row, c).reverse ? 'r' : ' ';
    return out;
  }
  bool any_image(int row) const {
    for (int c = 1; c <= columns_; ++c) {
      if (at(row, c).image >= 0) return true;
    }
    return false;
  }

  int row() const { return row_; }
  int column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool alternate() const { return on_alternate_; }
  int bells() const { return bells_; }
  int scrolls() const { return scrolls_; }
  const std::vector<std::string>& unknown() const { return unknown_; }
  const std::vector<SixelImage>& images() const { return images_; }

 private:
  enum class State { Ground, Escape, Csi, Charset, Dcs, DcsEscape, Utf8 };

  std::vector<Cell>& grid() { return on_alternate_ ? alternate_ : normal_; }
  const std::vector<Cell>& grid() const { return on_alternate_ ? alternate_ : normal_; }
  Cell& cell(int row, int column) {
    return grid()[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }

  void byte(unsigned char b) {
    switch (state_) {
      case State::Ground:
        return ground(b);
      case State::Escape:
        return escape(b);
      case State::Csi:
        return csi(b);
      case State::Charset:
        if (charset_slot_ == '(') g0_graphics_ = b == '0';
        if (charset_slot_ == ')') g1_graphics_ = b == '0';
        state_ = State::Ground;
        return;
      case State::Dcs:
        if (b == 0x1B) {
          state_ = State::DcsEscape;
        } else {
          sequence_ += static_cast<char>(b);
        }
        return;
      case State::DcsEscape:
        state_ = State::Ground;
        if (b != '\\') {
          unknown_.push_back("unterminated DCS");
          return;
        }
        picture("\x1bP" + sequence_ + "\x1b\\");
        return;
      case State::Utf8:
        code_ = (code_ << 6) | (b & 0x3F);
        if (--utf8_left_ == 0) {
          state_ = State::Ground;
          print(code_);
        }
        return;
    }
  }

  void ground(unsigned char b) {
    if (b >= 0x80) {
      utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
      code_ = b & (0x3F >> utf8_left_);
      state_ = State::Utf8;
      return;
    }
    if (b >= 0x20 && b < 0x7F) {
      const bool graphics = shifted_ ? g1_graphics_ : g0_graphics_;
      print(graphics ? dec_graphic(static_cast<char>(b)) : b);
      return;
    }
    switch (b) {
      case 0x07:
        ++bells_;
        break;
      case 0x08:
        if (column_ > 1) --column_;
        wrap_pending_ = false;
        break;
      case 0x0D:
        column_ = 1;
        wrap_pending_ = false;
        break;
      case 0x0A:
        line_feed();
        break;
      case 0x0E:
        shifted_ = true;
        break;
      case 0x0F:
        shifted_ = false;
        break;
      case 0x1B:
        state_ = State::Escape;
        break;
      default:
        unknown_.push_back("control " + std::to_string(b));
    }
  }

  void escape(unsigned char b) {
    state_ = State::Ground;
    switch (b) {
      case '[':
        state_ = State::Csi;
        sequence_.clear();
        break;
      case '(':
      case ')':
        state_ = State::Charset;
        charset_slot_ = static_cast<char>(b);
        break;
      case 'P':
        state_ = State::Dcs;
        sequence_.clear();
        break;
      case '7':
        saved_row_ = row_;
        saved_column_ = column_;
        break;
      case '8':
        row_ = saved_row_;
        column_ = saved_column_;
        break;
      case '=':
      case '>':
        break;
      default:
        unknown_.push_back(std::string("ESC ") + static_cast<char>(b));
    }
  }

  std::vector<int> parameters() const {
    std::vector<int> out;
    int value = -1;
    for (const char c : sequence_) {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else if (c == ';') {
        out.push_back(value);
        value = -1;
      }
    }
    out.push_back(value);
    return out;
  }

  void csi(unsigned char b) {
    if (b < 0x40 || b > 0x7E) {
      sequence_ += static_cast<char>(b);
      return;
    }
    state_ = State::Ground;
    const std::vector<int> p = parameters();
    const auto arg = [&p](std::size_t i, int fallback) {
      return i < p.size() && p[i] > 0 ? p[i] : fallback;
    };
    const bool private_mode = !sequence_.empty() && sequence_[0] == '?';
    wrap_pending_ = false;
    switch (b) {
      case 'H':
        row_ = std::clamp(arg(0, 1), 1, rows_);
        column_ = std::clamp(arg(1, 1), 1, columns_);
        return;
      case 'C':
        column_ = std::min(columns_, column_ + arg(0, 1));
        return;
      case 'J':
        if (p[0] == 2) {
          erase(1, 1, rows_, columns_);
        } else {
          erase(row_, column_, rows_, columns_);
        }
        return;
      case 'K':
        erase_cells(row_, column_, columns_);
        return;
      case 'X':
        erase_cells(row_, column_, std::min(columns_, column_ + arg(0, 1) - 1));
        return;
      case 'm':
        for (const int v : p) {
          if (v <= 0 || v == 27) {
            reverse_ = false;
          } else if (v == 7) {
            reverse_ = true;
          } else {
            unknown_.push_back("SGR " + std::to_string(v));
          }
        }
        return;
      case 'h':
      case 'l':
        if (!private_mode) break;
        for (const int v : p) {
          if (v == 25) cursor_visible_ = b == 'h';
          if (v == 1049) switch_screen(b == 'h');
        }
        return;
      case 't':
        return;
      default:
        break;
    }
    unknown_.push_back("CSI " + sequence_ + static_cast<char>(b));
  }

  void switch_screen(bool alternate) {
    if (alternate == on_alternate_) return;
    if (alternate) {
      saved_row_ = row_;
      saved_column_ = column_;
      on_alternate_ = true;
      erase(1, 1, rows_, columns_);
    } else {
      on_alternate_ = false;
      row_ = saved_row_;
      column_ = saved_column_;
    }
  }

  void erase_cells(int row, int from, int to) {
    for (int c = from; c <= to; ++c) cell(row, c) = Cell{};
  }
  void erase(int row, int column, int last_row, int last_column) {
    erase_cells(row, column, last_column);
    for (int r = row + 1; r <= last_row; ++r) erase_cells(r, 1, last_column);
  }

  void line_feed() {
    wrap_pending_ = false;
    if (row_ < rows_) {
      ++row_;
      return;
    }
    ++scrolls_;
    auto& g = grid();
    g.erase(g.begin(), g.begin() + columns_);
    g.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
  }

  void print(char32_t code) {
    if (wrap_pending_) {
      column_ = 1;
      line_feed();
    }
    Cell& c = cell(row_, column_);
    c.code = code;
    c.reverse = reverse_;
    if (column_ == columns_) {
      wrap_pending_ = true;
    } else {
      ++column_;
    }
  }

  void picture(const std::string& text) {
    const auto image = decode_sixel(text);
    if (!image) {
      unknown_.push_back("bad sixel");
      return;
    }
    images_.push_back(*image);
    cell(row_, column_).image = static_cast<int>(images_.size()) - 1;
    // Terminals differ in where the cursor goes; the painter must not rely on any of them.
    row_ = std::min(rows_, row_ + 1);
  }

  int rows_ = 0;
  int columns_ = 0;
  std::vector<Cell> normal_;
  std::vector<Cell> alternate_;
  bool on_alternate_ = false;
  State state_ = State::Ground;
  std::string sequence_;
  char charset_slot_ = 0;
  bool g0_graphics_ = false;
  bool g1_graphics_ = false;
  bool shifted_ = false;
  char32_t code_ = 0;
  int utf8_left_ = 0;
  int row_ = 1;
  int column_ = 1;
  int saved_row_ = 1;
  int saved_column_ = 1;
  bool wrap_pending_ = false;
  bool reverse_ = false;
  bool cursor_visible_ = true;
  int bells_ = 0;
  int scrolls_ = 0;
  std::vector<std::string> unknown_;
  std::vector<SixelImage> images_;
};

// The host's shape for each H19 graphics character on a UTF-8 terminal.
constexpr std::array<char32_t, graphics_count> kUnicodeGraphics{
    U'\u2588', U'\u25E5', U'\u2502', U'\u2500', U'\u253C', U'\u2510', U'\u2518',
    U'\u2514', U'\u250C', U'\u00B1', U'\u2192', U'\u2592', U'\u00F7', U'\u2193',
    U'\u2597', U'\u2596', U'\u2598', U'\u259D', U'\u2580', U'\u2590', U'\u25E4',
    U'\u252C', U'\u2524', U'\u2534', U'\u251C', U'\u2573', U'\u2571', U'\u2572',
    U'\u2594', U'\u2581', U'\u258F', U'\u2595', U'\u00B6'};

std::string expected_row(const VirtualTerminal& vt, int row) {
  std::u32string codes;
  for (int c = 1; c <= VirtualTerminal::columns; ++c) {
    const Cell& cell = vt.cell(row, c);
    codes += cell.graphics ? kUnicodeGraphics[static_cast<std::size_t>(cell.ch - graphics_first)]
                           : static_cast<char32_t>(cell.ch);
  }
  return utf8(codes);
}

std::string expected_reverse(const VirtualTerminal& vt, int row) {
  std::string out = vt.row_attributes(row);
  for (char& c : out) c = (c == 'r' || c == 'R') ? 'r' : ' ';
  return out;
}

// The host shows what the H19 shows: text, reverse video, cursor, no stray pictures.
testing::AssertionResult same_screen(const VirtualTerminal& vt, const HostModel& host) {
  const int rows = vt.line25_enabled() ? 25 : 24;
  for (int row = 1; row <= rows; ++row) {
    if (host.text(row) != expected_row(vt, row)) {
      return testing::AssertionFailure() << "row " << row << ": host \"" << host.text(row)
                                         << "\", H19 \"" << expected_row(vt, row) << "\"";
    }
    if (host.reverse(row) != expected_reverse(vt, row)) {
      return testing::AssertionFailure()
             << "reverse video of row " << row << ": host \"" << host.reverse(row) << "\"";
    }
    if (host.any_image(row)) return testing::AssertionFailure() << "a picture on row " << row;
  }
  if (host.cursor_visible() != vt.cursor_visible()) {
    return testing::AssertionFailure() << "cursor visibility differs";
  }
  if (vt.cursor_visible() &&
      (host.row() != vt.cursor_row() || host.column() != vt.cursor_column())) {
    return testing::AssertionFailure()
           << "cursor at " << host.row() << "," << host.column() << ", H19's at " << vt.cursor_row()
           << "," << vt.cursor_column();
  }
  if (!host.unknown().empty()) {
    return testing::AssertionFailure() << "unknown to the host: " << host.unknown().front();
  }
  if (host.scrolls() != 0) return testing::AssertionFailure() << "the host scrolled";
  return testing::AssertionSuccess();
}

class BufferSink final : public OutputSink {
 public:
  void put_byte(std::uint8_t byte) override { bytes += static_cast<char>(byte); }
  void flush() override {}
  std::string bytes;
};

// xterm's strings, as an unknown terminal gets them.
TerminfoCaps xterm_caps() {
  CapabilityTable table;
  table.known = false;
  return TerminfoCaps(table);
}

std::string go(int row, int column) {
  return {'\x1b', 'Y', static_cast<char>(0x1F + row), static_cast<char>(0x1F + column)};
}

constexpr std::string_view kStart = "\x1by?";
constexpr std::string_view kEnd = "\x1bx?";

// A painter between a program and a model host.
struct Rig {
  explicit Rig(PainterOptions options = {}, TerminfoCaps capabilities = xterm_caps())
      : caps(std::move(capabilities)),
        host(options.rows, options.columns),
        painter(sink, caps, display, std::move(options)) {}

  void program(std::string_view bytes) {
    for (const char c : bytes) painter.put_byte(static_cast<std::uint8_t>(c));
  }
  // Flushes and hands what was sent to the host; returns it.
  std::string flush() {
    painter.flush();
    return deliver();
  }
  std::string resize(int rows, int columns) {
    host.resize(rows, columns);
    painter.resize(rows, columns);
    return deliver();
  }
  std::string deliver() {
    host.feed(sink.bytes);
    std::string sent;
    std::swap(sent, sink.bytes);
    return sent;
  }
  // Draws a glyph as the font editor does: the video port, then the same rows in every plane.
  void draw(const Glyph& glyph, int row, int column) {
    display.write_port(DisplayMemory::video_control_port, DisplayMemory::video_control_value);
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
  const std::string next =
      "\x1b"
      "EF0     Change Flags\r\nF1     Change Colors\r\nF2     Change Display Format\r\n"
      "\r\nSelect: ";
  rig.program(next);
  const std::string sent = rig.flush();
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  EXPECT_LE(sent.size(), next.size()) << sent;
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
  EXPECT_EQ(rig.host.trimmed(1), "Window too small: 60 x 20. Please enlarge it to 80 x 24.");
  rig.program(go(1, 1) + "Changed while hidden");
  rig.flush();
  EXPECT_EQ(rig.host.trimmed(1), "Window too small: 60 x 20. Please enlarge it to 80 x 24.");
  EXPECT_EQ(rig.host.trimmed(2), "");

  rig.resize(24, 80);
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
  EXPECT_EQ(rig.host.trimmed(1).substr(0, 20), "Changed while hidden");

  // A window so narrow that the notice wraps.
  rig.resize(6, 20);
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
  const std::string bytes = std::string(kStart) +
                            "\x1b"
                            "Ffaac`eadh^j\x1bG ok";
  {
    Rig rig;  // xterm's acsc, no UTF-8
    rig.program(bytes);
    const std::string sent = rig.flush();
    for (const char c : sent) ASSERT_LT(static_cast<unsigned char>(c), 0x80U) << sent;
    EXPECT_EQ(rig.host.text(1, 1, 14), "┌──┐│└─┘>▒/ ok");
    EXPECT_TRUE(rig.host.unknown().empty());
  }
  {
    CapabilityTable plain;  // a known terminal without an alternate character set
    plain.strings = {{"cup", "\x1b[%i%p1%d;%p2%dH"}, {"clear", "\x1b[H\x1b[2J"}, {"el", "\x1b[K"}};
    Rig rig(PainterOptions{}, TerminfoCaps(plain));
    rig.program(bytes);
    rig.flush();
    EXPECT_EQ(rig.host.text(1, 1, 14), "+--+|+-+>#/ ok");
  }
}

TEST(TerminalPainter, CursorVisibilityAndBellPassThrough) {
  Rig rig(utf8_options());
  rig.program(kStart);
  rig.program(std::string("\x07hello\x1bx5"));
  rig.flush();
  EXPECT_EQ(rig.host.bells(), 1);
  EXPECT_FALSE(rig.host.cursor_visible());
  rig.program(std::string("\x1by5") + go(10, 20));
  rig.flush();
  EXPECT_TRUE(rig.host.cursor_visible());
  EXPECT_TRUE(same_screen(rig.painter.screen(), rig.host));
}

TEST(TerminalPainter, SessionEndLeavesAndKeepsTheLastWords) {
  Rig rig(utf8_options());
  std::vector<std::string> heard;
  rig.painter.set_leave_hook([&heard](const std::string& s) { heard.push_back(s); });
  rig.program(kStart);
  rig.program("Some menu");
  rig.flush();
  ASSERT_EQ(heard.size(), 2U);
  EXPECT_EQ(heard[0], "");
  EXPECT_NE(heard[1].find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(rig.painter.leave_sequence(), heard[1]);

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
  rig.program(go(17, 1));
  rig.flush();

  const auto& cell = rig.host.at(3, 5);
  ASSERT_GE(cell.image, 0);
  const SixelImage& shown = rig.host.images()[static_cast<std::size_t>(cell.image)];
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

TEST(TerminalPainter, SixelLearnedLaterTurnsGlyphCharactersIntoPictures) {
  Rig rig(utf8_options());
  rig.program(kStart);
  rig.draw(ram_font_glyph('G'), 2, 2);
  rig.flush();
  EXPECT_EQ(rig.host.text(2, 2, 2), "G");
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
  EXPECT_EQ(rig.host.text(1, 1, 1), "Q");
  EXPECT_EQ(rig.host.text(2, 1, 1), "^");
  EXPECT_NE(rig.host.text(1, 3, 3), " ");
  // Pixels stay hidden until the program has opened the video port.
  Rig closed(utf8_options());
  closed.program(kStart);
  closed.display.write(0xC000, 0, 0xFF);
  closed.flush();
  EXPECT_EQ(closed.host.text(1, 1, 1), " ");
}

// A host that is itself an H19: the painter speaks only through its capability strings.
TEST(TerminalPainter, PaintsAnH19ThroughItsOwnStrings) {
  CapabilityTable h19;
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
  h19.wraps_at_margin = false;
  BufferSink sink;
  DisplayMemory display;
  const TerminfoCaps caps(h19);
  TerminalPainter painter(sink, caps, display);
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
  std::uniform_int_distribution<int> pick(0, 19);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> position(0x18, 0x72);  // in range and out of it
  std::string out;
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
        for (int k = 0; k < 1 + byte(random) % 12; ++k) {
          out += static_cast<char>(0x20 + byte(random) % 0x5F);
        }
    }
  }
  // Line 25 and the session's end are not part of this test.
  for (std::size_t at = out.find("\x1bx"); at != std::string::npos;
       at = out.find("\x1bx", at + 1)) {
    if (at + 2 < out.size() && (out[at + 2] == '1' || out[at + 2] == '?')) out[at + 2] = '5';
  }
  if (!out.empty() && out.back() == '\x1b') out.pop_back();
  return out;
}

TEST(TerminalPainter, RandomOutputIsAlwaysShownFaithfully) {
  std::mt19937 random(7);
  for (const bool utf8 : {true, false}) {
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
  CheckingFeed keys(menu_tour(), rig);
  HostConsole device(rig.painter, keys);
  NoPause pauser;
  Console console(device, rig.display, pauser);
  Session session(console, scenario.files());
  run_program(session, editor_list());
  rig.deliver();
  EXPECT_GT(keys.waits(), 10);
  EXPECT_FALSE(rig.host.alternate());
  EXPECT_LE(rig.painter.host_bytes(), rig.painter.program_bytes());
  RecordProperty("program_bytes", static_cast<int>(rig.painter.program_bytes()));
  RecordProperty("host_bytes", static_cast<int>(rig.painter.host_bytes()));
}

}  // namespace
}  // namespace qv
