#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F1: the colour pairs of the main and the second screen and their two switches.
std::unique_ptr<Editor> make_colours_editor(Session& session);

}  // namespace qv
