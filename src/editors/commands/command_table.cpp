/*
 * Turns the command area's bytes into a list of records, then answers name searches and listings
 * from that list. A record holds offsets and a number but no name bytes, so a caller must pass the
 * same area the table was read from and read it again after an edit. A search scores each record
 * with match_length and keeps the best, while the listings filter copies of the records and sort
 * them. Nothing here writes to the area.
 */
#include "editors/commands/command_table.h"

#include <algorithm>

#include "console/console.h"

namespace qv::commands {

namespace {
constexpr std::uint16_t never_listed = 0xFFFF;

// Bit 7 goes before the case does, so a stored 0xD1 compares as 'Q'.
std::uint8_t folded(std::uint8_t c) {
  return upper_case(static_cast<std::uint8_t>(c & 0x7F));
}
bool starts_optional_part(std::uint8_t c) {
  return is_lower(c) || (c & 0x80) != 0;
}
}  // namespace

CommandTable read_command_table(std::span<const std::uint8_t> area) {
  CommandTable table;
  std::size_t at = 0;
  while (at < area.size() && area[at] != 0) {
    const auto rest = area.subspan(at);
    const auto terminator = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    const auto name_length = static_cast<std::size_t>(terminator - rest.begin());
    // The terminator and both number bytes must lie inside the area.
    if (name_length + 3 > rest.size()) break;
    // QUIT, 0, 0x15, 0x05 gives 0x0515 = 1301, and the next record starts 4 + 3 = 7 bytes on.
    const auto number =
        static_cast<std::uint16_t>(rest[name_length + 1] | (rest[name_length + 2] << 8));
    table.records.push_back(CommandRecord{static_cast<std::uint16_t>(at),
                                          static_cast<std::uint16_t>(name_length), number});
    at += name_length + 3;
  }
  // After a break `at` still points to the start of the record that was not whole, so new records
  // overwrite or precede nothing sound.
  table.end = static_cast<std::uint16_t>(at);
  return table;
}

NameRule name_rule(std::span<const std::uint8_t> name, bool adding) {
  // front() needs at least one byte; callers turn empty names away themselves.
  if (name.empty()) return NameRule::taken;
  if (is_lower(name.front())) return NameRule::lower_case_first;
  if (adding && is_digit(name.front())) return NameRule::digit_first;
  return NameRule::taken;
}

// For the name "QUit", typed "qu" gives 2, "quiz" gives 3, and "q" gives 0 because 'U' is not
// optional. Typed "QUITS" gives 4, as characters beyond the name are not looked at.
std::uint16_t match_length(std::string_view typed, std::span<const std::uint8_t> name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool agrees =
        i < typed.size() && upper_case(static_cast<std::uint8_t>(typed[i])) == folded(name[i]);
    if (agrees) continue;
    return starts_optional_part(name[i]) ? static_cast<std::uint16_t>(i) : 0;
  }
  return static_cast<std::uint16_t>(name.size());
}

int find_command(const CommandTable& table, std::span<const std::uint8_t> area,
                 std::string_view typed) {
  int best = -1;
  std::uint16_t best_length = 0;
  for (std::size_t i = 0; i < table.records.size(); ++i) {
    const std::uint16_t length = match_length(typed, table.records[i].name(area));
    // Strictly greater keeps the earlier of two equal matches and never lets a length of 0 win.
    if (length > best_length) {
      best = static_cast<int>(i);
      best_length = length;
    }
  }
  return best;
}

std::vector<CommandRecord> alphabetical(const CommandTable& table,
                                        std::span<const std::uint8_t> area, std::uint8_t first) {
  std::vector<CommandRecord> listed;
  for (const CommandRecord& record : table.records) {
    // The first byte is compared as stored, without folding case or bit 7.
    if (area[record.offset] == first) listed.push_back(record);
  }
  const auto less = [area](const CommandRecord& a, const CommandRecord& b) {
    const auto x = a.name(area);
    const auto y = b.name(area);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
  };
  std::stable_sort(listed.begin(), listed.end(), less);
  const auto same = [&less](const CommandRecord& a, const CommandRecord& b) {
    return !less(a, b) && !less(b, a);
  };
  // unique drops only neighbours, so the sort must come first; being stable, it leaves the
  // earliest record in the table for each name.
  listed.erase(std::unique(listed.begin(), listed.end(), same), listed.end());
  return listed;
}

std::vector<CommandRecord> numerical(const CommandTable& table, std::uint16_t start,
                                     std::size_t limit) {
  std::vector<CommandRecord> listed;
  for (const CommandRecord& record : table.records) {
    if (record.number >= start && record.number != never_listed) listed.push_back(record);
  }
  std::stable_sort(
      listed.begin(), listed.end(),
      [](const CommandRecord& a, const CommandRecord& b) { return a.number < b.number; });
  // Cutting after the sort keeps the lowest numbers, not the first ones in the table.
  if (listed.size() > limit) listed.resize(limit);
  return listed;
}

}  // namespace qv::commands
