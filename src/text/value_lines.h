#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The lines of a value of several lines (see ConfigField), split at every '\n': a value with n
// of them has n + 1 lines, so an empty value is one empty line and a value that ends in '\n'
// has an empty last line. A dump then applied gives every value back, a macro ending in CR LF
// or starting with an empty line included; a field whose records take no empty lines passes
// them over itself.
std::vector<std::string_view> value_lines(std::string_view value);

// The lines as one value, a '\n' between two: value_lines read backwards.
std::string joined_lines(std::span<const std::string> lines);

}  // namespace qv
