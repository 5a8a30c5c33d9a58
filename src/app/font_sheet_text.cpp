/*
 * Turns changed glyphs into the text of field assignments, from a picture of a font sheet or from
 * a console font. A picture is decoded, compared with the sheet laid out from the same image, and
 * its changes become field values; an import gets its values in one step. Both ways end in
 * text_of, and the first step that fails gives the refusal.
 */
#include "app/font_sheet_text.h"

#include "app/config_text.h"
#include "editors/fonts/font_sheet.h"

namespace qv {

namespace {

// Well past any sheet of the fonts an executable can hold, so that a picture's header cannot make
// the decoder ask for more.
constexpr int largest_sheet_side = 16384;

SheetText refused(std::string error) {
  return {false, {}, std::move(error)};
}

// One name that the section lacks refuses the whole, and what was gathered in made is dropped, so
// a caller never gets half of the assignments.
SheetText text_of(const std::variant<std::vector<fonts::FieldValue>, std::string>& values,
                  const ConfigSection& fonts) {
  if (const auto* error = std::get_if<std::string>(&values)) return refused(*error);
  SheetText made{true, {}, {}};
  for (const fonts::FieldValue& value : std::get<std::vector<fonts::FieldValue>>(values)) {
    const auto field = field_named(value.name, fonts);
    if (!field) return refused("no font field is named " + value.name);
    made.text += field_text(fonts, fonts.fields[*field], value.value);
  }
  return made;
}

}  // namespace

SheetText font_sheet_text(std::span<const std::uint8_t> png, const ConfigImage& image,
                          const ConfigSection& fonts) {
  const auto decoded = read_png_picture(png, largest_sheet_side, largest_sheet_side);
  if (const auto* error = std::get_if<std::string>(&decoded)) return refused(*error);
  // The layout comes from the image, not from the picture, and the same sheet serves both calls
  // below, so that the changes read by it are also placed by it.
  const fonts::FontSheet sheet = fonts::lay_out_sheet(image);
  const auto read = fonts::read_sheet(sheet, std::get<RgbPicture>(decoded));
  if (const auto* error = std::get_if<std::string>(&read)) return refused(*error);
  return text_of(
      fonts::sheet_field_values(image, sheet, std::get<std::vector<fonts::SheetChange>>(read)),
      fonts);
}

SheetText font_import_text(const fonts::PsfFont& font, fonts::ImportTarget target,
                           const ConfigImage& image, const ConfigSection& fonts) {
  return text_of(fonts::imported_field_values(image, font, target), fonts);
}

}  // namespace qv
