#pragma once

#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "app/config_text.h"

namespace qv {

// The output of --diff read back as a change to carry onto other files. A text is such a diff
// when a line of it starts with "-", "+" or "@", which no line of a dump does: a field's name
// starts with none of them, and a text's "|" lines are indented with blanks.
bool is_config_diff(std::string_view text);

// Reads a diff: its "---" and "+++" lines and its comments (the count of bytes of no field
// that differ among them) are passed over, "[section]" lines name the sections as in a dump,
// a "-" line and a "+" line give a field's old and new value, and a line " Name =" starts the
// hunks of a value of several lines, each after an "@@" line. Every field is named once.
ParsedConfigText parse_config_diff(std::string_view text, std::span<const ConfigSection> sections);

// The assignments with the value each change gives the configuration, or the first change that
// does not fit what it holds. Nothing when no assignment carries a change.
std::optional<std::variant<std::vector<FieldAssignment>, ConfigTextError>> carried_changes(
    std::span<const ConfigSection> sections, std::span<const FieldAssignment> assignments,
    const ConfigImage& image);

}  // namespace qv
