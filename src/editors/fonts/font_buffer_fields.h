#pragma once

#include <cstdint>

#include "text/config_fields.h"

// The sixteen auxiliary font buffers as fields, each its records' rows behind their codes
// ("none" for a buffer that is not there, "empty" for one without records), and their order in
// the list as one more field: the buffers' numbers, and the end of the list when it is more
// than its end mark.
namespace qv::fonts {

ConfigField font_buffer_field(std::uint8_t number);
ConfigField buffer_order_field();

}  // namespace qv::fonts
