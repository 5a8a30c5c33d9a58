#include "app/json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "program_folder.h"

namespace qv {
namespace {

using Json = nlohmann::ordered_json;

// The JSON library's own text of a document, as --dump=json gave it when it built one.
std::string library_dump(const Json& document, bool one_line) {
  return document.dump(one_line ? -1 : 2, ' ', false, Json::error_handler_t::replace);
}

std::string escaped(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

// Every string of one or two bytes, and the three-byte ones that start with each lead of a
// longer sequence: each way a sequence can be cut short, overlong, a surrogate or beyond
// U+10FFFF, followed by what may start the next; then some inside longer texts, one longer than
// any buffer the library writes through.
TEST(JsonWriter, AStringIsEscapedAndItsStrayBytesReplacedAsTheLibraryDoes) {
  std::vector<std::string> texts = {"", "plain text", "\"quoted\" \\ back\\slash\x7f"};
  for (int a = 0; a < 256; ++a) {
    texts.emplace_back(1, static_cast<char>(a));
    for (int b = 0; b < 256; ++b) texts.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  for (int lead = 0xE0; lead <= 0xF4; ++lead) {
    for (int second = 0x7F; second <= 0xC0; ++second) {
      for (const char third : {'A', '\x80', '\xBF', '\xC3', '\xF0'}) {
        texts.push_back({static_cast<char>(lead), static_cast<char>(second), third});
      }
    }
  }
  texts.emplace_back("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF0\x9F\x98 \xE2\x82");
  std::string long_text;
  for (int k = 0; k < 300; ++k) long_text += "ab\xC3\xA9\xFF\x01\"\xE2\x82";
  texts.push_back(long_text);
  for (const std::string& text : texts) {
    EXPECT_EQ(escaped(text), library_dump(Json(text), true)) << ::testing::PrintToString(text);
  }
}

// A document written member by member, as the writer is driven through it.
void write_document(JsonWriter& json, const Json& value) {
  if (value.is_object()) {
    json.open_object();
    for (const auto& [name, member] : value.items()) {
      json.name(name);
      write_document(json, member);
    }
    json.close_object();
  } else if (value.is_array()) {
    json.open_array();
    for (const Json& element : value) write_document(json, element);
    json.close_array();
  } else if (value.is_boolean()) {
    json.boolean(value.get<bool>());
  } else if (value.is_number_unsigned()) {
    json.number(value.get<std::uint64_t>());
  } else {
    json.string(value.get<std::string>());
  }
}

TEST(JsonWriter, ADocumentIsLaidOutAsTheLibraryLaysItOut) {
  const Json documents[] = {
      Json::object(),
      Json::array(),
      Json::parse(R"({"a":{},"b":[],"c":[[],{}],"d":[{"e":[1,true,"x"]},[["y"]]],"f":false})"),
      Json::parse(R"([{"key":"CTRL-A","command":1283},"Bytes After: 00",0,[{}]])"),
      {{"file", "Q\"V\\\n\x01.EXE"}, {"kept_bytes", std::numeric_limits<std::uint64_t>::max()}},
  };
  for (const Json& document : documents) {
    for (const bool one_line : {false, true}) {
      std::string text = "before ";
      JsonWriter json(text, one_line);
      write_document(json, document);
      EXPECT_EQ(text, "before " + library_dump(document, one_line)) << document.dump();
    }
  }
}

// Each document --dump=json writes is the library's own dump of what it holds, its file's name
// given as its bytes: one file indented, several one a line, whatever the name.
class JsonDumpText : public test::ProgramFolder {
 protected:
  void expect_library_dump(const std::vector<std::string>& args,
                           const std::vector<std::string>& names) {
    const auto dumped = qvconfig(args);
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    std::istringstream lines(dumped.out);
    const bool one_line = names.size() > 1;
    std::string text = dumped.out;
    for (const std::string& name : names) {
      if (one_line) std::getline(lines, text);
      Json document = Json::parse(text, nullptr, false);
      ASSERT_FALSE(document.is_discarded()) << text.substr(0, 300);
      document["file"] = name;
      EXPECT_EQ(text, library_dump(document, one_line) + (one_line ? "" : "\n")) << name;
    }
  }
};

TEST_F(JsonDumpText, EveryDocumentIsTheLibrarysDumpOfIt) {
  const std::string odd_name = "Q\"V\\ \x01\x1f\t\n\x7fn\xC3\xA9\xFF\xE0\x80\xF0\x9F\x98.EXE";
  const std::string stray_name = "QV\xFF\xE9.EXE";
  write(odd_name, original);
  write(stray_name, original);
  write("odd.txt",
        "[autoexec]\nInternal Autoexec =\n  |\n  |say \"hi\" \\ there\n  |<CR>\"<<\\\n"
        "[disk]\nHELP Default Path = \"C:\\\"Q\\\"\\\"\n");
  const auto applied = qvconfig({"--apply", "odd.txt", odd_name});
  ASSERT_EQ(applied.status, 0) << applied.err;
  expect_library_dump({"--dump=json", "QV.EXE"}, {"QV.EXE"});
  expect_library_dump({"--dump=json", odd_name}, {odd_name});
  expect_library_dump({"--dump=json", "QV.EXE", odd_name, stray_name},
                      {"QV.EXE", odd_name, stray_name});
  expect_library_dump({"--dump=json", "--section=autoexec", odd_name, "QV.EXE"},
                      {odd_name, "QV.EXE"});
}

}  // namespace
}  // namespace qv
