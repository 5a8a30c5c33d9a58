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
  // Its room is found first, so that a list of hundreds of records is not copied at every doubling.
  std::size_t length = lines.size();
  for (const std::string& line : lines) length += line.size();
  std::string text;
  text.reserve(length);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace qv
