#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/edat_map.h"
#include "platform/terminal/display_memory.h"
#include "platform/terminal/ram_font.h"
#include "support/edat_file.h"
#include "support/little_endian.h"
#include "support/saved_region.h"
#include "support/scenario.h"
#include "support/text.h"

// Helpers of the font editor's scenarios: the font areas of a QV.EXE file, and the glyphs the
// program drew into the display planes.
namespace qv::test::fonts {

using test::Bytes;
using test::contains;

inline std::size_t at_edat(const Scenario& s, std::uint16_t offset) {
  return edat_file_index(s.options(), offset);
}

inline void put_word(Bytes& file, std::size_t at, std::uint16_t value) {
  file.at(at) = static_cast<std::uint8_t>(value);
  file.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

// EDAT bytes of a file, as bytes.
inline Bytes edat_run(const Scenario& s, const Bytes& file, std::uint16_t offset,
                      std::size_t length) {
  const std::string text = test::edat_bytes(s, file, offset, length);
  return {text.begin(), text.end()};
}

inline Bytes area_of(const Scenario& s, const Bytes& file, edat::Area area) {
  return region_in(s, file).area(static_cast<std::size_t>(area));
}

// The file with one area's bytes replaced: the areas behind it move within the room behind the
// region, and the area table follows, as a restore would leave them.
inline Bytes with_area(const Scenario& s, Bytes file, edat::Area area, const Bytes& content) {
  const SavedRegion region = region_in(s, file);
  const auto index = static_cast<std::size_t>(area);
  Bytes bytes = region.bytes;
  const std::size_t at = region.starts[index] - edat::region;
  const std::uint16_t old_length = region.lengths[index];
  bytes.erase(bytes.begin() + static_cast<long>(at),
              bytes.begin() + static_cast<long>(at + old_length));
  bytes.insert(bytes.begin() + static_cast<long>(at), content.begin(), content.end());
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(at_edat(s, edat::region)));
  const auto delta = static_cast<std::uint16_t>(content.size() - old_length);
  put_word(file, at_edat(s, edat::region_length), static_cast<std::uint16_t>(bytes.size()));
  put_word(file, at_edat(s, static_cast<std::uint16_t>(edat::area_length + 2 * index)),
           static_cast<std::uint16_t>(content.size()));
  for (std::size_t k = index + 1; k < edat::areas; ++k) {
    const auto start_at = at_edat(s, static_cast<std::uint16_t>(edat::area_start + 2 * k));
    put_word(file, start_at, static_cast<std::uint16_t>(word_at(file, start_at) + delta));
  }
  return file;
}

inline void set_area(Scenario& s, edat::Area area, const Bytes& content) {
  s.write_file("QV.EXE", with_area(s, s.read_file("QV.EXE"), area, content));
}

// One glyph record (a code and nine rows) of a list or buffer.
inline Bytes record(std::uint8_t code, const Glyph& glyph) {
  Bytes r{code};
  r.insert(r.end(), glyph.begin(), glyph.end());
  return r;
}

inline Glyph glyph_of(std::initializer_list<std::uint8_t> rows) {
  Glyph g{};
  std::copy(rows.begin(), rows.end(), g.begin());
  return g;
}

// Rows 0 to 8 of a cell of one plane (0 = segment 0xC000, 1 = 0xD000, 2 = 0xE000).
inline Glyph cell_in(const DisplayMemory& display, std::size_t plane, std::size_t line,
                     std::size_t column) {
  Glyph g{};
  for (std::size_t r = 0; r < g.size(); ++r) g[r] = display.cell_row(plane, line, column, r);
  return g;
}

// The cell when all three planes hold the same glyph; a glyph of 0xEE rows when they differ.
inline Glyph cell_glyph(const DisplayMemory& display, std::size_t line, std::size_t column) {
  const Glyph first = cell_in(display, 0, line, column);
  for (std::size_t p = 1; p < DisplayMemory::plane_count; ++p) {
    if (cell_in(display, p, line, column) != first) return glyph_of({0xEE, 0xEE, 0xEE});
  }
  return first;
}

// Scan lines 1 to 3 of a cell: the replacement caret when it holds 08 14 22.
inline bool caret_in(const DisplayMemory& display, std::size_t line, std::size_t column) {
  for (std::size_t p = 0; p < DisplayMemory::plane_count; ++p) {
    if (display.cell_row(p, line, column, 1) != 0x08 ||
        display.cell_row(p, line, column, 2) != 0x14 ||
        display.cell_row(p, line, column, 3) != 0x22) {
      return false;
    }
  }
  return true;
}

// The keys that leave the font menu, save the configuration and end the program.
inline void save_and_leave(Scenario& s) {
  s.key(0x0D).key(0xA2).key(0x0D);
}

}  // namespace qv::test::fonts
