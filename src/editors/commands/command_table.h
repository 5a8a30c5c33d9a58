#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The command table (variable area 0): records of a name, a 0 and a 16-bit number (low byte
// first), closed by an empty name. The table may come from a file, so every walk stops at the
// area's end and at the first record that is not whole there.
namespace qv::commands {

struct CommandRecord {
  std::uint16_t offset = 0;       // of the name's first byte, from the area's start
  std::uint16_t name_length = 0;  // 1 or more
  std::uint16_t number = 0;

  std::uint16_t number_offset() const {
    return static_cast<std::uint16_t>(offset + name_length + 1);
  }
  std::uint16_t record_length() const { return static_cast<std::uint16_t>(name_length + 3); }
  std::span<const std::uint8_t> name(std::span<const std::uint8_t> area) const {
    return area.subspan(offset, name_length);
  }
};

struct CommandTable {
  std::vector<CommandRecord> records;  // in table order
  // Where the closing empty name stands, or where the sound part of a damaged table ends: the
  // place new records go.
  std::uint16_t end = 0;
};

CommandTable read_command_table(std::span<const std::uint8_t> area);

// The editor's rule for a name it stores: never a lower-case first letter, and for a command it
// adds never a digit first (a renamed one may begin with a digit).
enum class NameRule : std::uint8_t { taken, lower_case_first, digit_first };
NameRule name_rule(std::span<const std::uint8_t> name, bool adding);

// How many characters of a typed name a record's name matches by the abbreviation rule, 0 for
// none: all of the name's characters, or those before the first disagreement when the name's
// character there starts its optional part (a lower-case letter or bit 7 set). The end of the
// typed text counts as a disagreement.
std::uint16_t match_length(std::string_view typed, std::span<const std::uint8_t> name);

// The index of the record the typed name finds: the longest match, the first in table order
// among equal ones. -1 when none matches.
int find_command(const CommandTable& table, std::span<const std::uint8_t> area,
                 std::string_view typed);

// The records whose name begins with `first`, in unsigned byte order of their names, each name
// once.
std::vector<CommandRecord> alphabetical(const CommandTable& table,
                                        std::span<const std::uint8_t> area, std::uint8_t first);

// Up to `limit` records numbered from `start` on, by number, ties in table order; 65535 is
// never listed.
std::vector<CommandRecord> numerical(const CommandTable& table, std::uint16_t start,
                                     std::size_t limit);

}  // namespace qv::commands
