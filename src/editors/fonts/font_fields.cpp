#include "editors/fonts/font_fields.h"

#include "editors/fonts/fixed_table_fields.h"
#include "editors/fonts/font_buffer_fields.h"
#include "editors/fonts/font_layout.h"
#include "editors/fonts/glyph_list_fields.h"

namespace qv {

ConfigSection font_fields() {
  using namespace fonts;
  ConfigSection section{"fonts", {}};
  section.fields.push_back(replacements_field());
  for (std::uint8_t number = 1; number <= highest_buffer; ++number) {
    section.fields.push_back(font_buffer_field(number));
  }
  // After the buffers, so that a whole dump makes and removes buffers before it orders them.
  section.fields.push_back(buffer_order_field());
  section.fields.push_back(large_fonts_field());
  for (std::size_t i = 0; i < special_font_count; ++i) {
    section.fields.push_back(special_font_field(i));
  }
  for (std::size_t d = 0; d < hex_digits; ++d) section.fields.push_back(small_font_field(d));
  section.fields.push_back(attribute_field());
  return section;
}

}  // namespace qv
