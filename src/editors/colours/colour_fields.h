#pragma once

#include "text/config_fields.h"

namespace qv {

// The pairs of both sets by the names the page shows ("White on Blue"), and the two switches.
ConfigSection colour_fields();

}  // namespace qv
