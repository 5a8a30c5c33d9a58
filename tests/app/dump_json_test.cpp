#include <gtest/gtest.h>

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

// --dump=json of the file parses as JSON and holds what --dump shows: the same members in the
// same order, every field's value alike, one by one.
class DumpJson : public test::ProgramFolder {
 protected:
  void expect_json_is_the_dump(const std::string& file) {
    SCOPED_TRACE(file);
    const auto text = qvconfig({"--dump", file});
    const auto json = qvconfig({"--dump=json", file});
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const Json parsed = Json::parse(json.out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << "not JSON:\n" << json.out.substr(0, 400);
    const Json expected = document_of(text.out, file);
    ASSERT_EQ(keys_of(parsed), (std::vector<std::string>{"file", "kept_bytes", "sections"}));
    EXPECT_EQ(parsed["file"], expected["file"]);
    EXPECT_EQ(parsed["kept_bytes"], expected["kept_bytes"]);
    const Json& sections = parsed["sections"];
    ASSERT_EQ(keys_of(sections), keys_of(expected["sections"]));
    std::size_t values = 0;
    for (const auto& [name, fields] : expected["sections"].items()) {
      ASSERT_EQ(keys_of(sections[name]), keys_of(fields)) << name;
      for (const auto& [field, value] : fields.items()) {
        EXPECT_EQ(sections[name][field], value) << name << " / " << field;
        ++values;
      }
    }
    EXPECT_GT(values, 300U);
  }
};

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
  expect_json_is_the_dump(name);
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
