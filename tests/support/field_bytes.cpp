/*
 * Walks the fields of the sections, passing over those that show variable areas, to list the fixed
 * bytes they own or to find one whose value was lost between two images. Whether a byte matters is
 * found by trial, through the field's own show().
 */
#include "support/field_bytes.h"

#include <string>

namespace qv::test {

std::vector<std::uint16_t> field_bytes(std::span<const ConfigSection> sections) {
  std::vector<std::uint16_t> offsets;
  for (const ConfigSection& section : sections) {
    for (const ConfigField& field : section.fields) {
      if (field.area) continue;
      for (unsigned k = 0; k < field.length; ++k) {
        offsets.push_back(static_cast<std::uint16_t>(field.offset + k));
      }
    }
  }
  return offsets;
}

std::optional<std::uint16_t> lost_field_byte(std::span<const ConfigSection> sections,
                                             const ConfigImage& source,
                                             const ConfigImage& restored) {
  std::optional<ConfigImage> tried;
  for (const ConfigSection& section : sections) {
    for (const ConfigField& field : section.fields) {
      if (field.area) continue;
      for (unsigned k = 0; k < field.length; ++k) {
        const auto offset = static_cast<std::uint16_t>(field.offset + k);
        if (source.byte(offset) == restored.byte(offset)) continue;
        // Copied once, at the first difference, then changed one byte at a time; each byte is put
        // back after its trial so that the next is judged against the restored image alone.
        if (!tried) tried = restored;
        const std::string shown = field.show(*tried);
        bool shows = false;
        // Stops at the first value that changes the field's text. If none of the 256 does, the
        // difference is passed over and the search goes on.
        for (unsigned value = 0; value <= 0xFF && !shows; ++value) {
          tried->set_byte(offset, static_cast<std::uint8_t>(value));
          shows = field.show(*tried) != shown;
        }
        tried->set_byte(offset, restored.byte(offset));
        if (shows) return offset;
      }
    }
  }
  return std::nullopt;
}

}  // namespace qv::test
