#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "program_folder.h"

namespace qv {
namespace {

using Json = nlohmann::ordered_json;
// The document --dump=json must give, read out of the plain dump with rules of its own: the
// file's name, which the plain dump leaves out, the kept bytes from its second comment line, a
// member per section and per field in the dump's order, a value of several lines as the array of
// its "|" lines.
Json document_of(std::string_view dump, const std::string& file) {
  Json sections = Json::object();
  Json document = Json::object();
  Json* fields = nullptr;
  Json* lines = nullptr;
  constexpr std::string_view first_line = "# The configuration of a Quorvel executable";
  document["file"] = file;
  for (std::size_t at = 0; at < dump.size();) {
    const std::size_t end = dump.find('\n', at);
    const std::string line(dump.substr(at, end - at));
    at = end == std::string_view::npos ? dump.size() : end + 1;
    if (line == first_line) continue;
    if (line.starts_with("# ")) {
      document["kept_bytes"] = std::stoul(line.substr(2));
    } else if (line.starts_with("[")) {
      fields = &(sections[line.substr(1, line.size() - 2)] = Json::object());
    } else if (line.starts_with("  |")) {
      lines->push_back(line.substr(3));
    } else if (const std::size_t equals = line.find(" = "); equals != std::string::npos) {
      (*fields)[line.substr(0, equals)] = line.substr(equals + 3);
    } else if (line.ends_with(" =")) {
      lines = &((*fields)[line.substr(0, line.size() - 2)] = Json::array());
    }
  }
  document["sections"] = std::move(sections);
  return document;
}

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// A line of the plain dump with its words one blank apart, as a record's members give it.
std::string words_of(const std::string& line) {
  std::string words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t from = line.find_first_not_of(' ', at);
    if (from == std::string::npos) break;
    const std::size_t to = std::min(line.find(' ', from), line.size());
    if (!words.empty()) words += ' ';
    words += line.substr(from, to - from);
    at = to;
  }
  return words;
}

// A typed value of the JSON back in the words of the plain dump: a boolean as On or Off, a
// number as its digits, and an array as its lines, a record's members one blank apart; so that
// it is compared with what the plain dump shows. A value of one line is an array of that line.
Json shown_as_text(const Json& value, bool& record_seen) {
  if (value.is_boolean()) return value.get<bool>() ? "On" : "Off";
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (!value.is_array()) return value;
  Json lines = Json::array();
  for (const Json& element : value) {
    if (!element.is_object()) {
      lines.push_back(element);
      continue;
    }
    record_seen = true;
    std::string line;
    for (const auto& [member, part] : element.items()) {
      if (!line.empty()) line += ' ';
      line += part.is_string() ? part.get<std::string>() : part.dump();
    }
    lines.push_back(line);
  }
  return lines;
}

// The same value as the plain dump has it, a record line as its words.
Json expected_lines(const Json& value, bool as_lines) {
  if (!value.is_array()) return as_lines ? Json::array({value}) : value;
  Json lines = Json::array();
  for (const Json& line : value) lines.push_back(line);
  return lines;
}

// What kind of JSON value it is, its JSON type.
std::string type_of(const Json& value) {
  return value.is_number() ? "number" : value.type_name();
}

// --dump=json of the file parses as JSON and holds what --dump shows: the same members in the
// same order, every field's value alike, one by one, once its type is read back into the dump's
// words.
class DumpJson : public test::ProgramFolder {
 protected:
  Json expect_json_is_the_dump(const std::string& file) {
    SCOPED_TRACE(file);
    const auto text = qvconfig({"--dump", file});
    const auto json = qvconfig({"--dump=json", file});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(json.status, 0) << json.err;
    const Json parsed = Json::parse(json.out, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << "not JSON:\n" << json.out.substr(0, 400);
    if (parsed.is_discarded()) return parsed;
    const Json expected = document_of(text.out, file);
    EXPECT_EQ(keys_of(parsed), (std::vector<std::string>{"file", "kept_bytes", "sections"}));
    EXPECT_EQ(parsed["file"], expected["file"]);
    EXPECT_EQ(parsed["kept_bytes"], expected["kept_bytes"]);
    const Json& sections = parsed["sections"];
    EXPECT_EQ(keys_of(sections), keys_of(expected["sections"]));
    std::size_t values = 0;
    for (const auto& [name, fields] : expected["sections"].items()) {
      EXPECT_EQ(keys_of(sections[name]), keys_of(fields)) << name;
      for (const auto& [field, value] : fields.items()) {
        bool record_seen = false;
        const Json typed = sections[name][field];
        Json shown = shown_as_text(typed, record_seen);
        Json want = expected_lines(value, typed.is_array());
        if (record_seen) {
          for (Json& line : want) line = words_of(line.get<std::string>());
          for (Json& line : shown) line = words_of(line.get<std::string>());
        }
        EXPECT_EQ(shown, want) << name << " / " << field;
        ++values;
      }
    }
    EXPECT_GT(values, 300U);
    return parsed;
  }
};

// Every field keeps its JSON type from file to file, whatever its value: a value that is no
// number or no On/Off is the one string its type allows.
void expect_same_types(const Json& a, const Json& b) {
  for (const auto& [section, fields] : a["sections"].items()) {
    for (const auto& [field, value] : fields.items()) {
      const Json& other = b["sections"][section][field];
      if (value.is_string() || other.is_string()) {
        const bool scalar = !value.is_structured() && !other.is_structured();
        EXPECT_TRUE(scalar) << section << " / " << field << ": " << value << " and " << other;
        continue;
      }
      EXPECT_EQ(type_of(value), type_of(other)) << section << " / " << field;
    }
  }
}

TEST_F(DumpJson, TheDemonstrationExecutableIsItsDumpFieldByField) {
  expect_json_is_the_dump("QV.EXE");
}

// A name with quotes, a backslash, control bytes and letters beyond ASCII, and values with
// quotes, backslashes and a first line that is empty.
TEST_F(DumpJson, UnusualNamesAndValuesAreEscapedAndKept) {
  const std::string name = "Q\"V\\ \x01\x1f\t\x7fn\xC3\xA9.EXE";
  write(name, original);
  write("odd.txt",
        "[autoexec]\nInternal Autoexec =\n  |\n  |say \"hi\" \\ there\n  |<CR>\"<<\\\n"
        "[disk]\nHELP Default Path = \"C:\\\"Q\\\"\\\"\n");
  const auto applied = qvconfig({"--apply", "odd.txt", name});
  ASSERT_EQ(applied.status, 0) << applied.err;
  ASSERT_NE(read(name), original);
  expect_same_types(expect_json_is_the_dump("QV.EXE"), expect_json_is_the_dump(name));
}

// A name that is no UTF-8 gives U+FFFD for its stray bytes: the document is still JSON.
TEST_F(DumpJson, ANameThatIsNoUtf8StaysJson) {
  const std::string name = "QV\xFF\xE9.EXE";
  write(name, original);
  const auto json = qvconfig({"--dump=json", name});
  ASSERT_EQ(json.status, 0) << json.err;
  const Json parsed = Json::parse(json.out, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << json.out.substr(0, 200);
  EXPECT_EQ(parsed["file"], "QV\xEF\xBF\xBD\xEF\xBF\xBD.EXE");
}

}  // namespace
}  // namespace qv
