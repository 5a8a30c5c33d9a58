#pragma once

#include <memory>

#include "shell/editor.h"

namespace qv {

struct Session;

// Main-menu F6: the default file name, the valid drives and the HELP and MACRO paths.
std::unique_ptr<Editor> make_disk_editor(Session& session);

}  // namespace qv
