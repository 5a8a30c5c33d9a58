/*
 * Turns a key table of the image into lines of text and back. table_text writes one line an entry,
 * and a last line for the bytes behind them when these are more or less than the end byte.
 * put_table reads such lines, checks them, assembles the new bytes and hands them to put_area. A
 * refusal travels back as a text saying what was expected. key_table_field binds both directions
 * to one area.
 */
#include "editors/keyboard/key_table_fields.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key_name_table.h"
#include "console/numbers.h"
#include "editors/keyboard/key_table.h"
#include "editors/keyboard/record_lines.h"
#include "image/area_table.h"
#include "text/blanks.h"
#include "text/key_name_text.h"
#include "text/no_room.h"
#include "text/number_text.h"
#include "text/value_lines.h"

namespace qv::keyboard {

namespace {

constexpr std::string_view after_label = "Bytes After The Keys";
constexpr std::uint8_t end_byte = 0x00;
constexpr std::uint8_t null_key = 0x00;

// The cell of the table's screen: the key's name in 8 columns, the number right-aligned in 5.
std::string entry_line(const KeyEntry& entry) {
  std::string line = key_text(entry.key);
  // At least one blank follows even a name that fills its column, because read_entry needs a blank
  // to find the number. With the 8 columns, "CTRL-A" and 1283 give "CTRL-A", two blanks of filling
  // and " 1283".
  line.resize(std::max(line.size() + 1, key_name_width), ' ');
  std::string number = "XXXXX";
  format_right(entry.command, number.data());
  return line + number;
}

std::vector<KeyEntry> entries_of(std::span<const std::uint8_t> table) {
  std::vector<KeyEntry> entries;
  const std::size_t count = entry_count(table);
  for (std::size_t k = 0; k < count; ++k) entries.push_back(entry_at(table, k));
  return entries;
}

std::string table_text(std::span<const std::uint8_t> table) {
  const std::vector<KeyEntry> entries = entries_of(table);
  std::vector<std::string> lines;
  lines.reserve(entries.size() + 1);
  for (const KeyEntry& entry : entries) lines.push_back(entry_line(entry));
  const auto after = table.subspan(entries.size() * entry_size);
  // The usual lone end byte is left out, as put_table adds it by itself. A table without entries
  // shows the line in any case: put_table refuses a value that has neither an entry nor this line.
  if (entries.empty() || after.size() != 1 || after[0] != end_byte) {
    lines.push_back(bytes_after_line(after_label, after));
  }
  return joined_lines(lines);
}

// "CTRL-A   1283": a key's name, blanks, a command number of 16 bits.
std::optional<KeyEntry> read_entry(std::string_view line) {
  const std::string_view text = trim_blanks(line);
  // The last blank parts the name from the number, so a key name may hold blanks of its own.
  const std::size_t blank = text.rfind(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto key = key_of_text(trim_blanks(text.substr(0, blank)));
  const auto command = read_decimal(text.substr(blank + 1), 0xFFFF);
  if (!key || !command) return std::nullopt;
  return KeyEntry{*key, static_cast<std::uint16_t>(*command)};
}

struct Entered {
  KeyEntry entry;
  std::string line;
  bool already_in_area = false;  // the table holds this very entry already
};

// Why the editor would not make these entries, or nothing.
std::optional<std::string> refusal(const std::vector<Entered>& entered,
                                   std::span<const std::uint8_t> table) {
  // True when the table's first entry is already bound to Null. Such an entry may get another
  // command number, though the changed line no longer equals the entry held.
  const bool has_null = !entries_of(table).empty() && entry_at(table, 0).key == null_key;
  for (std::size_t k = 0; k < entered.size(); ++k) {
    const Entered& e = entered[k];
    if (e.entry.key == null_key && (k > 0 || (!e.already_in_area && !has_null))) {
      return "the key Null only first and only where the table holds it (behind the first key "
             "its code 00 ends the table), in place of \"" +
             e.line + "\"";
    }
    // An entry the table holds already is not judged again, so keys that came with a restored file
    // do not block an edit elsewhere in the table.
    if (e.already_in_area) continue;
    if (!acceptable_key(e.entry.key)) {
      return "a key the table takes (not TAB, LF, CR, Blank, nor a character up to \"}\"), in "
             "place of \"" +
             e.line + "\"";
    }
    // The new entry is compared with the held ones too. A second line for a key is refused if
    // either line is new, while a pair the table already held passes.
    for (std::size_t other = 0; other < entered.size(); ++other) {
      if (other != k && entered[other].entry.key == e.entry.key) {
        return "each key once in a table, not \"" + key_text(e.entry.key) + "\" twice";
      }
    }
  }
  return std::nullopt;
}

// Nothing in the configuration changes before put_area at the end, so a refusal on the way leaves
// the area as it was.
std::optional<std::string> put_table(Configuration& config, edat::Area area, std::string_view value,
                                     ValueRules rules) {
  const auto table = area_bytes(std::as_const(config.image), area);
  // The entries of the table not yet matched by a line.
  std::vector<KeyEntry> in_area = entries_of(table);
  std::vector<Entered> entered;
  std::optional<std::vector<std::uint8_t>> after;
  for (const std::string_view line : value_lines(value)) {
    if (trim_blanks(line).empty()) continue;
    // Tried before read_entry: once the bytes-after line has been read, this call refuses each
    // further line that is not blank.
    if (const TakenLine rest = take_bytes_after(after_label, line, after); rest.taken) {
      if (rest.refusal) return rest.refusal;
      continue;
    }
    const auto entry = read_entry(line);
    if (!entry) {
      return "a line of a key name and a command number 0 to 65535, as \"CTRL-A   1283\", in "
             "place of \"" +
             std::string(line) + "\"";
    }
    // A matched entry is taken out so that it vouches for one line only. If the table holds TAB
    // with 5 once and the value lists it twice, the second line counts as new and is refused under
    // the edit rules.
    const auto same = std::find(in_area.begin(), in_area.end(), *entry);
    const bool already_in_area = same != in_area.end();
    if (already_in_area) in_area.erase(same);
    entered.push_back({*entry, std::string(line), already_in_area});
  }
  if (entered.empty() && !after) {
    return "at least one key (the only key of a table cannot be deleted)";
  }
  // A backup's keys go back as a restored file left them (a key twice, TAB, Null first): the
  // check of the entry count below is all the table's structure asks.
  if (rules == ValueRules::edit) {
    if (auto refused = refusal(entered, table)) return refused;
  }

  std::vector<std::uint8_t> bytes;
  for (const Entered& e : entered) {
    const EntryBytes entry = entry_bytes(e.entry.key, e.entry.command);
    bytes.insert(bytes.end(), std::begin(entry.bytes), std::end(entry.bytes));
  }
  const std::vector<std::uint8_t> end_only = {end_byte};
  // No line means the end byte alone. The line with "none" gives an empty vector instead, and then
  // no end byte is written.
  const std::vector<std::uint8_t>& rest = after ? *after : end_only;
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  // Reads the assembled bytes as a table again and expects the same number of entries. Trailing
  // bytes 41 01 00 would read as one more key, and a Null behind the first entry would end the
  // table early; both make the counts differ.
  if (entry_count(bytes) != entered.size()) {
    return "bytes after the keys that do not read as one more key: the end byte 00 first, or "
           "fewer than three";
  }
  return put_area(config, area, bytes);
}

}  // namespace

ConfigField key_table_field(std::string name, const KeyTableInfo& table) {
  // The area is copied so that the two functions stored in the field do not depend on the table
  // reference after the return.
  const edat::Area area = table.area;
  ConfigField field = area_field(
      std::move(name), area,
      [area](const ConfigImage& image) { return table_text(area_bytes(image, area)); },
      [area](Configuration& config, std::string_view value, ValueRules rules) {
        return put_table(config, area, value, rules);
      });
  field.json = records_json(
      {{"key", false, static_cast<int>(key_name_width)}, {"command", true, -5}}, 0, {after_label});
  return field;
}

}  // namespace qv::keyboard
