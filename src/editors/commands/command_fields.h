#pragma once

#include "text/config_fields.h"

namespace qv {

// The command table as text: each command with its number and name, one a line in the table's
// own order, and the bytes a restored file may leave behind the table.
ConfigSection command_fields();

}  // namespace qv
