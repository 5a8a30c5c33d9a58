#pragma once

#include <string>
#include <vector>

#include "platform/terminal/screenshot.h"

namespace qv {

// The keys a PC keyboard does not label, for the rows below the H19 screen.
std::vector<std::string> default_key_legend();
// The same in one line, for a window with no rows below the screen.
std::string default_key_hint();

struct PainterOptions {
  int rows = 24;  // the host window, in character cells
  int columns = 80;
  bool utf8 = false;    // the host locale is UTF-8: graphics characters go out as Unicode
  bool sixel = false;   // the host draws sixel pictures: glyph pixels go out as pictures
  int cell_width = 10;  // pixels of one host character cell, for the pictures
  int cell_height = 20;
  // The colour of glyph pixels lit in all three planes: the host's foreground once it has said
  // it (set_glyph_colour), white until then.
  Rgb glyph_colour{255, 255, 255};
  // Shown from host row legend_top on, as many lines as fit, each cut at 80 columns.
  std::vector<std::string> legend = default_key_legend();
  // Shown, where the window has no row for the legend, on the lowest row of the page that the
  // program's screen leaves blank, only while it does, until drop_hint(); empty for none.
  std::string hint;
  // The window title while the screen is shown (the old one comes back after), where the host
  // has titles; empty for none.
  std::string title;
  // xterm's meta-sends-escape mode on while the screen is shown (and put back after): a stock
  // xterm sends Alt and a letter as one 8-bit character otherwise, which is no key.
  bool meta_sends_escape = false;
};

}  // namespace qv
