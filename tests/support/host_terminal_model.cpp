/*
 * Models a host terminal as a state machine fed one byte at a time, and compares its screen with
 * the H19 screen of a VirtualTerminal. byte() hands each byte to the handler of the current state;
 * finished sequences then print, move the cursor, erase, switch screens or place a picture.
 * Sequences the model has no case for are collected as unknown, and same_screen() fails on them
 * even when the screens look alike.
 */
#include "support/host_terminal_model.h"

#include <algorithm>
#include <array>

#include "platform/terminal/ram_font.h"

namespace qv::test {

std::string utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // U+2500 becomes E2 94 80: the top four bits give 2, the middle six 0x14 and the last six 0.
      // Three bytes are the longest form, enough for code points below 0x10000.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The DEC line drawing set, as far as it is listed here; other characters stand for themselves.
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

void HostModel::resize(int rows, int columns) {
  for (auto* grid : {&normal_, &alternate_}) {
    std::vector<Cell> cells(static_cast<std::size_t>(rows * columns));
    for (int r = 1; r <= std::min(rows, rows_); ++r) {
      for (int c = 1; c <= std::min(columns, columns_); ++c) {
        // The target index uses the new width and the source index the old one, so the members
        // change only after both grids are copied. Going from 80 to 100 columns, row 2 column 1
        // moves from index 80 to 100.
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
void HostModel::byte(unsigned char b) {
  switch (state_) {
    case State::Ground:
      return ground(b);
    case State::Escape:
      return escape(b);
    case State::Csi:
      return csi(b);
    case State::Charset:
      // '0' selects line drawing for the slot; any other byte returns it to plain characters.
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
      // The introducer and terminator were consumed on the way here and are put back, as picture()
      // decodes and keeps the complete sequence.
      picture("\x1bP" + sequence_ + "\x1b\\");
      return;
    case State::Osc:
      // BEL is what ends an OSC here, and setting the title with "2;" is the one kind known.
      if (b != 0x07) {
        sequence_ += static_cast<char>(b);
      } else if (sequence_.starts_with("2;")) {
        state_ = State::Ground;
        title_ = sequence_.substr(2);
      } else {
        state_ = State::Ground;
        unknown_.push_back("OSC " + sequence_);
      }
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

void HostModel::ground(unsigned char b) {
  if (b >= 0x80) {
    utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    // The mask keeps the lead byte's payload: 0xE2 has two bytes to follow and gives 2, then 0x94
    // makes it 0x94 and 0x80 makes it 0x2500, which is printed.
    code_ = b & (0x3F >> utf8_left_);
    state_ = State::Utf8;
    return;
  }
  if (b >= 0x20 && b < 0x7F) {
    // Shift out and shift in choose between the two slots, and each slot remembers its own
    // character set.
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

void HostModel::escape(unsigned char b) {
  // Back to ground by default; the cases that open a longer sequence set their own state over it.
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
    case ']':
      state_ = State::Osc;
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

// A missing number is given as -1, which tells it from a written 0: ";5" gives -1 and 5, "?25"
// gives 25. There is always at least one entry, so csi() may read the first without a check.
std::vector<int> HostModel::parameters() const {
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

void HostModel::csi(unsigned char b) {
  // Bytes outside 0x40 to 0x7E are gathered; the first one inside ends the sequence and names its
  // function.
  if (b < 0x40 || b > 0x7E) {
    sequence_ += static_cast<char>(b);
    return;
  }
  state_ = State::Ground;
  const std::vector<int> p = parameters();
  // Missing and zero both take the fallback, so "0;5" with H means row 1, column 5.
  const auto arg = [&p](std::size_t i, int fallback) {
    return i < p.size() && p[i] > 0 ? p[i] : fallback;
  };
  const bool private_mode = !sequence_.empty() && sequence_[0] == '?';
  // Each finished CSI sequence drops a pending wrap, SGR included, so the next character
  // overwrites the last column instead of starting a new row.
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
      // Stops at the row's end: 5 cells from column 78 of 80 erase columns 78 to 80.
      erase_cells(row_, column_, std::min(columns_, column_ + arg(0, 1) - 1));
      return;
    case 'm':
      for (const int v : p) {
        // An empty SGR arrives as -1 and resets, just as 0 does.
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
      // In this switch, break leads to the unknown list at the bottom, while return marks the
      // sequence as handled.
      if (!private_mode) break;
      for (const int v : p) {
        if (v == 25) cursor_visible_ = b == 'h';
        if (v == 1049) switch_screen(b == 'h');
        if (v == 1036) meta_sends_escape_ = b == 'h';
      }
      return;
    case 's':  // xterm's save and restore of private modes
    case 'r':
      if (!private_mode || p != std::vector<int>{1036}) break;
      if (b == 's') {
        saved_meta_.push_back(meta_sends_escape_);
      } else if (!saved_meta_.empty()) {
        meta_sends_escape_ = saved_meta_.back();
        saved_meta_.pop_back();
      }
      return;
    case 't':
      // Titles form a stack, so nested saves are restored in reverse order.
      if (p == std::vector<int>{22, 0}) titles_.push_back(title_);
      if (p == std::vector<int>{23, 0} && !titles_.empty()) {
        title_ = titles_.back();
        titles_.pop_back();
      }
      return;
    default:
      break;
  }
  unknown_.push_back("CSI " + sequence_ + static_cast<char>(b));
}

void HostModel::switch_screen(bool alternate) {
  if (alternate == on_alternate_) return;
  if (alternate) {
    // The same saved position serves ESC 7, so an ESC 7 on the alternate screen changes where the
    // cursor returns on leaving it.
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

void HostModel::erase_cells(int row, int from, int to) {
  // The whole cell is replaced, so its reverse video and picture mark are reset along with the
  // character.
  for (int c = from; c <= to; ++c) cell(row, c) = Cell{};
}
// The first row is erased from the given column and those below from column 1: from row 3, column
// 10, row 4 is cleared from its start.
void HostModel::erase(int row, int column, int last_row, int last_column) {
  erase_cells(row, column, last_column);
  for (int r = row + 1; r <= last_row; ++r) erase_cells(r, 1, last_column);
}

void HostModel::line_feed() {
  wrap_pending_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // Counted because a painted screen must not scroll; same_screen() fails on any count but zero.
  ++scrolls_;
  auto& g = grid();
  // The grid is one flat vector, so dropping its first row moves the others up, and the resize
  // adds an empty row at the bottom.
  g.erase(g.begin(), g.begin() + columns_);
  g.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
}

void HostModel::print(char32_t code) {
  // The wrap waits for the next character, so filling the bottom right cell does not scroll by
  // itself.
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

void HostModel::picture(const std::string& text) {
  const auto image = decode_sixel(text);
  if (!image) {
    unknown_.push_back("bad sixel");
    return;
  }
  images_.push_back(*image);
  picture_texts_.push_back(text);
  // Rounds up to whole cells: 45 pixels at 20 to a cell take 3. An unset cell size counts as one
  // cell.
  const auto cells = [](int pixels, int cell) { return cell > 0 ? (pixels + cell - 1) / cell : 1; };
  const int last_row = std::min(rows_, row_ + std::max(1, cells(image->height, cell_height_)) - 1);
  const int last_column =
      std::min(columns_, column_ + std::max(1, cells(image->width, cell_width_)) - 1);
  // P2 = 1 leaves unpainted pixels as they were: an older picture there would show through.
  const std::string introducer = text.substr(2, text.find('q') - 2);
  // With parameters "0;1;0", positions 1 and 2 hold ";1"; this form expects the first parameter to
  // be a single digit.
  const bool transparent = introducer.size() >= 3 && introducer.compare(1, 2, ";1") == 0;
  for (int r = row_; r <= last_row; ++r) {
    for (int c = column_; c <= last_column; ++c) {
      if (transparent && cell(r, c).image >= 0) {
        unknown_.push_back("a transparent picture over another, not erased");
      }
      // The picture was appended above, so the last index is its own, and the cells it covers now
      // point to it.
      cell(r, c).image = static_cast<int>(images_.size()) - 1;
    }
  }
  // Terminals differ in where the cursor goes; the painter must not rely on any of them.
  row_ = std::min(rows_, row_ + 1);
}

namespace {

// The host's shape for each H19 graphics character on a UTF-8 terminal.
constexpr std::array<char32_t, graphics_count> kUnicodeGraphics{
    U'\u2588', U'\u25E5', U'\u2502', U'\u2500', U'\u253C', U'\u2510', U'\u2518',
    U'\u2514', U'\u250C', U'\u00B1', U'\u2192', U'\u2592', U'\u00F7', U'\u2193',
    U'\u2597', U'\u2596', U'\u2598', U'\u259D', U'\u2580', U'\u2590', U'\u25E4',
    U'\u252C', U'\u2524', U'\u2534', U'\u251C', U'\u2573', U'\u2571', U'\u2572',
    U'\u2594', U'\u2581', U'\u258F', U'\u2595', U'\u00B6'};

std::string expected_reverse(const VirtualTerminal& vt, int row) {
  std::string out = vt.row_attributes(row);
  // Reduces the attributes to 'r' or a space, the form in which the host's reverse video is
  // compared.
  for (char& c : out) c = (c == 'r' || c == 'R') ? 'r' : ' ';
  return out;
}

}  // namespace

std::string expected_row(const VirtualTerminal& vt, int row) {
  std::u32string codes;
  for (int c = 1; c <= VirtualTerminal::columns; ++c) {
    const Cell& cell = vt.cell(row, c);
    // The table is indexed from graphics_first, so a graphics cell must hold a character within
    // the graphics_count that follow from there.
    codes += cell.graphics ? kUnicodeGraphics[static_cast<std::size_t>(cell.ch - graphics_first)]
                           : static_cast<char32_t>(cell.ch);
  }
  return utf8(codes);
}

testing::AssertionResult same_screen(const VirtualTerminal& vt, const HostModel& host) {
  // Row 25 is compared only while the H19 has it switched on.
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
  // A hidden cursor may be anywhere, so its position is compared only when it is shown.
  if (vt.cursor_visible() &&
      (host.row() != vt.cursor_row() || host.column() != vt.cursor_column())) {
    return testing::AssertionFailure()
           << "cursor at " << host.row() << "," << host.column() << ", H19's at " << vt.cursor_row()
           << "," << vt.cursor_column();
  }
  // Checked after the rows and the cursor, so a visible difference is reported first, and of the
  // unknown sequences the earliest is named.
  if (!host.unknown().empty()) {
    return testing::AssertionFailure() << "unknown to the host: " << host.unknown().front();
  }
  if (host.scrolls() != 0) return testing::AssertionFailure() << "the host scrolled";
  return testing::AssertionSuccess();
}

}  // namespace qv::test
