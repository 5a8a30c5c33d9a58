#include "app/config_json.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/json_writer.h"
#include "app/shown_text.h"
#include "text/blanks.h"
#include "text/json_form.h"
#include "text/name_matching.h"
#include "text/value_lines.h"

namespace qv {

namespace {

using Json = nlohmann::ordered_json;

// The dump nests a record in a list in a field in a section in the document; a text nested
// deeper is no dump, and is refused before its depth costs anything.
constexpr std::size_t deepest_nesting = 8;

std::uint64_t plain_number(std::string_view digits) {
  std::uint64_t number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;
}

// ---- The dump's side: a field's value as its JSON form types it.

void append_lines(JsonWriter& json, std::string_view value) {
  json.open_array();
  if (!value.empty()) {
    for (const std::string_view line : value_lines(value)) json.string(line);
  }
  json.close_array();
}

void append_record(JsonWriter& json, const RecordShape& shape, std::string_view line) {
  const auto members = split_record(shape, line);
  if (!members) {
    json.string(line);
    return;
  }
  json.open_object();
  for (std::size_t k = 0; k < members->size(); ++k) {
    json.name(shape.members[k].name);
    const std::string& text = (*members)[k];
    if (shape.members[k].number) {
      json.number(plain_number(text));
    } else {
      json.string(text);
    }
  }
  json.close_object();
}

void append_value(JsonWriter& json, const FieldJson& form, std::string_view value) {
  switch (form.form) {
    case JsonForm::number:
      if (is_plain_number(value)) {
        json.number(plain_number(value));
        return;
      }
      break;
    case JsonForm::on_off:
      if (value == "On" || value == "Off") {
        json.boolean(value == "On");
        return;
      }
      break;
    case JsonForm::lines:
      append_lines(json, value);
      return;
    case JsonForm::records:
      json.open_array();
      if (!value.empty()) {
        for (const std::string_view line : value_lines(value)) {
          append_record(json, form.record, line);
        }
      }
      json.close_array();
      return;
    case JsonForm::string:
      break;
  }
  // A value of several lines stays the array of its lines whatever its field declares, so that
  // none is ever written as one string with line ends in it.
  if (value.find('\n') != std::string_view::npos) {
    append_lines(json, value);
    return;
  }
  json.string(value);
}

// ---- The apply's side: where each name stands, and the values back in the text's words.

// Walks the text as the JSON reader reads it, counting the line ends it has passed: the line of
// each name is where the reader stands when it has read the name.
class LineCountingReader {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  LineCountingReader() = default;
  LineCountingReader(const char* at, std::size_t* line_ends) : at_(at), line_ends_(line_ends) {}
  reference operator*() const { return *at_; }
  LineCountingReader& operator++() {
    if (*at_ == '\n') ++*line_ends_;
    ++at_;
    return *this;
  }
  LineCountingReader operator++(int) {
    LineCountingReader before = *this;
    ++*this;
    return before;
  }
  bool operator==(const LineCountingReader& other) const { return at_ == other.at_; }

 private:
  const char* at_ = nullptr;
  std::size_t* line_ends_ = nullptr;
};

// The lines the names of a document stand on: the document's own members, the sections, and
// the fields by their section's name. It refuses a member named twice in one object, which a
// reader of the document alone would see only once, and a text nested deeper than a dump.
class NamePlaces {
 public:
  explicit NamePlaces(const std::size_t* line_ends) : line_ends_(line_ends) {}

  std::map<std::string, int> top;
  std::map<std::string, int> sections;
  std::map<std::pair<std::string, std::string>, int> fields;
  std::optional<ConfigTextError> error;

  bool null() { return value(); }
  bool boolean(bool /*unused*/) { return value(); }
  bool number_integer(std::int64_t /*unused*/) { return value(); }
  bool number_unsigned(std::uint64_t /*unused*/) { return value(); }
  bool number_float(double /*unused*/, const std::string& /*unused*/) { return value(); }
  bool string(std::string& /*unused*/) { return value(); }
  bool binary(Json::binary_t& /*unused*/) { return value(); }
  bool start_object(std::size_t /*unused*/) { return open(); }
  bool start_array(std::size_t /*unused*/) { return open(); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(std::string& name) {
    const int line = static_cast<int>(*line_ends_) + 1;
    Container& inner = open_.back();
    if (const auto earlier = inner.names.find(name); earlier != inner.names.end()) {
      error = ConfigTextError{line, "each member of an object once; " +
                                        shown_text(name, quoted_limit) + " was given on line " +
                                        std::to_string(earlier->second) + " already"};
      return false;
    }
    inner.names[name] = line;
    inner.name = name;
    const bool in_sections = open_.size() > 1 && same_letters(open_[0].name, "sections");
    if (open_.size() == 1) top[name] = line;
    if (open_.size() == 2 && in_sections) sections[name] = line;
    if (open_.size() == 3 && in_sections) fields[{open_[1].name, name}] = line;
    return true;
  }

  bool parse_error(std::size_t byte, const std::string& /*unused*/,
                   const nlohmann::detail::exception& failure) {
    // The reader's words without its own prefix and place: "syntax error while parsing ...".
    std::string_view words = failure.what();
    if (const std::size_t column = words.find("column "); column != std::string_view::npos) {
      const std::size_t colon = words.find(": ", column);
      if (colon != std::string_view::npos) words.remove_prefix(colon + 2);
    }
    error = ConfigTextError{static_cast<int>(*line_ends_) + 1,
                            "JSON (byte " + std::to_string(byte) + ": " + std::string(words) + ")"};
    return false;
  }

 private:
  struct Container {
    std::map<std::string, int> names;
    std::string name;  // the member being read
  };

  bool value() const { return true; }
  bool open() {
    if (open_.size() >= deepest_nesting) {
      error = ConfigTextError{
          static_cast<int>(*line_ends_) + 1,
          "JSON nested at most " + std::to_string(deepest_nesting) + " deep, as a dump is"};
      return false;
    }
    open_.emplace_back();
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  const std::size_t* line_ends_;
  std::vector<Container> open_;
};

// The line a name was read on; the reader saw every name the document holds, so that the first
// line only stands in for one it could not have missed.
template <typename Key>
int line_of(const std::map<Key, int>& lines, const Key& name) {
  const auto found = lines.find(name);
  return found != lines.end() ? found->second : 1;
}

// What a JSON value is, for a refusal: a scalar as it is written, a container by its kind.
std::string json_words(const Json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  if (value.is_string()) return shown_text(value.get_ref<const std::string&>(), quoted_limit);
  return value.dump();
}

// "sections.flags.\"Quiet\"": where a value stands, as a path into the document.
std::string field_path(std::string_view section, std::string_view field) {
  std::string path = "sections.";
  path += section;
  path += '.';
  path += shown_text(field, quoted_limit);
  return path;
}

// A value, or what was expected at a path.
struct Refusal {
  std::string path;
  std::string expected;
  std::string given{};  // what stands there instead, when that tells more than the path
};
using ValueText = std::variant<std::string, Refusal>;

// A one-line value is read without the blanks at its ends, as a text's line is; a line of a
// value of several without those at its end.
std::string one_line(const std::string& text) {
  if (text.find('\n') != std::string::npos) return text;
  return std::string(trim_blanks(text));
}
std::string value_line(const std::string& text) {
  return std::string(trim_trailing_blanks(text));
}

std::string member_names(const RecordShape& shape) {
  std::string names;
  for (std::size_t k = 0; k < shape.members.size(); ++k) {
    if (k != 0) names += k + 1 == shape.members.size() ? " and " : ", ";
    names += '"';
    names += shape.members[k].name;
    names += '"';
  }
  return names;
}

// A record's object as the line of the text that gives it.
ValueText record_line(const RecordShape& shape, const Json& record, const std::string& path) {
  std::vector<std::string> texts(shape.members.size());
  std::vector<bool> given(shape.members.size(), false);
  std::vector<std::string_view> names;
  names.reserve(shape.members.size());
  for (const RecordMember& member : shape.members) names.push_back(member.name);
  for (const auto& [name, value] : record.items()) {
    std::optional<std::size_t> index;
    for (std::size_t k = 0; k < names.size() && !index; ++k) {
      if (same_letters(name, names[k])) index = k;
    }
    if (!index) {
      return Refusal{path, "a member of the record, one of " + member_names(shape),
                     shown_text(name, quoted_limit) + did_you_mean(name, names, "\"", "\"")};
    }
    const std::string member_path = path + "." + std::string(names[*index]);
    if (given[*index]) {
      return Refusal{member_path,
                     "each member once, not also as " + shown_text(name, quoted_limit)};
    }
    given[*index] = true;
    if (value.is_string()) {
      texts[*index] = one_line(value.get<std::string>());
    } else if (shape.members[*index].number && value.is_number()) {
      texts[*index] = value.dump();
    } else {
      return Refusal{member_path,
                     shape.members[*index].number ? "a number or a string" : "a string",
                     json_words(value)};
    }
  }
  for (std::size_t k = 0; k < given.size(); ++k) {
    if (!given[k]) {
      return Refusal{path, "the members " + member_names(shape) +
                               " of a record; this one has no \"" + std::string(names[k]) + "\""};
    }
  }
  return joined_record(shape, texts);
}

// An array of lines, each a string or, in a list of records, a record's object.
ValueText array_lines(const ConfigField& field, const Json& array, const std::string& path) {
  const bool records = field.json.form == JsonForm::records;
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < array.size(); ++k) {
    const Json& element = array[k];
    const std::string element_path = path + "[" + std::to_string(k) + "]";
    if (element.is_string()) {
      lines.push_back(value_line(element.get<std::string>()));
    } else if (records && element.is_object()) {
      ValueText line = record_line(field.json.record, element, element_path);
      if (std::holds_alternative<Refusal>(line)) return line;
      lines.push_back(std::get<std::string>(std::move(line)));
    } else {
      return Refusal{element_path,
                     records ? "a record's object of " + member_names(field.json.record) +
                                   ", or a string as a line of the text"
                             : std::string("a string, one line of the value"),
                     json_words(element)};
    }
  }
  // Lines that come to one line are one line of the text, read without the blanks at its ends.
  return one_line(joined_lines(lines));
}

// What a JSON form takes, for a refusal.
std::string form_words(const FieldJson& form) {
  switch (form.form) {
    case JsonForm::number:
      return "a number, or a string of the field's words";
    case JsonForm::on_off:
      return "true or false, or a string of the field's words";
    case JsonForm::lines:
      return "an array of strings, one a line, or the whole value as one string";
    case JsonForm::records:
      return "an array of records and lines, or the whole value as one string";
    case JsonForm::string:
      break;
  }
  return "a string";
}

// The value in the text's words that a JSON value gives a field. A string is taken as the text
// itself for every form, so that "On" and "17" do where true and 17 are written.
ValueText value_text(const ConfigField& field, const Json& value, const std::string& path) {
  if (value.is_string()) return one_line(value.get<std::string>());
  switch (field.json.form) {
    case JsonForm::number:
      if (value.is_number()) return value.dump();
      break;
    case JsonForm::on_off:
      if (value.is_boolean()) return std::string(value.get<bool>() ? "On" : "Off");
      break;
    case JsonForm::lines:
    case JsonForm::records:
    case JsonForm::string:
      // A string field's lines as an array, as the dump wrote a value of several lines before
      // its values were typed.
      if (value.is_array()) return array_lines(field, value, path);
      break;
  }
  return Refusal{path, form_words(field.json), json_words(value)};
}

ConfigTextError refused(int line, const Refusal& refusal) {
  std::string expected = refusal.expected + " at " + refusal.path;
  if (!refusal.given.empty()) expected += ", not " + refusal.given;
  return {line, expected};
}

std::vector<std::string_view> section_name_list(std::span<const ConfigSection> sections) {
  std::vector<std::string_view> names;
  names.reserve(sections.size());
  for (const ConfigSection& section : sections) names.push_back(section.name);
  return names;
}

// The fields of one section of the document, onto the assignments.
std::optional<ConfigTextError> read_section(
    const NamePlaces& places, const std::string& given, const Json& fields, std::size_t section,
    std::span<const ConfigSection> sections,
    std::map<std::pair<std::size_t, std::size_t>, int>& named_on,
    std::vector<FieldAssignment>& assignments) {
  const int section_line = line_of(places.sections, given);
  if (!fields.is_object()) {
    return refused(section_line,
                   {"sections." + given, "an object of the section's fields", json_words(fields)});
  }
  const ConfigSection& known = sections[section];
  for (const auto& [name, value] : fields.items()) {
    const int line = line_of(places.fields, std::pair<std::string, std::string>(given, name));
    const std::optional<std::size_t> index = field_named(name, known);
    if (!index) {
      std::vector<std::string_view> names;
      names.reserve(known.fields.size());
      for (const ConfigField& f : known.fields) names.push_back(f.name);
      return ConfigTextError{line, "the name of a field of sections." + given + ", not " +
                                       shown_text(name, quoted_limit) +
                                       did_you_mean(name, names, "\"", "\"")};
    }
    const ConfigField& field = known.fields[*index];
    const auto key = std::pair(section, *index);
    if (const auto earlier = named_on.find(key); earlier != named_on.end()) {
      return ConfigTextError{line, "each field once; \"" + field.name + "\" was given on line " +
                                       std::to_string(earlier->second) + " already"};
    }
    named_on[key] = line;
    ValueText text = value_text(field, value, field_path(given, name));
    if (const auto* refusal = std::get_if<Refusal>(&text)) return refused(line, *refusal);
    assignments.push_back({line, section, *index, std::get<std::string>(std::move(text))});
  }
  return std::nullopt;
}

}  // namespace

bool is_json_text(std::string_view text) {
  text = without_byte_order_mark(text);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

std::string dump_json(std::span<const ConfigSection> sections, const ConfigImage& image,
                      std::string_view file_name, std::string_view only_section, bool one_line) {
  std::string text;
  append_dump_json(text, sections, image, file_name, only_section, one_line);
  return text;
}

void append_dump_json(std::string& text, std::span<const ConfigSection> sections,
                      const ConfigImage& image, std::string_view file_name,
                      std::string_view only_section, bool one_line) {
  JsonWriter json(text, one_line);
  json.open_object();
  json.name("file");
  json.string(file_name);
  json.name("kept_bytes");
  json.number(unowned_bytes(sections, image));
  json.name("sections");
  json.open_object();
  for (const ConfigSection& section : sections) {
    if (!only_section.empty() && section.name != only_section) continue;
    json.name(section.name);
    json.open_object();
    for (const ConfigField& field : section.fields) {
      json.name(field.name);
      append_value(json, field.json, field.show(image));
    }
    json.close_object();
  }
  json.close_object();
  json.close_object();
  text += '\n';
}

ParsedConfigText parse_config_json(std::string_view text, std::span<const ConfigSection> sections) {
  // The reader passes over a byte-order mark itself, and counts its bytes.
  std::size_t line_ends = 0;
  NamePlaces places(&line_ends);
  const LineCountingReader first(text.data(), &line_ends);
  const LineCountingReader last(text.data() + text.size(), &line_ends);
  if (!Json::sax_parse(first, last, &places)) {
    return places.error.value_or(ConfigTextError{1, "JSON"});
  }
  const Json document = Json::parse(text, nullptr, false);
  if (!document.is_object()) {
    return ConfigTextError{1,
                           "a JSON object as --dump=json writes it, not " + json_words(document)};
  }
  std::vector<FieldAssignment> assignments;
  std::map<std::pair<std::size_t, std::size_t>, int> named_on;
  const std::vector<std::string_view> names = section_name_list(sections);
  for (const auto& [member, value] : document.items()) {
    const int line = line_of(places.top, member);
    // What the dump says of the file it was made of describes that file alone.
    if (same_letters(member, "file") || same_letters(member, "kept_bytes")) continue;
    if (!same_letters(member, "sections")) {
      constexpr std::array<std::string_view, 3> members = {"file", "kept_bytes", "sections"};
      return ConfigTextError{line, "a member \"file\", \"kept_bytes\" or \"sections\", not " +
                                       shown_text(member, quoted_limit) +
                                       did_you_mean(member, members, "\"", "\"")};
    }
    if (!value.is_object()) {
      return refused(line, {"sections", "an object of sections", json_words(value)});
    }
    for (const auto& [given, fields] : value.items()) {
      const std::optional<std::size_t> section = named_section(given, sections);
      if (!section) {
        return ConfigTextError{
            line_of(places.sections, given),
            "the name of a section in sections, one of " + section_names(sections) + ", not " +
                shown_text(given, quoted_limit) + did_you_mean(given, names, "\"", "\"")};
      }
      if (auto error =
              read_section(places, given, fields, *section, sections, named_on, assignments)) {
        return *error;
      }
    }
  }
  return assignments;
}

}  // namespace qv
