#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/field_change.h"
#include "shell/editor.h"
#include "text/config_fields.h"

namespace qv {

// The sections of the editors that describe their fields, in the editor list's order.
std::vector<ConfigSection> config_sections(std::span<const EditorEntry> editors);
// The same for the editors wanted (by their places in the list) alone.
std::vector<ConfigSection> config_sections(std::span<const EditorEntry> editors,
                                           const std::vector<bool>& wanted);

// A line of a text to apply without its blanks, and without the CR of a CR LF line end.
std::string_view trimmed_line(std::string_view line);

// Which bytes of EDAT's fixed part the sections' fields of the fixed part hold, a char each; the
// area table is not among them.
std::vector<char> fixed_field_bytes(std::span<const ConfigSection> sections);

// The sections' names, ", " between two, for a message that lists them.
std::string section_names(std::span<const ConfigSection> sections);

// " (did you mean \"NAME\"?)" after a refusal of a name, the nearest of `names` between
// `before` and `after`; nothing when no name is near.
std::string did_you_mean(std::string_view name, std::span<const std::string_view> names,
                         std::string_view before, std::string_view after);

// The section a name names, in any case of its letters or by another spelling of it ("colors").
std::optional<std::size_t> named_section(std::string_view name,
                                         std::span<const ConfigSection> sections);
// The field of a section a name names: its own spelling first, then any case of its letters,
// so that a section whose names differ only in case would still reach each of them.
std::optional<std::size_t> field_named(std::string_view name, const ConfigSection& section);

// A text to apply that gives one field one value, its lines as a dump writes them.
std::string field_text(const ConfigSection& section, const ConfigField& field,
                       std::string_view value);

// The EDAT bytes, fixed part and variable region, that no field of these sections owns.
std::size_t unowned_bytes(std::span<const ConfigSection> sections, const ConfigImage& image);

// The configuration as text: a [section] line per editor and a "Name = Value" line per field,
// after comment lines that say what the text is and how many bytes are kept without being shown.
// The file's name is not among them.
std::string dump_text(std::span<const ConfigSection> sections, const ConfigImage& image);
// One section of that text: its [section] line and its field lines.
std::string section_text(const ConfigSection& section, const ConfigImage& image);
// The same two texts added to the end of a text, so that a dump of many files makes each in the
// room the one before it left.
void append_dump_text(std::string& text, std::span<const ConfigSection> sections,
                      const ConfigImage& image);
void append_section_text(std::string& text, const ConfigSection& section, const ConfigImage& image);
// The same as one JSON object, which names the file as well, each value of its field's JSON
// type (ConfigField::json; parse_config_json reads it back); with only_section, of that section
// alone, and with one_line on a single line, as one of a stream of them.
std::string dump_json(std::span<const ConfigSection> sections, const ConfigImage& image,
                      std::string_view file_name, std::string_view only_section = {},
                      bool one_line = false);
// The same added to the end of a text, as the dump of many files writes each.
void append_dump_json(std::string& text, std::span<const ConfigSection> sections,
                      const ConfigImage& image, std::string_view file_name,
                      std::string_view only_section, bool one_line);

// One "Name = Value" line of a text to apply.
struct FieldAssignment {
  int line = 0;
  std::size_t section = 0;
  std::size_t field = 0;
  std::string value;
  // Read from a diff: the change the value is worked out from, for each file by what it holds.
  std::optional<FieldChange> change{};
};
struct ConfigTextError {
  int line = 0;
  std::string expected;
};
using ParsedConfigText = std::variant<std::vector<FieldAssignment>, ConfigTextError>;

// Reads a dump, whole or a part of one; every field it names must exist and be named once. A
// diff is read as one (see parse_config_diff).
// A byte-order mark before it is skipped, and names are found in any case of their letters
// ("[colors]" for "[colours]" too); a name not found is answered with the nearest one.
ParsedConfigText parse_config_text(std::string_view text, std::span<const ConfigSection> sections);

// Gives the fields their values by each field's own rule; a value equal to what the file holds
// changes nothing. On the first refusal the configuration is left as it was. Assignments to
// every field of the sections are a backup, put back as a restore would (ConfigField::restore).
std::variant<int, ConfigTextError> apply_assignments(std::span<const ConfigSection> sections,
                                                     std::span<const FieldAssignment> assignments,
                                                     Configuration& config);

// The fields whose values differ, as "-" and "+" dump lines under their section lines, and a
// comment with the count of unshown EDAT bytes that differ. Empty when nothing differs.
std::string config_differences(std::span<const ConfigSection> sections, const ConfigImage& a,
                               const ConfigImage& b);
// The fields of one section whose values differ, under its section line; empty when none.
std::string section_differences(const ConfigSection& section, const ConfigImage& a,
                                const ConfigImage& b);

}  // namespace qv
