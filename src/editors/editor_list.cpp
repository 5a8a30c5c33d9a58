/*
 * Binds each main-menu entry from 0 to 10 to the function that makes its editor and to the
 * function that describes its fields for the dump. Building the list calls neither of them; it
 * just records them, so no editor exists until a maker is called with a session. The entry numbers
 * have to agree with those in the map of editable fields, where the same numbers say what each
 * editor may change.
 */
#include "editors/editor_list.h"

#include <vector>

#include "editors/autoexec/autoexec_editor.h"
#include "editors/autoexec/autoexec_fields.h"
#include "editors/colours/colour_fields.h"
#include "editors/colours/colours_editor.h"
#include "editors/commands/command_fields.h"
#include "editors/commands/commands_editor.h"
#include "editors/disk/disk_editor.h"
#include "editors/disk/disk_fields.h"
#include "editors/display/display_editor.h"
#include "editors/display/display_fields.h"
#include "editors/flags/flag_fields.h"
#include "editors/flags/flags_editor.h"
#include "editors/fonts/font_fields.h"
#include "editors/fonts/fonts_editor.h"
#include "editors/keyboard/keyboard_editor.h"
#include "editors/keyboard/keyboard_fields.h"
#include "editors/numeric/numeric_editor.h"
#include "editors/numeric/numeric_fields.h"
#include "editors/printer/printer_editor.h"
#include "editors/printer/printer_fields.h"
#include "editors/status/status_editor.h"
#include "editors/status/status_fields.h"

namespace qv {

// The vector is built on the first call and lives until the program ends, so the returned span
// stays valid and later calls give the same entries.
std::span<const EditorEntry> editor_list() {
  // One editor a line, as the main menu lists them.
  // clang-format off
  static const std::vector<EditorEntry> editors = {
      // The main-menu entry, the editor, and the section of the fields it describes for the dump.
      {0, make_flags_editor, "flags", flag_fields},
      {1, make_colours_editor, "colours", colour_fields},
      {2, make_display_editor, "display", display_fields},
      {3, make_keyboard_editor, "keyboard", keyboard_fields},
      {4, make_fonts_editor, "fonts", font_fields},
      {5, make_commands_editor, "commands", command_fields},
      {6, make_disk_editor, "disk", disk_fields},
      {7, make_numeric_editor, "numeric", numeric_fields},
      {8, make_printer_editor, "printer", printer_fields},
      {9, make_autoexec_editor, "autoexec", autoexec_fields},
      {10, make_status_editor, "status", status_fields},
  };
  // clang-format on
  return editors;
}

}  // namespace qv
