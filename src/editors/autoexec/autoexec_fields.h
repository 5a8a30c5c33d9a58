#pragma once

#include "text/config_fields.h"

namespace qv {

// The internal autoexec macro, one line per line of it, and the switch for the external one.
ConfigSection autoexec_fields();

}  // namespace qv
