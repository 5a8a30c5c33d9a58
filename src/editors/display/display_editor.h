#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F2: the text window and the single lines of the word processor's five screen
// layouts.
std::unique_ptr<Editor> make_display_editor(Session& session);

}  // namespace qv
