#include <algorithm>
#include <array>
#include <memory>

#include "console/common_texts.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/font_operations.h"
#include "editors/fonts/font_texts.h"
#include "editors/fonts/glyph_records.h"
#include "image/area_table.h"

namespace qv::fonts {

namespace {

constexpr std::size_t map_entry_length = 2;
constexpr std::uint8_t map_end = 0xFF;
constexpr std::uint8_t records_end = 0xFF;
constexpr std::uint8_t code_bias = 0x20;
constexpr std::uint8_t first_skipped = 0x7F;

struct FontRecord {
  std::uint8_t character = 0;
  Glyph glyph{};
};

// An ALTCHAR file read from its start: the keyboard map, then the font records. Every read is a
// block read at the file's current record number, so nothing can run past the file.
class AltcharReader {
 public:
  explicit AltcharReader(std::unique_ptr<OpenFile> file) : file_(std::move(file)) {}

  // The number of map entries before the end mark (modulo 256); nothing when the file ends first.
  std::optional<std::uint8_t> skip_keyboard_map() {
    std::uint8_t count = 0;
    for (;;) {
      std::array<std::uint8_t, map_entry_length> entry{};
      if (!read(entry)) return std::nullopt;
      if (entry[0] == map_end && entry[1] == map_end) return count;
      ++count;
    }
  }

  // The next record of a character below 0x7F; nothing at the end mark or the file's end.
  std::optional<FontRecord> next_record() {
    for (;;) {
      std::array<std::uint8_t, replacement_record_length> bytes{};
      if (!read(bytes) || bytes[0] == records_end) return std::nullopt;
      const auto character = static_cast<std::uint8_t>(bytes[0] + code_bias);
      if (character >= first_skipped) continue;
      FontRecord record{character, {}};
      std::copy(bytes.begin() + 1, bytes.end(), record.glyph.begin());
      return record;
    }
  }

 private:
  bool read(std::span<std::uint8_t> into) {
    const std::size_t got = file_->read(record_number_, into);
    record_number_ += static_cast<std::uint32_t>(got);
    return got == into.size();
  }

  std::unique_ptr<OpenFile> file_;
  std::uint32_t record_number_ = 0;
};

// The name entry into the import's own control block, which keeps its drive and name apart
// from those of the save files.
bool ask_altchar_name(FontContext& context) {
  RegionFiles& files = context.session.region_files;
  const Fcb saved = files.save_fcb;
  files.save_fcb = context.altchar;
  const bool named = files.ask_file_name();
  if (named) context.altchar = files.save_fcb;
  files.save_fcb = saved;
  return named;
}

// Opening and skipping the keyboard map; nothing, with the message written, on a failure.
std::optional<AltcharReader> open_altchar(FontContext& context) {
  Console& console = context.console();
  console.put_text(altchar_prompt);
  if (!ask_altchar_name(context)) {
    console.put_text(cannot_open);
    return std::nullopt;
  }
  auto file = context.session.files.open(context.altchar.drive, context.altchar.name);
  if (!file) {
    console.put_text(cannot_open);
    return std::nullopt;
  }
  AltcharReader reader(std::move(file));
  const auto skipped = reader.skip_keyboard_map();
  if (!skipped) {
    console.put_text(altchar_error);
    return std::nullopt;
  }
  console.put_text(with_numbers(map_skipped, {*skipped}));
  return reader;
}

enum class Placed : std::uint8_t { replaced, added, full, no_room };

Placed place_buffer_record(FontContext& context, std::uint8_t number, const FontRecord& record) {
  constexpr auto area = edat::Area::auxiliary_fonts;
  Configuration& config = context.session.config;
  const auto bytes = glyph_record(record.character, record.glyph);
  const auto held = find_buffer_record(context.area(area), number, record.character);
  if (!held) {
    if (!make_buffer(context, number, bytes)) return Placed::no_room;
    context.console().put_text(new_buffer_added);
    return Placed::added;
  }
  if (held->found) {
    std::copy(bytes.begin(), bytes.end(),
              context.area(area).begin() + static_cast<long>(held->offset));
    return Placed::replaced;
  }
  if (context.area(area)[held->count_offset] >= max_buffer_records) return Placed::full;
  if (!replace_bytes(config, 0, context.area_addr(area, held->offset),
                     static_cast<std::uint16_t>(bytes.size()), bytes)) {
    return Placed::no_room;
  }
  ++context.area(area)[held->count_offset];
  return Placed::added;
}

}  // namespace

void import_standard_fonts(FontContext& context) {
  constexpr auto area = edat::Area::font_replacements;
  Console& console = context.console();
  Configuration& config = context.session.config;
  auto reader = open_altchar(context);
  if (!reader) return;
  std::uint8_t replaced = 0;
  std::uint8_t added = 0;
  while (const auto record = reader->next_record()) {
    // Code 0 would end the list; such a record is passed over like one the list cannot show.
    if (record->character == 0) continue;
    const auto bytes = glyph_record(record->character, record->glyph);
    const ListPlace place = find_replacement(context.area(area), record->character);
    if (place.found) {
      std::copy(bytes.begin(), bytes.end(),
                context.area(area).begin() + static_cast<long>(place.offset));
      config.config_modified = true;
    } else if (!replace_bytes(config, 0, context.area_addr(area, place.offset),
                              static_cast<std::uint16_t>(bytes.size()), bytes)) {
      console.put_text("\r\n");
      console.put_text(no_room_message);
      break;
    } else {
      ++added;
    }
    ++replaced;
  }
  console.put_text(with_numbers(import_report, {replaced, added}));
}

void import_auxiliary_fonts(FontContext& context) {
  Console& console = context.console();
  console.put_text(with_numbers(import_buffer_prompt, {highest_buffer}));
  const auto number = read_buffer_number(console);
  if (!number) {
    console.clear_screen();
    console.put_text(import_invalid_value);
    return;
  }
  console.new_line();
  auto reader = open_altchar(context);
  if (!reader) return;
  std::uint8_t replaced = 0;
  std::uint8_t added = 0;
  while (const auto record = reader->next_record()) {
    const Placed placed = place_buffer_record(context, *number, *record);
    if (placed == Placed::full) {
      console.put_text(import_buffer_full);
      break;
    }
    if (placed == Placed::no_room) {
      console.put_text("\r\n");
      console.put_text(no_room_message);
      break;
    }
    context.session.config.config_modified = true;
    ++replaced;
    if (placed == Placed::added) ++added;
  }
  console.put_text(with_numbers(import_report, {replaced, added}));
  console.new_line();
  console.put_text(push_any_key_plain);
  console.wait_key();
  console.clear_screen();
}

}  // namespace qv::fonts
