#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/region_files.h"
#include "image/config_image.h"
#include "image/edat_map.h"
#include "platform/os/fcb.h"

namespace qv {

// How an editor tells that a save or a restore failed. The editors' own programs differ here,
// down to the bytes they write, and each keeps its way.
enum class FailureShown : std::uint8_t {
  after_clear,  // a clear of its own, then the error line (which clears once more)
  error_line,   // the error line alone
  plain,        // a clear, then the words as they are: no bell, no reverse
};

// The two entries of an editor's file menu for one region: the prompt written before the file
// name is asked for, and the message when it fails. After a success, or a name entry broken
// off, the screen is cleared and nothing shown.
struct SaveFileTexts {
  std::string_view save_prompt{};
  std::string_view save_failed{};
  std::string_view restore_prompt{};
  std::string_view restore_failed{};
  // A restore whose read broke off after the region had been shortened for the file, so that
  // its first bytes are no longer its own; empty where restore_failed says that too.
  std::string_view restore_fatal{};
  FailureShown save_shown = FailureShown::after_clear;
  FailureShown restore_shown = FailureShown::after_clear;
};

// The prompt, the save of length bytes from start, and what the editor shows then.
void save_file(Console& console, RegionFiles& files, FcbName& name, TargetAddr start,
               std::uint16_t length, const SaveFileTexts& texts);
// The prompt, the restore with RegionFiles::restore_region's lengths and rule, and what the
// editor shows then; the result, for an editor that keeps a length of its own.
RestoreResult restore_file(Console& console, RegionFiles& files, FcbName& name, TargetAddr start,
                           std::uint16_t expected_length, std::uint16_t current_length,
                           const SaveFileTexts& texts, LengthRule rule = {});

// A whole variable area; a restore gives it the file's length.
void save_area(Console& console, RegionFiles& files, const ConfigImage& image, FcbName& name,
               edat::Area area, const SaveFileTexts& texts);
void restore_area(Console& console, RegionFiles& files, const ConfigImage& image, FcbName& name,
                  edat::Area area, const SaveFileTexts& texts);

// The message of a failed restore: the no-room refusal when the file would not fit into the
// executable, the fatal one when the read broke off behind a shortening, else restore_failed.
std::string_view restore_failure_text(RestoreCode code, const SaveFileTexts& texts);

}  // namespace qv
