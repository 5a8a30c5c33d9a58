#include "editors/keyboard/user_key_fields.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "editors/keyboard/key_table.h"
#include "editors/keyboard/record_lines.h"
#include "editors/keyboard/user_keys.h"
#include "image/area_table.h"
#include "text/blanks.h"
#include "text/byte_cells.h"
#include "text/key_name_text.h"
#include "text/no_room.h"
#include "text/number_text.h"
#include "text/value_lines.h"

namespace qv::keyboard {

namespace {

constexpr edat::Area values_area = edat::Area::user_keys;
constexpr std::string_view none = "none";
constexpr std::string_view free_slot_text = "free";
constexpr std::string_view second_byte = " (second byte ";
constexpr std::string_view slot_word = "Slot ";
constexpr std::string_view after_label = "Bytes After The Values";

std::span<const std::uint8_t> slots_of(const ConfigImage& image) {
  return image.edat_span(user_key_list_offset, user_key_list_length);
}

// --- the list

struct Slot {
  std::uint8_t key = 0;
  std::uint8_t second = 0;  // the editor writes the key again, or 0 for a free slot
  bool operator==(const Slot&) const = default;
};

std::vector<Slot> slots_in(std::span<const std::uint8_t> list) {
  std::vector<Slot> slots;
  for (std::size_t i = 0; i < user_key_slots && 2 * i + 1 < list.size(); ++i) {
    slots.push_back({list[2 * i], list[2 * i + 1]});
  }
  return slots;
}

// The second byte is written out only when it differs from the first: 0 and 41 give "free (second
// byte 41)", 0 and 0 give just "free".
std::string slot_line(const Slot& slot) {
  std::string line = slot.key == 0 ? std::string(free_slot_text) : key_text(slot.key);
  if (slot.second != slot.key)
    line += std::string(second_byte) + hex_bytes(std::span(&slot.second, 1)) + ")";
  return line;
}

std::string list_text(const ConfigImage& image) {
  const std::vector<Slot> slots = slots_in(slots_of(image));
  // Free slots at the end are left out, but one between keys keeps its line, because a line's
  // position is its slot: F1, free, F2 and then only free slots give three lines.
  std::size_t used = slots.size();
  while (used > 0 && slots[used - 1] == Slot{}) --used;
  if (used == 0) return std::string(none);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < used; ++i) lines.push_back(slot_line(slots[i]));
  return joined_lines(lines);
}

std::optional<Slot> read_slot(std::string_view line) {
  std::optional<std::uint8_t> second;
  if (const std::size_t at = line.find(second_byte); at != std::string_view::npos) {
    const std::string_view rest = line.substr(at + second_byte.size());
    if (rest.size() != 3 || rest[2] != ')') return std::nullopt;
    second = read_hex_byte(rest.substr(0, 2));
    if (!second) return std::nullopt;
    line = trim_blanks(line.substr(0, at));
  }
  if (line == free_slot_text) return Slot{0, second.value_or(0)};
  // The key Null is no user key: its code marks a free slot.
  const auto key = key_of_text(line);
  if (!key || *key == 0) return std::nullopt;
  return Slot{*key, second.value_or(*key)};
}

// A freed slot keeps no value and a new key brings none, as in the editor.
bool drop_values(Configuration& config, std::size_t slot) {
  for (;;) {
    // The area and the record's offset are good for one removal only, so both are fetched again
    // each turn.
    const auto values = area_bytes(std::as_const(config.image), values_area);
    const auto record = find_value(values, slot);
    if (!record) return true;
    if (!remove_bytes(
            config, static_cast<std::uint16_t>(record->size()),
            area_start(config.image, values_area) + static_cast<std::uint16_t>(record->offset))) {
      return false;
    }
  }
}

std::optional<std::string> put_list(Configuration& config, std::string_view value,
                                    ValueRules rules) {
  const std::vector<Slot> in_area = slots_in(slots_of(config.image));
  std::vector<Slot> slots(in_area.size());
  std::vector<std::string_view> lines = value_lines(value);
  if (trim_blanks(value) == none) lines.clear();
  std::erase_if(lines, [](std::string_view line) { return trim_blanks(line).empty(); });
  if (lines.size() > in_area.size()) {
    return "at most " + std::to_string(user_key_slots) + " user keys, one a line";
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto slot = read_slot(trim_blanks(lines[i]));
    if (!slot) {
      return "a key name or \"free\" on each line, in place of \"" + std::string(lines[i]) + "\"";
    }
    slots[i] = *slot;
  }
  // A backup's slots go back as a restored list left them (a key twice, TAB): each slot is two
  // bytes whatever they hold.
  for (std::size_t i = 0; i < slots.size() && rules == ValueRules::edit; ++i) {
    const std::uint8_t key = slots[i].key;
    if (key == in_area[i].key || key == 0) continue;
    if (!acceptable_key(key)) {
      return "a key the user keys take (not Null, TAB, LF, CR, Blank, nor a character up to "
             "\"}\"), in place of \"" +
             key_text(key) + "\"";
    }
    for (std::size_t other = 0; other < slots.size(); ++other) {
      if (other != i && slots[other].key == key) {
        return "each user key once, not \"" + key_text(key) + "\" twice";
      }
    }
  }
  const auto list = config.image.edat_span(user_key_list_offset, user_key_list_length);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] == in_area[i]) continue;
    list[2 * i] = slots[i].key;
    list[2 * i + 1] = slots[i].second;
    config.config_modified = true;
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].key != in_area[i].key && !drop_values(config, i)) {
      return "user keys whose values can be dropped";
    }
  }
  return std::nullopt;
}

// --- the values

struct Record {
  std::uint8_t slot = 0;
  std::vector<std::uint8_t> keys;
  bool already_in_area = false;  // the area holds this very record already
};

// The key of the slot, when the slot holds one and is the first to hold it; else "Slot 7".
std::string record_label(std::span<const std::uint8_t> list, std::uint8_t slot) {
  if (slot < user_key_slots && 2 * std::size_t{slot} < list.size()) {
    const std::uint8_t key = list[2 * std::size_t{slot}];
    // When two slots hold the same key, only the one slot_of finds is labelled with it; the other
    // shows its number, so that each label leads back to its own slot.
    if (key != 0 && slot_of(list, key) == slot) return key_text(key);
  }
  // Counted from 1 in the text and from 0 in the area: index 6 is "Slot 7".
  return std::string(slot_word) + std::to_string(slot + 1);
}

std::string record_line(std::span<const std::uint8_t> list, const Record& record) {
  std::string line = record_label(list, record.slot) + ":";
  if (!record.keys.empty()) {
    line += ' ';
    line += key_texts(record.keys);
  }
  return line;
}

std::vector<Record> records_in(std::span<const std::uint8_t> values, std::size_t& end) {
  std::vector<Record> records;
  end = walk_values(values, [&](const ValueRecord& record, std::uint8_t slot) {
    const auto keys = values.subspan(record.offset + 2, record.length);
    records.push_back({slot, {keys.begin(), keys.end()}});
    return false;
  });
  return records;
}

std::vector<std::string> record_lines(const ConfigImage& image) {
  const auto values = area_bytes(image, values_area);
  std::size_t end = 0;
  const std::vector<Record> records = records_in(values, end);
  std::vector<std::string> lines;
  lines.reserve(records.size() + 1);
  for (const Record& record : records) lines.push_back(record_line(slots_of(image), record));
  const auto after = values.subspan(end);
  if (after.size() != 1 || after[0] != values_end_mark) {
    lines.push_back(bytes_after_line(after_label, after));
  }
  return lines;
}

std::string values_text(const ConfigImage& image) {
  const std::vector<std::string> lines = record_lines(image);
  return lines.empty() ? std::string(none) : joined_lines(lines);
}

// The slot a record's label names: a user key of the list, or "Slot 7"; nothing when the label
// is neither a key's name nor a slot.
std::optional<std::uint8_t> labelled_slot(std::span<const std::uint8_t> list,
                                          std::string_view label) {
  if (label.starts_with(slot_word)) {
    const auto number = read_decimal(label.substr(slot_word.size()), values_end_mark);
    if (!number || *number < 1) return std::nullopt;
    return static_cast<std::uint8_t>(*number - 1);
  }
  const auto key = key_of_text(label);
  if (!key || *key == 0) return std::nullopt;
  // A key that is no user key names no slot: the end mark's code stands for that.
  const auto slot = slot_of(list, *key);
  return slot ? static_cast<std::uint8_t>(*slot) : values_end_mark;
}

// "F0: a b c", "F0:" for an empty value. The label ends at the first ":" that a blank or the
// line's end follows, so that the key ":" can be named too. Gives what was expected when the
// line is no record.
std::variant<Record, std::string> read_record(std::span<const std::uint8_t> list,
                                              std::string_view line) {
  const std::string expected =
      "a line of a user key, \":\" and key names, as \"F0: a b c\", in "
      "place of \"" +
      std::string(line) + "\"";
  std::size_t colon = line.find(": ", 1);
  if (colon == std::string_view::npos) {
    if (line.size() < 2 || line.back() != ':') return expected;
    colon = line.size() - 1;
  }
  const auto slot = labelled_slot(list, trim_blanks(line.substr(0, colon)));
  if (!slot) return expected;
  KeysOfText keys = keys_of_text(line.substr(colon + 1));
  if (keys.unknown) return expected + " (\"" + *keys.unknown + "\" names no key)";
  return Record{*slot, std::move(keys.codes)};
}

std::optional<std::string> put_values(Configuration& config, std::string_view value,
                                      ValueRules rules) {
  const auto list = slots_of(config.image);
  // The lines of the records in the area not yet matched by a line of the value.
  std::vector<std::string> in_area = record_lines(config.image);
  std::vector<Record> records;
  std::optional<std::vector<std::uint8_t>> after;
  for (const std::string_view raw : value_lines(value)) {
    const std::string_view line = trim_blanks(raw);
    if (line.empty() || (line == none && records.empty() && !after)) continue;
    if (const TakenLine rest = take_bytes_after(after_label, line, after); rest.taken) {
      if (rest.refusal) return rest.refusal;
      continue;
    }
    auto read = read_record(list, line);
    if (auto* expected = std::get_if<std::string>(&read)) return std::move(*expected);
    auto* record = &std::get<Record>(read);
    const std::string label = record_label(list, record->slot);
    if (record->keys.size() > 0xFF) {
      return "at most 255 keys in a record, not " + std::to_string(record->keys.size()) + " for " +
             quoted(label);
    }
    // A record as the area holds it stays, whatever made it; a new one is the editor's.
    const auto same = std::find(in_area.begin(), in_area.end(), std::string(line));
    if (same != in_area.end()) {
      in_area.erase(same);
      record->already_in_area = true;
      records.push_back(std::move(*record));
      continue;
    }
    // A backup's records go back as a restored file left them (a value of a free slot, longer
    // than the editor types, two for one key): the walk over the values reads them all.
    if (rules == ValueRules::backup && record->slot != values_end_mark) {
      records.push_back(std::move(*record));
      continue;
    }
    const bool user_key = record->slot < user_key_slots && list[2 * record->slot] != 0;
    if (!user_key) return "a value for a user key, in place of \"" + std::string(line) + "\"";
    if (record->keys.size() > value_capacity) {
      return "at most " + std::to_string(value_capacity) + " keys in a default value, not " +
             std::to_string(record->keys.size()) + " for " + quoted(label);
    }
    records.push_back(std::move(*record));
  }
  for (std::size_t r = 0; r < records.size(); ++r) {
    for (std::size_t other = 0; other < r; ++other) {
      if (rules == ValueRules::edit && records[other].slot == records[r].slot &&
          !(records[other].already_in_area && records[r].already_in_area)) {
        return "one default value a user key, not two for \"" +
               record_label(list, records[r].slot) + "\"";
      }
    }
  }

  std::vector<std::uint8_t> bytes;
  for (const Record& record : records) {
    bytes.push_back(record.slot);
    bytes.push_back(static_cast<std::uint8_t>(record.keys.size()));
    bytes.insert(bytes.end(), record.keys.begin(), record.keys.end());
  }
  const std::size_t records_end = bytes.size();
  const std::vector<std::uint8_t> mark_only = {values_end_mark};
  const std::vector<std::uint8_t>& rest = after ? *after : mark_only;
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  if (values_end(bytes) != records_end) {
    return "bytes after the values that do not read as one more record (the end mark FF "
           "first)";
  }
  return put_area(config, values_area, bytes);
}

}  // namespace

ConfigField user_key_list_field(std::string name) {
  ConfigField field;
  field.name = std::move(name);
  field.offset = user_key_list_offset;
  field.length = user_key_list_length;
  field.show = list_text;
  field.json.form = JsonForm::lines;
  field.apply = [](Configuration& config, std::string_view value) {
    return put_list(config, value, ValueRules::edit);
  };
  field.restore = [](Configuration& config, std::string_view value) {
    return put_list(config, value, ValueRules::backup);
  };
  return field;
}

ConfigField user_key_values_field(std::string name) {
  ConfigField field = area_field(std::move(name), values_area, values_text, put_values);
  field.json.form = JsonForm::lines;
  return field;
}

}  // namespace qv::keyboard
