#include "app/config_text.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "app/config_patch.h"
#include "app/shown_text.h"
#include "image/area_table.h"
#include "image/edat_map.h"
#include "text/blanks.h"
#include "text/line_matching.h"
#include "text/name_matching.h"
#include "text/value_lines.h"

namespace qv {

std::string_view trimmed_line(std::string_view line) {
  line = trim_trailing_blanks(line);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return trim_blanks(line);
}

std::vector<char> fixed_field_bytes(std::span<const ConfigSection> sections) {
  std::vector<char> owned(edat::region, 0);
  for (const ConfigSection& section : sections) {
    for (const ConfigField& field : section.fields) {
      if (field.area || field.offset >= owned.size()) continue;
      const std::size_t length = std::min<std::size_t>(field.length, owned.size() - field.offset);
      std::fill_n(owned.begin() + field.offset, length, 1);
    }
  }
  return owned;
}

namespace {

// Which bytes of EDAT's fixed part the fields own, a char each rather than a bit, as every dump
// counts them again. The area table counts as owned: it follows the areas' lengths, which the
// area operations keep right.
std::vector<char> owned_fixed(std::span<const ConfigSection> sections) {
  std::vector<char> owned = fixed_field_bytes(sections);
  std::fill(owned.begin() + edat::area_start, owned.end(), 1);
  return owned;
}

// How far into each variable area the fields leave its bytes unshown: the whole area when no
// field shows it, else the first bytes before any field's own.
std::array<std::size_t, edat::areas> unshown_heads(std::span<const ConfigSection> sections,
                                                   const ConfigImage& image) {
  std::array<std::size_t, edat::areas> heads{};
  // Each head starts as the whole area and can only shrink. In an area of 40 bytes with fields
  // starting at 10 and 6 it ends as 6; a field starting at 50 would leave it at 40. Bytes behind
  // the lowest start count as shown.
  for (std::size_t i = 0; i < edat::areas; ++i) heads.at(i) = area_length(image, i);
  for (const ConfigSection& section : sections) {
    for (const ConfigField& field : section.fields) {
      if (!field.area) continue;
      std::size_t& head = heads.at(static_cast<std::size_t>(*field.area));
      head = std::min<std::size_t>(head, field.area_from);
    }
  }
  return heads;
}

// One line of a value of several lines, behind its diff sign (none in a dump).
void append_value_line(std::string& text, std::string_view sign, std::string_view body) {
  text += sign;
  text += "  |";
  text += body;
  text += '\n';
}

// "Name = Value", or for a value of several lines "Name =" and a line "  |..." for each, at the
// end of a text: a dump's lines go straight into it.
void append_field_lines(std::string& text, std::string_view sign, std::string_view name,
                        std::string_view value) {
  text += sign;
  text += name;
  if (value.find('\n') == std::string_view::npos) {
    text += " = ";
    text += value;
    text += '\n';
    return;
  }
  text += " =\n";
  for (const std::string_view line : value_lines(value)) append_value_line(text, sign, line);
}

// How many unchanged records a diff writes on each side of a change of a list, so that --apply
// finds where to carry it in a list that differs elsewhere.
constexpr std::size_t context_records = 1;

// One line of two lists in a diff's order: ' ' kept, '-' only in the left, '+' only in the
// right; and how many lines of each list come before it.
struct DiffStep {
  char sign = ' ';
  std::string_view line;
  std::size_t left = 0;
  std::size_t right = 0;
};

// "-3,4" of an "@@" line: where a hunk's lines start, from 1 (the line before them when there
// are none), and how many there are.
std::string hunk_range(char sign, std::size_t before, std::size_t count) {
  return sign + std::to_string(count == 0 ? before : before + 1) + "," + std::to_string(count);
}

// The lines of two values of several lines that differ, "-" and "+" in the order a unified diff
// gives them, under a context line naming the field: each run of changes after an "@@" line
// that says where it stands, with the unchanged lines next to it.
std::string value_line_differences(std::string_view name, std::string_view left,
                                   std::string_view right) {
  const std::vector<std::string_view> a = value_lines(left);
  const std::vector<std::string_view> b = value_lines(right);
  std::vector<MatchedLine> matches = matched_lines(a, b);
  matches.push_back({a.size(), b.size()});
  std::vector<DiffStep> steps;
  std::size_t i = 0;
  std::size_t j = 0;
  for (const MatchedLine& match : matches) {
    for (; i < match.left; ++i) steps.push_back({'-', a[i], i, j});
    for (; j < match.right; ++j) steps.push_back({'+', b[j], i, j});
    if (i < a.size()) steps.push_back({' ', a[i], i, j});
    ++i;
    ++j;
  }
  std::string text = " ";
  text += name;
  text += " =\n";
  for (std::size_t at = 0; at < steps.size();) {
    if (steps[at].sign == ' ') {
      ++at;
      continue;
    }
    // A hunk runs from the context before its first change to the context after its last,
    // joining the changes that no more than twice the context lines keep apart.
    const std::size_t from = at >= context_records ? at - context_records : 0;
    std::size_t end = at;
    for (std::size_t kept = 0; end < steps.size() && kept <= 2 * context_records; ++end) {
      kept = steps[end].sign == ' ' ? kept + 1 : 0;
    }
    std::size_t to = end;
    while (to > at && steps[to - 1].sign == ' ') --to;
    to = std::min(steps.size(), to + context_records);
    std::size_t left_count = 0;
    std::size_t right_count = 0;
    for (std::size_t k = from; k < to; ++k) {
      left_count += steps[k].sign != '+' ? 1 : 0;
      right_count += steps[k].sign != '-' ? 1 : 0;
    }
    text += "@@ " + hunk_range('-', steps[from].left, left_count) + " " +
            hunk_range('+', steps[from].right, right_count) + " @@\n";
    for (std::size_t k = from; k < to; ++k) {
      append_value_line(text, std::string_view(&steps[k].sign, 1), steps[k].line);
    }
    at = to;
  }
  return text;
}

// "[name]" and its line end, at the end of a text. Built by appending: g++ 12 at -O3 misreads a
// one-character literal concatenated in front of a string (-Wrestrict).
void append_section_line(std::string& text, std::string_view name) {
  text += '[';
  text += name;
  text += "]\n";
}

// Other spellings of a section's name: the screens write "Color", so a user may well too.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> section_aliases = {{
    {"colors", "colours"},
}};

// Puts one value in place by its field's rule: true when it changed the field, false when the
// field shows that value already.
// A backup's values go back by the field's restore, where it has one; an edit's by its apply.
std::variant<bool, ConfigTextError> apply_one(std::span<const ConfigSection> sections,
                                              const FieldAssignment& a, Configuration& config,
                                              bool backup) {
  const ConfigField& field = sections[a.section].fields[a.field];
  // A value of one line is read back without the blanks at its ends.
  const std::string shown = field.show(config.image);
  if (shown.find('\n') == std::string::npos ? trim_blanks(shown) == a.value : shown == a.value) {
    return false;
  }
  const auto& put = backup && field.restore ? field.restore : field.apply;
  if (auto refused = put(config, a.value)) {
    // A value of several lines is not quoted back: the field's own words say which of its
    // lines is wrong.
    if (a.value.find('\n') != std::string::npos) return ConfigTextError{a.line, *refused};
    return ConfigTextError{a.line, *refused + ", not " + shown_text(a.value, quoted_limit)};
  }
  return true;
}

using FieldKey = std::pair<std::size_t, std::size_t>;

// Whether the bytes a field owns are the same in two images: its run of the fixed part, or its
// whole area. What a field shows comes from those bytes, so a field whose bytes are the same
// shows the same, and need not be formatted to find that out.
bool same_owned_bytes(const ConfigField& field, const ConfigImage& a, const ConfigImage& b) {
  if (field.area) return std::ranges::equal(area_bytes(a, *field.area), area_bytes(b, *field.area));
  return std::ranges::equal(a.edat_span(field.offset, field.length),
                            b.edat_span(field.offset, field.length));
}

// What a field that no other field decides shows after its own line.
using KeptValues = std::map<FieldKey, std::string>;

// Such a field keeps what it shows unless the text names it, and then what its own line gave
// it, so that nothing is lost that the text does not say (a sequence given as absent ends its
// table, and would take the sequences behind it along). The first line after which one shows
// otherwise is refused, naming the first of them and how many there are.
std::optional<ConfigTextError> lost_change(std::span<const ConfigSection> sections,
                                           std::span<const FieldAssignment> assignments,
                                           const KeptValues& given, const Configuration& before,
                                           const Configuration& after, bool backup) {
  std::map<FieldKey, int> named_on;
  for (const FieldAssignment& a : assignments) named_on[{a.section, a.field}] = a.line;
  std::optional<FieldKey> first;
  std::string first_kept;
  std::size_t count = 0;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    for (std::size_t f = 0; f < sections[s].fields.size(); ++f) {
      const ConfigField& field = sections[s].fields[f];
      if (!field.changes_only_when_named) continue;
      const auto own = given.find({s, f});
      // Only a field whose bytes changed can show otherwise than it did.
      if (own == given.end() && same_owned_bytes(field, before.image, after.image)) continue;
      std::string kept = own != given.end() ? own->second : field.show(before.image);
      if (field.show(after.image) == kept) continue;
      if (count++ == 0) {
        first = FieldKey{s, f};
        first_kept = std::move(kept);
      }
    }
  }
  if (!first) return std::nullopt;
  const ConfigField& field = sections[first->first].fields[first->second];
  const auto own = named_on.find(*first);
  const int own_line = own != named_on.end() ? own->second : 0;
  std::string expected = "a value that changes no other field than its own; this one changes ";
  expected += count == 1 ? "\"" : std::to_string(count) + " of them, the first \"";
  expected += field.name + "\"";
  const std::string now = field.show(after.image);
  if (now.size() <= quoted_limit && now.find('\n') == std::string::npos) {
    expected += ", to \"" + now + "\"";
  }
  if (own_line != 0) {
    expected += ", whose value line " + std::to_string(own_line) + " gave";
  } else {
    expected += count == 1 ? ", which the text does not name: give it its value as well"
                           : ", which the text does not name: give each its value as well";
  }
  Configuration replay = before;
  for (const FieldAssignment& a : assignments) {
    (void)apply_one(sections, a, replay, backup);
    if (a.line >= own_line && field.show(replay.image) != first_kept) {
      return ConfigTextError{a.line, expected};
    }
  }
  return ConfigTextError{assignments.back().line, expected};
}

}  // namespace

std::string section_names(std::span<const ConfigSection> sections) {
  std::string names;
  for (const ConfigSection& section : sections) {
    if (!names.empty()) names += ", ";
    names += section.name;
  }
  return names;
}

std::string did_you_mean(std::string_view name, std::span<const std::string_view> names,
                         std::string_view before, std::string_view after) {
  const auto closest = closest_name(name, names);
  if (!closest) return {};
  std::string text = " (did you mean ";
  text += before;
  text += names[*closest];
  text += after;
  text += "?)";
  return text;
}

std::optional<std::size_t> named_section(std::string_view name,
                                         std::span<const ConfigSection> sections) {
  for (const auto& [alias, meant] : section_aliases) {
    if (same_letters(name, alias)) name = meant;
  }
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (same_letters(name, sections[i].name)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> field_named(std::string_view name, const ConfigSection& section) {
  const auto& fields = section.fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == name) return i;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (same_letters(fields[i].name, name)) return i;
  }
  return std::nullopt;
}

std::string field_text(const ConfigSection& section, const ConfigField& field,
                       std::string_view value) {
  std::string text;
  append_section_line(text, section.name);
  append_field_lines(text, "", field.name, value);
  return text;
}

std::vector<ConfigSection> config_sections(std::span<const EditorEntry> editors) {
  return config_sections(editors, std::vector<bool>(editors.size(), true));
}

std::vector<ConfigSection> config_sections(std::span<const EditorEntry> editors,
                                           const std::vector<bool>& wanted) {
  std::vector<ConfigSection> sections;
  sections.reserve(editors.size());
  for (std::size_t i = 0; i < editors.size() && i < wanted.size(); ++i) {
    if (editors[i].fields && wanted[i]) sections.push_back(editors[i].fields());
  }
  return sections;
}

std::size_t unowned_bytes(std::span<const ConfigSection> sections, const ConfigImage& image) {
  const std::vector<char> fixed = owned_fixed(sections);
  std::size_t count = static_cast<std::size_t>(std::count(fixed.begin(), fixed.end(), 0));
  for (const std::size_t head : unshown_heads(sections, image)) count += head;
  return count;
}

// The file's name stays out of the text, so that the dumps of two copies differ only where
// their configurations do, for a diff of dumps as for --diff.
std::string dump_text(std::span<const ConfigSection> sections, const ConfigImage& image) {
  std::string text;
  append_dump_text(text, sections, image);
  return text;
}

void append_dump_text(std::string& text, std::span<const ConfigSection> sections,
                      const ConfigImage& image) {
  text += "# The configuration of a Quorvel executable\n# ";
  text += std::to_string(unowned_bytes(sections, image));
  text += " bytes of EDAT belong to no field below; they are kept as they are.\n";
  for (const ConfigSection& section : sections) {
    text += '\n';
    append_section_text(text, section, image);
  }
}

std::string section_text(const ConfigSection& section, const ConfigImage& image) {
  std::string text;
  append_section_text(text, section, image);
  return text;
}

void append_section_text(std::string& text, const ConfigSection& section,
                         const ConfigImage& image) {
  append_section_line(text, section.name);
  for (const ConfigField& field : section.fields) {
    append_field_lines(text, "", field.name, field.show(image));
  }
}

ParsedConfigText parse_config_text(std::string_view text, std::span<const ConfigSection> sections) {
  if (is_config_diff(text)) return parse_config_diff(text, sections);
  std::vector<FieldAssignment> assignments;
  std::map<std::pair<std::size_t, std::size_t>, int> named_on;
  std::optional<std::size_t> section;
  int line_number = 0;
  // A field line with nothing behind its "=" takes the "|" lines that follow as its value.
  bool continuing = false;
  text = without_byte_order_mark(text);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed_line(text.substr(at, end - at));
    at = end + 1;
    ++line_number;
    // A CR inside a line would hide the lines behind it in this one, a comment line swallowing
    // them all: a text with CR alone as its line ends, as an old editor may save it, is refused
    // rather than read in part.
    if (line.find('\r') != std::string_view::npos) {
      return ConfigTextError{line_number, "line ends of LF or CR LF, not of CR alone"};
    }
    if (!line.empty() && line.front() == '|') {
      if (!continuing) {
        return ConfigTextError{line_number, "a \"|\" line only behind a line \"Name =\""};
      }
      std::string& value = assignments.back().value;
      if (assignments.back().line != line_number - 1 || !value.empty()) value += '\n';
      value += line.substr(1);
      continue;
    }
    continuing = false;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      const bool closed = line.size() >= 2 && line.back() == ']';
      const std::string_view name = closed ? line.substr(1, line.size() - 2) : std::string_view{};
      section = closed ? named_section(name, sections) : std::nullopt;
      if (!section) {
        std::vector<std::string_view> names;
        names.reserve(sections.size());
        for (const ConfigSection& s : sections) names.push_back(s.name);
        return ConfigTextError{line_number, "a section line, one of [" + section_names(sections) +
                                                "]" + did_you_mean(name, names, "[", "]")};
      }
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return ConfigTextError{line_number, "a line \"Name = Value\", a [section] line or a comment"};
    }
    if (!section) return ConfigTextError{line_number, "a [section] line before the first field"};
    const std::string_view name = trim_blanks(line.substr(0, equals));
    const auto& fields = sections[*section].fields;
    const std::optional<std::size_t> index = field_named(name, sections[*section]);
    if (!index) {
      std::vector<std::string_view> names;
      names.reserve(fields.size());
      for (const ConfigField& f : fields) names.push_back(f.name);
      return ConfigTextError{line_number, "the name of a field of [" +
                                              std::string(sections[*section].name) + "], not " +
                                              shown_text(name, quoted_limit) +
                                              did_you_mean(name, names, "\"", "\"")};
    }
    const ConfigField* const field = &fields[*index];
    const auto key = std::pair(*section, *index);
    if (const auto earlier = named_on.find(key); earlier != named_on.end()) {
      return ConfigTextError{line_number, "each field once; \"" + field->name +
                                              "\" was given on line " +
                                              std::to_string(earlier->second) + " already"};
    }
    named_on[key] = line_number;
    assignments.push_back(
        {line_number, key.first, key.second, std::string(trim_blanks(line.substr(equals + 1)))});
    continuing = assignments.back().value.empty();
  }
  return assignments;
}

std::variant<int, ConfigTextError> apply_assignments(std::span<const ConfigSection> sections,
                                                     std::span<const FieldAssignment> assignments,
                                                     Configuration& config) {
  // A diff's changes become values by what this file holds.
  const auto carried = carried_changes(sections, assignments, config.image);
  if (carried) {
    if (const auto* refused = std::get_if<ConfigTextError>(&*carried)) return *refused;
    assignments = std::get<std::vector<FieldAssignment>>(*carried);
  }
  // The values go straight into the configuration, and a refusal puts back what it was.
  const Configuration before = config;
  int changes = 0;
  KeptValues given;
  // A text that names every field, as a dump does, is a backup: its values go back as a restore
  // puts a file back. A text that leaves one out is an edit, held to the editors' rules.
  std::size_t fields = 0;
  for (const ConfigSection& section : sections) fields += section.fields.size();
  std::set<FieldKey> named;
  for (const FieldAssignment& a : assignments) named.insert({a.section, a.field});
  const bool backup = named.size() == fields;
  for (const FieldAssignment& a : assignments) {
    const auto applied = apply_one(sections, a, config, backup);
    if (const auto* refused = std::get_if<ConfigTextError>(&applied)) {
      config = before;
      return *refused;
    }
    if (std::get<bool>(applied)) ++changes;
    const ConfigField& field = sections[a.section].fields[a.field];
    if (field.changes_only_when_named) given[{a.section, a.field}] = field.show(config.image);
  }
  if (auto lost = lost_change(sections, assignments, given, before, config, backup)) {
    config = before;
    return *lost;
  }
  return changes;
}

std::string config_differences(std::span<const ConfigSection> sections, const ConfigImage& a,
                               const ConfigImage& b) {
  std::string text;
  for (const ConfigSection& section : sections) text += section_differences(section, a, b);
  const std::vector<char> fixed = owned_fixed(sections);
  const auto fixed_a = a.edat_span(0, edat::region);
  const auto fixed_b = b.edat_span(0, edat::region);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    if (!fixed[i] && fixed_a[i] != fixed_b[i]) ++differing;
  }
  // The bytes of an area that no field shows are compared by their contents, wherever the area
  // lies.
  const auto heads_a = unshown_heads(sections, a);
  const auto heads_b = unshown_heads(sections, b);
  for (std::size_t i = 0; i < edat::areas; ++i) {
    const auto in_a = a.target_span(area_start(a, i), heads_a.at(i));
    const auto in_b = b.target_span(area_start(b, i), heads_b.at(i));
    const std::size_t common = std::min(in_a.size(), in_b.size());
    differing += std::max(in_a.size(), in_b.size()) - common;
    for (std::size_t k = 0; k < common; ++k) differing += in_a[k] != in_b[k] ? 1 : 0;
  }
  if (differing != 0) {
    text += "# " + std::to_string(differing) +
            " bytes of EDAT that belong to no field differ as well\n";
  }
  return text;
}

std::string section_differences(const ConfigSection& section, const ConfigImage& a,
                                const ConfigImage& b) {
  std::string lines;
  for (const ConfigField& field : section.fields) {
    const std::string left = field.show(a);
    const std::string right = field.show(b);
    if (left == right) continue;
    if (left.find('\n') != std::string::npos || right.find('\n') != std::string::npos) {
      lines += value_line_differences(field.name, left, right);
      continue;
    }
    append_field_lines(lines, "-", field.name, left);
    append_field_lines(lines, "+", field.name, right);
  }
  if (lines.empty()) return lines;
  std::string text;
  append_section_line(text, section.name);
  text += lines;
  return text;
}

}  // namespace qv
