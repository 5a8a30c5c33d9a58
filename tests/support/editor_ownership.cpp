/*
 * Folds the sections of one or more editors into a single record of owned bytes and areas. Entries
 * are only ever set, so editors that share a byte do not disturb each other.
 */
#include "support/editor_ownership.h"

#include <cstddef>

namespace qv::test {

namespace {

void own_run(EditorOwnership& owned, std::size_t offset, std::size_t length) {
  // A run reaching past the fixed part is cut off at its end, while an area number out of range
  // makes at() throw.
  for (std::size_t k = offset; k < offset + length && k < owned.fixed.size(); ++k) {
    owned.fixed[k] = true;
  }
}

void add(EditorOwnership& owned, const EditorEntry& editor) {
  if (!editor.fields) return;
  const ConfigSection section = editor.fields();
  for (const ConfigField& field : section.fields) {
    if (field.area) {
      owned.areas.at(static_cast<std::size_t>(*field.area)) = true;
    } else {
      own_run(owned, field.offset, field.length);
    }
  }
  for (const EdatRun& run : section.owned_unshown) own_run(owned, run.offset, run.length);
}

}  // namespace

EditorOwnership ownership_of(const EditorEntry& editor) {
  EditorOwnership owned;
  add(owned, editor);
  return owned;
}

EditorOwnership ownership_of(std::span<const EditorEntry> editors) {
  EditorOwnership owned;
  for (const EditorEntry& editor : editors) add(owned, editor);
  return owned;
}

}  // namespace qv::test
