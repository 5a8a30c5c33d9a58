/*
 * Numbers cell pictures so that equal ones share a number, caches their sixel text, and counts the
 * non-blank cells of a row.
 */
#include "platform/terminal/host_screen.h"

#include <utility>

namespace qv {

std::uint32_t PictureTable::intern(const CellPlanes& planes) {
  // The number is the index that the push below fills, so number and index stay equal.
  const auto [found, added] =
      numbers_.emplace(planes, static_cast<std::uint32_t>(pictures_.size()));
  if (added) pictures_.push_back(planes);
  return found->second;
}

const std::string& PictureTable::sixel(std::uint32_t picture, int pixel_width, int pixel_height,
                                       Rgb lit) {
  if (pixel_width != sixel_width_ || pixel_height != sixel_height_ || lit != sixel_lit_) {
    // Cached text fits one cell size and one colour; a change of either drops all of it.
    sixels_.clear();
    sixel_width_ = pixel_width;
    sixel_height_ = pixel_height;
    sixel_lit_ = lit;
  }
  if (sixels_.size() < pictures_.size()) sixels_.resize(pictures_.size());
  std::string& text = sixels_.at(picture);
  if (text.empty()) text = encode_sixel(cell_image(at(picture), pixel_width, pixel_height, lit));
  return text;
}

// Rebuilds the table from the given cells alone, so a picture number kept elsewhere goes stale,
// and the sixel cache starts empty again.
void PictureTable::keep_only(std::span<HostCell> first, std::span<HostCell> second) {
  PictureTable kept;
  for (const std::span<HostCell> cells : {first, second}) {
    for (HostCell& cell : cells) {
      if (cell.image) cell.picture = kept.intern(at(cell.picture));
    }
  }
  *this = std::move(kept);
}

int last_non_blank(std::span<const HostCell> row) {
  for (std::size_t c = row.size(); c > 0; --c) {
    if (row[c - 1] != blank_host_cell) return static_cast<int>(c);
  }
  return 0;
}

// `from` must be at least 1; one past the end gives 0.
int non_blank_from(std::span<const HostCell> row, int from) {
  int count = 0;
  for (std::size_t c = static_cast<std::size_t>(from); c <= row.size(); ++c) {
    if (row[c - 1] != blank_host_cell) ++count;
  }
  return count;
}

}  // namespace qv
