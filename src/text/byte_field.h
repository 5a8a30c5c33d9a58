#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "text/config_fields.h"

namespace qv {

// A field of one byte of EDAT's fixed part. The dump shows it in its editor's words where they
// give that very byte back, and otherwise, for a byte that only a restore of another copy's
// file or a change outside the program leaves (a flag of 05, a colour pair with bit 7 set, a
// line code that is no multiple of 9), as "05 Hex", so that no stored value is lost in a dump.
// An edit is held to the editor's words and rules; a backup takes the "Hex" form as well, and
// the words by a backup's rules, which may take what the editor would refuse a person.
struct ByteWords {
  // The editor's words for a byte, when they put back exactly this byte in a backup.
  std::function<std::optional<std::string>(std::uint8_t)> say;
  // The byte that words stand for by the rules given, the field holding `now`; or what was
  // expected.
  std::function<std::variant<std::uint8_t, std::string>(std::string_view, std::uint8_t now,
                                                        ValueRules)>
      read;
};

ConfigField byte_field(std::string name, std::uint16_t offset, const ByteWords& words);

}  // namespace qv
