#pragma once

#include "text/config_fields.h"

namespace qv {

// The four key tables by the names the keyboard menu shows, the user keys and their default
// values.
ConfigSection keyboard_fields();

}  // namespace qv
