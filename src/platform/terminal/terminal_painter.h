#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/output_sink.h"
#include "platform/terminal/cursor_strings.h"
#include "platform/terminal/display_memory.h"
#include "platform/terminal/glyph_text_cache.h"
#include "platform/terminal/host_screen.h"
#include "platform/terminal/painter_options.h"
#include "platform/terminal/sixel.h"
#include "platform/terminal/terminfo_caps.h"
#include "platform/terminal/virtual_terminal.h"

namespace qv {

// The output half of the translating backend: the program's H19 byte stream goes into a virtual
// H19 terminal of its own, and at every flush (the program is about to wait for a key) the host
// terminal is brought to show the same screen, through its terminfo strings.
//
// The program's session, from its ESC y ? to its ESC x ?, is shown on the host's alternate
// screen; outside it nothing is painted. When the session ends, the text left on the H19 screen
// (a start-up failure message, say) is written again on the normal screen, so that it is not
// lost with the alternate screen. After the first paint only what changed is sent, against a
// shadow of what the host shows; a large change goes as a clear and a fresh paint when that is
// shorter. A window smaller than the screen the program uses (80 x 24, or 80 x 25 while line 25
// is on) shows a notice instead until it is large enough; the H19 screen goes on underneath.
//
// Display-memory pixels (the font editor's glyphs) appear at their cells as sixel pictures when
// the host has sixel, else as a character standing for the glyph (glyph_text.h). Pictures are
// never put on the host's last row, where drawing one may scroll the screen; that row gets the
// character. A picture for a cell narrower than the glyph is the glyph's own size and reaches
// over the blank cell to its right (the font editor leaves one beside every glyph); where that
// cell is not blank the glyph's character stands in its place.
class TerminalPainter final : public OutputSink {
 public:
  static constexpr int legend_top = 26;

  // The display memory is the one the program's console draws its glyphs into; the painter's
  // terminal clears its cells as the H19 does when text is written over them.
  TerminalPainter(OutputSink& host, const TerminfoCaps& caps, DisplayMemory& display,
                  PainterOptions options = {});
  TerminalPainter(const TerminalPainter&) = delete;
  TerminalPainter& operator=(const TerminalPainter&) = delete;

  void put_byte(std::uint8_t byte) override;
  void put_bytes(std::span<const std::uint8_t> bytes) override;
  void flush() override;

  // The window's new size (SIGWINCH); paints the whole screen again at once.
  void resize(int rows, int columns);
  // Paints the whole screen again at once (after the host screen was disturbed).
  void repaint();
  void set_legend(std::vector<std::string> legend);
  // A new window title, sent at once; nothing where the host takes no title (options.title
  // empty). The screen is not touched.
  void set_title(const std::string& title);
  // The hint goes for good (the first key); the next paint shows the row as the program left it.
  void drop_hint() { options_.hint.clear(); }
  // Shows these lines over the screen at once (the key map), until hide_overlay(); what the
  // program draws meanwhile appears when it goes. A window too small for the screen shows its
  // notice instead.
  void show_overlay(std::vector<std::string> lines);
  void hide_overlay();
  bool overlay_shown() const { return !overlay_.empty(); }
  // The host turned out to draw sixel pictures (its reply to the device-attributes query comes
  // in with the keys), with character cells of this many pixels; glyph cells already shown as
  // characters become pictures at once.
  void enable_sixel(int cell_width_px, int cell_height_px);
  // The host's foreground colour, for the pictures' lit pixels; pictures shown are drawn again.
  void set_glyph_colour(Rgb colour);

  // What gives the host terminal back from the painted screen (attributes, character set,
  // cursor, keypad, alternate screen); empty while no session is shown. The hook hears every
  // change of it, so that the signal and exit path always sends the right one.
  std::string leave_sequence() const;
  void set_leave_hook(std::function<void(const std::string&)> hook);

  bool on_alternate_screen() const { return inside_; }
  const VirtualTerminal& screen() const { return terminal_; }
  std::uint64_t program_bytes() const { return program_bytes_; }
  std::uint64_t host_bytes() const { return host_bytes_; }

  using HostCell = qv::HostCell;
  using HostScreen = qv::HostScreen;

 private:
  void send();
  void enter();
  void leave();
  void paint();
  void paint_notice(int needed_rows);
  void paint_overlay();
  void shape_screen();
  void compute_row(int row);
  void make_room_for_pictures(HostCell* cells);
  void redraw_pictures();
  int hint_row() const;
  HostCell h19_cell(int row, int column);
  HostCell graphics_cell(std::uint8_t ch) const;
  std::string final_text() const;
  void set_leave(const std::string& sequence);
  std::string plain_attributes() const;

  OutputSink& host_;
  const TerminfoCaps& caps_;
  CursorStrings strings_;
  DisplayMemory& display_;
  VirtualTerminal terminal_;
  PainterOptions options_;
  GlyphTextCache glyph_texts_;
  PictureTable pictures_;
  std::array<HostCell, 128> graphics_cells_{};  // the host form of each graphics character
  HostScreen shown_;
  std::vector<HostCell> wanted_;  // the shape of shown_.cells
  HostScreen fresh_;              // a paint's trial of a clear and a fresh paint
  std::string kept_out_;
  std::string fresh_out_;
  std::string out_;
  std::string notice_;  // the notice on the host, empty when it shows the screen
  std::vector<std::string> overlay_;
  bool overlay_painted_ = false;
  std::function<void(const std::string&)> leave_hook_;
  bool inside_ = false;
  bool full_ = true;
  bool all_rows_ = false;  // look at every row, as after a change of how cells are drawn
  int hint_row_ = 0;       // the row showing the hint, 0 for none
  int seen_ends_ = 0;
  int seen_bells_ = 0;
  std::uint64_t seen_generation_ = 0;
  std::array<std::uint64_t, 25> seen_line_generations_{};  // the H19 rows' display lines
  std::uint64_t program_bytes_ = 0;
  std::uint64_t host_bytes_ = 0;
};

}  // namespace qv
