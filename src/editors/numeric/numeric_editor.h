#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F7: the character, byte and word parameters and their two files.
std::unique_ptr<Editor> make_numeric_editor(Session& session);

}  // namespace qv
