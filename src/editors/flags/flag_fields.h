#pragma once

#include "text/config_fields.h"

namespace qv {

// The flags by the names their pages show, On or Off; a name the pages show twice (RESERVED)
// is told apart by its page and key.
ConfigSection flag_fields();

}  // namespace qv
