#pragma once

#include "text/config_fields.h"

namespace qv {

// The printer's variable areas: the standard sequences by their listed names, the user
// sequences by number, and the map buffers. The printer type is no field: choosing one copies a
// model's table into the standard sequences and sets a flag the flags show, and no byte records
// the choice.
ConfigSection printer_fields();

}  // namespace qv
