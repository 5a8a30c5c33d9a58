#pragma once

#include <span>
#include <string>
#include <vector>

#include "image/edat_map.h"
#include "text/config_fields.h"

namespace qv::printer {

// The fields of a sequence area: one per sequence, under the names given in storage order, and
// one for the bytes behind the last of them, so that the fields together hold the whole area.
// A sequence is its byte cells, "empty", or "absent" where the area (restored from a file made
// elsewhere) ends before it; one longer than the byte-string editor takes, which only a restored
// file holds, is "Bytes" and its hexadecimal digits. Absent ends the table, so a text that gives
// it must give every later sequence as absent and the bytes behind as none.
std::vector<ConfigField> sequence_fields(edat::Area area, std::span<const std::string> names,
                                         const std::string& after_name);

}  // namespace qv::printer
