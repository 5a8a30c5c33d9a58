#include "platform/terminal/paint_pass.h"

#include <algorithm>

#include "platform/terminal/host_text.h"

namespace qv {
namespace {

constexpr int kMaxDown = 3;  // line feeds worth trying before a cursor address
constexpr int kMaxBack = 4;  // backspaces worth trying

}  // namespace

void PaintPass::clear() {
  // Erasing takes the current attributes on some terminals.
  if (s_.reverse != false) reverse_off();
  // Home and erase-below say the same, and on xterm in one byte less.
  const std::string& home = caps_.str(Cap::home);
  const std::string& below = caps_.str(Cap::ed);
  if (!home.empty() && !below.empty() &&
      home.size() + below.size() < caps_.str(Cap::clear).size()) {
    out_ += home + below;
  } else {
    out_ += caps_.str(Cap::clear);
  }
  std::fill(s_.cells.begin(), s_.cells.end(), blank_host_cell);
  s_.cursor_row = 1;
  s_.cursor_column = 1;
}

void PaintPass::update_row(int row, const HostCell* wanted) {
  const int columns = s_.columns;
  if (same_cells(&s_.at(row, 1), wanted, static_cast<std::size_t>(columns))) return;
  // Wanted cells after this one are blank.
  const int last_shown = last_non_blank({wanted, static_cast<std::size_t>(columns)});
  const HostCell* shown = &s_.at(row, 1);
  for (int c = 1; c <= columns; ++c) {
    const HostCell& w = wanted[c - 1];
    if ((shown[c - 1] == w && !(w.image && cover_differs(row, c, wanted))) || corner_trap(row, c)) {
      continue;
    }
    if (c > last_shown && erase_rest(row, c)) return;
    put(row, c, w);
  }
}

void PaintPass::place_cursor(int row, int column, bool visible) {
  if (visible) move_to(row, column);
  if (s_.cursor_visible != visible) {
    out_ += caps_.str(visible ? Cap::cnorm : Cap::civis);
    s_.cursor_visible = visible;
  }
}

void PaintPass::reverse_off() {
  out_ += caps_.reverse_off();
  if (caps_.reverse_off_resets()) s_.acs.reset();
  s_.reverse = false;
}

// Writing the bottom-right cell of a terminal that wraps at once would scroll it.
bool PaintPass::corner_trap(int row, int column) const {
  return caps_.wraps_at_margin() && !caps_.delays_wrap() && row == options_.rows &&
         column == options_.columns;
}

// Blanks the row from `column` with one erase when that is shorter than writing the cells.
bool PaintPass::erase_rest(int row, int column) {
  const int differing = non_blank_from(s_.row(row), column);
  const std::size_t cost =
      caps_.str(Cap::el).size() + (s_.reverse != false ? caps_.reverse_off().size() : 0);
  if (static_cast<std::size_t>(differing) < cost) return false;
  move_to(row, column);
  if (s_.reverse != false) reverse_off();
  out_ += caps_.str(Cap::el);
  for (int c = column; c <= s_.columns; ++c) s_.at(row, c) = blank_host_cell;
  return true;
}

// Whether the cells a picture reaches over are shown otherwise than wanted: then the picture is
// drawn again, over cells erased first.
bool PaintPass::cover_differs(int row, int column, const HostCell* wanted) const {
  for (int c = column + 1; c <= s_.columns && wanted[c - 1].covered; ++c) {
    if (s_.at(row, c) != wanted[c - 1]) return true;
  }
  return false;
}

void PaintPass::put(int row, int column, const HostCell& w) {
  HostCell& shown = s_.at(row, column);
  const bool was_image = shown.image || shown.covered;
  // The picture to the left drew this cell, over an erase of it.
  if (w.covered) {
    shown = w;
    return;
  }
  // The common case first: text right where the cursor stands, in the pen it has.
  if (!w.image && !was_image && s_.cursor_row == row && s_.cursor_column == column &&
      s_.reverse == w.reverse && s_.acs == w.acs && column < options_.columns) {
    if (w.code < 0x80) {
      out_ += static_cast<char>(w.code);
    } else {
      append_code(out_, w.code);
    }
    shown = w;
    s_.cursor_column = column + 1;
    return;
  }
  if (w.image) {
    move_to(row, column);
    // Unlit pixels are not drawn, so whatever the cells showed, an older picture included, is
    // erased first, the cells the picture reaches over with them.
    const int reach = std::min(picture_columns(options_.cell_width), s_.columns - column + 1);
    for (int c = column; c < column + reach; ++c) {
      if (s_.at(row, c) == blank_host_cell) continue;
      if (s_.reverse != false) reverse_off();
      out_ += strings_.ech(reach);
      for (int k = column; k < column + reach; ++k) s_.at(row, k) = blank_host_cell;
      break;
    }
    out_ += pictures_.sixel(w.picture, options_.cell_width, options_.cell_height,
                            options_.glyph_colour);
    s_.at(row, column) = w;
    s_.cursor_row = 0;  // where a picture leaves the cursor differs between terminals
    return;
  }
  // The pen first: attributes do not move the cursor, and cells on the way that share the
  // new pen can then be written again in place of a cursor move.
  set_pen(w.reverse, w.acs);
  move_to(row, column);
  // Text written over a picture does not remove it on every terminal; erasing does.
  if (was_image) out_ += strings_.ech(1);
  append_code(out_, w.code);
  s_.at(row, column) = w;
  if (column >= options_.columns) {
    s_.cursor_row = 0;  // at the margin the cursor waits or wraps, depending on the terminal
  } else {
    s_.cursor_row = row;
    s_.cursor_column = column + 1;
  }
}

void PaintPass::set_pen(bool reverse, bool acs) {
  if (s_.reverse != reverse) {
    if (reverse) {
      out_ += caps_.reverse_on();
      s_.reverse = true;
    } else {
      reverse_off();
    }
  }
  if (s_.acs != acs) {
    out_ += caps_.str(acs ? Cap::smacs : Cap::rmacs);
    s_.acs = acs;
  }
}

void PaintPass::move_to(int row, int column) {
  if (s_.cursor_row == row && s_.cursor_column == column) return;
  std::string best = strings_.cup(row, column);
  const auto consider = [&best](const std::optional<std::string>& candidate) {
    if (candidate && candidate->size() < best.size()) best = *candidate;
  };
  const int from_row = s_.cursor_row;
  const int from_column = s_.cursor_column;
  if (from_row != 0 && row >= from_row && row - from_row <= kMaxDown &&
      (row == from_row || caps_.has(Cap::cud1))) {
    std::string down;
    for (int k = from_row; k < row; ++k) down += caps_.str(Cap::cud1);
    if (column == from_column) {
      consider(down);
    } else if (column > from_column) {
      consider(joined(down, forward(row, from_column, column)));
    } else {
      consider(joined(down, back(from_column - column)));
    }
    if (caps_.has(Cap::cr)) consider(joined(caps_.str(Cap::cr) + down, forward(row, 1, column)));
  }
  out_ += best;
  s_.cursor_row = row;
  s_.cursor_column = column;
}

std::optional<std::string> PaintPass::joined(const std::string& first,
                                             const std::optional<std::string>& second) {
  if (!second) return std::nullopt;
  return first + *second;
}

// From `from` to `to` on the same row: the cells in between written again as they are, when
// the pen suits them, or a cursor-right.
std::optional<std::string> PaintPass::forward(int row, int from, int to) {
  if (from == to) return std::string{};
  std::optional<std::string> best;
  const std::string& right = strings_.cuf(to - from);
  if (!right.empty()) best = right;
  std::string again;
  for (int c = from; c < to; ++c) {
    const HostCell& cell = s_.at(row, c);
    if (cell.image || cell.covered || s_.reverse != cell.reverse || s_.acs != cell.acs) {
      return best;
    }
    append_code(again, cell.code);
    if (best && again.size() >= best->size()) return best;
  }
  return again;
}

std::optional<std::string> PaintPass::back(int count) const {
  if (count > kMaxBack || !caps_.has(Cap::cub1)) return std::nullopt;
  std::string out;
  for (int k = 0; k < count; ++k) out += caps_.str(Cap::cub1);
  return out;
}

}  // namespace qv
