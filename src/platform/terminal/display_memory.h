#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// The bit-mapped display behind the console: three planes laid out alike. In a plane, text line L
// starts at offset L * 0x800 and holds 16 scan lines of 0x80 bytes; byte X of a scan line holds 8
// pixels, bit 7 leftmost. The console's text and these pixels share the screen, so the terminal
// that shows the console clears a cell's pixels when it writes text over it.
class DisplayMemory {
 public:
  static constexpr std::size_t plane_count = 3;
  static constexpr std::size_t plane_size = 0x10000;
  static constexpr std::size_t line_stride = 0x800;
  static constexpr std::size_t scan_stride = 0x80;
  static constexpr std::size_t cell_scan_lines = 9;
  static constexpr std::uint16_t video_control_port = 0xD8;
  static constexpr std::uint8_t video_control_value = 8;

  // Segment 0xC000, 0xD000 or 0xE000 to plane index 0, 1, 2; anything else is no plane.
  static constexpr int plane_of_segment(std::uint16_t segment) {
    switch (segment) {
      case 0xC000:
        return 0;
      case 0xD000:
        return 1;
      case 0xE000:
        return 2;
      default:
        return -1;
    }
  }

  // Writes outside a plane are dropped: the offset is a full 16-bit value, so none are.
  void write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  std::uint8_t read(std::uint16_t segment, std::uint16_t offset) const;
  std::uint8_t plane_byte(std::size_t plane, std::size_t offset) const;

  void write_port(std::uint16_t port, std::uint8_t value);
  bool video_enabled() const { return video_enabled_; }

  // Pixel row s (0 to 15) of the cell at text line `line`, byte column `column`, in one plane.
  std::uint8_t cell_row(std::size_t plane, std::size_t line, std::size_t column,
                        std::size_t scan) const;
  bool cell_has_pixels(std::size_t line, std::size_t column) const;
  // Whether a cell may hold lit pixels; false is certain. Cheap, for the terminal's writes.
  bool may_have_pixels(std::size_t line, std::size_t column) const {
    return lit_cells_ != 0 && line < lines && column < scan_stride &&
           lit_.test(line * scan_stride + column);
  }
  // Whether any cell of a text line may hold lit pixels.
  bool line_may_have_pixels(std::size_t line) const {
    return line < lines && lit_in_line_[line] != 0;
  }
  void clear_cell(std::size_t line, std::size_t column);
  void clear_all();

  // Bumped on every change, so a painter can tell whether anything needs drawing.
  std::uint64_t generation() const { return generation_; }
  // The same for one text line's pixels, so that a painter draws again only the lines that
  // changed.
  std::uint64_t line_generation(std::size_t line) const {
    return line < lines ? line_generation_[line] : 0;
  }

 private:
  static constexpr std::size_t lines = plane_size / line_stride;
  // Cells that may hold lit pixels, so that the terminal's clearing of text cells, which happens
  // for every character written, costs nothing where no glyph was ever drawn.
  static std::size_t cell_index(std::size_t offset) {
    return (offset / line_stride) * scan_stride + offset % scan_stride;
  }
  std::bitset<lines * scan_stride> lit_;
  std::size_t lit_cells_ = 0;                       // bits set in lit_
  std::array<std::uint16_t, lines> lit_in_line_{};  // bits set in lit_, by text line
  // The three planes one after another, made at the first byte other than zero written: most
  // runs draw no pixel, and 192 KiB zeroed at each start is paid for in page faults.
  std::vector<std::uint8_t> planes_;
  bool video_enabled_ = false;
  std::uint64_t generation_ = 0;
  std::array<std::uint64_t, lines> line_generation_{};
};

}  // namespace qv
