#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/terminal/sixel.h"
#include "platform/terminal/virtual_terminal.h"

namespace qv::test {

// Code points as UTF-8.
std::string utf8(std::u32string_view text);
// DEC special graphics as an xterm shows them.
char32_t dec_graphic(char c);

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

  void resize(int rows, int columns);
  // The pixels of a character cell: a picture then marks every cell it reaches over, not only
  // the one it starts in (0: only that one).
  void set_cell_pixels(int width, int height) {
    cell_width_ = width;
    cell_height_ = height;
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
  // Each picture's string as it came, DCS to ST.
  const std::vector<std::string>& picture_texts() const { return picture_texts_; }
  // The window title (OSC 2, with xterm's title stack) and xterm's meta-sends-escape mode.
  const std::string& title() const { return title_; }
  bool meta_sends_escape() const { return meta_sends_escape_; }

 private:
  enum class State { Ground, Escape, Csi, Charset, Dcs, DcsEscape, Osc, Utf8 };

  std::vector<Cell>& grid() { return on_alternate_ ? alternate_ : normal_; }
  const std::vector<Cell>& grid() const { return on_alternate_ ? alternate_ : normal_; }
  Cell& cell(int row, int column) {
    return grid()[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }

  void byte(unsigned char b);
  void ground(unsigned char b);
  void escape(unsigned char b);
  std::vector<int> parameters() const;
  void csi(unsigned char b);
  void switch_screen(bool alternate);
  void erase_cells(int row, int from, int to);
  void erase(int row, int column, int last_row, int last_column);
  void line_feed();
  void print(char32_t code);
  void picture(const std::string& text);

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
  std::vector<std::string> picture_texts_;
  int cell_width_ = 0;
  int cell_height_ = 0;
  std::string title_ = "shell";
  std::vector<std::string> titles_;
  bool meta_sends_escape_ = false;
  std::vector<bool> saved_meta_;
};

// The H19's row as a UTF-8 host shows it (graphics characters as their Unicode shapes).
std::string expected_row(const VirtualTerminal& vt, int row);
// The host shows what the H19 shows: text, reverse video, cursor, no stray pictures, nothing
// unknown to the host, no scrolling.
testing::AssertionResult same_screen(const VirtualTerminal& vt, const HostModel& host);

}  // namespace qv::test
