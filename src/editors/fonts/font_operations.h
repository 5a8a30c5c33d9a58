#pragma once

#include "editors/fonts/font_context.h"

// The entries of the font menu, each run from it and returning to it.
namespace qv::fonts {

void show_standard_table(FontContext& context);
void show_auxiliary_table(FontContext& context);
void show_large_codes(FontContext& context);
void change_standard_font(FontContext& context);
void change_auxiliary_font(FontContext& context);
void change_large_font(FontContext& context);
void change_small_fonts(FontContext& context);
void change_special_fonts(FontContext& context);
void change_attribute_table(FontContext& context);
void import_standard_fonts(FontContext& context);
void import_auxiliary_fonts(FontContext& context);
void font_files_menu(FontContext& context);

}  // namespace qv::fonts
