/*
 * Converts the printer map area to lines of text and takes such text back into the configuration.
 * Both directions meet in a list of MapLine: area_lines makes it from bytes and lines_text prints
 * it, while read_lines makes it from text and area_of turns it into bytes. apply_maps reads those
 * bytes back to check that they give the same lines. It then tries to reach the wanted area by the
 * map editor's own steps on a copy of the configuration, and puts the area in place whole when
 * that does not give the same bytes.
 */
#include "editors/printer/map_fields.h"

#include <algorithm>
#include <set>
#include <variant>
#include <vector>

#include "console/work_string.h"
#include "editors/printer/map_area.h"
#include "editors/printer/map_buffers.h"
#include "editors/printer/printer_layout.h"
#include "editors/printer/sequence_fields.h"
#include "text/blanks.h"
#include "text/byte_cells.h"
#include "text/no_room.h"
#include "text/number_text.h"
#include "text/value_lines.h"
#include "text/value_text.h"

namespace qv::printer {

namespace {

// line_text writes these words and read_lines looks for them, so both follow a change made here.
// The refusal messages further down spell the words out themselves and have to be changed along
// with them.
constexpr std::string_view buffer_word = "Buffer";
constexpr std::string_view arrow = "->";
constexpr std::string_view bytes_word = "Bytes";
constexpr std::string_view end_word = "End";
constexpr std::string_view no_end_words = "No End Mark";
constexpr std::string_view indent = "  ";

// What a line of the field stands for: a buffer's header, an entry of it, bytes inside a buffer
// that make no entry, bytes outside every buffer, the end mark, or the lack of one.
enum class MapLineKind : std::uint8_t { buffer, entry, buffer_bytes, bytes, end, no_end };

// One line of the field.
struct MapLine {
  MapLineKind kind = MapLineKind::bytes;
  // Stays 0 for the other kinds. The comparison below includes it, so a stray value would make
  // equal lines differ in apply_maps.
  std::uint8_t code = 0;  // the buffer number or the mapped character
  // For an entry this is the replacement alone, without its character and length bytes; for the
  // two kinds of bytes lines it is the raw area bytes.
  std::vector<std::uint8_t> bytes;
  bool operator==(const MapLine&) const = default;
};

// The range has to lie inside the area, since subspan does not check it.
std::vector<std::uint8_t> bytes_of(std::span<const std::uint8_t> area, std::size_t from,
                                   std::size_t length) {
  const auto span = area.subspan(from, length);
  return {span.begin(), span.end()};
}

// The lines of an area, by the editor's own walks.
std::vector<MapLine> area_lines(std::span<const std::uint8_t> area) {
  std::vector<MapLine> lines;
  const BufferList list = map_buffer_list(area);
  std::set<std::uint8_t> numbers;
  for (const MapBuffer& buffer : list.buffers) {
    const std::uint8_t number = area[buffer.header];
    // A number above 16 or one already seen cannot stand as a "Buffer" line, because read_lines
    // refuses both. The whole buffer becomes one bytes line, header included: with a size of 2
    // that is 3 + 2 = 5 bytes.
    if (number >= map_buffer_count || !numbers.insert(number).second) {
      lines.push_back(
          {MapLineKind::bytes, 0,
           bytes_of(area, buffer.header, map_header_length + std::size_t{buffer.size})});
      continue;
    }
    lines.push_back({MapLineKind::buffer, number, {}});
    std::set<std::uint8_t> characters;
    // Counts from the buffer's first entry to the end of the last entry walked, whether that entry
    // became an entry line or a bytes line.
    std::size_t reached = 0;
    for (const MapEntry& entry : map_entries(area, buffer)) {
      const std::size_t at = buffer.entries() + entry.offset;
      const std::size_t length = map_entry_header_length + std::size_t{entry.length};
      reached = entry.offset + length;
      // An entry the editor makes: a replacement of 1 to 100 bytes, one entry per character.
      if (entry.length == 0 || entry.length > WorkString::capacity ||
          !characters.insert(entry.character).second) {
        // The entry's character and length bytes go into the line too, so area_of can append it as
        // it stands. The length is tested before the character is recorded, so an entry of length
        // 0 does not use up its character, and a later one with a good length still becomes an
        // entry line.
        lines.push_back({MapLineKind::buffer_bytes, 0, bytes_of(area, at, length)});
        continue;
      }
      lines.push_back({MapLineKind::entry, entry.character,
                       bytes_of(area, at + map_entry_header_length, entry.length)});
    }
    // Bytes the entry walk did not reach still count in the buffer's size. With a size of 10 and
    // entries ending at 7, the last 3 bytes become an indented bytes line.
    if (reached < buffer.size) {
      lines.push_back({MapLineKind::buffer_bytes, 0,
                       bytes_of(area, buffer.entries() + reached, buffer.size - reached)});
    }
  }
  if (list.end < area.size() && area[list.end] == map_end_mark) {
    lines.push_back({MapLineKind::end, 0, {}});
    // Whatever follows the end mark makes a single line, which is why read_lines accepts no more
    // than one "Bytes" line after "End".
    if (list.end + 1 < area.size()) {
      lines.push_back(
          {MapLineKind::bytes, 0, bytes_of(area, list.end + 1, area.size() - list.end - 1)});
    }
    return lines;
  }
  // Without an end mark, the bytes from where the list stopped come first and the "No End Mark"
  // line closes the list.
  if (list.end < area.size()) {
    lines.push_back({MapLineKind::bytes, 0, bytes_of(area, list.end, area.size() - list.end)});
  }
  lines.push_back({MapLineKind::no_end, 0, {}});
  return lines;
}

std::string line_text(const MapLine& line) {
  switch (line.kind) {
    case MapLineKind::buffer:
      return std::string(buffer_word) + " " + std::to_string(line.code);
    case MapLineKind::entry:
      return std::string(indent) + byte_cell(line.code) + " " + std::string(arrow) + " " +
             byte_cells(line.bytes);
    // The indent carries meaning: read_lines uses it to tell bytes inside a buffer from bytes
    // outside.
    case MapLineKind::buffer_bytes:
      return std::string(indent) + std::string(bytes_word) + " " + hex_bytes(line.bytes);
    case MapLineKind::bytes:
      return std::string(bytes_word) + " " + hex_bytes(line.bytes);
    case MapLineKind::end:
      return std::string(end_word);
    case MapLineKind::no_end:
      return std::string(no_end_words);
  }
  return {};
}

std::string lines_text(const std::vector<MapLine>& lines) {
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const MapLine& line : lines) texts.push_back(line_text(line));
  return joined_lines(texts);
}

// The area bytes the lines stand for.
std::vector<std::uint8_t> area_of(const std::vector<MapLine>& lines) {
  std::vector<std::uint8_t> area;
  std::size_t header = 0;
  bool in_buffer = false;
  // The size is known once the buffer's last line is in, so it is written back into the header
  // here, low byte first. A size of 300 is 0x012C and gives 2C at header + 1 and 01 at header + 2.
  const auto close = [&] {
    if (!in_buffer) return;
    const std::size_t size = area.size() - header - map_header_length;
    area[header + 1] = static_cast<std::uint8_t>(size & 0xFF);
    area[header + 2] = static_cast<std::uint8_t>(size >> 8);
    in_buffer = false;
  };
  for (const MapLine& line : lines) {
    switch (line.kind) {
      case MapLineKind::buffer:
        close();
        header = area.size();
        // The two zeros hold the place of the size word until close fills it in.
        area.insert(area.end(), {line.code, 0, 0});
        in_buffer = true;
        break;
      case MapLineKind::entry:
        area.push_back(line.code);
        // The length fits in one byte because read_lines lets no replacement over 100 bytes
        // through.
        area.push_back(static_cast<std::uint8_t>(line.bytes.size()));
        area.insert(area.end(), line.bytes.begin(), line.bytes.end());
        break;
      case MapLineKind::buffer_bytes:
        area.insert(area.end(), line.bytes.begin(), line.bytes.end());
        break;
      case MapLineKind::bytes:
        // Closing first keeps these bytes out of the size of the buffer before them.
        close();
        area.insert(area.end(), line.bytes.begin(), line.bytes.end());
        break;
      case MapLineKind::end:
        close();
        area.push_back(map_end_mark);
        break;
      case MapLineKind::no_end:
        close();
        break;
    }
  }
  close();
  return area;
}

constexpr std::string_view form =
    "lines \"Buffer 0\" to \"Buffer 16\", each followed by its entries as \"A -> 08 _\", and "
    "\"End\" for the end mark";

// Gives the lines, or the text of the refusal for the first line that does not fit. It checks the
// form of single lines, repeats and the end; whether bytes lines are justified is left to
// apply_maps.
std::variant<std::vector<MapLine>, std::string> read_lines(std::string_view text) {
  std::vector<MapLine> lines;
  std::set<std::uint8_t> numbers;
  std::set<std::uint8_t> characters;
  bool in_buffer = false;
  bool ended = false;
  const std::vector<std::string_view> value = value_lines(text);
  for (std::size_t n = 0; n < value.size(); ++n) {
    const std::string_view line = value[n];
    // Lines are counted from 1 for the message, and blank ones count too.
    const auto at_line = [n, line](std::string_view what) {
      return on_value_line(n + 1, line, what);
    };
    const std::vector<std::string_view> words = blank_separated(line);
    if (words.empty()) continue;
    const bool indented = line.front() == ' ' || line.front() == '\t';
    // After "End" one unindented "Bytes" line passes. It then is the last line itself, so a second
    // one fails the test on the kind, as does anything after "No End Mark".
    if (ended && !(words[0] == bytes_word && !indented && lines.back().kind == MapLineKind::end)) {
      return at_line(
          "nothing after \"End\" but one line \"Bytes\" and the bytes behind the "
          "end mark, and nothing after \"No End Mark\"");
    }
    if (words[0] == bytes_word) {
      const auto bytes = read_hex_bytes(line.substr(line.find(bytes_word) + bytes_word.size()));
      if (!bytes || bytes->empty()) {
        return at_line("\"Bytes\" and pairs of hexadecimal digits");
      }
      // An indented "Bytes" line with no buffer open counts as bytes outside the buffers.
      const bool inside = indented && in_buffer;
      lines.push_back({inside ? MapLineKind::buffer_bytes : MapLineKind::bytes, 0, *bytes});
      // An unindented "Bytes" line ends the buffer, so an entry after it is refused until the next
      // "Buffer" line.
      in_buffer = inside;
      continue;
    }
    if (words.size() >= 2 && words[1] == arrow) {
      if (!in_buffer) return at_line("an entry under the line \"Buffer\" of its buffer");
      const auto character = read_byte_cell(words[0]);
      const auto replacement = read_byte_cells(line.substr(line.find(arrow) + arrow.size()));
      if (!character || !replacement) {
        return at_line(
            "an entry as a character's cell, \"->\" and the byte cells of its "
            "replacement (ESC, DEL, a character, or two hexadecimal digits)");
      }
      if (replacement->empty() || replacement->size() > WorkString::capacity) {
        return at_line(
            "a replacement of 1 to 100 byte cells, the byte-string editor's limit "
            "(a character without one is not mapped: leave its line out)");
      }
      // A repeated entry found in an area is written by area_lines as an indented "Bytes" line, so
      // as an entry line it is refused.
      if (!characters.insert(*character).second) {
        return at_line("each character once in a buffer; " + byte_cell(*character) +
                       " is mapped twice");
      }
      lines.push_back({MapLineKind::entry, *character, *replacement});
      continue;
    }
    if (words[0] == buffer_word) {
      // A missing, surplus or unreadable word becomes map_buffer_count, the first number out of
      // range, so one test refuses all of these and numbers that are too high.
      const unsigned number =
          words.size() == 2 ? read_decimal(words[1]).value_or(map_buffer_count) : map_buffer_count;
      if (number >= map_buffer_count) {
        return at_line("a buffer number 0 to 16, as the map editor takes");
      }
      if (!numbers.insert(static_cast<std::uint8_t>(number)).second) {
        return at_line("each buffer once; Buffer " + std::to_string(number) + " is there twice");
      }
      lines.push_back({MapLineKind::buffer, static_cast<std::uint8_t>(number), {}});
      // The same character may be mapped in several buffers, so the seen characters start afresh
      // here, while the seen buffer numbers hold for the whole text.
      characters.clear();
      in_buffer = true;
      continue;
    }
    if (words.size() == 1 && words[0] == end_word) {
      lines.push_back({MapLineKind::end, 0, {}});
    } else if (trim_blanks(line) == no_end_words) {
      lines.push_back({MapLineKind::no_end, 0, {}});
    } else {
      return at_line(form);
    }
    in_buffer = false;
    ended = true;
  }
  // Empty text and text cut off before its end are refused here, so they cannot pass for a shorter
  // area. An area without the mark has to say so with "No End Mark".
  if (!ended) return std::string(form) + ": the line \"End\" is missing";
  return lines;
}

// A buffer as the map editor sees it: its number and its entries, newest first.
struct MapBufferLines {
  std::uint8_t number = 0;
  std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> entries;
};

// The buffers of lines that hold nothing but buffers, entries and the end mark.
std::optional<std::vector<MapBufferLines>> editor_buffers(const std::vector<MapLine>& lines) {
  std::vector<MapBufferLines> buffers;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const MapLine& line = lines[i];
    if (line.kind == MapLineKind::buffer) {
      buffers.push_back({line.code, {}});
    } else if (line.kind == MapLineKind::entry && !buffers.empty()) {
      buffers.back().entries.emplace_back(line.code, line.bytes);
    } else if (line.kind != MapLineKind::end || i + 1 != lines.size()) {
      // The end mark passes as the very last line. Bytes lines, a missing end mark or bytes behind
      // the mark give nothing, and apply_maps then skips the editor's steps.
      return std::nullopt;
    }
  }
  return buffers;
}

// The pointer leads into the vector and holds as long as that is left alone; null means there is
// no such buffer.
const MapBufferLines* buffer_in(const std::vector<MapBufferLines>& buffers, std::uint8_t number) {
  for (const MapBufferLines& buffer : buffers) {
    if (buffer.number == number) return &buffer;
  }
  return nullptr;
}

const std::vector<std::uint8_t>* replacement_in(const MapBufferLines* buffer,
                                                std::uint8_t character) {
  // A null buffer is accepted so that the result of buffer_in can be passed straight on: a buffer
  // that is not there has no replacements.
  if (buffer == nullptr) return nullptr;
  for (const auto& [c, bytes] : buffer->entries) {
    if (c == character) return &bytes;
  }
  return nullptr;
}

// Sized first and filled: g++ 12 at -O3 misreads an insert behind a one-byte vector
// (-Warray-bounds).
std::vector<std::uint8_t> counted(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> string(1 + bytes.size());
  // The length byte comes first, as the map entry functions expect it: 08 5F becomes 02 08 5F.
  string[0] = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), string.begin() + 1);
  return string;
}

// The change made as the map editor makes it, one character at a time: characters unmapped,
// replacements changed, then new entries at the front of their buffers and new buffers at the
// end of the list. What the steps move behind the area then matches the editor's own.
bool through_the_map_editor(Configuration& config, const std::vector<MapBufferLines>& now,
                            const std::vector<MapBufferLines>& wanted) {
  // The configuration must hold the buffers of now at the start, and it stays partly changed when
  // a step fails, so the caller passes a copy. Unmapping comes first, so the later steps can use
  // the room it gives back.
  for (const MapBufferLines& buffer : now) {
    // Null when the buffer is not wanted any more. Its characters then all count as dropped, and
    // the buffer goes with the last of them.
    const MapBufferLines* kept = buffer_in(wanted, buffer.number);
    // An empty buffer goes with the first unmapping asked of it.
    if (buffer.entries.empty() && kept == nullptr) unmap_character(config, buffer.number, 0);
    for (const auto& [character, bytes] : buffer.entries) {
      if (replacement_in(kept, character) == nullptr) {
        unmap_character(config, buffer.number, character);
      }
    }
  }
  for (const MapBufferLines& buffer : now) {
    const MapBufferLines* kept = buffer_in(wanted, buffer.number);
    for (const auto& [character, bytes] : buffer.entries) {
      const auto* replacement = replacement_in(kept, character);
      // An equal replacement is left alone; a character without one was already unmapped in the
      // loop above.
      if (replacement != nullptr && *replacement != bytes &&
          !change_map_entry(config, buffer.number, character, counted(*replacement))) {
        return false;
      }
    }
  }
  for (const MapBufferLines& buffer : wanted) {
    const MapBufferLines* before = buffer_in(now, buffer.number);
    // The search is made in the configuration as it now stands, not in the old list: a buffer that
    // lost all its old characters went with the last one. If buffer 3 had A alone and is to have B
    // alone, it is made again here, at the end of the list.
    if (!find_map_buffer(config.image, buffer.number).found &&
        !create_map_buffer(config, buffer.number)) {
      return false;
    }
    // The entries are added from last to first because each new one goes to the front. For C, B, A
    // with A already there, B is added and then C, which gives C, B, A.
    for (auto entry = buffer.entries.rbegin(); entry != buffer.entries.rend(); ++entry) {
      if (replacement_in(before, entry->first) == nullptr &&
          !add_map_entry(config, buffer.number, entry->first, counted(entry->second))) {
        return false;
      }
    }
  }
  return true;
}

// Returns nothing on success, or the text of the refusal. The configuration is not touched before
// the text has passed the checks.
std::optional<std::string> apply_maps(Configuration& config, std::string_view text) {
  const auto read = read_lines(text);
  if (const auto* refused = std::get_if<std::string>(&read)) return *refused;
  const auto& lines = std::get<std::vector<MapLine>>(read);
  const std::vector<std::uint8_t> area = area_of(lines);
  // Bytes lines stand only for what no buffer or entry line can: read back, the area must give
  // the same lines.
  const std::vector<MapLine> again = area_lines(area);
  // A "Bytes" line with 05 00 00 before "End" is refused, for example: those bytes are the header
  // of an empty buffer and read back as "Buffer 5".
  if (again != lines) {
    std::size_t k = 0;
    while (k < again.size() && k < lines.size() && again[k] == lines[k]) ++k;
    // The lines read back can run out first; then there is none to quote.
    const std::string read_as = k < again.size() ? line_text(again[k]) : std::string("nothing");
    return "\"Bytes\" lines only for what no buffer or entry line can stand for; these bytes read "
           "back as \"" +
           read_as + "\" at value line " + std::to_string(k + 1);
  }
  const auto now = editor_buffers(area_lines(map_area(config.image)));
  const auto wanted = editor_buffers(lines);
  if (now && wanted) {
    // The steps run on a copy, so a failure halfway or a different result leaves the real
    // configuration as it was.
    Configuration trial = config;
    if (through_the_map_editor(trial, *now, *wanted)) {
      const auto made = map_area(trial.image);
      // With both ends given, areas of different length count as different too. The steps can give
      // another order than the text asks for, for instance when a new entry belongs between two
      // old ones.
      if (std::equal(made.begin(), made.end(), area.begin(), area.end())) {
        config = trial;
        return std::nullopt;
      }
    }
  }
  // What the editor's steps cannot give (another order, what only a restored file holds) is
  // put in place whole, as a restore of the area does.
  return put_area(config, edat::Area::printer_maps, area);
}

}  // namespace

// The two functions keep nothing between calls: one writes text from the image it is given, the
// other applies text to the configuration it is given.
ConfigField map_field(std::string name) {
  ConfigField field = area_field(
      std::move(name), edat::Area::printer_maps,
      [](const ConfigImage& image) { return lines_text(area_lines(map_area(image))); },
      [](Configuration& config, std::string_view text) { return apply_maps(config, text); });
  field.json.form = JsonForm::lines;
  return field;
}

}  // namespace qv::printer
