#include "editors/editor_list.h"

#include <vector>

namespace qv {

std::span<const EditorEntry> editor_list() {
  static const std::vector<EditorEntry> editors = {};
  return editors;
}

}  // namespace qv
