/*
 * Keeps one constant table of the bytes in the image that the editor behind each main-menu entry
 * may change. A fixed row gives a run of EDAT by offset and length; a whole row names a variable
 * area and leaves offset and length at 0. The entry number ties a row to its editor, and it is the
 * number the same editor has in the editor list.
 */
#include "editors/editor_fields.h"

#include <array>

#include "editors/autoexec/autoexec_area.h"
#include "editors/colours/colour_pair.h"
#include "editors/disk/disk_layout.h"
#include "editors/display/display_layout.h"
#include "image/flag_block.h"

namespace qv {

// An entry can have several rows and the rows do not stand in entry order, so select them by their
// entry number and never by position. Runs of different entries may overlap: entry 7's run of 75
// bytes from 0x07C ends at 0x0C6 and takes in main colours that entry 1 lists as well.
std::span<const EditorField> editor_fields() {
  // Static storage keeps the returned span valid after the call. The array's size is deduced, so a
  // new row needs no count to be changed.
  static constexpr std::array fields = {
      EditorField::fixed(0, flags::block_offset, flags::block_length),
      EditorField::fixed(1, colours::main_colors_offset, colours::entry_count),
      EditorField::fixed(1, colours::second_screen_colors_offset, colours::entry_count),
      EditorField::fixed(1, colours::use_entry_colors_offset, 1),
      EditorField::fixed(1, colours::split_same_colors_offset, 1),
      EditorField::fixed(2, display::layouts_offset,
                         std::size_t{display::record_length} * display::layout_count),
      EditorField::fixed(6, disk::valid_drives_offset, disk::drive_count),
      EditorField::fixed(6, disk::default_file_name_offset, 1 + disk::file_name_length),
      EditorField::fixed(6, disk::help_path_offset, disk::path_field_length),
      EditorField::fixed(6, disk::macro_path_offset, disk::path_field_length),
      EditorField::fixed(9, autoexec::inhibit_external_offset, 1),
      EditorField::whole(9, edat::Area::autoexec),
      // The editors still to come, by the EDAT map; each checks its own list when it is built.
      EditorField::whole(3, edat::Area::command_keys),
      EditorField::whole(3, edat::Area::screen_keys),
      EditorField::whole(3, edat::Area::esc_screen_keys),
      EditorField::whole(3, edat::Area::esc_command_keys),
      EditorField::whole(3, edat::Area::user_keys),
      EditorField::fixed(3, 0x380, 60),  // user key slots
      EditorField::whole(4, edat::Area::font_replacements),
      EditorField::whole(4, edat::Area::large_fonts),
      EditorField::whole(4, edat::Area::auxiliary_fonts),
      EditorField::fixed(4, 0xA80, 256),   // font attribute table
      EditorField::fixed(4, 0x12B0, 80),   // small font table
      EditorField::fixed(4, 0x1493, 135),  // special fonts
      EditorField::whole(5, edat::Area::commands),
      EditorField::fixed(7, 0x010, 40),  // word parameters
      EditorField::fixed(7, 0x07C, 75),  // the byte and character file, main colours included
      EditorField::whole(8, edat::Area::user_print_sequences),
      EditorField::whole(8, edat::Area::standard_print_sequences),
      EditorField::whole(8, edat::Area::printer_maps),
      EditorField::fixed(8, flags::hardware_underline_offset, 1),
      EditorField::whole(10, edat::Area::status_commands),
  };
  return fields;
}

}  // namespace qv
