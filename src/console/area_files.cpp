/*
 * Runs the dialogue around saving or restoring one variable area: prompt, file operation, cleared
 * screen, and an error line on failure. The area's place and length are looked up in the image at
 * each call.
 */
#include "console/area_files.h"

#include "console/common_texts.h"
#include "image/area_table.h"

namespace qv {

void save_area(Console& console, RegionFiles& files, const ConfigImage& image, FcbName& name,
               edat::Area area, const AreaFileTexts& texts) {
  console.put_text(texts.prompt);
  const bool saved = files.save_region(name, area_start(image, area), area_length(image, area));
  // Cleared before the error is shown, or the clearing would wipe the message.
  console.clear_screen();
  if (!saved) console.show_error_line(texts.failed);
}

void restore_area(Console& console, RegionFiles& files, const ConfigImage& image, FcbName& name,
                  edat::Area area, const AreaFileTexts& texts) {
  console.put_text(texts.prompt);
  const RestoreResult result =
      files.restore_region(name, area_start(image, area), 0, area_length(image, area));
  console.clear_screen();
  if (result.ok) return;
  // Lack of room has a message common to all editors; the other failures use the caller's texts.
  if (result.code == RestoreCode::no_room) {
    console.show_error_line(no_room_message);
  } else if (result.code == RestoreCode::read_shortened) {
    console.show_error_line(texts.fatal);
  } else {
    console.show_error_line(texts.failed);
  }
}

}  // namespace qv
