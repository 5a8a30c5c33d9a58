#pragma once

#include "text/config_fields.h"

namespace qv {

// Every value of the five layouts by its layout's and its line's names, as the pages show it:
// a line 1 to 25, or Off.
ConfigSection display_fields();

}  // namespace qv
