/*
 * Words the refusal of one value line; the number is printed as given, so counting is the
 * caller's.
 */
#include "text/value_text.h"

#include <string>

#include "text/blanks.h"

namespace qv {

std::string on_value_line(std::size_t number, std::string_view line, std::string_view expected) {
  return "on value line " + std::to_string(number) + " (\"" +
         std::string(trim_trailing_blanks(line)) + "\"), " + std::string(expected);
}

}  // namespace qv
