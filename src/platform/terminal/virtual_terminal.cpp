/*
 * Interprets a byte stream as terminal output and keeps the resulting grid of cells, the cursor,
 * the modes and a set of changed rows. Printable bytes become cells, controls act at once, and an
 * ESC starts a small state machine whose state outlives a feed() call, so a sequence may be split
 * across calls. Apart from the short way for plain text, edits go through store(), erase() and the
 * line and cell moves, which also update the pixels when a display memory is attached. A painter
 * collects the changed rows with take_changed_rows(), which starts a new collection.
 */
#include "platform/terminal/virtual_terminal.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <type_traits>

namespace qv {
namespace {

constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kCancel = 0x18;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;

// Lines 1 to 24 are the scrolling page; line 25 is a region of its own.
constexpr int kPageRows = 24;
constexpr int kStatusRow = 25;
constexpr int kLastTabStop = 73;  // after it the stops are every column
// In graphics mode only bytes from '^' (0x5E) to '~' are flagged as graphics; an 'A' printed in
// that mode stays a plain 'A'.
constexpr std::uint8_t kFirstGraphic = 0x5E;

constexpr std::array<std::uint16_t, DisplayMemory::plane_count> kPlaneSegments{0xC000, 0xD000,
                                                                               0xE000};
constexpr std::size_t kScanLines = DisplayMemory::line_stride / DisplayMemory::scan_stride;

constexpr Cell kBlank{};
// Rows of cells are compared and blanked as plain bytes.
static_assert(std::has_unique_object_representations_v<Cell>);

// Stops lie at 9, 17 and so on up to 73: from column 8, 7 / 8 * 8 + 9 gives 9, and from column 9,
// 8 / 8 * 8 + 9 gives 17. From 73 on a tab moves one column, and at 80 it stays there.
int next_tab_stop(int column) {
  if (column < kLastTabStop) return (column - 1) / 8 * 8 + 9;
  return std::min(column + 1, VirtualTerminal::columns);
}

std::uint16_t pixel_offset(int row, std::size_t within_line) {
  return static_cast<std::uint16_t>(static_cast<std::size_t>(row - 1) * DisplayMemory::line_stride +
                                    within_line);
}

}  // namespace

VirtualTerminal::VirtualTerminal(DisplayMemory* display) : display_(display) {}

// Bytes with bit 7 set, controls, pending sequences and column 80 go through the single-byte
// feed(), which strips, interprets or wraps them; both ways leave the same cells and cursor.
void VirtualTerminal::feed(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Plain text takes the short way: a run of printable bytes on one row, short of its last
    // column, outside insert mode and on a line without pixels, is stored cell by cell here.
    if (state_ == State::Normal && !insert_mode_ && bytes[i] >= 0x20 && bytes[i] < kDelete &&
        cursor_column_ < columns &&
        (display_ == nullptr ||
         !display_->line_may_have_pixels(static_cast<std::size_t>(cursor_row_ - 1)))) {
      auto& line = cells_[static_cast<std::size_t>(cursor_row_ - 1)];
      bool dirty = false;
      while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] < kDelete &&
             cursor_column_ < columns) {
        const std::uint8_t byte = bytes[i++];
        const Cell cell{byte, reverse_, graphics_ && byte >= kFirstGraphic};
        Cell& slot = line[static_cast<std::size_t>(cursor_column_ - 1)];
        dirty = dirty || slot != cell;
        slot = cell;
        ++cursor_column_;
      }
      if (dirty) mark(cursor_row_);
      continue;
    }
    feed(bytes[i++]);
  }
}

void VirtualTerminal::feed(std::uint8_t byte) {
  // A 7-bit device: the stripped byte is what gets interpreted, so 0x9B is an ESC and 0xA4 a "$".
  byte &= 0x7F;
  // NUL and DEL are pad characters; they vanish even in the middle of a sequence.
  if (byte == 0 || byte == kDelete) return;
  // An unfinished sequence claims the byte before it can count as text or control: after ESC Y
  // even a carriage return is a coordinate. CAN (0x18) drops a sequence that is waiting for an
  // argument.
  switch (state_) {
    case State::Normal:
      break;
    case State::Escape:
      escape(byte);
      return;
    case State::CursorRow:
      if (byte == kCancel) {
        state_ = State::Normal;
      } else {
        pending_row_ = byte;
        state_ = State::CursorColumn;
      }
      return;
    case State::CursorColumn:
      state_ = State::Normal;
      if (byte != kCancel) address_cursor(static_cast<std::uint8_t>(pending_row_), byte);
      return;
    case State::SetMode:
    case State::ResetMode: {
      // Read before the state returns to Normal, since the state is what tells set from reset.
      const bool on = state_ == State::SetMode;
      state_ = State::Normal;
      if (byte != kCancel) set_mode(byte, on);
      return;
    }
  }
  if (byte >= 0x20) {
    print(byte);
    return;
  }
  switch (byte) {
    case kBell:
      ++bells_;
      break;
    case kBackspace:
      if (cursor_column_ > 1) --cursor_column_;
      break;
    case kTab:
      cursor_column_ = next_tab_stop(cursor_column_);
      break;
    case kLineFeed:
      line_feed();
      if (auto_cr_on_lf_) cursor_column_ = 1;
      break;
    case kCarriageReturn:
      carriage_return();
      break;
    case kEscape:
      state_ = State::Escape;
      break;
    default:
      break;  // the other controls do nothing on this terminal
  }
}

void VirtualTerminal::escape(std::uint8_t byte) {
  if (byte == kEscape) return;  // a fresh sequence starts over the unfinished one
  // Back to Normal before the letter is looked at: 'Y', 'x' and 'y' then replace this with a state
  // that waits for their arguments. An unknown letter is dropped, and the bytes after it are read
  // afresh.
  state_ = State::Normal;
  switch (byte) {
    case 'E':
      clear_screen();
      break;
    case 'Y':
      state_ = State::CursorRow;
      break;
    case 'K':
      erase(cursor_row_, cursor_column_, columns);
      break;
    case 'J':
      erase_to_end_of_page();
      break;
    case 'b':
      erase_to_start_of_page();
      break;
    case 'l':
      erase(cursor_row_, 1, columns);
      break;
    case 'o':
      erase(cursor_row_, 1, cursor_column_);
      break;
    case 'p':
      reverse_ = true;
      break;
    case 'q':
      reverse_ = false;
      break;
    case 'x':
      state_ = State::SetMode;
      break;
    case 'y':
      state_ = State::ResetMode;
      break;
    case 'F':
      graphics_ = true;
      break;
    case 'G':
      graphics_ = false;
      break;
    case 'j':
      saved_row_ = cursor_row_;
      saved_column_ = cursor_column_;
      break;
    case 'k':
      cursor_row_ = saved_row_;
      cursor_column_ = saved_column_;
      break;
    case 'A':
      if (cursor_row_ > 1 && cursor_row_ <= kPageRows) --cursor_row_;
      break;
    case 'B':
      if (cursor_row_ < kPageRows) ++cursor_row_;
      break;
    case 'C':
      if (cursor_column_ < columns) ++cursor_column_;
      break;
    case 'D':
      if (cursor_column_ > 1) --cursor_column_;
      break;
    case 'H':
      cursor_row_ = 1;
      cursor_column_ = 1;
      break;
    case 'I':
      reverse_index();
      break;
    case 'L':
      // Unlike scrolling, inserting or deleting a line takes the cursor to its start.
      cursor_column_ = 1;
      insert_line(cursor_row_);
      break;
    case 'M':
      cursor_column_ = 1;
      delete_line(cursor_row_);
      break;
    case 'N':
      delete_char();
      break;
    case '@':
      insert_mode_ = true;
      break;
    case 'O':
      insert_mode_ = false;
      break;
    case 'v':
      wrap_at_end_ = true;
      break;
    case 'w':
      wrap_at_end_ = false;
      break;
    case 'z':
      power_up();
      break;
    default:
      break;  // identify, cursor report, keypad and ANSI switches: nothing to show
  }
}

void VirtualTerminal::set_mode(std::uint8_t parameter, bool on) {
  switch (parameter) {
    case '1':
      enable_line25(on);
      break;
    case '5':
      // The sense is inverted: setting mode 5 hides the cursor and resetting it shows it.
      cursor_visible_ = !on;
      break;
    case '8':
      auto_lf_on_cr_ = on;
      break;
    case '9':
      auto_cr_on_lf_ = on;
      break;
    case '?':
      // Undefined on the terminal; the program brackets its run with it.
      if (on) {
        ++session_ends_;
      } else {
        ++session_starts_;
      }
      break;
    default:
      break;  // key click, hold screen, cursor shape, keypad modes
  }
}

void VirtualTerminal::address_cursor(std::uint8_t row_byte, std::uint8_t column_byte) {
  // Byte arithmetic as in the terminal: a value below the bias wraps round to a large one, so
  // it counts as an out-of-range row or as a column past the end.
  const int row = static_cast<std::uint8_t>(row_byte - 0x20) + 1;
  const int column = static_cast<std::uint8_t>(column_byte - 0x20) + 1;
  if (row <= kPageRows || (row == kStatusRow && line25_enabled_)) cursor_row_ = row;
  cursor_column_ = std::min(column, columns);
}

// The cell records the modes in force now, so a later change of reverse or graphics does not touch
// it. In insert mode the shift comes first and opens the gap that store() fills.
void VirtualTerminal::print(std::uint8_t byte) {
  const Cell cell{byte, reverse_, graphics_ && byte >= kFirstGraphic};
  if (insert_mode_) insert_char();
  store(cursor_row_, cursor_column_, cell);
  if (cursor_column_ < columns) {
    ++cursor_column_;
  } else if (wrap_at_end_) {
    // The terminal wraps as soon as column 80 is written; line 25 wraps onto itself.
    cursor_column_ = 1;
    line_feed();
  }
  // Discarding at the end of the line keeps the cursor on column 80, which the next
  // character overwrites.
}

void VirtualTerminal::carriage_return() {
  cursor_column_ = 1;
  // Calls line_feed() and not the LF byte's handling, so with both automatic modes on the two
  // cannot set each other off.
  if (auto_lf_on_cr_) line_feed();
}

void VirtualTerminal::line_feed() {
  if (cursor_row_ == kStatusRow) return;
  if (cursor_row_ < kPageRows) {
    ++cursor_row_;
  } else {
    delete_line(1);
  }
}

void VirtualTerminal::reverse_index() {
  if (cursor_row_ == kStatusRow) return;
  if (cursor_row_ > 1) {
    --cursor_row_;
  } else {
    insert_line(1);
  }
}

void VirtualTerminal::erase(int row, int from_column, int to_column) {
  if (display_ != nullptr && display_->line_may_have_pixels(static_cast<std::size_t>(row - 1))) {
    for (int column = from_column; column <= to_column; ++column) store(row, column, kBlank);
    return;
  }
  // No pixels on the line: only the cells change, compared and blanked as plain bytes.
  if (from_column > to_column) return;
  static const std::array<Cell, columns> blank_line{};
  Cell* first =
      &cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(from_column - 1)];
  const std::size_t size = static_cast<std::size_t>(to_column - from_column + 1) * sizeof(Cell);
  if (std::memcmp(first, blank_line.data(), size) != 0) {
    std::memcpy(first, blank_line.data(), size);
    mark(row);
  }
}

void VirtualTerminal::erase_rows(int from_row, int to_row) {
  for (int row = from_row; row <= to_row; ++row) erase(row, 1, columns);
}

void VirtualTerminal::clear_screen() {
  if (cursor_row_ == kStatusRow) {
    erase(kStatusRow, 1, columns);
    cursor_column_ = 1;
    return;
  }
  erase_rows(1, kPageRows);
  cursor_row_ = 1;
  cursor_column_ = 1;
}

void VirtualTerminal::erase_to_end_of_page() {
  erase(cursor_row_, cursor_column_, columns);
  if (cursor_row_ != kStatusRow) erase_rows(cursor_row_ + 1, kPageRows);
}

void VirtualTerminal::erase_to_start_of_page() {
  if (cursor_row_ != kStatusRow) erase_rows(1, cursor_row_ - 1);
  erase(cursor_row_, 1, cursor_column_);
}

// Line 25 is a region of one line: inserting or deleting a line there just blanks it.
void VirtualTerminal::insert_line(int row) {
  if (row == kStatusRow) {
    erase(kStatusRow, 1, columns);
    return;
  }
  for (int to = kPageRows; to > row; --to) move_line(to - 1, to);
  blank_line(row);
  // The moves and the blanking do not mark rows themselves; without this a painter would keep
  // showing the old lines.
  mark_rows(row, kPageRows);
}

void VirtualTerminal::delete_line(int row) {
  if (row == kStatusRow) {
    erase(kStatusRow, 1, columns);
    return;
  }
  // Top down here, for the same reason: for row 22, 23 goes to 22, then 24 to 23.
  for (int to = row; to < kPageRows; ++to) move_line(to + 1, to);
  blank_line(kPageRows);
  mark_rows(row, kPageRows);
}

void VirtualTerminal::insert_char() {
  // Right to left, so no cell is overwritten before it is copied; the character in column 80 drops
  // off.
  for (int column = columns; column > cursor_column_; --column) {
    move_cell(cursor_row_, column - 1, column);
  }
  store(cursor_row_, cursor_column_, kBlank);
  mark(cursor_row_);
}

void VirtualTerminal::delete_char() {
  // With the cursor already on column 80 nothing shifts and that cell is simply blanked.
  for (int column = cursor_column_; column < columns; ++column) {
    move_cell(cursor_row_, column + 1, column);
  }
  store(cursor_row_, columns, kBlank);
  mark(cursor_row_);
}

void VirtualTerminal::enable_line25(bool on) {
  line25_enabled_ = on;
  // Enabling erases the line; either way what the painter shows of it changes.
  if (on) erase(kStatusRow, 1, columns);
  mark(kStatusRow);
}

// Writes one cell and wipes any pixels over it. Wiping counts as a change even when the character
// is the same, since the picture differs.
void VirtualTerminal::store(int row, int column, const Cell& cell) {
  Cell& slot = at(row, column);
  bool dirty = slot != cell;
  slot = cell;
  if (display_ != nullptr) {
    const auto line = static_cast<std::size_t>(row - 1);
    const auto byte_column = static_cast<std::size_t>(column - 1);
    if (display_->may_have_pixels(line, byte_column) &&
        display_->cell_has_pixels(line, byte_column)) {
      display_->clear_cell(line, byte_column);
      dirty = true;
    }
  }
  if (dirty) mark(row);
}

// Copies the text cell and, for each plane, the byte at the same column in each scan line. It
// marks no row; the callers do that.
void VirtualTerminal::move_cell(int row, int from_column, int to_column) {
  at(row, to_column) = at(row, from_column);
  if (display_ == nullptr) return;
  for (const std::uint16_t segment : kPlaneSegments) {
    for (std::size_t scan = 0; scan < kScanLines; ++scan) {
      const std::size_t scan_start = scan * DisplayMemory::scan_stride;
      const std::uint8_t value = display_->read(
          segment, pixel_offset(row, scan_start + static_cast<std::size_t>(from_column - 1)));
      display_->write(
          segment, pixel_offset(row, scan_start + static_cast<std::size_t>(to_column - 1)), value);
    }
  }
}

void VirtualTerminal::move_line(int from_row, int to_row) {
  cells_[static_cast<std::size_t>(to_row - 1)] = cells_[static_cast<std::size_t>(from_row - 1)];
  if (display_ == nullptr) return;
  for (const std::uint16_t segment : kPlaneSegments) {
    for (std::size_t i = 0; i < DisplayMemory::line_stride; ++i) {
      display_->write(segment, pixel_offset(to_row, i),
                      display_->read(segment, pixel_offset(from_row, i)));
    }
  }
}

void VirtualTerminal::blank_line(int row) {
  cells_[static_cast<std::size_t>(row - 1)].fill(kBlank);
  if (display_ == nullptr) return;
  for (const std::uint16_t segment : kPlaneSegments) {
    for (std::size_t i = 0; i < DisplayMemory::line_stride; ++i) {
      display_->write(segment, pixel_offset(row, i), 0);
    }
  }
}

void VirtualTerminal::power_up() {
  erase_rows(1, rows);
  // erase() marks only rows that held something; this marks all 25, so the next paint covers the
  // whole screen.
  mark_rows(1, rows);
  state_ = State::Normal;
  pending_row_ = 0;
  cursor_row_ = 1;
  cursor_column_ = 1;
  saved_row_ = 1;
  saved_column_ = 1;
  cursor_visible_ = true;
  reverse_ = false;
  graphics_ = false;
  line25_enabled_ = false;
  wrap_at_end_ = false;
  auto_lf_on_cr_ = false;
  auto_cr_on_lf_ = false;
  insert_mode_ = false;
}

// The counters are cleared here and not in power_up(), so a terminal reset sent by the program
// (ESC z) does not lose them.
void VirtualTerminal::reset() {
  power_up();
  bells_ = 0;
  session_starts_ = 0;
  session_ends_ = 0;
}

void VirtualTerminal::mark_rows(int from_row, int to_row) {
  for (int row = from_row; row <= to_row; ++row) mark(row);
}

std::bitset<VirtualTerminal::rows> VirtualTerminal::take_changed_rows() {
  const std::bitset<rows> taken = changed_;
  changed_.reset();
  return taken;
}

Cell& VirtualTerminal::at(int row, int column) {
  assert(row >= 1 && row <= rows && column >= 1 && column <= columns);
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

const Cell& VirtualTerminal::cell(int row, int column) const {
  // Reading outside the screen gives a blank cell, so row_text(0) is 80 spaces; at(), used for
  // writing, asserts instead.
  if (row < 1 || row > rows || column < 1 || column > columns) return kBlank;
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::string VirtualTerminal::row_text(int row) const {
  std::string text;
  text.reserve(columns);
  for (int column = 1; column <= columns; ++column) {
    text.push_back(static_cast<char>(cell(row, column).ch));
  }
  return text;
}

std::string VirtualTerminal::row_trimmed(int row) const {
  std::string text = row_text(row);
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string VirtualTerminal::row_attributes(int row) const {
  std::string text;
  text.reserve(columns);
  for (int column = 1; column <= columns; ++column) {
    const Cell& c = cell(row, column);
    if (c.reverse) {
      text.push_back(c.graphics ? 'R' : 'r');
    } else {
      text.push_back(c.graphics ? 'g' : ' ');
    }
  }
  return text;
}

std::string VirtualTerminal::screen_text() const {
  std::string text;
  // Counts down to the last row with text; blank rows above it stay as empty lines, and a wholly
  // blank page gives an empty string.
  int last = kPageRows;
  while (last > 0 && row_trimmed(last).empty()) --last;
  for (int row = 1; row <= last; ++row) {
    if (row > 1) text.push_back('\n');
    text += row_trimmed(row);
  }
  return text;
}

}  // namespace qv
