#include <array>
#include <string>

#include "console/common_texts.h"
#include "console/region_files.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/font_operations.h"
#include "editors/fonts/font_texts.h"
#include "image/area_table.h"

namespace qv::fonts {

namespace {

// A buffer file holds whole records, and no more than a count byte can describe.
constexpr LengthRule buffer_file_rule{replacement_record_length,
                                      max_buffer_records* replacement_record_length};

// One font table with a save and a restore entry.
struct FileEntry {
  std::string_view save_prompt;
  std::string_view save_failed;
  std::string_view restore_prompt;
  std::string_view restore_failed;
  std::string_view restore_fatal;  // for a read cut short; empty where the size never changes
};

constexpr FileEntry replacements_entry{
    "\r\n\nEnter File Name For Saving Font Replacements: ", "Error Saving Font Replacements\r\n\n",
    "\r\n\nEnter File Name For Restoring Font Replacements: ",
    "Error Restoring Font Replacements\r\n\n",
    "Possibly Fatla Error Restoring Font Replacements\r\n\n"};
constexpr FileEntry buffer_entry{
    "\r\n\nEnter File Name For Saving Auxiliary Font Buffer: ", "Error Saving Font Table\r\n\n",
    "\r\n\nEnter File Name For Restoring Auxiliary Font Buffer: ",
    "Error Restoring Font Table\r\n\n", "Possibly Fatal Error Restoring Font Table\r\n\n"};
constexpr FileEntry special_entry{
    "\r\n\nEnter File Name For Saving Special Fonts: ", "Error Saving Special Fonts\r\n\n",
    "\r\n\nEnter File Name For Restoring Special Fonts: ", "Error Restoring Special Fonts\r\n\n",
    ""};
constexpr FileEntry small_entry{
    "\r\n\nEnter File Name For Saving Small Fonts: ", "Error Saving Small Font Table\r\n\n",
    "\r\n\nEnter File Name For Restoring Small Fonts: ", "Error Restoring Small Font Table\r\n\n",
    ""};
constexpr FileEntry large_entry{
    "\r\n\nEnter File Name For Saving Large Fonts: ", "Error Saving Large Font Table\r\n\n",
    "\r\n\nEnter File Name For Restoring Large Fonts: ", "Error Restoring Large Font Table\r\n\n",
    "Possibly Fatal Error Restoring Large Font Table\r\n\n"};
constexpr FileEntry attribute_entry{
    "\r\n\nEnter File Name For Saving Attribute Table: ", "Error Saving Attribute Table\r\n\n",
    "\r\n\nEnter File Name For Restoring Attribute Table: ",
    "Error Restoring Attribute Table\r\n\n", ""};

void save(FontContext& context, const FileEntry& entry, FcbName& name, TargetAddr region,
          std::uint16_t length) {
  Console& console = context.console();
  console.put_text(entry.save_prompt);
  const bool saved = context.session.region_files.save_region(name, region, length);
  console.clear_screen();
  if (!saved) console.put_text(entry.save_failed);
}

void report_restore(Console& console, const FileEntry& entry, const RestoreResult& result) {
  console.clear_screen();
  if (result.ok) return;
  const bool fatal = result.code == RestoreCode::read_shortened && !entry.restore_fatal.empty();
  console.show_error_line(fatal ? entry.restore_fatal : entry.restore_failed);
}

// A table of fixed place and size.
void restore_fixed(FontContext& context, const FileEntry& entry, FcbName& name,
                   std::uint16_t offset, std::uint16_t length) {
  Console& console = context.console();
  console.put_text(entry.restore_prompt);
  const RestoreResult result = context.session.region_files.restore_region(
      name, edat_addr(context.image(), offset), length, length);
  report_restore(console, entry, result);
}

// A whole variable area, which takes the file's length.
void restore_area(FontContext& context, const FileEntry& entry, FcbName& name, edat::Area area) {
  Console& console = context.console();
  console.put_text(entry.restore_prompt);
  const RestoreResult result = context.session.region_files.restore_region(
      name, area_start(context.image(), area), 0, area_length(context.image(), area));
  report_restore(console, entry, result);
}

// The buffer number, written into the file name's extension; nothing after a refusal.
std::optional<std::uint8_t> choose_buffer(FontContext& context) {
  Console& console = context.console();
  const auto number = ask_buffer_number(console, file_buffer_prompt, file_invalid_value);
  if (!number) return std::nullopt;
  std::string extension = std::to_string(*number);
  extension.resize(FcbName::ext_length, ' ');
  std::copy(extension.begin(), extension.end(),
            context.buffer_file.chars.begin() + FcbName::name_length);
  return number;
}

void save_buffer(FontContext& context) {
  Console& console = context.console();
  const auto number = choose_buffer(context);
  if (!number) return;
  const BufferPlace buffer = find_font_buffer(context.area(edat::Area::auxiliary_fonts), *number);
  if (!buffer.found) {
    console.clear_screen();
    console.show_error_line(with_numbers(buffer_missing, {*number}));
    return;
  }
  console.put_text(buffer_entry.save_prompt);
  const bool saved = context.session.region_files.save_region(
      context.buffer_file,
      context.area_addr(edat::Area::auxiliary_fonts, buffer.offset + buffer_header_length),
      static_cast<std::uint16_t>(buffer.records * replacement_record_length));
  console.clear_screen();
  if (!saved) console.show_error_line(buffer_entry.save_failed);
}

void restore_buffer(FontContext& context) {
  constexpr auto area = edat::Area::auxiliary_fonts;
  Console& console = context.console();
  Configuration& config = context.session.config;
  const auto number = choose_buffer(context);
  if (!number) return;
  BufferPlace buffer = find_font_buffer(context.area(area), *number);
  bool created = false;
  const bool was_modified = config.config_modified;
  // Taking a created buffer out again would not give the image back byte for byte (the header's
  // size fields and the bytes behind the region keep the growth's traces), so a refusal puts
  // back the image as it was.
  const ConfigImage before = config.image;
  if (!buffer.found) {
    const std::array<std::uint8_t, buffer_header_length> empty{*number, 0};
    if (!replace_bytes(config, 0, context.area_addr(area, buffer.offset), empty.size(), empty)) {
      console.clear_screen();
      console.show_error_line(no_room_message);
      return;
    }
    console.put_text(creating_buffer);
    created = true;
    buffer = find_font_buffer(context.area(area), *number);
  }
  console.put_text(buffer_entry.restore_prompt);
  const auto current = static_cast<std::uint16_t>(buffer.records * replacement_record_length);
  const RestoreResult result = context.session.region_files.restore_region(
      context.buffer_file, context.area_addr(area, buffer.offset + buffer_header_length), 0,
      current, buffer_file_rule);
  if (result.ok) {
    context.area(area)[buffer.offset + 1] =
        static_cast<std::uint8_t>(result.length / replacement_record_length);
  } else if (created && result.code == RestoreCode::wrong_length) {
    // A file refused for its length leaves nothing behind, not even the empty buffer.
    config.image = before;
    config.config_modified = was_modified;
  }
  report_restore(console, buffer_entry, result);
}

}  // namespace

void font_files_menu(FontContext& context) {
  const std::array<MenuHandler, 12> handlers = {
      [&] {
        save(context, replacements_entry, context.replacements_file,
             area_start(context.image(), edat::Area::font_replacements),
             area_length(context.image(), edat::Area::font_replacements));
      },
      [&] { save_buffer(context); },
      [&] {
        save(context, special_entry, context.special_file,
             edat_addr(context.image(), special_font_offset), special_font_length);
      },
      [&] {
        save(context, small_entry, context.small_file,
             edat_addr(context.image(), small_font_offset), small_font_length);
      },
      [&] {
        save(context, large_entry, context.large_file,
             area_start(context.image(), edat::Area::large_fonts),
             area_length(context.image(), edat::Area::large_fonts));
      },
      [&] {
        save(context, attribute_entry, context.attribute_file,
             edat_addr(context.image(), attribute_table_offset), attribute_entries);
      },
      [&] {
        restore_area(context, replacements_entry, context.replacements_file,
                     edat::Area::font_replacements);
      },
      [&] { restore_buffer(context); },
      [&] {
        restore_fixed(context, special_entry, context.special_file, special_font_offset,
                      special_font_length);
      },
      [&] {
        restore_fixed(context, small_entry, context.small_file, small_font_offset,
                      small_font_length);
      },
      [&] { restore_area(context, large_entry, context.large_file, edat::Area::large_fonts); },
      [&] {
        restore_fixed(context, attribute_entry, context.attribute_file, attribute_table_offset,
                      attribute_entries);
      },
  };
  context.console().run_menu(files_menu, handlers);
}

}  // namespace qv::fonts
