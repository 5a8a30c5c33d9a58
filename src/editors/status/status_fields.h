#pragma once

#include "text/config_fields.h"

namespace qv {

// The status commands as text, in the table's order: each one's overlay and entries, a line
// each, and the bytes a restored file may leave behind the table.
ConfigSection status_fields();

}  // namespace qv
