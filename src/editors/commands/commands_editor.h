#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F5: the word processor's command names and numbers.
std::unique_ptr<Editor> make_commands_editor(Session& session);

}  // namespace qv
