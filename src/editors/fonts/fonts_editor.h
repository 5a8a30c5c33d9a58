#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F4: the screen fonts, their displays, editors, imports and files.
std::unique_ptr<Editor> make_fonts_editor(Session& session);

}  // namespace qv
