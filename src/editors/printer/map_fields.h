#pragma once

#include <string>

#include "text/config_fields.h"

namespace qv::printer {

// The printer map area as one field of several lines, in storage order: "Buffer 12", then its
// entries newest first as "  A -> 08 _", and "End" for the end mark. What only a file made
// elsewhere can hold (a buffer number above 16, a second buffer of a number, an entry the editor
// would not make, bytes no walk reaches) stands as "Bytes" and its hexadecimal digits at its
// place, indented where it lies inside a buffer, so that the field holds the whole area.
ConfigField map_field(std::string name);

}  // namespace qv::printer
