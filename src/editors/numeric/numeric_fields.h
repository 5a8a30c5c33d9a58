#pragma once

#include "text/config_fields.h"

namespace qv {

// Every character, byte and word parameter by the name its page shows: characters by their key
// names, bytes and words in decimal. A name two pages share is told apart by the kind of its
// page ("Macro Error Display Value (Byte)").
ConfigSection numeric_fields();

}  // namespace qv
