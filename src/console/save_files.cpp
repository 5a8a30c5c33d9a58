#include "console/save_files.h"

#include "console/common_texts.h"
#include "image/area_table.h"

namespace qv {

namespace {

void show_failure(Console& console, FailureShown shown, std::string_view message) {
  switch (shown) {
    case FailureShown::after_clear:
      console.clear_screen();
      console.show_error_line(message);
      return;
    case FailureShown::error_line:
      console.show_error_line(message);
      return;
    case FailureShown::plain:
      console.clear_screen();
      console.put_text(message);
      return;
  }
}

}  // namespace

void save_file(Console& console, RegionFiles& files, FcbName& name, TargetAddr start,
               std::uint16_t length, const SaveFileTexts& texts) {
  console.put_text(texts.save_prompt);
  if (files.save_region(name, start, length)) {
    console.clear_screen();
  } else {
    show_failure(console, texts.save_shown, texts.save_failed);
  }
}

RestoreResult restore_file(Console& console, RegionFiles& files, FcbName& name, TargetAddr start,
                           std::uint16_t expected_length, std::uint16_t current_length,
                           const SaveFileTexts& texts, LengthRule rule) {
  console.put_text(texts.restore_prompt);
  const RestoreResult result =
      files.restore_region(name, start, expected_length, current_length, rule);
  if (result.ok) {
    console.clear_screen();
  } else {
    show_failure(console, texts.restore_shown, restore_failure_text(result.code, texts));
  }
  return result;
}

void save_area(Console& console, RegionFiles& files, const ConfigImage& image, FcbName& name,
               edat::Area area, const SaveFileTexts& texts) {
  save_file(console, files, name, area_start(image, area), area_length(image, area), texts);
}

void restore_area(Console& console, RegionFiles& files, const ConfigImage& image, FcbName& name,
                  edat::Area area, const SaveFileTexts& texts) {
  // Whatever the file holds is taken: every walk over an area stays inside it.
  restore_file(console, files, name, area_start(image, area), 0, area_length(image, area), texts);
}

std::string_view restore_failure_text(RestoreCode code, const SaveFileTexts& texts) {
  if (code == RestoreCode::no_room) return no_room_message;
  if (code == RestoreCode::read_shortened && !texts.restore_fatal.empty()) {
    return texts.restore_fatal;
  }
  return texts.restore_failed;
}

}  // namespace qv
