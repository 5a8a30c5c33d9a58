#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/terminal/sixel.h"

namespace qv {

// One cell of the host screen as painted.
struct HostCell {
  char32_t code = U' ';  // what is shown; in the alternate character set, the byte to send
  bool reverse = false;
  bool acs = false;
  bool image = false;  // a sixel picture of `planes`
  CellPlanes planes{};
  bool operator==(const HostCell&) const = default;
};

inline constexpr HostCell blank_host_cell{};

// The host screen as the painter left it, for the part it paints (the H19 rows, the legend).
// Rows and columns count from 1.
struct HostScreen {
  int rows = 0;
  int columns = 0;
  std::vector<HostCell> cells;
  int cursor_row = 0;  // 0: not known, as after a picture or at the right margin
  int cursor_column = 0;
  std::optional<bool> reverse;
  std::optional<bool> acs;
  std::optional<bool> cursor_visible;
  HostCell& at(int row, int column) { return cells[index(row, column)]; }
  const HostCell& at(int row, int column) const { return cells[index(row, column)]; }
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column - 1);
  }
  std::span<HostCell> row(int r) {
    return {cells.data() + index(r, 1), static_cast<std::size_t>(columns)};
  }
  std::span<const HostCell> row(int r) const {
    return {cells.data() + index(r, 1), static_cast<std::size_t>(columns)};
  }
};

// How a row of cells differs from a blank one, for choosing between writing cells and erasing.
// Columns count from 1.

// The last column whose cell is not blank; 0 for a blank row.
int last_non_blank(std::span<const HostCell> row);
// How many cells from `from` to the end are not blank.
int non_blank_from(std::span<const HostCell> row, int from);

}  // namespace qv
