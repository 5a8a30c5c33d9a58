#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/config_fields.h"

namespace qv {

// Where the sound part of an area's table ends: at its end mark, or where a table a file left
// broken stops being whole.
using TableEnd = std::function<std::uint16_t(std::span<const std::uint8_t>)>;

// "Bytes After The Table": what an area holds behind its records, which no record reaches and
// no editor changes: the bytes after the end mark ("none" when there are none), or, in a table
// without one, "no end mark" and the broken rest. Shown so that a dump applied elsewhere gives
// the area exactly.
ConfigField bytes_after_table_field(edat::Area area, std::uint8_t end_mark,
                                    const TableEnd& table_end);

// Puts new records in place of an area's table; its end mark and whatever a file left behind
// the table stay as they are. Nothing when that is done, else what was expected.
std::optional<std::string> replace_records(Configuration& config, edat::Area area,
                                           std::vector<std::uint8_t> records,
                                           const TableEnd& table_end);

}  // namespace qv
