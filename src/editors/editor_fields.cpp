#include "editors/editor_fields.h"

#include <array>

#include "editors/autoexec/autoexec_area.h"
#include "editors/colours/colour_pair.h"
#include "editors/disk/disk_fields.h"
#include "editors/display/display_layout.h"
#include "editors/flags/flag_block.h"

namespace qv {

std::span<const EditorField> editor_fields() {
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
  };
  return fields;
}

}  // namespace qv
