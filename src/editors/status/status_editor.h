#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F10: the status commands, their overlays and their entries.
std::unique_ptr<Editor> make_status_editor(Session& session);

}  // namespace qv
