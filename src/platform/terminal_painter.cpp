#include "platform/terminal_painter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/glyph_text.h"
#include "platform/ram_font.h"

namespace qv {
namespace {

using HostCell = TerminalPainter::HostCell;
using HostScreen = TerminalPainter::HostScreen;

constexpr int kScreenColumns = VirtualTerminal::columns;
constexpr int kPageRows = 24;
constexpr int kStatusRow = 25;
constexpr int kMaxBells = 4;        // per flush: a burst of bells is one alarm, not a concert
constexpr int kClearTrialRows = 3;  // from this many changed rows a fresh paint may be shorter
constexpr int kMaxDown = 3;         // line feeds worth trying before a cursor address
constexpr int kMaxBack = 4;         // backspaces worth trying
constexpr int kSmallestWindow = 1;
constexpr int kLargestWindow = 1000;

const HostCell kBlank{};

std::size_t row_start(int row, int columns) {
  return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns);
}

// The H19 graphics characters 0x5E to 0x7E on a host: the Unicode shape, the VT100 line-drawing
// names that show it in the alternate character set (best first), and an ASCII stand-in.
struct GraphicsChar {
  char32_t unicode;
  const char* acs;
  char ascii;
};

constexpr std::array<GraphicsChar, graphics_count> kGraphics{{
    {U'\u2588', "0a~", '#'},  // ^ the lit pixel of the bitmap editor: a full block
    {U'\u25E5', "", '\\'},    // _ triangle, upper-right half
    {U'\u2502', "x", '|'},    // ` vertical line
    {U'\u2500', "q", '-'},    // a horizontal line
    {U'\u253C', "n", '+'},    // b cross
    {U'\u2510', "k", '+'},    // c corner top-right
    {U'\u2518', "j", '+'},    // d corner bottom-right
    {U'\u2514', "m", '+'},    // e corner bottom-left
    {U'\u250C', "l", '+'},    // f corner top-left
    {U'\u00B1', "g", '+'},    // g plus/minus
    {U'\u2192', "+", '>'},    // h right arrow: the cursor marker
    {U'\u2592', "a", ':'},    // i stipple
    {U'\u00F7', "", '/'},     // j division sign
    {U'\u2193', ".", 'v'},    // k down arrow
    {U'\u2597', "", '.'},     // l quadrant lower-right
    {U'\u2596', "", '.'},     // m quadrant lower-left
    {U'\u2598', "", '\''},    // n quadrant upper-left
    {U'\u259D', "", '\''},    // o quadrant upper-right
    {U'\u2580', "", '"'},     // p upper half block
    {U'\u2590', "", ']'},     // q right half block
    {U'\u25E4', "", '/'},     // r triangle, upper-left half
    {U'\u252C', "w", '+'},    // s T pointing down
    {U'\u2524', "u", '+'},    // t T pointing left
    {U'\u2534', "v", '+'},    // u T pointing up
    {U'\u251C', "t", '+'},    // v T pointing right
    {U'\u2573', "", 'X'},     // w diagonal cross
    {U'\u2571', "", '/'},     // x diagonal up
    {U'\u2572', "", '\\'},    // y diagonal down
    {U'\u2594', "o", '-'},    // z line along the top
    {U'\u2581', "s", '_'},    // { line along the bottom
    {U'\u258F', "", '|'},     // | line along the left
    {U'\u2595', "", '|'},     // } line along the right
    {U'\u00B6', "", 'P'},     // ~ pilcrow
}};

const GraphicsChar& graphics_char(std::uint8_t ch) {
  return kGraphics[static_cast<std::size_t>(std::clamp<int>(ch, graphics_first, graphics_last) -
                                            graphics_first)];
}

void append_code(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The code points of a legend line; without UTF-8 every byte from 0x80 up is a '?'.
std::vector<char32_t> legend_codes(const std::string& line, bool utf8) {
  std::vector<char32_t> codes;
  for (std::size_t i = 0; i < line.size();) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x80) {
      codes.push_back(byte < 0x20 || byte == 0x7F ? U' ' : byte);
      ++i;
      continue;
    }
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t code = byte & (0x3F >> extra);
    std::size_t k = 1;
    for (; extra > 0 && i + k < line.size(); --extra, ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      if ((next & 0xC0) != 0x80) break;
      code = (code << 6) | (next & 0x3F);
    }
    const bool whole = extra == 0 && byte >= 0xC0;
    codes.push_back(utf8 && whole ? code : U'?');
    i += k;
  }
  return codes;
}

// One round of output against a host screen: moves, attributes, cells.
class Pass {
 public:
  Pass(const TerminfoCaps& caps, const PainterOptions& options, HostScreen& screen,
       std::string& out)
      : caps_(caps), options_(options), s_(screen), out_(out) {}

  void clear() {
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
    std::fill(s_.cells.begin(), s_.cells.end(), kBlank);
    s_.cursor_row = 1;
    s_.cursor_column = 1;
  }

  void update_row(int row, const HostCell* wanted) {
    const int columns = s_.columns;
    int last_shown = 0;  // wanted cells after this one are blank
    for (int c = 1; c <= columns; ++c) {
      if (wanted[c - 1] != kBlank) last_shown = c;
    }
    for (int c = 1; c <= columns; ++c) {
      const HostCell& w = wanted[c - 1];
      if (s_.at(row, c) == w || corner_trap(row, c)) continue;
      if (c > last_shown && erase_rest(row, c)) return;
      put(row, c, w);
    }
  }

  void place_cursor(int row, int column, bool visible) {
    if (visible) move_to(row, column);
    if (s_.cursor_visible != visible) {
      out_ += caps_.str(visible ? Cap::cnorm : Cap::civis);
      s_.cursor_visible = visible;
    }
  }

  void reverse_off() {
    out_ += caps_.reverse_off();
    if (caps_.reverse_off_resets()) s_.acs.reset();
    s_.reverse = false;
  }

 private:
  // Writing the bottom-right cell of a terminal that wraps at once would scroll it.
  bool corner_trap(int row, int column) const {
    return caps_.wraps_at_margin() && !caps_.delays_wrap() && row == options_.rows &&
           column == options_.columns;
  }

  // Blanks the row from `column` with one erase when that is shorter than writing the cells.
  bool erase_rest(int row, int column) {
    int differing = 0;
    for (int c = column; c <= s_.columns; ++c) {
      if (s_.at(row, c) != kBlank) ++differing;
    }
    const std::size_t cost =
        caps_.str(Cap::el).size() + (s_.reverse != false ? caps_.reverse_off().size() : 0);
    if (static_cast<std::size_t>(differing) < cost) return false;
    move_to(row, column);
    if (s_.reverse != false) reverse_off();
    out_ += caps_.str(Cap::el);
    for (int c = column; c <= s_.columns; ++c) s_.at(row, c) = kBlank;
    return true;
  }

  void put(int row, int column, const HostCell& w) {
    const bool was_image = s_.at(row, column).image;
    if (w.image) {
      move_to(row, column);
      out_ += encode_sixel(cell_image(w.planes, options_.cell_width, options_.cell_height));
      s_.at(row, column) = w;
      s_.cursor_row = 0;  // where a picture leaves the cursor differs between terminals
      return;
    }
    // The pen first: attributes do not move the cursor, and cells on the way that share the
    // new pen can then be written again in place of a cursor move.
    set_pen(w.reverse, w.acs);
    move_to(row, column);
    // Text written over a picture does not remove it on every terminal; erasing does.
    if (was_image) out_ += caps_.ech(1);
    append_code(out_, w.code);
    s_.at(row, column) = w;
    if (column >= options_.columns) {
      s_.cursor_row = 0;  // at the margin the cursor waits or wraps, depending on the terminal
    } else {
      s_.cursor_row = row;
      s_.cursor_column = column + 1;
    }
  }

  void set_pen(bool reverse, bool acs) {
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

  void move_to(int row, int column) {
    if (s_.cursor_row == row && s_.cursor_column == column) return;
    std::string best = caps_.cup(row, column);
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

  static std::optional<std::string> joined(const std::string& first,
                                           const std::optional<std::string>& second) {
    if (!second) return std::nullopt;
    return first + *second;
  }

  // From `from` to `to` on the same row: the cells in between written again as they are, when
  // the pen suits them, or a cursor-right.
  std::optional<std::string> forward(int row, int from, int to) const {
    if (from == to) return std::string{};
    std::optional<std::string> best;
    const std::string right = caps_.cuf(to - from);
    if (!right.empty()) best = right;
    std::string again;
    for (int c = from; c < to; ++c) {
      const HostCell& cell = s_.at(row, c);
      if (cell.image || s_.reverse != cell.reverse || s_.acs != cell.acs) return best;
      append_code(again, cell.code);
      if (best && again.size() >= best->size()) return best;
    }
    return again;
  }

  std::optional<std::string> back(int count) const {
    if (count > kMaxBack || !caps_.has(Cap::cub1)) return std::nullopt;
    std::string out;
    for (int k = 0; k < count; ++k) out += caps_.str(Cap::cub1);
    return out;
  }

  const TerminfoCaps& caps_;
  const PainterOptions& options_;
  HostScreen& s_;
  std::string& out_;
};

}  // namespace

std::vector<std::string> default_key_legend() {
  return {
      "PgUp F0   PgDn HELP   Ins ICHR   Del DCHR   Ctrl-Ins INSLINE   Ctrl-Del DELLINE",
      "End BREAK   Shift with these: their S- keys   Backspace DELETE   Ctrl-C cancels",
  };
}

TerminalPainter::TerminalPainter(OutputSink& host, const TerminfoCaps& caps, DisplayMemory& display,
                                 PainterOptions options)
    : host_(host),
      caps_(caps),
      display_(display),
      terminal_(&display),
      options_(std::move(options)) {
  options_.rows = std::clamp(options_.rows, kSmallestWindow, kLargestWindow);
  options_.columns = std::clamp(options_.columns, kSmallestWindow, kLargestWindow);
  shape_screen();
}

void TerminalPainter::put_byte(std::uint8_t byte) {
  terminal_.feed(byte);
  ++program_bytes_;
}

void TerminalPainter::flush() {
  const int bells = terminal_.bell_count() - seen_bells_;
  seen_bells_ = terminal_.bell_count();
  for (int k = 0; k < std::min(bells, kMaxBells); ++k) out_ += caps_.str(Cap::bel);
  if (terminal_.session_ends() > seen_ends_) {
    seen_ends_ = terminal_.session_ends();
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
  shape_screen();
  repaint();
}

void TerminalPainter::repaint() {
  full_ = true;
  notice_.clear();
  if (!inside_) return;
  paint();
  send();
}

void TerminalPainter::set_legend(std::vector<std::string> legend) {
  options_.legend = std::move(legend);
  shape_screen();
  full_ = true;
}

void TerminalPainter::enable_sixel(int cell_width_px, int cell_height_px) {
  const int width = std::clamp(cell_width_px, 1, kLargestWindow);
  const int height = std::clamp(cell_height_px, 1, kLargestWindow);
  if (options_.sixel && options_.cell_width == width && options_.cell_height == height) return;
  options_.sixel = true;
  options_.cell_width = width;
  options_.cell_height = height;
  // Pictures of the old size must all be drawn again; characters become pictures.
  for (HostCell& cell : shown_.cells) {
    if (cell.image) cell.code = 0;
  }
  all_rows_ = true;
  if (!inside_) return;
  paint();
  send();
}

std::string TerminalPainter::leave_sequence() const {
  if (!inside_) return {};
  return plain_attributes() + caps_.str(Cap::cnorm) + caps_.str(Cap::rmkx) + caps_.str(Cap::rmcup);
}

void TerminalPainter::set_leave_hook(std::function<void(const std::string&)> hook) {
  leave_hook_ = std::move(hook);
  if (leave_hook_) leave_hook_(leave_sequence());
}

void TerminalPainter::send() {
  for (const char c : out_) host_.put_byte(static_cast<std::uint8_t>(c));
  host_.flush();
  host_bytes_ += out_.size();
  out_.clear();
}

void TerminalPainter::enter() {
  out_ += caps_.str(Cap::smcup) + caps_.str(Cap::smkx) + caps_.str(Cap::enacs) + plain_attributes();
  inside_ = true;
  full_ = true;
  notice_.clear();
  shown_.reverse = false;
  shown_.acs.reset();
  shown_.cursor_visible.reset();
  shown_.cursor_row = 0;
  set_leave(leave_sequence());
}

void TerminalPainter::leave() {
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

TerminalPainter::HostCell TerminalPainter::h19_cell(int row, int column) const {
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
        cell.planes = planes;
      } else {
        cell.code = glyph_text(lit, options_.utf8);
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
  const GraphicsChar& g = graphics_char(source.ch);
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

void TerminalPainter::compute_row(int row) {
  HostCell* cells = &wanted_[row_start(row, shown_.columns)];
  if (row <= kStatusRow) {
    for (int c = 1; c <= shown_.columns; ++c) cells[c - 1] = h19_cell(row, c);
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
  const std::bitset<VirtualTerminal::rows> changed = terminal_.take_changed_rows();
  const bool pixels = display_.generation() != seen_generation_;
  seen_generation_ = display_.generation();

  std::vector<int> rows;
  for (int row = 1; row <= shown_.rows; ++row) {
    const bool h19_row = row <= kStatusRow;
    if (full_ ||
        (h19_row && (all_rows_ || pixels || changed.test(static_cast<std::size_t>(row - 1))))) {
      rows.push_back(row);
    }
  }
  const bool try_clear = !full_ && static_cast<int>(rows.size()) >= kClearTrialRows;
  if (try_clear) {
    rows.clear();
    for (int row = 1; row <= shown_.rows; ++row) rows.push_back(row);
  }
  for (const int row : rows) compute_row(row);

  const auto run = [&](HostScreen& screen, std::string& out, bool clear) {
    Pass pass(caps_, options_, screen, out);
    if (clear) pass.clear();
    for (const int row : rows) {
      pass.update_row(row, &wanted_[row_start(row, screen.columns)]);
    }
    pass.place_cursor(terminal_.cursor_row(), terminal_.cursor_column(),
                      terminal_.cursor_visible());
  };

  if (try_clear) {
    HostScreen kept = shown_;
    std::string kept_out;
    run(kept, kept_out, false);
    HostScreen fresh = shown_;
    std::string fresh_out;
    run(fresh, fresh_out, true);
    const bool fresh_wins = fresh_out.size() < kept_out.size();
    shown_ = std::move(fresh_wins ? fresh : kept);
    out_ += fresh_wins ? fresh_out : kept_out;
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
  if (text == notice_) return;
  notice_ = text;
  full_ = true;

  Pass pass(caps_, options_, shown_, out_);
  pass.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    std::string line = lines[i];
    // The last cell of the last row may scroll the window; the notice never needs it.
    if (row == options_.rows && line.size() >= static_cast<std::size_t>(options_.columns)) {
      line.pop_back();
    }
    out_ += caps_.cup(row, 1) + line;
  }
  shown_.cursor_row = 0;
}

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
