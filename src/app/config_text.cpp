#include "app/config_text.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "shell/image/area_table.h"
#include "shell/image/edat_map.h"

namespace qv {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::size_t edat_extent(const ConfigImage& image) {
  return std::size_t{edat::region} + region_length(image);
}

// Which EDAT bytes the fields own.
std::vector<bool> owned_mask(std::span<const ConfigSection> sections, std::size_t extent) {
  std::vector<bool> owned(extent, false);
  for (const ConfigSection& section : sections) {
    for (const ConfigField& field : section.fields) {
      for (std::size_t i = field.offset; i < std::size_t{field.offset} + field.length; ++i) {
        if (i < extent) owned[i] = true;
      }
    }
  }
  return owned;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// "[name]". Built by appending: g++ 12 at -O3 misreads a one-character literal concatenated in
// front of a string (-Wrestrict).
std::string section_line(std::string_view name) {
  std::string line(1, '[');
  line += name;
  line += ']';
  return line;
}

std::string section_names(std::span<const ConfigSection> sections) {
  std::string names;
  for (const ConfigSection& section : sections) {
    if (!names.empty()) names += ", ";
    names += section.name;
  }
  return names;
}

}  // namespace

std::vector<ConfigSection> config_sections(std::span<const EditorEntry> editors) {
  std::vector<ConfigSection> sections;
  for (const EditorEntry& entry : editors) {
    if (entry.fields) sections.push_back(entry.fields());
  }
  return sections;
}

std::size_t unowned_bytes(std::span<const ConfigSection> sections, const ConfigImage& image) {
  const std::vector<bool> owned = owned_mask(sections, edat_extent(image));
  return static_cast<std::size_t>(std::count(owned.begin(), owned.end(), false));
}

std::string dump_text(std::span<const ConfigSection> sections, const ConfigImage& image,
                      std::string_view file_name) {
  std::string text = "# The configuration of " + std::string(file_name) + "\n";
  text += "# " + std::to_string(unowned_bytes(sections, image)) +
          " bytes of EDAT belong to no field below; they are kept as they are.\n";
  for (const ConfigSection& section : sections) {
    text += '\n';
    text += section_line(section.name);
    text += '\n';
    for (const ConfigField& field : section.fields) {
      text += field.name + " = " + field.show(image) + "\n";
    }
  }
  return text;
}

std::string dump_json(std::span<const ConfigSection> sections, const ConfigImage& image,
                      std::string_view file_name) {
  std::string text = "{\n  \"file\": " + json_string(file_name) + ",\n";
  text += "  \"kept_bytes\": " + std::to_string(unowned_bytes(sections, image)) + ",\n";
  text += "  \"sections\": {";
  for (std::size_t s = 0; s < sections.size(); ++s) {
    text += s == 0 ? "\n" : ",\n";
    text += "    " + json_string(sections[s].name) + ": {";
    const auto& fields = sections[s].fields;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      text += f == 0 ? "\n" : ",\n";
      text += "      " + json_string(fields[f].name) + ": " + json_string(fields[f].show(image));
    }
    text += "\n    }";
  }
  return text + "\n  }\n}\n";
}

ParsedConfigText parse_config_text(std::string_view text, std::span<const ConfigSection> sections) {
  std::vector<FieldAssignment> assignments;
  std::map<std::pair<std::size_t, std::size_t>, int> named_on;
  std::optional<std::size_t> section;
  int line_number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim(text.substr(at, end - at));
    at = end + 1;
    ++line_number;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto found = std::find_if(sections.begin(), sections.end(), [line](const auto& s) {
        return line == section_line(s.name);
      });
      if (found == sections.end()) {
        return ConfigTextError{line_number,
                               "a section line, one of [" + section_names(sections) + "]"};
      }
      section = static_cast<std::size_t>(found - sections.begin());
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return ConfigTextError{line_number, "a line \"Name = Value\", a [section] line or a comment"};
    }
    if (!section) return ConfigTextError{line_number, "a [section] line before the first field"};
    const std::string_view name = trim(line.substr(0, equals));
    const auto& fields = sections[*section].fields;
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [name](const ConfigField& f) { return f.name == name; });
    if (field == fields.end()) {
      return ConfigTextError{line_number, "the name of a field of [" +
                                              std::string(sections[*section].name) + "], not \"" +
                                              std::string(name) + "\""};
    }
    const auto key = std::pair(*section, static_cast<std::size_t>(field - fields.begin()));
    if (const auto earlier = named_on.find(key); earlier != named_on.end()) {
      return ConfigTextError{line_number, "each field once; \"" + field->name +
                                              "\" was given on line " +
                                              std::to_string(earlier->second) + " already"};
    }
    named_on[key] = line_number;
    assignments.push_back(
        {line_number, key.first, key.second, std::string(trim(line.substr(equals + 1)))});
  }
  return assignments;
}

std::variant<int, ConfigTextError> apply_assignments(std::span<const ConfigSection> sections,
                                                     std::span<const FieldAssignment> assignments,
                                                     Configuration& config) {
  Configuration changed = config;
  int changes = 0;
  for (const FieldAssignment& a : assignments) {
    const ConfigField& field = sections[a.section].fields[a.field];
    if (field.show(changed.image) == a.value) continue;
    if (auto refused = field.apply(changed, a.value)) {
      return ConfigTextError{a.line, *refused + ", not \"" + a.value + "\""};
    }
    ++changes;
  }
  config = changed;
  return changes;
}

std::string config_differences(std::span<const ConfigSection> sections, const ConfigImage& a,
                               const ConfigImage& b) {
  std::string text;
  for (const ConfigSection& section : sections) {
    std::string lines;
    for (const ConfigField& field : section.fields) {
      const std::string left = field.show(a);
      const std::string right = field.show(b);
      if (left == right) continue;
      for (const auto& [sign, value] : {std::pair{'-', &left}, std::pair{'+', &right}}) {
        lines += sign;
        lines += field.name;
        lines += " = ";
        lines += *value;
        lines += '\n';
      }
    }
    if (lines.empty()) continue;
    text += section_line(section.name);
    text += '\n';
    text += lines;
  }
  const std::size_t extent = std::max(edat_extent(a), edat_extent(b));
  const std::vector<bool> owned = owned_mask(sections, extent);
  const auto bytes_a = a.edat_span(0, edat_extent(a));
  const auto bytes_b = b.edat_span(0, edat_extent(b));
  std::size_t differing = 0;
  for (std::size_t i = 0; i < extent; ++i) {
    if (owned[i]) continue;
    const bool in_a = i < bytes_a.size();
    const bool in_b = i < bytes_b.size();
    if (in_a != in_b || (in_a && bytes_a[i] != bytes_b[i])) ++differing;
  }
  if (differing != 0) {
    text += "# " + std::to_string(differing) +
            " bytes of EDAT that belong to no field differ as well\n";
  }
  return text;
}

}  // namespace qv
