#pragma once

#include "text/config_fields.h"

// The two glyph lists of the variable areas as fields: the standard replacements (a leading
// byte, records, the closing 0) and the large fonts (records, the closing 0). A record is its
// glyph's rows behind its code; a leading byte other than 0 is a line "leading byte 01", and
// what follows the records, when it is more than the closing 0, a last line "end of the list:".
// "none" is a list without records, "no bytes" an area without even the closing 0.
namespace qv::fonts {

ConfigField replacements_field();
ConfigField large_fonts_field();

}  // namespace qv::fonts
