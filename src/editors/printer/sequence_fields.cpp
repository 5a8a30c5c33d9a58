/*
 * Turns a sequence area into named text fields and takes edited text back into it. Each field
 * carries one closure that reads its text from the image and one that applies new text; applying
 * parses first, then looks the table up afresh, and gives back a refusal text or nothing on
 * success. The closures hold only the area, the index and the count, because any change can move
 * the bytes behind it and make a stored offset wrong. A sequence can be added only right behind
 * the last whole one, so a table that ends early has to be filled in storage order.
 */
#include "editors/printer/sequence_fields.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "console/work_string.h"
#include "editors/printer/sequence_table.h"
#include "image/area_table.h"
#include "text/blanks.h"
#include "text/byte_cells.h"
#include "text/no_room.h"

namespace qv::printer {

namespace {

// This word and the next three are both written by the reading side and compared, letter case
// included, by the applying side, so a changed word no longer reads texts made with the old one.
constexpr std::string_view empty_word = "empty";
constexpr std::string_view absent_word = "absent";
constexpr std::string_view bytes_word = "Bytes";
constexpr std::string_view none_word = "none";
// A length byte counts this many bytes at most.
constexpr std::size_t longest_sequence = 255;

// Absent and empty are different states: an empty sequence still has its length byte, 0, in the
// table, while an absent one has no place there at all. The bytes mean nothing when absent is set.
struct SequenceValue {
  bool absent = false;
  std::vector<std::uint8_t> bytes;
};

// Chooses a form that read_sequence takes back. Byte cells are accepted only up to the work
// string's capacity, so 100 bytes are written as cells and 101 as "Bytes" with hexadecimal digits.
std::string sequence_text(std::span<const std::uint8_t> table, std::size_t k) {
  const auto place = find_sequence(table, k);
  if (!place) return std::string(absent_word);
  const auto bytes = sequence_bytes(table, place);
  if (bytes.empty()) return std::string(empty_word);
  if (bytes.size() > WorkString::capacity) return std::string(bytes_word) + " " + hex_bytes(bytes);
  return byte_cells(bytes);
}

// Gives the parsed value, or a text saying what was expected, and leaves the configuration alone.
// The reserved words are tested before byte cells, since their letters could otherwise be taken
// for characters to print. Blank text means an empty sequence, not an absent one.
std::variant<SequenceValue, std::string> read_sequence(std::string_view text) {
  const std::vector<std::string_view> words = blank_separated(text);
  if (words.size() == 1 && words[0] == absent_word) return SequenceValue{true, {}};
  if (words.empty() || (words.size() == 1 && words[0] == empty_word)) return SequenceValue{};
  if (words[0] == bytes_word) {
    // Blanks may stand before the word, so its position is searched for; it is the first word, so
    // the first match is the right one.
    const auto bytes = read_hex_bytes(text.substr(text.find(bytes_word) + bytes_word.size()));
    if (!bytes || bytes->empty() || bytes->size() > longest_sequence) {
      return std::string("Bytes and 1 to 255 pairs of hexadecimal digits");
    }
    return SequenceValue{false, *bytes};
  }
  const auto bytes = read_byte_cells(text);
  if (!bytes) {
    return std::string(
        "byte cells as the sequence screens show them (ESC, DEL, a character, or two "
        "hexadecimal digits such as 0D), empty, or absent");
  }
  if (bytes->size() > WorkString::capacity) {
    return std::string(
        "at most 100 byte cells, the byte-string editor's limit (a longer sequence, which only a "
        "restored file holds, is written Bytes and its hexadecimal digits)");
  }
  return SequenceValue{false, *bytes};
}

// Compares k with the number of whole sequences: below it the sequence is replaced, equal to it
// the sequence is appended, above it the text is refused because a gap cannot be stored. With the
// table {1, 0x41, 3, 0x42} one sequence is whole and ends at offset 2, so k = 0 replaces, k = 1
// inserts at offset 2 ahead of the leftover bytes, and k = 2 is refused.
std::optional<std::string> apply_sequence(Configuration& config, edat::Area area, std::size_t count,
                                          std::size_t k, std::string_view text) {
  const auto read = read_sequence(text);
  if (const auto* refused = std::get_if<std::string>(&read)) return *refused;
  const SequenceValue& value = std::get<SequenceValue>(read);
  // The table, its run and its start are taken before any change; each path returns right after
  // its change, so none of them is used once bytes have moved.
  const auto table = area_bytes(config.image, area);
  const SequenceRun run = whole_sequences(table, count);
  const TargetAddr start = area_start(config.image, area);
  if (value.absent) {
    // The table ends before sequence k, as a restored file may leave it: this one and all
    // behind it go, each of which the text must give as absent too.
    const auto place = find_sequence(table, k);
    // The sequence is already missing, which counts as success with nothing to do.
    if (!place) return std::nullopt;
    // The cut starts at the length byte, one before the first byte. In {1, 0x41, 2, 0x42, 0x43}
    // sequence 1 has offset 3, so at is 2 and 5 - 2 = 3 bytes go.
    const auto at = static_cast<std::uint16_t>(place->offset - 1);
    if (!remove_bytes(config, static_cast<std::uint16_t>(table.size() - at), start + at)) {
      return no_room_refusal();
    }
    return std::nullopt;
  }
  std::vector<std::uint8_t> counted(1 + value.bytes.size());
  // The size fits one byte because read_sequence lets through at most 255 bytes.
  counted[0] = static_cast<std::uint8_t>(value.bytes.size());
  std::copy(value.bytes.begin(), value.bytes.end(), counted.begin() + 1);
  if (k < run.found) {
    const auto place = find_sequence(table, k);
    if (!place || !replace_sequence(config, area, *place, counted)) return no_room_refusal();
    return std::nullopt;
  }
  if (k > run.found) {
    return "absent, as sequence " + std::to_string(run.found) +
           " is: a table holds its sequences one after another, so that one is given first";
  }
  // The next sequence of a table that ends early goes behind the last whole one.
  if (!replace_bytes(config, 0, start + static_cast<std::uint16_t>(run.end),
                     static_cast<std::uint16_t>(counted.size()), counted)) {
    return no_room_refusal();
  }
  return std::nullopt;
}

// Whatever follows the last whole sequence counts as the rest, including a sequence cut short: for
// {1, 0x41, 3, 0x42} it is the bytes 3 and 0x42.
std::string after_text(std::span<const std::uint8_t> table, std::size_t count) {
  const auto rest = table.subspan(whole_sequences(table, count).end);
  return rest.empty() ? std::string(none_word) : hex_bytes(rest);
}

// Keeps the whole sequences as they are and puts the given bytes in place of everything behind
// them. Blank text means the same as "none".
std::optional<std::string> apply_after(Configuration& config, edat::Area area, std::size_t count,
                                       std::string_view text) {
  const auto words = blank_separated(text);
  const auto bytes = words.empty() || (words.size() == 1 && words[0] == none_word)
                         ? std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{})
                         : read_hex_bytes(text);
  if (!bytes) return "none, or pairs of hexadecimal digits";
  const auto table = area_bytes(config.image, area);
  const SequenceRun run = whole_sequences(table, count);
  // Behind a table that ends early these bytes must not make the next sequence: that one has a
  // field of its own.
  if (run.found < count && !bytes->empty() && bytes->size() - 1 >= bytes->front()) {
    // The bytes {2, 5, 6} end here, since two bytes follow a length of 2; {3, 5, 6} pass, since
    // the length asks for one more than there is.
    return "bytes that make no whole sequence (a length byte with fewer bytes behind it than it "
           "counts), as sequence " +
           std::to_string(run.found) + " is absent; give that sequence its own value";
  }
  // The kept part is copied into a vector of its own, because the table is a view of the very area
  // that put_area rewrites.
  std::vector<std::uint8_t> contents(table.begin(), table.begin() + static_cast<long>(run.end));
  contents.insert(contents.end(), bytes->begin(), bytes->end());
  return put_area(config, area, contents);
}

}  // namespace

std::vector<ConfigField> sequence_fields(edat::Area area, std::span<const std::string> names,
                                         const std::string& after_name) {
  std::vector<ConfigField> fields;
  const std::size_t count = names.size();
  for (std::size_t k = 0; k < count; ++k) {
    fields.push_back(area_field(
        names[k], area,
        [area, k](const ConfigImage& image) { return sequence_text(area_bytes(image, area), k); },
        [area, count, k](Configuration& config, std::string_view text) {
          return apply_sequence(config, area, count, k, text);
        }));
  }
  fields.push_back(area_field(
      after_name, area,
      [area, count](const ConfigImage& image) {
        return after_text(area_bytes(image, area), count);
      },
      [area, count](Configuration& config, std::string_view text) {
        return apply_after(config, area, count, text);
      }));
  // An absent sequence ends the table, so the sequences and bytes behind it go as well: the
  // text must say so of each.
  for (ConfigField& field : fields) field.changes_only_when_named = true;
  return fields;
}

}  // namespace qv::printer
