/*
 * Saves the font tables to files and restores them from a menu, with the file names kept in the
 * shared context so that a name carries over to the next save or restore. Tables at a fixed place
 * in EDAT go by offset and length, and the areas that can change size go as whole areas. An
 * auxiliary buffer takes a longer path: its number is asked first and goes into the file name,
 * then the buffer is found in the list, and a restore makes it when it is absent.
 */
#include <array>
#include <string>

#include "console/common_texts.h"
#include "console/region_files.h"
#include "console/save_files.h"
#include "editors/fonts/font_lists.h"
#include "editors/fonts/font_operations.h"
#include "editors/fonts/font_texts.h"
#include "image/area_table.h"

namespace qv::fonts {

namespace {

// A buffer file holds whole records, and no more than a count byte can describe.
constexpr LengthRule buffer_file_rule{replacement_record_length,
                                      max_buffer_records* replacement_record_length};

// One font table's save and restore entries. A failed save of a whole table writes its words
// plainly; the tables of fixed size never change size, so their restores have no fatal case.
constexpr SaveFileTexts replacements_entry{
    .save_prompt = "\r\n\nEnter File Name For Saving Font Replacements: ",
    .save_failed = "Error Saving Font Replacements\r\n\n",
    .restore_prompt = "\r\n\nEnter File Name For Restoring Font Replacements: ",
    .restore_failed = "Error Restoring Font Replacements\r\n\n",
    .restore_fatal = "Possibly Fatla Error Restoring Font Replacements\r\n\n",
    .save_shown = FailureShown::plain};
// A buffer's failed save is told on the error line.
constexpr SaveFileTexts buffer_entry{
    .save_prompt = "\r\n\nEnter File Name For Saving Auxiliary Font Buffer: ",
    .save_failed = "Error Saving Font Table\r\n\n",
    .restore_prompt = "\r\n\nEnter File Name For Restoring Auxiliary Font Buffer: ",
    .restore_failed = "Error Restoring Font Table\r\n\n",
    .restore_fatal = "Possibly Fatal Error Restoring Font Table\r\n\n"};
constexpr SaveFileTexts special_entry{
    .save_prompt = "\r\n\nEnter File Name For Saving Special Fonts: ",
    .save_failed = "Error Saving Special Fonts\r\n\n",
    .restore_prompt = "\r\n\nEnter File Name For Restoring Special Fonts: ",
    .restore_failed = "Error Restoring Special Fonts\r\n\n",
    .save_shown = FailureShown::plain};
constexpr SaveFileTexts small_entry{
    .save_prompt = "\r\n\nEnter File Name For Saving Small Fonts: ",
    .save_failed = "Error Saving Small Font Table\r\n\n",
    .restore_prompt = "\r\n\nEnter File Name For Restoring Small Fonts: ",
    .restore_failed = "Error Restoring Small Font Table\r\n\n",
    .save_shown = FailureShown::plain};
constexpr SaveFileTexts large_entry{
    .save_prompt = "\r\n\nEnter File Name For Saving Large Fonts: ",
    .save_failed = "Error Saving Large Font Table\r\n\n",
    .restore_prompt = "\r\n\nEnter File Name For Restoring Large Fonts: ",
    .restore_failed = "Error Restoring Large Font Table\r\n\n",
    .restore_fatal = "Possibly Fatal Error Restoring Large Font Table\r\n\n",
    .save_shown = FailureShown::plain};
constexpr SaveFileTexts attribute_entry{
    .save_prompt = "\r\n\nEnter File Name For Saving Attribute Table: ",
    .save_failed = "Error Saving Attribute Table\r\n\n",
    .restore_prompt = "\r\n\nEnter File Name For Restoring Attribute Table: ",
    .restore_failed = "Error Restoring Attribute Table\r\n\n",
    .save_shown = FailureShown::plain};

// The offset counts from the start of EDAT, and the address is worked out from the image at each
// call.
void save_fixed(FontContext& context, const SaveFileTexts& entry, FcbName& name,
                std::uint16_t offset, std::uint16_t length) {
  save_file(context.console(), context.session.region_files, name,
            edat_addr(context.image(), offset), length, entry);
}

// The table's length is handed over twice, the second time as the current length. A buffer restore
// instead passes 0 first and adds a length rule, since its file may hold any permitted number of
// records.
void restore_fixed(FontContext& context, const SaveFileTexts& entry, FcbName& name,
                   std::uint16_t offset, std::uint16_t length) {
  restore_file(context.console(), context.session.region_files, name,
               edat_addr(context.image(), offset), length, length, entry);
}

// No length is passed: the area is named instead, because its size is a matter of the image and
// not a constant.
void save_whole(FontContext& context, const SaveFileTexts& entry, FcbName& name, edat::Area area) {
  save_area(context.console(), context.session.region_files, context.image(), name, area, entry);
}

void restore_whole(FontContext& context, const SaveFileTexts& entry, FcbName& name,
                   edat::Area area) {
  restore_area(context.console(), context.session.region_files, context.image(), name, area, entry);
}

// The buffer number, written into the file name's extension; nothing after a refusal.
std::optional<std::uint8_t> choose_buffer(FontContext& context) {
  // A refusal is already on the error line when this returns nothing, so callers just leave. The
  // name changes as soon as a number is accepted, even if the buffer then turns out not to exist.
  Console& console = context.console();
  const auto number = ask_buffer_number(console, file_buffer_prompt, file_invalid_value);
  if (!number) return std::nullopt;
  std::string extension = std::to_string(*number);
  // Blanks fill the extension to its full length, so no digit of an earlier number stays: after
  // 16, buffer 5 gives "5" and two blanks, not "56".
  extension.resize(FcbName::ext_length, ' ');
  std::copy(extension.begin(), extension.end(),
            context.buffer_file.chars.begin() + FcbName::name_length);
  return number;
}

// The file gets the records alone, without the header, so neither the buffer's number nor its
// count is in it. That lets a file saved from one buffer be restored into another.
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
  // The length comes from the records the list really holds, not from the count byte, which can
  // promise more when the list is cut short. A buffer without records gives a length of 0.
  save_file(console, context.session.region_files, context.buffer_file,
            context.area_addr(edat::Area::auxiliary_fonts, buffer.offset + buffer_header_length),
            static_cast<std::uint16_t>(buffer.records * replacement_record_length), buffer_entry);
}

// Replaces the records of one buffer with those of a file. The order matters: a missing buffer
// must have its header in the list before the file is read, because the records go right behind
// it, and the count byte can be set only once the length read is known.
void restore_buffer(FontContext& context) {
  constexpr auto area = edat::Area::auxiliary_fonts;
  Console& console = context.console();
  Configuration& config = context.session.config;
  const auto number = choose_buffer(context);
  if (!number) return;
  BufferPlace buffer = find_font_buffer(context.area(area), *number);
  bool created = false;
  // Both the flag and the image are taken before the list can grow, as they are put back together.
  const bool was_modified = config.config_modified;
  // Taking a created buffer out again would not give the image back byte for byte (the header's
  // size fields and the bytes behind the region keep the growth's traces), so a refusal puts
  // back the image as it was.
  const ConfigImage before = config.image;
  if (!buffer.found) {
    // A new buffer starts as its header alone: the number, then a count of 0.
    const std::array<std::uint8_t, buffer_header_length> empty{*number, 0};
    // Replacing 0 bytes inserts the header at the offset the search gave for a number it did not
    // find. Without room the restore ends here, before a file name is asked for.
    if (!replace_bytes(config, 0, context.area_addr(area, buffer.offset), empty.size(), empty)) {
      console.clear_screen();
      console.show_error_line(no_room_message);
      return;
    }
    console.put_text(creating_buffer);
    created = true;
    // The first search describes the list before the insertion, so the buffer is looked up again.
    // It now has no records, which makes the current length below 0.
    buffer = find_font_buffer(context.area(area), *number);
  }
  // This is how many bytes the file's records take the place of; the header in front of them
  // stays.
  const auto current = static_cast<std::uint16_t>(buffer.records * replacement_record_length);
  const RestoreResult result =
      restore_file(console, context.session.region_files, context.buffer_file,
                   context.area_addr(area, buffer.offset + buffer_header_length), 0, current,
                   buffer_entry, buffer_file_rule);
  if (result.ok) {
    // The count must follow the new length, or the walk through the list would look for the next
    // buffer at the wrong place. With three records read, the byte becomes 3. The length rule
    // keeps the division exact and the result within one byte. The offset still holds, since only
    // bytes behind the header were replaced, but the area is fetched anew because its length may
    // have changed.
    context.area(area)[buffer.offset + 1] =
        static_cast<std::uint8_t>(result.length / replacement_record_length);
  } else if (created && result.code == RestoreCode::wrong_length) {
    // A file refused for its length leaves nothing behind, not even the empty buffer.
    config.image = before;
    // The flag goes back with the image; otherwise a refused file would leave the configuration
    // marked as changed. After any other failure a created buffer stays in the list, empty.
    config.config_modified = was_modified;
  }
}

}  // namespace

// The six saves come first, then the six restores in the same order of tables. Handlers carry no
// key of their own, so moving one here without its entry in the menu text would put it behind
// another entry's words.
void font_files_menu(FontContext& context) {
  const std::array<MenuHandler, 12> handlers = {
      [&] {
        save_whole(context, replacements_entry, context.replacements_file,
                   edat::Area::font_replacements);
      },
      [&] { save_buffer(context); },
      [&] {
        save_fixed(context, special_entry, context.special_file, special_font_offset,
                   special_font_length);
      },
      [&] {
        save_fixed(context, small_entry, context.small_file, small_font_offset, small_font_length);
      },
      [&] { save_whole(context, large_entry, context.large_file, edat::Area::large_fonts); },
      [&] {
        save_fixed(context, attribute_entry, context.attribute_file, attribute_table_offset,
                   attribute_entries);
      },
      [&] {
        restore_whole(context, replacements_entry, context.replacements_file,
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
      [&] { restore_whole(context, large_entry, context.large_file, edat::Area::large_fonts); },
      [&] {
        restore_fixed(context, attribute_entry, context.attribute_file, attribute_table_offset,
                      attribute_entries);
      },
  };
  // The handlers hold references to the context and are used only during this call.
  context.console().run_menu(files_menu, handlers);
}

}  // namespace qv::fonts
