#pragma once

#include "shell/config_fields.h"

namespace qv {

// The internal autoexec macro, one line per line of it, and the switch for the external one.
ConfigSection autoexec_fields();

}  // namespace qv
