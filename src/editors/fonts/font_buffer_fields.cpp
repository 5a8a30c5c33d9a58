#include "editors/fonts/font_buffer_fields.h"

#include <algorithm>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "editors/fonts/font_field_names.h"
#include "editors/fonts/font_layout.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/glyph_text.h"
#include "image/area_table.h"
#include "text/blanks.h"
#include "text/no_room.h"
#include "text/number_text.h"
#include "text/value_lines.h"
#include "text/value_text.h"

namespace qv::fonts {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr auto buffer_area = edat::Area::auxiliary_fonts;
constexpr std::string_view empty_buffer = "empty";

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
  if (!buffer) return std::string(none_text);
  if (buffer->count == 0) return std::string(empty_buffer);
  std::vector<std::size_t> records;
  for (std::size_t k = 0; k < buffer->count; ++k) {
    records.push_back(buffer->offset + buffer_header_length + k * replacement_record_length);
  }
  std::vector<std::string> lines;
  add_records(lines, area, records, glyph_rows);
  return joined_lines(lines);
}

// Gives the buffer the records the text lists, as restoring a buffer file does: a buffer that
// is not there is made at the end of the list first. "none" takes the buffer out.
// A backup gives the list's end too, after the buffers (Font Buffer Order): its buffers go onto
// a list whose broken end is cut back to the end mark, and the order puts the backup's end there.
std::optional<std::string> put_buffer(Configuration& config, std::uint8_t number,
                                      std::string_view text, ValueRules rules) {
  if (const auto whole = area_bytes(config.image, buffer_area);
      rules == ValueRules::backup && shown_buffers(whole).end < whole.size()) {
    Bytes cut(whole.begin(), whole.begin() + static_cast<long>(shown_buffers(whole).end));
    cut.push_back(buffer_list_end);
    if (auto refused = put_area(config, buffer_area, cut)) return refused;
  }
  const auto area = area_bytes(config.image, buffer_area);
  const ShownBuffers shown = shown_buffers(area);
  if (shown.end < area.size() && area[shown.end] != buffer_list_end) {
    return "a font buffer list that ends in its end mark FF (this one holds bytes no buffer "
           "reaches; see its end of the list)";
  }
  Bytes records;
  if (text != none_text && text != empty_buffer) {
    const std::vector<std::string_view> lines = value_lines(text);
    auto parsed = read_records(lines, 0, glyph_rows, false);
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
  if (text == none_text) {
    if (buffer &&
        !remove_bytes(config,
                      static_cast<std::uint16_t>(buffer_header_length +
                                                 buffer->count * replacement_record_length),
                      at(buffer->offset))) {
      return no_room_refusal();
    }
    return std::nullopt;
  }
  if (buffer) {
    const std::size_t first = buffer->offset + buffer_header_length;
    if (!replace_bytes(config,
                       static_cast<std::uint16_t>(buffer->count * replacement_record_length),
                       at(first), static_cast<std::uint16_t>(records.size()), records)) {
      return no_room_refusal();
    }
    area_bytes(config.image, buffer_area)[buffer->offset + 1] = static_cast<std::uint8_t>(count);
    return std::nullopt;
  }
  Bytes made{number, static_cast<std::uint8_t>(count)};
  made.insert(made.end(), records.begin(), records.end());
  if (!replace_bytes(config, 0, at(shown.end), static_cast<std::uint16_t>(made.size()), made)) {
    return no_room_refusal();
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
  std::vector<std::string> lines{numbers.empty() ? std::string(none_text) : numbers};
  add_list_end(lines, area.subspan(shown.end), buffer_list_end);
  return joined_lines(lines);
}

std::optional<std::string> put_buffer_order(Configuration& config, std::string_view text,
                                            ValueRules rules) {
  const auto area = area_bytes(config.image, buffer_area);
  const ShownBuffers shown = shown_buffers(area);
  const std::vector<std::string_view> lines = value_lines(text);
  const std::string present = buffer_numbers(area, shown);
  const std::string expected = "the numbers of the buffers there are (" +
                               (present.empty() ? std::string(none_text) : present) +
                               "), each once, in any order";
  if (lines.size() > 2) return expected;
  Bytes bytes;
  std::vector<std::uint8_t> seen;
  const auto numbers =
      lines[0] == none_text ? std::vector<std::string_view>{} : blank_separated(lines[0]);
  for (const std::string_view word : numbers) {
    const auto number = read_decimal(word, highest_buffer);
    if (!number) return expected;
    const auto buffer = shown_buffer(area, shown, static_cast<std::uint8_t>(*number));
    if (!buffer || std::find(seen.begin(), seen.end(), *number) != seen.end()) return expected;
    seen.push_back(static_cast<std::uint8_t>(*number));
    const auto whole = area.subspan(
        buffer->offset, buffer_header_length + buffer->count * replacement_record_length);
    bytes.insert(bytes.end(), whole.begin(), whole.end());
  }
  if (seen.size() != shown.buffers.size()) return expected;
  Bytes end{buffer_list_end};
  const std::size_t buffers_end = bytes.size();
  if (lines.size() == 2) {
    auto given = lines[1].starts_with(list_end_words) ? read_list_end(lines[1]) : std::nullopt;
    // A backup's end goes back as a restored file left it (a buffer cut short, numbered 0 or
    // twice), as long as it is no more buffers; a person's edit ends the list with its mark.
    const bool backup_end = given && rules == ValueRules::backup;
    if (!given || (!backup_end && !given->empty() && (*given)[0] != buffer_list_end)) {
      return on_value_line(2, lines[1],
                           "\"end of the list:\" and bytes in hexadecimal that begin with the "
                           "end mark FF, or \"missing\"");
    }
    end = *given;
  }
  bytes.insert(bytes.end(), end.begin(), end.end());
  if (const ShownBuffers made = shown_buffers(bytes);
      made.end != buffers_end || made.buffers.size() != seen.size()) {
    return on_value_line(2, lines[1],
                         "an end of the list that reads as no further buffer of its own");
  }
  return put_area(config, buffer_area, bytes);
}

}  // namespace

ConfigField font_buffer_field(std::uint8_t number) {
  ConfigField field = area_field(
      buffer_name() + " " + std::to_string(number), buffer_area,
      [number](const ConfigImage& image) { return show_buffer(image, number); },
      [number](Configuration& config, std::string_view text, ValueRules rules) {
        return put_buffer(config, number, text, rules);
      });
  field.json.form = JsonForm::lines;
  return field;
}

ConfigField buffer_order_field() {
  ConfigField field =
      area_field(buffer_name() + " Order", buffer_area, show_buffer_order, put_buffer_order);
  field.json.form = JsonForm::lines;
  return field;
}

}  // namespace qv::fonts
