#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The words of line `line` (from 0) of a screen text that follow `after` on it, up to the line's
// CR: "Default File Name" from the menu line "F0     Change Default File Name\r\n" behind
// "Change ". The configuration as text names its fields so, in the screens' own words.
inline std::string menu_words(std::string_view text, std::size_t line, std::string_view after) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < line && at != std::string_view::npos; ++i) {
    at = text.find('\n', at);
    if (at != std::string_view::npos) ++at;
  }
  const std::size_t found = at == std::string_view::npos ? at : text.find(after, at);
  if (found == std::string_view::npos) return {};
  const std::size_t from = found + after.size();
  return std::string(text.substr(from, text.find('\r', from) - from));
}

}  // namespace qv
