/*
 * Keeps the pixel planes and, beside them, a coarse record of which cells may be lit and counters
 * of change. A write that alters a byte advances the counters, and a byte other than zero marks
 * its cell. Writing zeros leaves the mark, so only the clearing functions remove it;
 * cell_has_pixels uses it as a quick refusal before it reads the planes.
 */
#include "platform/terminal/display_memory.h"

#include <algorithm>

namespace qv {

void DisplayMemory::write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  const int plane = plane_of_segment(segment);
  if (plane < 0) return;
  if (planes_.empty()) {
    if (value == 0) return;
    planes_.resize(plane_count * plane_size);
  }
  auto& slot = planes_[static_cast<std::size_t>(plane) * plane_size + offset];
  if (slot != value) {
    slot = value;
    ++generation_;
    ++line_generation_[offset / line_stride];
  }
  if (value != 0 && !lit_.test(cell_index(offset))) {
    lit_.set(cell_index(offset));
    ++lit_cells_;
    ++lit_in_line_[offset / line_stride];
  }
}

std::uint8_t DisplayMemory::read(std::uint16_t segment, std::uint16_t offset) const {
  const int plane = plane_of_segment(segment);
  if (plane < 0) return 0;
  return plane_byte(static_cast<std::size_t>(plane), offset);
}

std::uint8_t DisplayMemory::plane_byte(std::size_t plane, std::size_t offset) const {
  if (plane >= plane_count || offset >= plane_size || planes_.empty()) return 0;
  return planes_[plane * plane_size + offset];
}

void DisplayMemory::write_port(std::uint16_t port, std::uint8_t value) {
  if (port == video_control_port && value == video_control_value) video_enabled_ = true;
}

std::uint8_t DisplayMemory::cell_row(std::size_t plane, std::size_t line, std::size_t column,
                                     std::size_t scan) const {
  return plane_byte(plane, line * line_stride + scan * scan_stride + column);
}

bool DisplayMemory::cell_has_pixels(std::size_t line, std::size_t column) const {
  if (!may_have_pixels(line, column)) return false;
  for (std::size_t plane = 0; plane < plane_count; ++plane) {
    for (std::size_t scan = 0; scan < 16; ++scan) {
      if (cell_row(plane, line, column, scan) != 0) return true;
    }
  }
  return false;
}

void DisplayMemory::clear_cell(std::size_t line, std::size_t column) {
  if (!may_have_pixels(line, column)) return;
  // The mark and both counts must move together, since may_have_pixels skips the bit test when the
  // total is zero.
  lit_.reset(line * scan_stride + column);
  --lit_cells_;
  --lit_in_line_[line];
  // A lit cell means the planes were made.
  for (std::size_t plane = 0; plane < plane_count; ++plane) {
    for (std::size_t scan = 0; scan < 16; ++scan) {
      const std::size_t offset = line * line_stride + scan * scan_stride + column;
      if (offset >= plane_size) continue;
      std::uint8_t& slot = planes_[plane * plane_size + offset];
      // A marked cell whose bytes have since gone back to zero loses its mark without advancing
      // the generations.
      if (slot != 0) {
        slot = 0;
        ++generation_;
        ++line_generation_[line];
      }
    }
  }
}

void DisplayMemory::clear_all() {
  std::fill(planes_.begin(), planes_.end(), std::uint8_t{0});
  lit_.reset();
  lit_cells_ = 0;
  lit_in_line_.fill(0);
  ++generation_;
  for (std::uint64_t& line : line_generation_) ++line;
}

}  // namespace qv
