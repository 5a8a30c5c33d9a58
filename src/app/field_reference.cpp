/*
 * Splits a name at its first dot and looks up the two parts in turn, the field only within the
 * section found, so that a refusal can say which part is unknown.
 */
#include "app/field_reference.h"

#include "app/config_text.h"
#include "app/shown_text.h"
#include "text/blanks.h"

namespace qv {

std::variant<FieldReference, std::string> find_field_reference(
    std::string_view name, std::span<const ConfigSection> sections) {
  // Section names hold no '.', so the first one ends the section's part.
  const std::size_t dot = name.find('.');
  // With no dot there is nothing to look up, and the refusal shows the whole name, since substr(0,
  // npos) takes all of it.
  const auto section =
      dot == std::string_view::npos ? std::nullopt : named_section(name.substr(0, dot), sections);
  if (!section) {
    return "no section " + shown_text(name.substr(0, dot), quoted_limit) + ", only " +
           section_names(sections);
  }
  // A dot was found if the section was, so dot + 1 stays within the name; "fonts.A.B " asks for
  // the field "A.B".
  const std::string_view field_name = trim_blanks(name.substr(dot + 1));
  const auto field = field_named(field_name, sections[*section]);
  if (!field) {
    return "no field " + shown_text(field_name, quoted_limit) + " in [" +
           std::string(sections[*section].name) + "]";
  }
  return FieldReference{*section, *field};
}

}  // namespace qv
