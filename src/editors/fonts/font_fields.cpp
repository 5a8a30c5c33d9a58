#include "editors/fonts/font_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "console/common_texts.h"
#include "editors/fonts/fixed_font_names.h"
#include "editors/fonts/font_layout.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/font_texts.h"
#include "image/area_table.h"
#include "text/no_room.h"

namespace qv {

namespace {

using namespace fonts;
using Bytes = std::vector<std::uint8_t>;
using Refusal = std::optional<std::string>;

constexpr char lit = '#';
constexpr char unlit = '.';
constexpr std::size_t row_columns = 8;
constexpr std::size_t small_columns = 4;
constexpr std::size_t grid_columns = 16;
constexpr std::string_view none = "none";
constexpr std::string_view empty_buffer = "empty";
constexpr std::string_view no_bytes = "no bytes";
constexpr std::string_view leading_words = "leading byte";
constexpr std::string_view end_words = "end of the list:";
constexpr std::string_view missing = " missing";
constexpr std::string_view stored_words = "stored as";
// A load finds the fixed tables inside the file; a table that is not is never written.
constexpr std::string_view outside = "a table inside the file";

// --- names, read from the font editor's own menus and prompts

// The words of a menu entry behind its key label and verb, up to the blanks that pad it:
// "Large Fonts" from "F4    Save Large Fonts        F10 ...".
std::string menu_entry(std::string_view menu, std::string_view key, std::string_view verb) {
  const std::size_t label = menu.find(std::string(key) + " ");
  const std::size_t at = menu.find_first_not_of(' ', label + key.size()) + verb.size();
  const std::size_t stop = std::min(menu.find("  ", at), menu.find('\r', at));
  return std::string(menu.substr(at, stop - at));
}

std::string replacements_name() {
  return menu_entry(files_menu, "F0", "Save ");
}
std::string large_fonts_name() {
  return menu_entry(files_menu, "F4", "Save ");
}
std::string attribute_table_name() {
  return menu_entry(files_menu, "F5", "Save ");
}
// "Font Buffer" of "Enter Font Buffer Number".
std::string buffer_name() {
  constexpr std::string_view enter = "Enter ";
  const std::size_t from = buffer_prompt.find(enter) + enter.size();
  return std::string(buffer_prompt.substr(from, buffer_prompt.find(" Number") - from));
}
// "Small Font" of "Change Small Font Table".
std::string small_font_name() {
  const std::string entry = menu_entry(font_menu, "F9", "Change ");
  return entry.substr(0, entry.rfind(" Table"));
}
std::string special_font_name(std::size_t index) {
  const std::string_view line = special_font_line(index);
  return std::string(line.substr(0, line.find('\r')));
}

// --- the words of a value

std::string hex_byte(std::uint8_t byte) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  return {digits[byte >> 4], digits[byte & 0x0F]};
}

std::optional<std::uint8_t> parse_hex_byte(std::string_view text) {
  std::uint8_t value = 0;
  if (text.size() != 2) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + 2, value, 16);
  if (error != std::errc() || end != text.data() + 2) return std::nullopt;
  return value;
}

std::optional<unsigned> parse_decimal(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = text.find_first_not_of(' '); at != std::string_view::npos;
       at = text.find_first_not_of(' ', at)) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::vector<std::string_view> lines_of(std::string_view value) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = value.find('\n', at);
    lines.push_back(value.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return lines;
    at = end + 1;
  }
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

// Bit 7 is the leftmost pixel; a row of four columns is bits 7 to 4.
std::string art_row(std::uint8_t row, std::size_t columns) {
  std::string art;
  for (std::size_t c = 0; c < columns; ++c) art += (row & (0x80U >> c)) != 0 ? lit : unlit;
  return art;
}

std::optional<std::uint8_t> parse_art_row(std::string_view art, std::size_t columns) {
  if (art.size() != columns) return std::nullopt;
  unsigned row = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    if (art[c] == lit) {
      row |= 0x80U >> c;
    } else if (art[c] != unlit) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint8_t>(row);
}

std::string on_line(std::size_t k, std::string_view what) {
  return "on value line " + std::to_string(k + 1) + ", " + std::string(what);
}

std::string no_room() {
  std::string_view text = no_room_message;
  text.remove_prefix(1);                   // the bell
  text = text.substr(0, text.find('\r'));  // CR LF and the closing "$"
  return "a change that fits (" + std::string(text) + ")";
}

std::string hex_line(std::string_view words, std::span<const std::uint8_t> bytes) {
  std::string line(words);
  for (const std::uint8_t b : bytes) {
    line += ' ';
    line += hex_byte(b);
  }
  return line;
}

std::optional<Bytes> parse_hex_words(std::string_view text) {
  Bytes bytes;
  for (const std::string_view word : words_of(text)) {
    const auto byte = parse_hex_byte(word);
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

// "end of the list: 00 41", or "end of the list: missing" when the area ends without its end
// mark; nothing for the end mark alone.
void add_list_end(std::vector<std::string>& lines, std::span<const std::uint8_t> end,
                  std::uint8_t mark) {
  if (end.size() == 1 && end[0] == mark) return;
  lines.push_back(end.empty() ? std::string(end_words) + std::string(missing)
                              : hex_line(end_words, end));
}

// The bytes an "end of the list:" line gives.
std::optional<Bytes> parse_list_end(std::string_view line) {
  const std::string_view rest = line.substr(end_words.size());
  if (rest == missing) return Bytes{};
  auto bytes = parse_hex_words(rest);
  if (bytes && bytes->empty()) return std::nullopt;
  return bytes;
}

// The rows of glyph records, each row behind its record's code: "0D ..#.....".
void add_records(std::vector<std::string>& lines, std::span<const std::uint8_t> area,
                 std::span<const std::size_t> records, std::size_t rows) {
  for (const std::size_t at : records) {
    for (std::size_t r = 0; r < rows; ++r) {
      lines.push_back(hex_byte(area[at]) + " " + art_row(area[at + 1 + r], row_columns));
    }
  }
}

// Records of a code and `rows` glyph rows from such lines, in order.
std::variant<Bytes, std::string> parse_records(std::span<const std::string_view> lines,
                                               std::size_t first_line, std::size_t rows,
                                               bool code_zero_ends) {
  const std::string row_form =
      "a row \"41 " + std::string(row_columns, unlit) +
      "\" (the character in hexadecimal, then its pixels as '#' and '.'), " + std::to_string(rows) +
      " rows to a character";
  if (lines.size() % rows != 0) {
    return on_line(first_line + lines.size() - 1, std::to_string(rows) + " rows to each character");
  }
  Bytes bytes;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    const auto code = parse_hex_byte(line.substr(0, 2));
    const auto row = line.size() > 3 && line[2] == ' ' ? parse_art_row(line.substr(3), row_columns)
                                                       : std::nullopt;
    if (!code || !row) return on_line(first_line + k, row_form);
    if (k % rows == 0) {
      if (*code == 0 && code_zero_ends) {
        return on_line(first_line + k, "a character 01 to FF (00 ends the list)");
      }
      bytes.push_back(*code);
    } else if (*code != bytes[bytes.size() - 1 - (k % rows)]) {
      return on_line(first_line + k,
                     std::to_string(rows) + " rows for each character, all behind its code");
    }
    bytes.push_back(*row);
  }
  return bytes;
}

// --- the replacement and large-font lists

struct GlyphList {
  edat::Area area;
  std::size_t leading;  // bytes in front of the first record
  std::size_t rows;
  ListWalk (*walk)(std::span<const std::uint8_t>);
};

constexpr GlyphList replacements{edat::Area::font_replacements, 1, glyph_rows, walk_replacements};
constexpr GlyphList large_fonts{edat::Area::large_fonts, 0, large_glyph_rows, walk_large_fonts};

std::string show_list(const ConfigImage& image, const GlyphList& list) {
  const auto area = area_bytes(image, list.area);
  if (area.empty()) return std::string(no_bytes);
  std::vector<std::string> lines;
  if (list.leading != 0 && area[0] != 0) lines.push_back(hex_line(leading_words, area.first(1)));
  const ListWalk walk = list.walk(area);
  add_records(lines, area, walk.records, list.rows);
  add_list_end(lines, area.subspan(walk.end), 0);
  return lines.empty() ? std::string(none) : joined(lines);
}

Refusal apply_list(Configuration& config, const GlyphList& list, std::string_view text) {
  if (text == no_bytes) return put_area(config, list.area, {});
  std::vector<std::string_view> lines =
      text == none ? std::vector<std::string_view>{} : lines_of(text);
  std::size_t first = 0;
  Bytes bytes;
  if (list.leading != 0) {
    std::uint8_t leading = 0;
    if (!lines.empty() && lines[0].starts_with(leading_words)) {
      const auto byte = parse_hex_words(lines[0].substr(leading_words.size()));
      if (!byte || byte->size() != 1) {
        return on_line(0, "\"leading byte\" and one byte in hexadecimal");
      }
      leading = byte->front();
      first = 1;
    }
    bytes.push_back(leading);
  }
  Bytes end{0};
  std::size_t last = lines.size();
  if (last > first && lines[last - 1].starts_with(end_words)) {
    auto given = parse_list_end(lines[last - 1]);
    // What a walk leaves: the end mark and what follows it, or a record the area cuts short.
    const std::size_t record = 1 + list.rows;
    if (!given || (!given->empty() && (*given)[0] != 0 && given->size() >= record)) {
      return on_line(last - 1,
                     "\"end of the list:\" and bytes in hexadecimal that begin with "
                     "the end mark 00, or \"missing\"");
    }
    end = *given;
    --last;
  }
  auto records =
      parse_records(std::span(lines).subspan(first, last - first), first, list.rows, true);
  if (auto* refused = std::get_if<std::string>(&records)) return *refused;
  const Bytes& body = std::get<Bytes>(records);
  bytes.insert(bytes.end(), body.begin(), body.end());
  bytes.insert(bytes.end(), end.begin(), end.end());
  return put_area(config, list.area, bytes);
}

ConfigField list_field(std::string name, const GlyphList& list) {
  return area_field(
      std::move(name), list.area,
      [&list](const ConfigImage& image) { return show_list(image, list); },
      [&list](Configuration& config, std::string_view text) {
        return apply_list(config, list, text);
      });
}

// --- the auxiliary font buffers

constexpr auto buffer_area = edat::Area::auxiliary_fonts;

// The buffers the text shows: whole ones, numbered 1 to 16, each number once, in list order.
// The first that is not ends them; it and what follows are the end of the list.
struct ShownBuffers {
  std::vector<BufferPlace> buffers;
  std::size_t end = 0;
};

ShownBuffers shown_buffers(std::span<const std::uint8_t> area) {
  const BufferWalk walk = walk_font_buffers(area);
  ShownBuffers shown;
  for (const BufferPlace& buffer : walk.buffers) {
    const std::uint8_t number = area[buffer.offset];
    const bool seen = std::any_of(shown.buffers.begin(), shown.buffers.end(),
                                  [&](const BufferPlace& b) { return area[b.offset] == number; });
    if (buffer.records < buffer.count || number == 0 || number > highest_buffer || seen) {
      shown.end = buffer.offset;
      return shown;
    }
    shown.buffers.push_back(buffer);
  }
  shown.end = walk.end;
  return shown;
}

std::optional<BufferPlace> shown_buffer(std::span<const std::uint8_t> area,
                                        const ShownBuffers& shown, std::uint8_t number) {
  for (const BufferPlace& buffer : shown.buffers) {
    if (area[buffer.offset] == number) return buffer;
  }
  return std::nullopt;
}

std::string show_buffer(const ConfigImage& image, std::uint8_t number) {
  const auto area = area_bytes(image, buffer_area);
  const ShownBuffers shown = shown_buffers(area);
  const auto buffer = shown_buffer(area, shown, number);
  if (!buffer) return std::string(none);
  if (buffer->count == 0) return std::string(empty_buffer);
  std::vector<std::size_t> records;
  for (std::size_t k = 0; k < buffer->count; ++k) {
    records.push_back(buffer->offset + buffer_header_length + k * replacement_record_length);
  }
  std::vector<std::string> lines;
  add_records(lines, area, records, glyph_rows);
  return joined(lines);
}

// Gives the buffer the records the text lists, as restoring a buffer file does: a buffer that
// is not there is made at the end of the list first. "none" takes the buffer out.
Refusal apply_buffer(Configuration& config, std::uint8_t number, std::string_view text) {
  const auto area = area_bytes(config.image, buffer_area);
  const ShownBuffers shown = shown_buffers(area);
  if (shown.end < area.size() && area[shown.end] != buffer_list_end) {
    return "a font buffer list that ends in its end mark FF (this one holds bytes no buffer "
           "reaches; see its end of the list)";
  }
  Bytes records;
  if (text != none && text != empty_buffer) {
    const std::vector<std::string_view> lines = lines_of(text);
    auto parsed = parse_records(lines, 0, glyph_rows, false);
    if (auto* refused = std::get_if<std::string>(&parsed)) return *refused;
    records = std::get<Bytes>(parsed);
  }
  const std::size_t count = records.size() / replacement_record_length;
  if (count > max_buffer_records) {
    return "at most 255 fonts in a buffer (its count is one byte)";
  }
  const auto buffer = shown_buffer(area, shown, number);
  const auto at = [&config](std::size_t offset) {
    return area_start(config.image, buffer_area) + static_cast<std::uint16_t>(offset);
  };
  if (text == none) {
    if (buffer &&
        !remove_bytes(config,
                      static_cast<std::uint16_t>(buffer_header_length +
                                                 buffer->count * replacement_record_length),
                      at(buffer->offset))) {
      return no_room();
    }
    return std::nullopt;
  }
  if (buffer) {
    const std::size_t first = buffer->offset + buffer_header_length;
    if (!replace_bytes(config,
                       static_cast<std::uint16_t>(buffer->count * replacement_record_length),
                       at(first), static_cast<std::uint16_t>(records.size()), records)) {
      return no_room();
    }
    area_bytes(config.image, buffer_area)[buffer->offset + 1] = static_cast<std::uint8_t>(count);
    return std::nullopt;
  }
  Bytes made{number, static_cast<std::uint8_t>(count)};
  made.insert(made.end(), records.begin(), records.end());
  if (!replace_bytes(config, 0, at(shown.end), static_cast<std::uint16_t>(made.size()), made)) {
    return no_room();
  }
  return std::nullopt;
}

// "5 2": the numbers of the buffers in list order.
std::string buffer_numbers(std::span<const std::uint8_t> area, const ShownBuffers& shown) {
  std::string numbers;
  for (const BufferPlace& buffer : shown.buffers) {
    if (!numbers.empty()) numbers += ' ';
    numbers += std::to_string(area[buffer.offset]);
  }
  return numbers;
}

// The numbers of the buffers in list order, and the end of the list when it is more than its
// end mark.
std::string show_buffer_order(const ConfigImage& image) {
  const auto area = area_bytes(image, buffer_area);
  const ShownBuffers shown = shown_buffers(area);
  const std::string numbers = buffer_numbers(area, shown);
  std::vector<std::string> lines{numbers.empty() ? std::string(none) : numbers};
  add_list_end(lines, area.subspan(shown.end), buffer_list_end);
  return joined(lines);
}

Refusal apply_buffer_order(Configuration& config, std::string_view text) {
  const auto area = area_bytes(config.image, buffer_area);
  const ShownBuffers shown = shown_buffers(area);
  const std::vector<std::string_view> lines = lines_of(text);
  const std::string present = buffer_numbers(area, shown);
  const std::string expected = "the numbers of the buffers there are (" +
                               (present.empty() ? std::string(none) : present) +
                               "), each once, in any order";
  if (lines.size() > 2) return expected;
  Bytes bytes;
  std::vector<std::uint8_t> seen;
  const auto numbers = lines[0] == none ? std::vector<std::string_view>{} : words_of(lines[0]);
  for (const std::string_view word : numbers) {
    const auto number = parse_decimal(word);
    if (!number || *number > highest_buffer) return expected;
    const auto buffer = shown_buffer(area, shown, static_cast<std::uint8_t>(*number));
    if (!buffer || std::find(seen.begin(), seen.end(), *number) != seen.end()) return expected;
    seen.push_back(static_cast<std::uint8_t>(*number));
    const auto whole = area.subspan(
        buffer->offset, buffer_header_length + buffer->count * replacement_record_length);
    bytes.insert(bytes.end(), whole.begin(), whole.end());
  }
  if (seen.size() != shown.buffers.size()) return expected;
  Bytes end{buffer_list_end};
  if (lines.size() == 2) {
    auto given = lines[1].starts_with(end_words) ? parse_list_end(lines[1]) : std::nullopt;
    if (!given || (!given->empty() && (*given)[0] != buffer_list_end)) {
      return on_line(1,
                     "\"end of the list:\" and bytes in hexadecimal that begin with the end "
                     "mark FF, or \"missing\"");
    }
    end = *given;
  }
  bytes.insert(bytes.end(), end.begin(), end.end());
  return put_area(config, buffer_area, bytes);
}

// --- the fixed tables

ConfigField special_font_field(std::size_t index) {
  const auto offset = static_cast<std::uint16_t>(special_font_offset + glyph_rows * index);
  ConfigField field;
  field.name = special_font_name(index);
  field.offset = offset;
  field.length = glyph_rows;
  field.show = [offset](const ConfigImage& image) {
    std::vector<std::string> lines;
    for (const std::uint8_t row : image.edat_span(offset, glyph_rows)) {
      lines.push_back(art_row(row, row_columns));
    }
    return joined(lines);
  };
  field.apply = [offset](Configuration& config, std::string_view text) -> Refusal {
    const std::vector<std::string_view> lines = lines_of(text);
    const std::string form = std::to_string(glyph_rows) + " rows of " +
                             std::to_string(row_columns) + " pixels, '#' or '.'";
    if (lines.size() != glyph_rows) return form;
    Bytes rows;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const auto row = parse_art_row(lines[k], row_columns);
      if (!row) return on_line(k, form);
      rows.push_back(*row);
    }
    const auto stored = config.image.edat_span(offset, glyph_rows);
    if (stored.size() != glyph_rows) return std::string(outside);
    std::copy(rows.begin(), rows.end(), stored.begin());
    config.config_modified = true;
    return std::nullopt;
  };
  return field;
}

// A digit's four pixels are bits 3 to 0. The bits above them, which the small-font editor clears
// when it stores the table, are shown only when a restored file brought some, and are put back
// as such a file would.
ConfigField small_font_field(std::size_t digit) {
  const auto offset = static_cast<std::uint16_t>(small_font_offset + small_glyph_rows * digit);
  ConfigField field;
  field.name = small_font_name() + " " + hex_byte(static_cast<std::uint8_t>(digit)).substr(1);
  field.offset = offset;
  field.length = small_glyph_rows;
  field.show = [offset](const ConfigImage& image) {
    const auto stored = image.edat_span(offset, small_glyph_rows);
    std::vector<std::string> lines;
    for (const std::uint8_t row : stored) {
      lines.push_back(art_row(static_cast<std::uint8_t>(row << 4), small_columns));
    }
    if (std::any_of(stored.begin(), stored.end(), [](std::uint8_t b) { return (b >> 4) != 0; })) {
      lines.push_back(hex_line(stored_words, stored));
    }
    return joined(lines);
  };
  field.apply = [offset](Configuration& config, std::string_view text) -> Refusal {
    const std::vector<std::string_view> lines = lines_of(text);
    const std::string form = std::to_string(small_glyph_rows) + " rows of " +
                             std::to_string(small_columns) + " pixels, '#' or '.'";
    if (lines.size() != small_glyph_rows && lines.size() != small_glyph_rows + 1) return form;
    const auto now = config.image.edat_span(offset, small_glyph_rows);
    if (now.size() != small_glyph_rows) return std::string(outside);
    Bytes rows;
    for (std::size_t k = 0; k < small_glyph_rows; ++k) {
      const auto row = parse_art_row(lines[k], small_columns);
      if (!row) return on_line(k, form);
      rows.push_back(static_cast<std::uint8_t>(*row >> 4));
    }
    if (lines.size() > small_glyph_rows) {
      const std::string_view line = lines[small_glyph_rows];
      const auto given = line.starts_with(stored_words)
                             ? parse_hex_words(line.substr(stored_words.size()))
                             : std::nullopt;
      bool kept = given && given->size() == small_glyph_rows;
      for (std::size_t k = 0; kept && k < small_glyph_rows; ++k) {
        kept = ((*given)[k] & 0x0F) == rows[k];
      }
      if (!kept) {
        return on_line(small_glyph_rows,
                       "\"stored as\" and 5 bytes in hexadecimal whose lower four bits are the "
                       "rows above");
      }
      rows = *given;
    }
    std::copy(rows.begin(), rows.end(), now.begin());
    config.config_modified = true;
    return std::nullopt;
  };
  return field;
}

// A grid as the attribute editor shows it, 16 entries to a line behind the first one's number.
ConfigField attribute_field() {
  ConfigField field;
  field.name = attribute_table_name();
  field.offset = attribute_table_offset;
  field.length = attribute_entries;
  // Right-aligned in three places, and a blank in front of a number of three digits, which only
  // a restored file can bring.
  const auto cell = [](unsigned value) {
    const std::string text = std::to_string(value);
    return std::string(text.size() < 3 ? 3 - text.size() : 1, ' ') + text;
  };
  field.show = [cell](const ConfigImage& image) {
    const auto table = image.edat_span(attribute_table_offset, attribute_entries);
    std::vector<std::string> lines;
    for (std::size_t first = 0; first < table.size(); first += grid_columns) {
      const std::string label = std::to_string(first);
      std::string line = std::string(3 - label.size(), ' ') + label + ":";
      for (std::size_t k = 0; k < grid_columns; ++k) line += cell(table[first + k]);
      lines.push_back(line);
    }
    return joined(lines);
  };
  field.apply = [](Configuration& config, std::string_view text) -> Refusal {
    const std::vector<std::string_view> lines = lines_of(text);
    const std::size_t rows = attribute_entries / grid_columns;
    const auto now = config.image.edat_span(attribute_table_offset, attribute_entries);
    if (now.size() != attribute_entries) return std::string(outside);
    if (lines.size() != rows) return "16 lines of 16 font numbers, each behind its first entry";
    Bytes table;
    for (std::size_t g = 0; g < rows; ++g) {
      const std::string label = std::to_string(g * grid_columns) + ":";
      const std::vector<std::string_view> words = words_of(lines[g]);
      if (words.size() != grid_columns + 1 || words[0] != label) {
        return on_line(g, "\"" + label + "\" and 16 font numbers");
      }
      for (std::size_t k = 0; k < grid_columns; ++k) {
        const auto number = parse_decimal(words[k + 1]);
        const std::size_t e = g * grid_columns + k;
        // A value the editor would not write is kept where a file brought it, never made.
        if (!number || (*number > highest_font && *number != now[e])) {
          return on_line(g, "a font number 0 to 16 for entry " + std::to_string(e));
        }
        table.push_back(static_cast<std::uint8_t>(*number));
      }
    }
    std::copy(table.begin(), table.end(), now.begin());
    config.config_modified = true;
    return std::nullopt;
  };
  return field;
}

}  // namespace

ConfigSection font_fields() {
  ConfigSection section{"fonts", {}};
  section.fields.push_back(list_field(replacements_name(), replacements));
  for (std::uint8_t number = 1; number <= highest_buffer; ++number) {
    section.fields.push_back(area_field(
        buffer_name() + " " + std::to_string(number), buffer_area,
        [number](const ConfigImage& image) { return show_buffer(image, number); },
        [number](Configuration& config, std::string_view text) {
          return apply_buffer(config, number, text);
        }));
  }
  // After the buffers, so that a whole dump makes and removes buffers before it orders them.
  section.fields.push_back(
      area_field(buffer_name() + " Order", buffer_area, show_buffer_order, apply_buffer_order));
  section.fields.push_back(list_field(large_fonts_name(), large_fonts));
  for (std::size_t i = 0; i < special_font_count; ++i) {
    section.fields.push_back(special_font_field(i));
  }
  for (std::size_t d = 0; d < hex_digits; ++d) section.fields.push_back(small_font_field(d));
  section.fields.push_back(attribute_field());
  return section;
}

}  // namespace qv
