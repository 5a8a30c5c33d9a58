#pragma once

#include <string_view>
#include <vector>

namespace qv {

// The blanks of the configuration as text: the space and the tab. A line of the text is read
// without those at its ends, and the words of a value are what lies between them.
constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The text without a leading UTF-8 byte-order mark, as some editors put in front of a text they
// save: it is no part of the first line.
std::string_view without_byte_order_mark(std::string_view text);

// The text without the blanks at both its ends.
std::string_view trim_blanks(std::string_view text);

// The text without the blanks at its end: a name of a table without the blanks that pad it to
// its column, a value line as a refusal quotes it.
std::string_view trim_trailing_blanks(std::string_view text);

// The words of a text, split at blanks; none for a text of blanks only.
std::vector<std::string_view> blank_separated(std::string_view text);

}  // namespace qv
