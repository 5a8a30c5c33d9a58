#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/edat_map.h"

namespace qv {

// What the editors of the main menu may change in the image: runs of EDAT's fixed part, and
// whole variable areas. Everything else travels unchanged from load to save (the area
// operations move the areas and keep the table and the header's size fields). An editor added
// to the list lists its fields here too; the random-key soak holds the listed editors to this
// map, and the fields of an entry without an editor count for nothing.
struct EditorField {
  int entry = 0;  // the main-menu entry of the editor that changes it
  std::optional<edat::Area> area;
  std::uint16_t offset = 0;  // in EDAT, when the field is no area
  std::uint16_t length = 0;

  static constexpr EditorField fixed(int entry, std::uint16_t offset, std::size_t length) {
    return {entry, std::nullopt, offset, static_cast<std::uint16_t>(length)};
  }
  static constexpr EditorField whole(int entry, edat::Area area) { return {entry, area, 0, 0}; }
};

std::span<const EditorField> editor_fields();

}  // namespace qv
