#include "text/value_lines.h"

namespace qv {

std::vector<std::string_view> value_lines(std::string_view value) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = value.find('\n', at);
    if (end == std::string_view::npos) {
      lines.push_back(value.substr(at));
      return lines;
    }
    lines.push_back(value.substr(at, end - at));
    at = end + 1;
  }
}

std::string joined_lines(std::span<const std::string> lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace qv
