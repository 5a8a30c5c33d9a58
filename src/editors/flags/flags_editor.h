#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F0: the flag pages and the flag save file.
std::unique_ptr<Editor> make_flags_editor(Session& session);

}  // namespace qv
