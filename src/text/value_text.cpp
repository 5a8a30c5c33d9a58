#include "text/value_text.h"

#include <string>

namespace qv {

std::string on_value_line(std::size_t number, std::string_view line, std::string_view expected) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return "on value line " + std::to_string(number) + " (\"" + std::string(line) + "\"), " +
         std::string(expected);
}

}  // namespace qv
