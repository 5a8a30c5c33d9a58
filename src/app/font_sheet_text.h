#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "editors/fonts/font_import.h"
#include "image/config_image.h"
#include "text/config_fields.h"

namespace qv {

// A font sheet read back against the fonts of one executable, as a text to apply: an assignment
// for each font field that holds a glyph whose pixels the sheet changed. ok false with what is
// wrong (no sheet of these fonts, and where it differs; a glyph no field can hold).
struct SheetText {
  bool ok = false;
  std::string text;  // empty when no glyph changed
  std::string error;
};

SheetText font_sheet_text(std::span<const std::uint8_t> png, const ConfigImage& image,
                          const ConfigSection& fonts);

// The same for a console font's glyphs imported into one of the fonts.
SheetText font_import_text(const fonts::PsfFont& font, fonts::ImportTarget target,
                           const ConfigImage& image, const ConfigSection& fonts);

}  // namespace qv
