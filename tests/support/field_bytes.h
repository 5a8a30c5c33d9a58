#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/config_image.h"
#include "text/config_fields.h"

// The bytes of EDAT's fixed part that the fields of the configuration as text own, and whether a
// value of them was lost on its way from one image into another.
namespace qv::test {

// The offsets of the fixed part that a field owns, in the fields' order.
std::vector<std::uint16_t> field_bytes(std::span<const ConfigSection> sections);

// The first such byte where `restored` differs from `source` although its field shows it (some
// other value of the byte changes what the field shows in `restored`); nothing when every byte
// that differs is one no value of which shows, such as the rest of a path behind its LF, which
// the editor keeps.
std::optional<std::uint16_t> lost_field_byte(std::span<const ConfigSection> sections,
                                             const ConfigImage& source,
                                             const ConfigImage& restored);

}  // namespace qv::test
