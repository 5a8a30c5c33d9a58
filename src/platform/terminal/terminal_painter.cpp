#include "platform/terminal/terminal_painter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/terminal/host_text.h"
#include "platform/terminal/paint_pass.h"
#include "platform/terminal/ram_font.h"

namespace qv {
namespace {

using HostCell = TerminalPainter::HostCell;
using HostScreen = TerminalPainter::HostScreen;

constexpr int kScreenColumns = VirtualTerminal::columns;
constexpr int kPageRows = 24;
// The H19's extra line, shown while the program has it enabled. The legend rows start directly
// below it.
constexpr int kStatusRow = 25;
constexpr int kMaxBells = 4;        // per flush: a burst of bells is one alarm, not a concert
constexpr int kClearTrialRows = 3;  // from this many changed rows a fresh paint may be shorter
constexpr std::size_t kMaxPictures = 4096;
// These bounds keep a zero or negative window size out of the later casts to std::size_t, and a
// huge one out of the cell allocation. The upper bound also limits the pixel size of a cell.
constexpr int kSmallestWindow = 1;
constexpr int kLargestWindow = 1000;

constexpr const HostCell& kBlank = blank_host_cell;

// Rows count from 1 as on the terminal and cells from 0: row 3 of an 80-column screen starts at
// cell 160. Row 0 would wrap round to a huge index.
std::size_t row_start(int row, int columns) {
  return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns);
}

}  // namespace

std::vector<std::string> default_key_legend() {
  return {
      "PgUp F0   PgDn HELP   Ins ICHR   Del DCHR   Ctrl-Ins INSLINE   Ctrl-Del DELLINE",
      "End BREAK   Shift with these: their S- keys   Backspace DELETE   Ctrl-C cancels",
  };
}

std::string default_key_hint() {
  return "PC keys: Page Up or Alt-g = F0, Page Down = HELP, End = BREAK, Alt-? = all keys";
}

TerminalPainter::TerminalPainter(OutputSink& host, const TerminfoCaps& caps, DisplayMemory& display,
                                 PainterOptions options)
    : host_(host),
      caps_(caps),
      strings_(caps),
      display_(display),
      terminal_(&display),
      options_(std::move(options)),
      glyph_texts_(options_.utf8) {
  options_.rows = std::clamp(options_.rows, kSmallestWindow, kLargestWindow);
  options_.columns = std::clamp(options_.columns, kSmallestWindow, kLargestWindow);
  for (std::size_t ch = 0; ch < graphics_cells_.size(); ++ch) {
    graphics_cells_[ch] = graphics_cell(static_cast<std::uint8_t>(ch));
  }
  shape_screen();
}

// Nothing reaches the host here. The model keeps track of the changed rows until flush() paints
// them.
void TerminalPainter::put_byte(std::uint8_t byte) {
  terminal_.feed(byte);
  ++program_bytes_;
}

void TerminalPainter::put_bytes(std::span<const std::uint8_t> bytes) {
  terminal_.feed(bytes);
  program_bytes_ += bytes.size();
}

// Handles an ending before a start, so a session that ended and was followed by a new one since
// the last flush is closed, its text written, and the alternate screen entered again, all in one
// batch.
void TerminalPainter::flush() {
  const int bells = terminal_.bell_count() - seen_bells_;
  seen_bells_ = terminal_.bell_count();
  for (int k = 0; k < std::min(bells, kMaxBells); ++k) out_ += caps_.str(Cap::bel);
  if (terminal_.session_ends() > seen_ends_) {
    seen_ends_ = terminal_.session_ends();
    // A session that both began and ended between two flushes was never entered, so there is
    // nothing to leave, but its final text is still written.
    if (inside_) leave();
    out_ += final_text();
  }
  if (!inside_ && terminal_.session_starts() > terminal_.session_ends()) enter();
  if (inside_) paint();
  send();
}

void TerminalPainter::resize(int rows, int columns) {
  options_.rows = std::clamp(rows, kSmallestWindow, kLargestWindow);
  options_.columns = std::clamp(columns, kSmallestWindow, kLargestWindow);
  // Reshaping throws the shadow away, so a full paint has to follow; repaint() asks for it.
  shape_screen();
  repaint();
}

void TerminalPainter::repaint() {
  full_ = true;
  // A remembered notice would make paint_notice() take the window as up to date and send nothing.
  notice_.clear();
  if (!inside_) return;
  paint();
  send();
}

void TerminalPainter::set_title(const std::string& title) {
  if (options_.title.empty() || title.empty() || title == options_.title) return;
  options_.title = title;
  if (!inside_) return;
  out_ += "\033]2;" + title + "\007";
  send();
}

void TerminalPainter::set_legend(std::vector<std::string> legend) {
  options_.legend = std::move(legend);
  // Reshaping leaves wanted_ blank and may change the number of rows, so full_ must make the next
  // paint compute each row again. Unlike resize(), this waits for that paint.
  shape_screen();
  full_ = true;
}

void TerminalPainter::show_overlay(std::vector<std::string> lines) {
  // An empty overlay_ means that no overlay is shown, so a request without lines becomes one blank
  // line, which still covers the screen.
  if (lines.empty()) lines.emplace_back();
  overlay_ = std::move(lines);
  overlay_painted_ = false;
  if (!inside_) return;
  paint();
  send();
}

void TerminalPainter::hide_overlay() {
  if (overlay_.empty()) return;
  overlay_.clear();
  // The host shows the overlay's lines, which the shadow knows nothing of, so a comparison with
  // the shadow would leave them standing.
  full_ = true;
  if (!inside_) return;
  paint();
  send();
}

void TerminalPainter::enable_sixel(int cell_width_px, int cell_height_px) {
  const int width = std::clamp(cell_width_px, 1, kLargestWindow);
  const int height = std::clamp(cell_height_px, 1, kLargestWindow);
  if (options_.sixel && options_.cell_width == width && options_.cell_height == height) return;
  options_.sixel = true;
  options_.cell_width = width;
  options_.cell_height = height;
  // Characters become pictures, and pictures of the old size are drawn again.
  redraw_pictures();
}

void TerminalPainter::set_glyph_colour(Rgb colour) {
  if (options_.glyph_colour == colour) return;
  options_.glyph_colour = colour;
  redraw_pictures();
}

void TerminalPainter::redraw_pictures() {
  for (HostCell& cell : shown_.cells) {
    if (cell.image || cell.covered) cell.code = 0;
  }
  all_rows_ = true;
  if (!inside_) return;
  paint();
  send();
}

// xterm's title stack (push, pop) and its save and restore of a private mode.
constexpr std::string_view push_title = "\033[22;0t";
constexpr std::string_view pop_title = "\033[23;0t";
// The mode is saved (s) before it is set (h), so that the restore (r) on leaving brings back the
// user's own setting.
constexpr std::string_view meta_escape_on = "\033[?1036s\033[?1036h";
constexpr std::string_view meta_escape_back = "\033[?1036r";

// Undoes enter() from the current state: attributes and character set first, then cursor, keypad
// and alternate screen, and last the mode and the title, which are touched only if enter() touched
// them.
std::string TerminalPainter::leave_sequence() const {
  if (!inside_) return {};
  std::string sequence =
      plain_attributes() + caps_.str(Cap::cnorm) + caps_.str(Cap::rmkx) + caps_.str(Cap::rmcup);
  if (options_.meta_sends_escape) sequence += meta_escape_back;
  if (!options_.title.empty()) sequence += pop_title;
  return sequence;
}

void TerminalPainter::set_leave_hook(std::function<void(const std::string&)> hook) {
  leave_hook_ = std::move(hook);
  // The hook is called at once, so one installed in the middle of a session already holds the
  // right sequence.
  if (leave_hook_) leave_hook_(leave_sequence());
}

void TerminalPainter::send() {
  host_.put_bytes({reinterpret_cast<const std::uint8_t*>(out_.data()), out_.size()});
  host_.flush();
  host_bytes_ += out_.size();
  // Emptied here so that the next batch starts fresh; the painting code only ever appends to out_.
  out_.clear();
}

void TerminalPainter::enter() {
  if (!options_.title.empty()) {
    out_ += push_title;
    out_ += "\033]2;" + options_.title + "\007";
  }
  if (options_.meta_sends_escape) out_ += meta_escape_on;
  out_ += caps_.str(Cap::smcup) + caps_.str(Cap::smkx) + caps_.str(Cap::enacs) + plain_attributes();
  inside_ = true;
  overlay_painted_ = false;
  full_ = true;
  notice_.clear();
  // The sequences just queued switched attributes off, so reverse is known to be off. The
  // character set, the cursor's visibility and its position are marked as unknown, row 0 being no
  // real row.
  shown_.reverse = false;
  shown_.acs.reset();
  shown_.cursor_visible.reset();
  shown_.cursor_row = 0;
  // Must come after inside_ is set, since leave_sequence() is empty outside a session.
  set_leave(leave_sequence());
}

void TerminalPainter::leave() {
  // The sequence is taken while inside_ is still true; after the next line it would be empty.
  out_ += leave_sequence();
  inside_ = false;
  set_leave({});
}

std::string TerminalPainter::plain_attributes() const {
  // A terminal without sgr0 (the H19 itself) still has its way out of reverse video.
  const std::string& reset = caps_.has(Cap::sgr0) ? caps_.str(Cap::sgr0) : caps_.reverse_off();
  return reset + caps_.str(Cap::rmacs);
}

void TerminalPainter::set_leave(const std::string& sequence) {
  if (leave_hook_) leave_hook_(sequence);
}

// Gives shown_ and wanted_ the same blank shape, cut to the window. With a legend of two lines the
// screen wants 26 - 1 + 2 = 27 rows; a window of 24 rows gets 24 and no legend. Callers must also
// set full_, because the blank shadow no longer tells what the host shows.
void TerminalPainter::shape_screen() {
  const int wanted_rows =
      std::max(kStatusRow, legend_top - 1 + static_cast<int>(options_.legend.size()));
  shown_.rows = std::min(options_.rows, wanted_rows);
  shown_.columns = std::min(options_.columns, kScreenColumns);
  shown_.cells.assign(
      static_cast<std::size_t>(shown_.rows) * static_cast<std::size_t>(shown_.columns), kBlank);
  shown_.cursor_row = 0;
  wanted_ = shown_.cells;
}

TerminalPainter::HostCell TerminalPainter::graphics_cell(std::uint8_t ch) const {
  HostCell cell;
  const GraphicsChar& g = graphics_char(ch);
  if (options_.utf8) {
    cell.code = g.unicode;
    return cell;
  }
  for (const char* name = g.acs; *name != '\0'; ++name) {
    if (const auto shown = caps_.acs(*name)) {
      cell.code = static_cast<unsigned char>(*shown);
      cell.acs = true;
      return cell;
    }
  }
  cell.code = static_cast<unsigned char>(g.ascii);
  return cell;
}

TerminalPainter::HostCell TerminalPainter::h19_cell(int row, int column) {
  HostCell cell;
  if (row == kStatusRow && !terminal_.line25_enabled()) return cell;
  const auto line = static_cast<std::size_t>(row - 1);
  const auto byte_column = static_cast<std::size_t>(column - 1);
  if (display_.video_enabled() && display_.cell_has_pixels(line, byte_column)) {
    CellPlanes planes{};
    Glyph lit{};
    bool any = false;
    for (std::size_t plane = 0; plane < planes.size(); ++plane) {
      for (std::size_t scan = 0; scan < lit.size(); ++scan) {
        const std::uint8_t bits = display_.cell_row(plane, line, byte_column, scan);
        planes[plane][scan] = bits;
        lit[scan] |= bits;
        any = any || bits != 0;
      }
    }
    if (any) {
      if (options_.sixel && row < options_.rows) {
        cell.image = true;
        cell.picture = pictures_.intern(planes);
      } else {
        cell.code = glyph_texts_.text(lit);
      }
      return cell;
    }
  }
  const Cell& source = terminal_.cell(row, column);
  cell.reverse = source.reverse;
  if (!source.graphics) {
    cell.code = source.ch;
    return cell;
  }
  const bool reverse = cell.reverse;
  cell = graphics_cells_[source.ch & 0x7F];
  cell.reverse = reverse;
  return cell;
}

// A picture larger than its cell reaches over the cells to its right; where they are not blank,
// or the cell is too low for the glyph's rows, the glyph's character stands there instead, so
// that no pixel is lost and no text is drawn over.
void TerminalPainter::make_room_for_pictures(HostCell* cells) {
  const int reach = picture_columns(options_.cell_width);
  const bool tall_enough = picture_rows(options_.cell_height) == 1;
  if (reach == 1 && tall_enough) return;
  const int columns = shown_.columns;
  for (int c = 0; c < columns; ++c) {
    if (!cells[c].image) continue;
    bool room = tall_enough && c + reach <= columns;
    for (int k = 1; room && k < reach; ++k) room = cells[c + k] == kBlank;
    if (!room) {
      Glyph lit{};
      for (const Glyph& plane : pictures_.at(cells[c].picture)) {
        for (std::size_t scan = 0; scan < lit.size(); ++scan) lit[scan] |= plane[scan];
      }
      cells[c] = HostCell{glyph_texts_.text(lit)};
      continue;
    }
    for (int k = 1; k < reach; ++k) cells[c + k].covered = true;
    c += reach - 1;
  }
}

// The lowest row of the page with nothing of the program's on it: no character, no reverse
// video, no pixels, not the cursor's. None while the window has a row for the legend.
int TerminalPainter::hint_row() const {
  if (options_.hint.empty() || options_.rows >= legend_top) return 0;
  for (int row = std::min(options_.rows, kPageRows); row >= 1; --row) {
    if (row == terminal_.cursor_row()) continue;
    if (display_.video_enabled() &&
        display_.line_may_have_pixels(static_cast<std::size_t>(row - 1))) {
      continue;
    }
    const auto& cells = terminal_.row_cells(row);
    if (std::all_of(cells.begin(), cells.end(),
                    [](const Cell& cell) { return cell.ch == ' ' && !cell.reverse; })) {
      return row;
    }
  }
  return 0;
}

void TerminalPainter::compute_row(int row) {
  HostCell* cells = &wanted_[row_start(row, shown_.columns)];
  if (row == hint_row_) {
    std::fill(cells, cells + shown_.columns, kBlank);
    const std::vector<char32_t> codes = legend_codes(options_.hint, options_.utf8);
    const auto room = static_cast<std::size_t>(shown_.columns - 1);
    for (std::size_t c = 0; c < codes.size() && c < room; ++c) cells[c].code = codes[c];
    return;
  }
  if (row <= kStatusRow) {
    const auto line = static_cast<std::size_t>(row - 1);
    if (display_.video_enabled() && display_.line_may_have_pixels(line)) {
      for (int c = 1; c <= shown_.columns; ++c) cells[c - 1] = h19_cell(row, c);
      make_room_for_pictures(cells);
      return;
    }
    // Text alone: each cell as its character's host form, worked out once for all.
    if (row == kStatusRow && !terminal_.line25_enabled()) {
      std::fill(cells, cells + shown_.columns, kBlank);
      return;
    }
    const auto& source = terminal_.row_cells(row);
    for (std::size_t c = 0; c < static_cast<std::size_t>(shown_.columns); ++c) {
      const Cell& from = source[c];
      cells[c] = from.graphics ? graphics_cells_[from.ch & 0x7F] : HostCell{from.ch};
      cells[c].reverse = from.reverse;
    }
    return;
  }
  std::fill(cells, cells + shown_.columns, kBlank);
  const auto index = static_cast<std::size_t>(row - legend_top);
  if (index >= options_.legend.size()) return;
  const std::vector<char32_t> codes = legend_codes(options_.legend[index], options_.utf8);
  for (std::size_t c = 0; c < codes.size() && c < static_cast<std::size_t>(shown_.columns); ++c) {
    cells[c].code = codes[c];
  }
}

void TerminalPainter::paint() {
  const int needed_rows = terminal_.line25_enabled() ? kStatusRow : kPageRows;
  if (options_.rows < needed_rows || options_.columns < kScreenColumns) {
    terminal_.take_changed_rows();
    paint_notice(needed_rows);
    return;
  }
  notice_.clear();
  if (!overlay_.empty()) {
    paint_overlay();
    return;
  }
  // Pictures no cell shows any more are dropped now and then, so the table stays small.
  if (pictures_.size() > kMaxPictures) pictures_.keep_only(shown_.cells, wanted_);
  const std::bitset<VirtualTerminal::rows> changed = terminal_.take_changed_rows();
  const bool pixels = display_.generation() != seen_generation_;
  seen_generation_ = display_.generation();
  // The row the hint leaves and the row it goes to are worked out again like changed rows.
  const int hint_was = hint_row_;
  hint_row_ = hint_row();
  const auto hint_moved = [&](int row) {
    return hint_was != hint_row_ && (row == hint_was || row == hint_row_);
  };

  std::vector<int> rows;
  for (int row = 1; row <= shown_.rows; ++row) {
    const bool h19_row = row <= kStatusRow;
    // Only the rows whose own display line changed: a flipped pixel is one row, not all.
    bool row_pixels = false;
    if (pixels && h19_row) {
      const auto line = static_cast<std::size_t>(row - 1);
      const std::uint64_t now = display_.line_generation(line);
      row_pixels = now != seen_line_generations_[line];
      seen_line_generations_[line] = now;
    }
    if (full_ || hint_moved(row) ||
        (h19_row && (all_rows_ || row_pixels || changed.test(static_cast<std::size_t>(row - 1))))) {
      rows.push_back(row);
    }
  }
  // Only rows that changed need working out again; the others are as they were computed last.
  for (const int row : rows) compute_row(row);
  const bool try_clear = !full_ && static_cast<int>(rows.size()) >= kClearTrialRows;
  if (try_clear) {
    rows.clear();
    for (int row = 1; row <= shown_.rows; ++row) rows.push_back(row);
  }

  // A trial gives up at a row once its output is longer than `limit`: it has lost by then.
  const auto run = [&](HostScreen& screen, std::string& out, bool clear,
                       std::size_t limit = std::string::npos) {
    PaintPass pass(caps_, strings_, options_, pictures_, screen, out);
    if (clear) pass.clear();
    for (const int row : rows) {
      if (out.size() > limit) return;
      pass.update_row(row, &wanted_[row_start(row, screen.columns)]);
    }
    pass.place_cursor(terminal_.cursor_row(), terminal_.cursor_column(),
                      terminal_.cursor_visible());
  };

  if (try_clear) {
    // The fresh paint starts from a cleared screen, so it needs the screen's state but not its
    // cells; the changes alone are worked out on the screen itself, which the fresh paint
    // replaces when it is shorter. Nothing is copied but the state, and the changes stop being
    // worked out once they are longer than the fresh paint.
    fresh_.take_state_of(shown_);
    fresh_out_.clear();
    run(fresh_, fresh_out_, true);
    kept_out_.clear();
    run(shown_, kept_out_, false, fresh_out_.size());
    const bool fresh_wins = fresh_out_.size() < kept_out_.size();
    if (fresh_wins) std::swap(shown_, fresh_);
    out_ += fresh_wins ? fresh_out_ : kept_out_;
  } else {
    run(shown_, out_, full_);
  }
  full_ = false;
  all_rows_ = false;
}

void TerminalPainter::paint_notice(int needed_rows) {
  const std::vector<std::string> words = {
      "Window",
      "too",
      "small:",
      std::to_string(options_.columns) + " x " + std::to_string(options_.rows) + ".",
      "Please",
      "enlarge",
      "it",
      "to",
      std::to_string(kScreenColumns) + " x " + std::to_string(needed_rows) + ".",
  };
  // Word-wrapped to the window; a word longer than the window is cut.
  std::vector<std::string> lines(1);
  for (const std::string& word : words) {
    const std::string piece = word.substr(0, static_cast<std::size_t>(options_.columns));
    // The 1 is the space between words. At 10 columns "Window too" fits exactly, 6 + 1 + 3, and
    // "small:" starts a new line.
    if (!lines.back().empty() &&
        lines.back().size() + 1 + piece.size() > static_cast<std::size_t>(options_.columns)) {
      lines.emplace_back();
    }
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += piece;
  }
  if (static_cast<int>(lines.size()) > options_.rows) {
    lines.resize(static_cast<std::size_t>(options_.rows));
  }
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  // An unchanged notice is sent once, not at each flush. full_ is still set from when it was
  // painted.
  if (text == notice_) return;
  notice_ = text;
  full_ = true;

  PaintPass pass(caps_, strings_, options_, pictures_, shown_, out_);
  pass.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    std::string line = lines[i];
    // The last cell of the last row may scroll the window; the notice never needs it.
    if (row == options_.rows && line.size() >= static_cast<std::size_t>(options_.columns)) {
      line.pop_back();
    }
    out_ += strings_.cup(row, 1) + line;
  }
  shown_.cursor_row = 0;
}

void TerminalPainter::paint_overlay() {
  // The rows the program changes meanwhile stay marked, for the paint after the overlay.
  if (overlay_painted_) return;
  overlay_painted_ = true;
  // The lines below bypass the shadow's cells, so the paint after the overlay must start from a
  // clear.
  full_ = true;
  PaintPass pass(caps_, strings_, options_, pictures_, shown_, out_);
  pass.clear();
  const auto last = static_cast<std::size_t>(std::min(options_.rows, kPageRows));
  for (std::size_t i = 0; i < overlay_.size() && i < last; ++i) {
    // Cut one short of the screen's width, so no line writes into the last column.
    const std::string line = overlay_[i].substr(0, kScreenColumns - 1);
    if (!line.empty()) out_ += strings_.cup(static_cast<int>(i) + 1, 1) + line;
  }
  if (caps_.has(Cap::civis)) out_ += caps_.str(Cap::civis);
  shown_.cursor_row = 0;
  shown_.cursor_visible = false;
}

// Reads the model, not the shadow, so the text is complete even if the host showed a notice or the
// overlay. Blank lines at the top and bottom are dropped and those between are kept: text on rows
// 3 and 5 gives three lines.
std::string TerminalPainter::final_text() const {
  const int last_row = terminal_.line25_enabled() ? kStatusRow : kPageRows;
  std::vector<std::string> lines;
  for (int row = 1; row <= last_row; ++row) {
    std::string line;
    std::size_t kept = 0;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = terminal_.cell(row, column);
      if (cell.graphics) {
        const GraphicsChar& g = graphics_char(cell.ch);
        if (options_.utf8) {
          append_code(line, g.unicode);
        } else {
          line += g.ascii;
        }
      } else {
        line += static_cast<char>(cell.ch);
      }
      // A length in bytes, not a column, since one graphics character may take several bytes in
      // UTF-8. Cutting to it removes trailing spaces.
      if (cell.ch != ' ') kept = line.size();
    }
    line.resize(kept);
    lines.push_back(std::move(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  std::string text;
  for (std::size_t i = first; i < lines.size(); ++i) text += lines[i] + "\r\n";
  return text;
}

}  // namespace qv
