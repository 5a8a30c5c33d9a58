#include "app/config_patch.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/shown_text.h"
#include "text/blanks.h"
#include "text/number_text.h"

namespace qv {

namespace {

// A line of the diff without the blanks at its end and the CR of a CR LF line end; its first
// column, where the sign stands, is kept.
std::string_view diff_line(std::string_view line) {
  line = trim_trailing_blanks(line);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return trim_trailing_blanks(line);
}

// "-3,4" or "-3" of an "@@" line: where the hunk starts, from 0, and how many records it
// counts; a count of none places it behind the record numbered.
struct HunkRange {
  std::size_t start = 0;
  std::size_t count = 0;
};
std::optional<HunkRange> hunk_range(std::string_view word, char sign) {
  if (word.empty() || word.front() != sign) return std::nullopt;
  word.remove_prefix(1);
  const std::size_t comma = word.find(',');
  const auto first = read_decimal(word.substr(0, comma));
  const auto count = comma == std::string_view::npos ? std::optional<unsigned>(1)
                                                     : read_decimal(word.substr(comma + 1));
  if (!first || !count) return std::nullopt;
  if (*count != 0 && *first == 0) return std::nullopt;
  return HunkRange{*count == 0 ? *first : *first - 1, *count};
}

// An "@@" line: "@@", or "@@ -3,4 +3,5 @@" with what follows it passed over.
struct HunkLine {
  std::optional<HunkRange> left;
  std::optional<HunkRange> right;
};
std::optional<HunkLine> hunk_line(std::string_view line) {
  if (!line.starts_with("@@")) return std::nullopt;
  const std::vector<std::string_view> words = blank_separated(line.substr(2));
  if (words.empty() || (words.size() == 1 && words[0] == "@@")) return HunkLine{};
  if (words.size() < 3 || words[2] != "@@") return std::nullopt;
  HunkLine read{hunk_range(words[0], '-'), hunk_range(words[1], '+')};
  if (!read.left || !read.right) return std::nullopt;
  return read;
}

constexpr const char* hunk_form = "a line \"@@\" or \"@@ -FROM,COUNT +FROM,COUNT @@\"";

struct DiffReader {
  std::span<const ConfigSection> sections;
  std::vector<FieldAssignment> assignments;
  std::map<std::pair<std::size_t, std::size_t>, int> named_on;
  std::optional<std::size_t> section;
  // A "-" line waiting for its "+" line.
  std::optional<FieldAssignment> removed;
  // The field whose hunks the lines give, as the last assignment, and the counts of its hunk.
  bool in_records = false;
  std::optional<HunkLine> counts;

  FieldChange& change() { return *assignments.back().change; }

  // The field a line names in the current section, once in the whole diff.
  std::variant<std::size_t, ConfigTextError> field(int line, std::string_view name) {
    if (!section) return ConfigTextError{line, "a [section] line before the first field"};
    const ConfigSection& in = sections[*section];
    const auto index = field_named(name, in);
    if (!index) {
      return ConfigTextError{line, "the name of a field of [" + std::string(in.name) + "], not " +
                                       shown_text(name, quoted_limit)};
    }
    const auto key = std::pair(*section, *index);
    if (const auto earlier = named_on.find(key); earlier != named_on.end()) {
      return ConfigTextError{line, "each field once; \"" + in.fields[*index].name +
                                       "\" was given on line " + std::to_string(earlier->second) +
                                       " already"};
    }
    named_on[key] = line;
    return *index;
  }

  // The end of a hunk: its records as many as its "@@" line counts.
  std::optional<ConfigTextError> close_hunk() {
    if (!in_records || change().hunks.empty()) return std::nullopt;
    const RecordHunk& hunk = change().hunks.back();
    std::size_t before = 0;
    std::size_t after = 0;
    bool changes = false;
    for (const ChangedRecord& record : hunk.records) {
      before += record.sign != '+' ? 1 : 0;
      after += record.sign != '-' ? 1 : 0;
      changes = changes || record.sign != ' ';
    }
    if (!changes) return ConfigTextError{hunk.line, "a \"-\" or \"+\" record behind this line"};
    if (counts && counts->left &&
        (before != counts->left->count || after != counts->right->count)) {
      return ConfigTextError{hunk.line, "as many records behind this line as it counts, " +
                                            std::to_string(counts->left->count) + " before and " +
                                            std::to_string(counts->right->count) + " after, not " +
                                            std::to_string(before) + " and " +
                                            std::to_string(after)};
    }
    return std::nullopt;
  }

  // The end of a field's records, at a line that is none of them.
  std::optional<ConfigTextError> close_records() {
    if (!in_records) return std::nullopt;
    if (auto error = close_hunk()) return error;
    in_records = false;
    if (change().hunks.empty()) {
      return ConfigTextError{assignments.back().line, "an \"@@\" line and the records changed"};
    }
    return std::nullopt;
  }

  std::optional<ConfigTextError> record(int line, char sign, std::string_view rest) {
    if (!in_records) {
      return ConfigTextError{line, "a record of a list only behind a line \" Name =\""};
    }
    if (change().hunks.empty()) {
      return ConfigTextError{line, std::string(hunk_form) + " before the records"};
    }
    change().hunks.back().records.push_back({sign, std::string(rest.substr(1))});
    return std::nullopt;
  }

  std::optional<ConfigTextError> hunk(int line, std::string_view text) {
    if (!in_records) return ConfigTextError{line, "an \"@@\" line only behind a line \" Name =\""};
    if (auto error = close_hunk()) return error;
    counts = hunk_line(text);
    if (!counts) return ConfigTextError{line, hunk_form};
    RecordHunk& added = change().hunks.emplace_back();
    added.line = line;
    if (counts->left) {
      added.left_start = counts->left->start;
      added.right_start = counts->right->start;
    }
    return std::nullopt;
  }

  // " Name =": the hunks of its value follow.
  std::optional<ConfigTextError> records_of(int line, std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || !trim_blanks(text.substr(equals + 1)).empty()) {
      return ConfigTextError{line, "a line \" Name =\" before the records of a list"};
    }
    const auto index = field(line, trim_blanks(text.substr(0, equals)));
    if (const auto* error = std::get_if<ConfigTextError>(&index)) return *error;
    FieldAssignment& a = assignments.emplace_back();
    a.line = line;
    a.section = *section;
    a.field = std::get<std::size_t>(index);
    a.change = FieldChange{true, {}, {}, {}};
    in_records = true;
    return std::nullopt;
  }

  // "-Name = Value" or "+Name = Value", the "+" line right behind its "-" line.
  std::optional<ConfigTextError> one_line(int line, char sign, std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
      return ConfigTextError{line, std::string("a line \"") + sign + "Name = Value\""};
    }
    const std::string_view name = trim_blanks(text.substr(0, equals));
    const std::string value(trim_blanks(text.substr(equals + 1)));
    if (sign == '-') {
      const auto index = field(line, name);
      if (const auto* error = std::get_if<ConfigTextError>(&index)) return *error;
      removed = FieldAssignment{line, *section, std::get<std::size_t>(index), {}, {}};
      removed->change = FieldChange{false, value, {}, {}};
      return std::nullopt;
    }
    const ConfigField& wanted = sections[removed->section].fields[removed->field];
    if (!section || *section != removed->section ||
        field_named(name, sections[*section]) != std::optional(removed->field)) {
      return ConfigTextError{line, "a line \"+" + wanted.name + " = Value\" behind line " +
                                       std::to_string(removed->line)};
    }
    removed->value = value;
    removed->change->to = value;
    assignments.push_back(std::move(*removed));
    removed.reset();
    return std::nullopt;
  }

  std::optional<ConfigTextError> read(int line, std::string_view text) {
    if (text.find('\r') != std::string_view::npos) {
      return ConfigTextError{line, "line ends of LF or CR LF, not of CR alone"};
    }
    const std::string_view rest = text.empty() ? text : trim_blanks(text.substr(1));
    const char sign = text.empty() ? ' ' : text.front();
    const bool is_record = (sign == ' ' || sign == '-' || sign == '+') && rest.starts_with('|');
    // A "-" line is followed by its "+" line.
    if (removed && (sign != '+' || is_record || text.starts_with("+++"))) {
      const ConfigField& wanted = sections[removed->section].fields[removed->field];
      return ConfigTextError{line, "a line \"+" + wanted.name + " = Value\" behind line " +
                                       std::to_string(removed->line)};
    }
    if (is_record) return record(line, sign, rest);
    if (text.starts_with('@')) return hunk(line, text);
    if (trim_blanks(text).empty()) return std::nullopt;
    if (auto error = close_records()) return error;
    if (text.starts_with("---") || text.starts_with("+++") || text.starts_with('#')) {
      return std::nullopt;
    }
    if (sign == '-' || (sign == '+' && removed)) return one_line(line, sign, text.substr(1));
    if (sign == '+') {
      return ConfigTextError{line, "a line \"-Name = Value\" before the line \"+Name = Value\""};
    }
    if (sign == '[') {
      const bool closed = text.size() >= 2 && text.back() == ']';
      section = closed ? named_section(text.substr(1, text.size() - 2), sections) : std::nullopt;
      if (!section) {
        return ConfigTextError{line, "a section line, one of [" + section_names(sections) + "]"};
      }
      return std::nullopt;
    }
    if (sign == ' ') return records_of(line, rest);
    return ConfigTextError{line,
                           "a line of a diff: \"-\", \"+\" or \" \" before a field or a record, "
                           "a [section] line, an \"@@\" line or a comment"};
  }
};

}  // namespace

bool is_config_diff(std::string_view text) {
  text = without_byte_order_mark(text);
  for (std::size_t at = 0; at < text.size();) {
    const char first = text[at];
    if (first == '-' || first == '+' || first == '@') return true;
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

ParsedConfigText parse_config_diff(std::string_view text, std::span<const ConfigSection> sections) {
  text = without_byte_order_mark(text);
  DiffReader reader{sections, {}, {}, {}, {}, false, {}};
  int line_number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = diff_line(text.substr(at, end - at));
    at = end + 1;
    if (auto error = reader.read(++line_number, line)) return *error;
  }
  if (reader.removed) {
    const ConfigField& wanted = sections[reader.removed->section].fields[reader.removed->field];
    return ConfigTextError{line_number, "a line \"+" + wanted.name + " = Value\" behind line " +
                                            std::to_string(reader.removed->line)};
  }
  if (auto error = reader.close_records()) return *error;
  return std::move(reader.assignments);
}

std::optional<std::variant<std::vector<FieldAssignment>, ConfigTextError>> carried_changes(
    std::span<const ConfigSection> sections, std::span<const FieldAssignment> assignments,
    const ConfigImage& image) {
  if (std::none_of(assignments.begin(), assignments.end(),
                   [](const FieldAssignment& a) { return a.change.has_value(); })) {
    return std::nullopt;
  }
  std::vector<FieldAssignment> carried(assignments.begin(), assignments.end());
  for (FieldAssignment& a : carried) {
    if (!a.change) continue;
    const ConfigSection& section = sections[a.section];
    const ConfigField& field = section.fields[a.field];
    // Built by appending: g++ 12 at -O3 misreads a literal in front of a string (-Wrestrict).
    std::string name(1, '[');
    name += section.name;
    name += "] ";
    name += field.name;
    auto value = changed_value(*a.change, field.show(image), name, a.line);
    if (const auto* refused = std::get_if<ChangeRefusal>(&value)) {
      return ConfigTextError{refused->line, refused->expected};
    }
    a.value = std::move(std::get<std::string>(value));
  }
  return carried;
}

}  // namespace qv
