#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/terminal/sixel.h"

namespace qv {

// One cell of the host screen as painted; small, so that screens compare and copy cheaply.
struct HostCell {
  char32_t code = U' ';  // what is shown; in the alternate character set, the byte to send
  bool reverse = false;
  bool acs = false;
  bool image = false;         // a sixel picture: `picture` in the painter's PictureTable
  bool covered = false;       // blank, under the picture of a cell to its left
  std::uint32_t picture = 0;  // 0 unless image
  bool operator==(const HostCell&) const = default;
};
static_assert(std::has_unique_object_representations_v<HostCell>);

// Whether two runs of cells are alike, compared as plain bytes.
inline bool same_cells(const HostCell* a, const HostCell* b, std::size_t count) {
  return std::memcmp(a, b, count * sizeof(HostCell)) == 0;
}

// The pixels of the cells shown as pictures, each kept once and known by its number, so that
// equal pictures are equal numbers.
class PictureTable {
 public:
  std::uint32_t intern(const CellPlanes& planes);
  const CellPlanes& at(std::uint32_t picture) const { return pictures_.at(picture); }
  std::size_t size() const { return pictures_.size(); }
  // The picture as a sixel string for host cells of this many pixels, encoded once: a fresh
  // paint of the font table draws the same pictures again.
  const std::string& sixel(std::uint32_t picture, int pixel_width, int pixel_height, Rgb lit);
  // Keeps only the pictures these cells show, renumbering the cells.
  void keep_only(std::span<HostCell> first, std::span<HostCell> second);

 private:
  std::vector<CellPlanes> pictures_;
  std::map<CellPlanes, std::uint32_t> numbers_;
  std::vector<std::string> sixels_;  // by picture, empty until encoded at the size below
  int sixel_width_ = 0;
  int sixel_height_ = 0;
  Rgb sixel_lit_;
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
  // Everything of `other` but what its cells show; the cells are only sized alike.
  void take_state_of(const HostScreen& other) {
    rows = other.rows;
    columns = other.columns;
    cells.resize(other.cells.size());
    cursor_row = other.cursor_row;
    cursor_column = other.cursor_column;
    reverse = other.reverse;
    acs = other.acs;
    cursor_visible = other.cursor_visible;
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
