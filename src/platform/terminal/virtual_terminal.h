#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "platform/terminal/display_memory.h"

namespace qv {

// One character cell of the terminal screen.
struct Cell {
  std::uint8_t ch = ' ';  // 7-bit, as the terminal shows it (bit 7 of received bytes is dropped)
  bool reverse = false;
  bool graphics = false;  // drawn from the graphics character set (ESC F)
  bool operator==(const Cell&) const = default;
};

// An H19 terminal in its native mode, fed the program's output bytes: an 80 x 25 screen whose
// lines 1 to 24 scroll and whose line 25 stands apart (off until enabled). The tests read the
// program's screens from it and the translating backend paints the host terminal from it.
// Rows and columns are counted from 1.
class VirtualTerminal {
 public:
  static constexpr int rows = 25;
  static constexpr int columns = 80;

  // The display memory shares the screen: text written over a cell, and erasing, clear the
  // cell's pixels, as on the original machine. May be null.
  explicit VirtualTerminal(DisplayMemory* display = nullptr);

  void feed(std::uint8_t byte);
  void feed(std::span<const std::uint8_t> bytes);

  const Cell& cell(int row, int column) const;
  // The cells of a row, 1 to 25, in column order.
  const std::array<Cell, columns>& row_cells(int row) const {
    return cells_[static_cast<std::size_t>(row - 1)];
  }
  // The 80 characters of a row, as bytes (graphics cells give their letter).
  std::string row_text(int row) const;
  // The same without trailing blanks.
  std::string row_trimmed(int row) const;
  // One character per cell: ' ' normal, 'r' reverse, 'g' graphics, 'R' reverse graphics.
  std::string row_attributes(int row) const;
  // Rows 1 to 24 trimmed, joined by '\n', trailing empty rows dropped.
  std::string screen_text() const;

  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool reverse_mode() const { return reverse_; }
  bool graphics_mode() const { return graphics_; }
  bool line25_enabled() const { return line25_enabled_; }
  int bell_count() const { return bells_; }
  // ESC y ? and ESC x ?, which the program sends once at its start and once at its end.
  int session_starts() const { return session_starts_; }
  int session_ends() const { return session_ends_; }

  // Rows changed since the last call (bit r-1 for row r); a painter repaints just those.
  std::bitset<rows> take_changed_rows();
  // Set when anything changed since the last take_changed_rows.
  bool changed() const { return changed_.any(); }

  void reset();

 private:
  enum class State : std::uint8_t { Normal, Escape, CursorRow, CursorColumn, SetMode, ResetMode };

  void escape(std::uint8_t byte);
  void set_mode(std::uint8_t parameter, bool on);
  void address_cursor(std::uint8_t row_byte, std::uint8_t column_byte);
  void print(std::uint8_t byte);
  void carriage_return();
  void line_feed();
  void reverse_index();
  void erase(int row, int from_column, int to_column);  // inclusive
  void erase_rows(int from_row, int to_row);            // inclusive
  void clear_screen();
  void erase_to_end_of_page();
  void erase_to_start_of_page();
  void insert_line(int row);
  void delete_line(int row);
  void insert_char();
  void delete_char();
  void enable_line25(bool on);
  // Cell and pixel moves keep the display memory under the text it belongs to.
  void store(int row, int column, const Cell& cell);
  void move_cell(int row, int from_column, int to_column);
  void move_line(int from_row, int to_row);
  void blank_line(int row);
  void power_up();
  void mark(int row) { changed_.set(static_cast<std::size_t>(row - 1)); }
  void mark_rows(int from_row, int to_row);
  Cell& at(int row, int column);

  std::array<std::array<Cell, columns>, rows> cells_{};
  DisplayMemory* display_;
  State state_ = State::Normal;
  int pending_row_ = 0;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int saved_row_ = 1;
  int saved_column_ = 1;
  bool cursor_visible_ = true;
  bool reverse_ = false;
  bool graphics_ = false;
  bool line25_enabled_ = false;
  bool wrap_at_end_ = false;  // the program expects "discard at end of line"
  bool auto_lf_on_cr_ = false;
  bool auto_cr_on_lf_ = false;
  bool insert_mode_ = false;
  int bells_ = 0;
  int session_starts_ = 0;
  int session_ends_ = 0;
  std::bitset<rows> changed_;
};

}  // namespace qv
