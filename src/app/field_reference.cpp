#include "app/field_reference.h"

#include <algorithm>

#include "app/config_text.h"
#include "app/shown_text.h"
#include "text/blanks.h"

namespace qv {

namespace {

// Enough of a mistyped name to find it by.
constexpr std::size_t quoted_limit = 60;

}  // namespace

std::variant<FieldReference, std::string> find_field_reference(
    std::string_view name, std::span<const ConfigSection> sections) {
  const auto section = std::find_if(sections.begin(), sections.end(), [name](const auto& s) {
    return name.size() > s.name.size() && name.starts_with(s.name) && name[s.name.size()] == '.';
  });
  if (section == sections.end()) {
    return "no section " + shown_text(name.substr(0, name.find('.')), quoted_limit) + ", only " +
           section_names(sections);
  }
  const std::string_view field_name = trim_blanks(name.substr(section->name.size() + 1));
  const auto& fields = section->fields;
  const auto field = std::find_if(fields.begin(), fields.end(),
                                  [field_name](const auto& f) { return f.name == field_name; });
  if (field == fields.end()) {
    return "no field " + shown_text(field_name, quoted_limit) + " in [" +
           std::string(section->name) + "]";
  }
  return FieldReference{static_cast<std::size_t>(section - sections.begin()),
                        static_cast<std::size_t>(field - fields.begin())};
}

}  // namespace qv
