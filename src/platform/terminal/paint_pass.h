#pragma once

#include <optional>
#include <string>

#include "platform/terminal/cursor_strings.h"
#include "platform/terminal/host_screen.h"
#include "platform/terminal/painter_options.h"
#include "platform/terminal/terminfo_caps.h"

namespace qv {

// One round of output against a host screen: it brings the screen to the wanted cells row by
// row, choosing the shortest moves, attributes and erases the terminal's strings offer, and
// keeps the screen's record of what the host shows.
class PaintPass {
 public:
  PaintPass(const TerminfoCaps& caps, CursorStrings& strings, const PainterOptions& options,
            PictureTable& pictures, HostScreen& screen, std::string& out)
      : caps_(caps),
        strings_(strings),
        options_(options),
        pictures_(pictures),
        s_(screen),
        out_(out) {}

  // Clears the host screen.
  void clear();
  // Brings one row to `wanted` (the screen's columns of cells).
  void update_row(int row, const HostCell* wanted);
  void place_cursor(int row, int column, bool visible);
  void reverse_off();

 private:
  bool corner_trap(int row, int column) const;
  bool cover_differs(int row, int column, const HostCell* wanted) const;
  bool erase_rest(int row, int column);
  void put(int row, int column, const HostCell& w);
  void set_pen(bool reverse, bool acs);
  void move_to(int row, int column);
  static std::optional<std::string> joined(const std::string& first,
                                           const std::optional<std::string>& second);
  std::optional<std::string> forward(int row, int from, int to);
  std::optional<std::string> back(int count) const;

  const TerminfoCaps& caps_;
  CursorStrings& strings_;
  const PainterOptions& options_;
  PictureTable& pictures_;
  HostScreen& s_;
  std::string& out_;
};

}  // namespace qv
