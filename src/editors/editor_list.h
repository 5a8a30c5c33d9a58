#pragma once

#include <span>

#include "shell/editor.h"

namespace qv {

// The editors behind the main menu's entries, in one list.
std::span<const EditorEntry> editor_list();

}  // namespace qv
