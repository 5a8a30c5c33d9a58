#pragma once

#include <array>
#include <span>
#include <vector>

#include "image/edat_map.h"
#include "shell/editor.h"

namespace qv::test {

// What editors may change in the image, as their fields say it: the bytes of EDAT's fixed part
// that their fields own or their sections own unshown, and the variable areas their fields show
// records of. Everything else travels unchanged from load to save (the area operations move the
// areas and keep the table and the header's size fields). An editor without fields owns nothing.
struct EditorOwnership {
  std::vector<bool> fixed = std::vector<bool>(edat::region, false);  // by EDAT offset
  std::array<bool, edat::areas> areas{};
};

EditorOwnership ownership_of(const EditorEntry& editor);
// What any of them owns.
EditorOwnership ownership_of(std::span<const EditorEntry> editors);

}  // namespace qv::test
