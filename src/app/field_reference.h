#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "text/config_fields.h"

namespace qv {

// One field named on the command line, as "section.Field Name" of a dump's lines: the section
// as in its line without the brackets, the field as in front of its "=".
struct FieldReference {
  std::size_t section = 0;
  std::size_t field = 0;
};

// The field a name gives: the section is the one whose name and a '.' begin it, so that a field
// name may hold dots and blanks; the field name is read without the blanks at its ends, as a
// text's line is. A name that fits none gives the words that say which part is unknown.
std::variant<FieldReference, std::string> find_field_reference(
    std::string_view name, std::span<const ConfigSection> sections);

}  // namespace qv
