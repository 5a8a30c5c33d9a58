#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F9: the macro held inside the executable, and whether an external one is looked for.
std::unique_ptr<Editor> make_autoexec_editor(Session& session);

}  // namespace qv
