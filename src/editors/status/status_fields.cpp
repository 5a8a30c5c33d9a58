/*
 * Offers the status command table as lines of text and takes edited lines back. Each record
 * becomes a group of lines starting with its number: the overlay, its unused bytes, the entries,
 * and the unused bytes behind them. On the way back, parse_status rebuilds records from lines in
 * that same order and checks their structure. For an edit, put_status then applies the editor's
 * stricter rules to records the table does not already hold, before replace_records stores the
 * whole table. Unused bytes have lines of their own so that reading the text can rebuild them.
 */
#include "editors/status/status_fields.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "editors/status/status_table.h"
#include "editors/status/status_texts.h"
#include "image/area_table.h"
#include "text/blanks.h"
#include "text/byte_cells.h"
#include "text/byte_text.h"
#include "text/number_text.h"
#include "text/table_rest_field.h"
#include "text/value_lines.h"
#include "text/value_text.h"

namespace qv {

namespace {

using namespace status;

constexpr edat::Area area_id = edat::Area::status_commands;
using Record = std::array<std::uint8_t, record_length>;

// An entry's line carries no function key: the lines' order is the entries' order, so taking one
// out changes one line of the text and not those of the entries behind it.
constexpr std::string_view overlay_word = "Overlay";
// record_lines writes these words and read_line compares against them, so changing one changes
// both the output and the accepted input.
constexpr std::string_view entry_word = "Entry";
constexpr std::string_view unused_overlay_words = "Unused Overlay Bytes";
constexpr std::string_view unused_entry_words = "Unused Entry Bytes";

// The words over column k (from 0) of the entry list's heading: Type, Position, Variable Number.
std::string heading_column(std::size_t k) {
  // Columns are parted by two or more blanks, so the single blank in "Variable Number" stays
  // inside its column. In a line "Type    Position", k = 1 finds the gap at 4 and the next word at
  // 8. The heading must have the column asked for.
  const std::string_view line = heading.substr(0, heading.find('\r'));
  std::size_t at = 0;
  for (std::size_t i = 0; i < k; ++i) at = line.find_first_not_of(' ', line.find("  ", at));
  // For the last column find gives npos, and substr then takes the rest of the line.
  return std::string(line.substr(at, line.find("  ", at) - at));
}

// "Position", the words of an entry's position.
std::string position_words() {
  return heading_column(1);
}

// "Variable Number", the words of an entry's variable.
std::string variable_words() {
  return heading_column(2);
}

// The code must be a listed one, as the result of status_type is not checked here. The trailing
// blanks that pad a name for the screen's columns are dropped.
std::string_view type_name(std::uint8_t code) {
  return trim_trailing_blanks(status_type(code)->name);
}

// Where a record's overlay text ends: at its LF, or after all 100 characters.
std::size_t overlay_text_length(std::span<const std::uint8_t> record) {
  const auto overlay = record.subspan(overlay_offset, overlay_length);
  return static_cast<std::size_t>(std::find(overlay.begin(), overlay.end(), line_feed) -
                                  overlay.begin());
}

// The unused bytes of a record, from a place to the record's end: up to the last that is not 0.
std::span<const std::uint8_t> unused_from(std::span<const std::uint8_t> record, std::size_t from) {
  // Of 5 0 7 0 0 the bytes 5 0 7 remain, and all zeros leave nothing. The dropped zeros need no
  // mention in the text, because a ReadRecord starts out zeroed.
  std::size_t end = record.size();
  while (end > from && record[end - 1] == 0) --end;
  return record.subspan(from, end - from);
}

// Where the bytes behind the entry list start: after the 0 that ends it, or, behind a tenth
// entry, at the record's last byte.
std::size_t after_entries(std::uint16_t count) {
  return entries_offset + std::size_t{count} * entry_length + (count < max_entries ? 1 : 0);
}

// A listed type gives "Word, Position 13, Variable Number 1" with its own name as the word. An
// unlisted one, say 200, gives "Type 200" there, which parse_entry also reads.
std::string entry_text(const StatusEntry& entry) {
  std::string text = status_type(entry.type) ? std::string(type_name(entry.type))
                                             : "Type " + std::to_string(entry.type);
  return text + ", " + position_words() + " " + std::to_string(entry.position) + ", " +
         variable_words() + " " + std::to_string(entry.variable);
}

std::vector<std::string> record_lines(std::span<const std::uint8_t> record) {
  std::string number = std::to_string(record[0]);
  // Right-aligns the number in three places, so 7 gets two blanks in front. A byte has at most
  // three digits, so the subtraction cannot wrap; read_line trims the blanks again.
  number.insert(0, 3 - number.size(), ' ');
  number += ' ';
  std::vector<std::string> lines;
  const std::size_t length = overlay_text_length(record);
  // In quotes, for an overlay's blanks at its ends.
  lines.push_back(number + std::string(overlay_word) + ": \"" +
                  bytes_as_text(record.subspan(overlay_offset, length), TextEnds::plain) + '"');
  // An overlay of all 100 characters has no LF and nothing unused. One of 10 has its LF at index
  // 10, and the unused bytes run from 11 to 99; the view ends with the overlay, so entries are not
  // taken for unused bytes.
  if (length < overlay_length) {
    const auto unused =
        unused_from(record.first(overlay_offset + overlay_length), overlay_offset + length + 1);
    if (!unused.empty()) {
      lines.push_back(number + std::string(unused_overlay_words) + ": " + hex_bytes(unused));
    }
  }
  const std::uint16_t count = entry_count(record);
  for (std::uint16_t k = 0; k < count; ++k) {
    lines.push_back(number + std::string(entry_word) + ": " + entry_text(entry_at(record, k)));
  }
  const auto unused = unused_from(record, after_entries(count));
  if (!unused.empty()) {
    lines.push_back(number + std::string(unused_entry_words) + ": " + hex_bytes(unused));
  }
  return lines;
}

// Makes copies, so the records stay what they were even while the image is being changed. The
// table's end must lie on a record boundary, since whole records are copied.
std::vector<Record> records_of(std::span<const std::uint8_t> area) {
  std::vector<Record> records;
  const std::uint16_t end = table_end(area);
  for (std::size_t at = 0; at < end; at += record_length) {
    Record record{};
    std::copy_n(area.begin() + static_cast<long>(at), record_length, record.begin());
    records.push_back(record);
  }
  return records;
}

std::string show_status(const ConfigImage& image) {
  std::vector<std::string> lines;
  for (const Record& record : records_of(area_bytes(image, area_id))) {
    for (std::string& line : record_lines(record)) lines.push_back(std::move(line));
  }
  return joined_lines(lines);
}

// A record read from the value, with the value lines its parts came from.
struct ReadRecord {
  // Starts as zeros, which supplies what the text leaves out: the 0 behind the last entry and the
  // zeros at the end of unused bytes.
  Record bytes{};
  std::size_t line = 0;  // of its overlay
  // The length of the text without its LF. Outside this struct the bare name overlay_length means
  // the fixed size of the overlay field, 100.
  std::size_t overlay_length = 0;
  // The entries read so far, and so the index at which the next one is stored.
  std::uint16_t count = 0;
  // Lets record_refusal point at the line of the entry it refuses.
  std::array<std::size_t, max_entries> entry_lines{};
  // The bytes themselves also go into the record; here they show that the line has been read, so
  // that a second one is refused.
  std::vector<std::uint8_t> unused_overlay;
  std::vector<std::uint8_t> unused_entries;
  // Once set, further entries are refused: they would move the place where the unused bytes were
  // put.
  bool has_unused_entries = false;
};

// An entry as entry_text writes it; nothing when the text is not one.
std::optional<StatusEntry> parse_entry(std::string_view text) {
  const std::string position = ", " + position_words() + " ";
  const std::string variable = ", " + variable_words() + " ";
  const std::size_t p = text.find(position);
  const std::size_t v = text.find(variable);
  if (p == std::string_view::npos || v == std::string_view::npos || v < p) return std::nullopt;
  const std::string_view type = text.substr(0, p);
  std::optional<unsigned> code;
  for (std::uint8_t c = 1; c <= type_count; ++c) {
    if (type == type_name(c)) code = c;
  }
  // Accepts the form entry_text writes for a type without a name.
  if (!code && type.starts_with("Type ")) code = read_decimal(type.substr(5));
  // In "Word, Position 13, Variable Number 1" p is 4 and the position words take 11 characters, so
  // the number starts at 15; v is 17, which leaves two characters, "13".
  const auto at = read_decimal(text.substr(p + position.size(), v - p - position.size()));
  const auto var = read_decimal(text.substr(v + variable.size()));
  // These limits guard the table's structure: type 0 would end the entry list, and type and
  // position must fit a byte. The narrower limits for an edit come later, in record_refusal.
  if (!code || *code == 0 || *code > 0xFF || !at || *at > 0xFF || !var || *var > highest_variable) {
    return std::nullopt;
  }
  return StatusEntry{static_cast<std::uint8_t>(*code), static_cast<std::uint8_t>(*at),
                     static_cast<std::uint8_t>(*var)};
}

using Parsed = std::variant<std::vector<ReadRecord>, std::string>;

using Lines = std::vector<std::string_view>;

// A refusal of the value line with that number (from 1).
std::string on_line(const Lines& lines, std::size_t line, const std::string& what) {
  return on_value_line(line, lines.at(line - 1), what);
}

// Puts one line into the records read so far.
std::optional<std::string> read_line(std::vector<ReadRecord>& records, std::string_view line,
                                     std::size_t line_number) {
  // Returns what was expected when the line is refused, and parse_status adds the line itself. An
  // overlay line opens a new record; the other kinds add to the last one, so they must follow it
  // and repeat its number.
  line = trim_blanks(line);
  const std::size_t blank = line.find(' ');
  const auto number = read_decimal(line.substr(0, blank));
  const std::size_t colon = line.find(": ");
  if (!number || blank == std::string_view::npos || colon == std::string_view::npos ||
      colon < blank) {
    return "a status command number, then \"" + std::string(overlay_word) + ": \", \"" +
           std::string(entry_word) + ": \" or the like";
  }
  // In "7 Entry: Word" the blank is at 1 and the colon at 7, so the part is "Entry" and the rest
  // starts at 9. The first ": " counts, so one inside an overlay's text does no harm.
  const std::string_view part = trim_blanks(line.substr(blank, colon - blank));
  const std::string_view rest = line.substr(colon + 2);
  if (part == overlay_word) {
    // The length test matters for a lone quote, which is both the first and the last character.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
      return std::string("an overlay in quotes");
    }
    const BytesFromText read = bytes_from_text(rest.substr(1, rest.size() - 2));
    if (read.expected) return "an overlay of " + *read.expected;
    const std::vector<std::uint8_t>& text = read.bytes;
    // The closing number marks the end of the table, so a record that carried it would cut off
    // those behind it.
    if (*number >= closing_number) return "a status command number 0 to 254";
    // An LF inside the text would end the overlay early and turn the rest into unused bytes.
    if (text.size() > overlay_length ||
        std::find(text.begin(), text.end(), line_feed) != text.end()) {
      return "an overlay of at most " + std::to_string(overlay_length) + " characters, no LF";
    }
    ReadRecord record;
    record.line = line_number;
    record.bytes[0] = static_cast<std::uint8_t>(*number);
    std::copy(text.begin(), text.end(), record.bytes.begin() + overlay_offset);
    record.overlay_length = text.size();
    // A text of 100 characters fills the field and goes without an LF.
    if (text.size() < overlay_length) record.bytes[overlay_offset + text.size()] = line_feed;
    records.push_back(record);
    return std::nullopt;
  }
  if (records.empty() || records.back().bytes[0] != *number) {
    return "the number of the status command above, after its " + std::string(overlay_word) +
           " line";
  }
  ReadRecord& record = records.back();
  if (part == unused_overlay_words) {
    const auto bytes = read_hex_bytes(rest);
    // After 40 characters and the LF, 59 bytes are left. A full overlay leaves 0, and testing for
    // it first keeps the unsigned subtraction from wrapping.
    const std::size_t room =
        record.overlay_length < overlay_length ? overlay_length - record.overlay_length - 1 : 0;
    if (!bytes || bytes->size() > room || record.count > 0 || !record.unused_overlay.empty() ||
        record.has_unused_entries) {
      return "right after the overlay, at most " + std::to_string(room) +
             " bytes in hexadecimal that follow its LF";
    }
    record.unused_overlay = *bytes;
    std::copy(bytes->begin(), bytes->end(),
              record.bytes.begin() + overlay_offset + static_cast<long>(record.overlay_length) + 1);
    return std::nullopt;
  }
  if (part == unused_entry_words) {
    const auto bytes = read_hex_bytes(rest);
    // The place depends on the number of entries read so far, which is why this line must come
    // after all of them.
    const std::size_t from = after_entries(record.count);
    if (!bytes || bytes->size() > record_length - from || record.has_unused_entries) {
      return "once after the entries, at most " + std::to_string(record_length - from) +
             " bytes in hexadecimal";
    }
    record.has_unused_entries = true;
    std::copy(bytes->begin(), bytes->end(), record.bytes.begin() + static_cast<long>(from));
    return std::nullopt;
  }
  if (part != entry_word) {
    return "\"" + std::string(overlay_word) + "\", \"" + std::string(unused_overlay_words) +
           "\", \"" + std::string(entry_word) + "\" or \"" + std::string(unused_entry_words) +
           "\" behind the number";
  }
  if (record.count >= max_entries || record.has_unused_entries) {
    return "at most " + std::to_string(max_entries) + " entries, before the " +
           std::string(unused_entry_words);
  }
  const auto entry = parse_entry(rest);
  if (!entry) {
    return "an entry as \"Word, " + position_words() + " 13, " + variable_words() +
           " 1\" (variables 0 to " + std::to_string(highest_variable) + ")";
  }
  record.entry_lines.at(record.count) = line_number;
  // The byte behind the new entry is still 0 from the zeroed record, so the list stays ended
  // without writing a new end.
  set_entry(record.bytes, record.count, *entry);
  ++record.count;
  return std::nullopt;
}

// Stops at the first refusal. Blank lines are skipped but still counted, so k + 1 is the line's
// number in the value as the user sees it.
Parsed parse_status(const Lines& lines) {
  std::vector<ReadRecord> records;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (trim_blanks(lines[k]).empty()) continue;
    if (auto refused = read_line(records, lines[k], k + 1)) return on_line(lines, k + 1, *refused);
  }
  return records;
}

// The overlay editor's rules for an overlay that is not the one the status command had: the
// characters one can type, at most 99 (an overlay of 100 is kept at 100 by overwriting).
std::optional<std::string> overlay_refusal(const ReadRecord& record, const Record* old) {
  const auto text = std::span(record.bytes).subspan(overlay_offset, record.overlay_length);
  if (old != nullptr) {
    const std::size_t length = overlay_text_length(*old);
    // This form of std::equal compares the lengths too, so a text that is just the beginning of
    // the old overlay counts as changed. An unchanged overlay passes even with characters one
    // cannot type.
    if (std::equal(text.begin(), text.end(), old->begin() + overlay_offset,
                   old->begin() + overlay_offset + static_cast<long>(length))) {
      return std::nullopt;
    }
    if (length == overlay_length && text.size() == overlay_length &&
        std::all_of(text.begin(), text.end(), is_typed_character)) {
      return std::nullopt;
    }
  }
  if (text.size() > longest_typed_overlay ||
      !std::all_of(text.begin(), text.end(), is_typed_character)) {
    return "an overlay of at most " + std::to_string(longest_typed_overlay) +
           " characters one can type";
  }
  return std::nullopt;
}

// The editor's rules for a record that the table does not hold as it is.
std::optional<std::string> record_refusal(const ReadRecord& record,
                                          const std::vector<ReadRecord>& records,
                                          const std::vector<Record>& old, const Lines& lines) {
  // Parts the old record already had are tolerated, but its number is not: a record numbered above
  // the limit passes an edit as long as none of its bytes change.
  const std::uint8_t number = record.bytes[0];
  if (number > highest_number) {
    return on_line(lines, record.line,
                   "a status command number 0 to " + std::to_string(highest_number));
  }
  const auto same_number = [number](const auto& r) { return r.bytes[0] == number; };
  // The count includes the record itself, hence more than one.
  if (std::count_if(records.begin(), records.end(), same_number) > 1) {
    return on_line(lines, record.line, "a number no other status command has");
  }
  const auto was =
      std::find_if(old.begin(), old.end(), [number](const Record& r) { return r[0] == number; });
  // Null for a number the table does not have yet; its overlay and entries then all have to meet
  // the editor's rules.
  const Record* before = was == old.end() ? nullptr : &*was;
  if (auto refused = overlay_refusal(record, before)) return on_line(lines, record.line, *refused);
  for (std::uint16_t k = 0; k < record.count; ++k) {
    const StatusEntry entry = entry_at(record.bytes, k);
    // The entry is looked for at every index of the old record, not just its own. When the second
    // of three entries is taken out, the third moves up and is still recognised, so it stays
    // allowed even with an unlisted type or an odd position.
    bool had = false;
    for (std::uint16_t j = 0; before != nullptr && j < entry_count(*before); ++j) {
      const StatusEntry e = entry_at(*before, j);
      had = had ||
            (e.type == entry.type && e.position == entry.position && e.variable == entry.variable);
    }
    if (!had && (!status_type(entry.type) || entry.position < lowest_position ||
                 entry.position > highest_position)) {
      return on_line(lines, record.entry_lines.at(k),
                     "an entry of a type the editor lists, at a position " +
                         std::to_string(lowest_position) + " to " +
                         std::to_string(highest_position));
    }
  }
  return std::nullopt;
}

std::optional<std::string> put_status(Configuration& config, std::string_view text,
                                      ValueRules rules) {
  const Lines lines = value_lines(text);
  Parsed parsed = parse_status(lines);
  if (auto* refused = std::get_if<std::string>(&parsed)) return *refused;
  const auto& records = std::get<std::vector<ReadRecord>>(parsed);
  const auto area = area_bytes(std::as_const(config.image), area_id);
  const std::vector<Record> old = records_of(area);
  // The new table is gathered here first. A refusal of any record returns before the configuration
  // has been touched.
  std::vector<std::uint8_t> bytes;
  for (const ReadRecord& record : records) {
    // A backup's records go back as a restored file left them (a number above 100 or twice,
    // an overlay of 100 bytes or of bytes one cannot type, an entry of no listed type): what
    // parse_status reads keeps the table's structure, which is all a restore asks.
    if (rules == ValueRules::edit && std::find(old.begin(), old.end(), record.bytes) == old.end()) {
      if (auto refused = record_refusal(record, records, old, lines)) return refused;
    }
    bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
  }
  // The bytes are the records alone, without the closing number. A refusal by replace_records goes
  // back to the caller like those above.
  return replace_records(config, area_id, std::move(bytes), table_end);
}

}  // namespace

ConfigSection status_fields() {
  ConfigSection section{"status", {}};
  section.fields.push_back(area_field("Status Commands", area_id, show_status, put_status));
  // back() is the field just added, so this has to stand before the next push_back.
  section.fields.back().json.form = JsonForm::lines;
  // What lies behind the table's closing number is a field of its own, as show_status stops at the
  // table's end.
  section.fields.push_back(bytes_after_table_field(area_id, closing_number, table_end));
  return section;
}

}  // namespace qv
