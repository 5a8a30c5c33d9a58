#pragma once

#include <cstdint>
#include <optional>

#include "console/numbers.h"
#include "editors/display/display_layout.h"
#include "editors/display/display_texts.h"

namespace qv::display {

// The line or count the page shows for a stored byte; anything outside 1 to 25 shows as "Off".
constexpr std::uint8_t shown_value(const ValueEntry& entry, std::uint8_t stored) {
  return entry.kind == ValueKind::line_count ? stored : shown_line(stored);
}

// The byte a number entered for the entry stands for, or nothing when the number is refused.
inline std::optional<std::uint8_t> stored_value(const ValueEntry& entry,
                                                const NumberResult& number) {
  if (!number.ok || number.value > highest_line) return std::nullopt;
  const auto line = static_cast<std::uint8_t>(number.value);
  switch (entry.kind) {
    case ValueKind::first_line:
      if (line < lowest_line) return std::nullopt;
      return line_code(line);
    case ValueKind::line_count:
      if (line < lowest_line) return std::nullopt;
      return line;
    case ValueKind::single_line:
      return line_code(line);
  }
  return std::nullopt;
}

}  // namespace qv::display
