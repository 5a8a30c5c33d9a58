#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F3: the four key tables, the user keys and their files.
std::unique_ptr<Editor> make_keyboard_editor(Session& session);

}  // namespace qv
