#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F8: standard and user print sequences, printer types, printer maps and their files.
std::unique_ptr<Editor> make_printer_editor(Session& session);

}  // namespace qv
