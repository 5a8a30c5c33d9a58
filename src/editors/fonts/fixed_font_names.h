#pragma once

#include <cstddef>
#include <string_view>

namespace qv::fonts {

// The line that names special font `index` (0 to 14) in its menu, from behind its key label
// ("F3   ") up to and including its CR LF: fonts 0 to 7 are the first menu, 8 to 14 the second.
std::string_view special_font_line(std::size_t index);

}  // namespace qv::fonts
