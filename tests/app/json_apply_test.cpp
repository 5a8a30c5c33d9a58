// The JSON of a dump both ways: its values typed as their fields declare, and --apply taking it
// back with the text's rules, refusals and saves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "file_edat.h"
#include "image/flag_block.h"
#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

using Json = nlohmann::ordered_json;

class JsonApply : public test::ProgramFolder {
 protected:
  Json dumped(const std::string& file) {
    const auto json = qvconfig({"--dump=json", file});
    EXPECT_EQ(json.status, 0) << json.err;
    return Json::parse(json.out, nullptr, false);
  }
  // The bytes of a fresh copy of the delivered file once the text is applied to it.
  std::string applied(const std::string& text_name, const std::string& text) {
    write("COPY.EXE", original);
    write(text_name, text);
    const auto applied = qvconfig({"--apply", text_name, "COPY.EXE"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    return read("COPY.EXE");
  }
};

TEST_F(JsonApply, ValuesAreTypedAsTheirFieldsDeclare) {
  // A flag byte of 05, which no toggle writes, and a line turned off: the words their types
  // allow besides a boolean and a number.
  write("B.EXE", original);
  std::string bytes = original;
  bytes[test::FileEdat(folder / "B.EXE").index(flags::flag_offset(0))] = 0x05;
  write("B.EXE", bytes);
  write("off.txt", "[display]\nSPLIT Screen 1 Error Line Position = Off\n");
  ASSERT_EQ(qvconfig({"--apply", "off.txt", "B.EXE"}).status, 0);

  const Json delivered = dumped("QV.EXE")["sections"];
  const Json changed = dumped("B.EXE")["sections"];
  EXPECT_EQ(delivered["flags"]["IC"], false);
  EXPECT_EQ(changed["flags"]["IC"], "05 Hex");
  EXPECT_EQ(delivered["display"]["SPLIT Screen 1 Error Line Position"], 12);
  EXPECT_EQ(changed["display"]["SPLIT Screen 1 Error Line Position"], "Off");
  EXPECT_EQ(delivered["numeric"]["Print Ready Wait Value"], 5000);
  EXPECT_EQ(delivered["numeric"]["Superscript Display Character"], "CTRL-U");
  EXPECT_EQ(delivered["colours"]["Display Color"], "White on Blue");
  EXPECT_EQ(delivered["keyboard"]["Command Keys"][1],
            Json::object({{"key", "CTRL-A"}, {"command", 1283}}));
  EXPECT_EQ(delivered["commands"]["Commands"][0], Json::object({{"number", 1300}, {"name", "#"}}));
  EXPECT_EQ(delivered["fonts"]["Small Font 0"],
            Json::array({".##.", "#..#", "#..#", "#..#", ".##."}));
  EXPECT_EQ(delivered["keyboard"]["User Keys"], Json::array({"F0", "F1", "Key 1"}));
  // A list of one word is still the array of its one line.
  EXPECT_EQ(delivered["autoexec"]["Internal Autoexec"], Json::array({"None"}));
}

// An edit as jq makes it, on the parsed dump written back on one line: the copy changes as the
// same edit of the text changes it, and the diff shows the edited fields and nothing else.
TEST_F(JsonApply, AnEditOfTheParsedDumpChangesWhatTheSameTextEditChanges) {
  Json document = dumped("QV.EXE");
  document["sections"]["keyboard"]["Command Keys"][1]["command"] = 1284;
  document["sections"]["flags"]["IC"] = true;
  document["sections"]["display"]["Main Screen First Line Number"] = 16;
  const std::string by_json = applied("edit.json", document.dump() + "\n");

  std::string text = qvconfig({"--dump", "QV.EXE"}).out;
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"  |CTRL-A   1283\n", "  |CTRL-A   1284\n"},
           {"\nIC = Off\n", "\nIC = On\n"},
           {"Main Screen First Line Number = 17", "Main Screen First Line Number = 16"}}) {
    ASSERT_TRUE(test::contains(text, from)) << from;
    text.replace(text.find(from), from.size(), to);
  }
  const std::string by_text = applied("edit.txt", text);
  EXPECT_TRUE(by_json == by_text);
  write("JSON.EXE", by_json);
  EXPECT_EQ(qvconfig({"--diff", "QV.EXE", "JSON.EXE"}).out,
            "--- QV.EXE\n+++ JSON.EXE\n"
            "[flags]\n-IC = Off\n+IC = On\n"
            "[display]\n-Main Screen First Line Number = 17\n+Main Screen First Line Number = 16\n"
            "[keyboard]\n Command Keys =\n@@ -1,3 +1,3 @@\n   |Null     1290\n-  |CTRL-A   1283\n"
            "+  |CTRL-A   1284\n   |CTRL-B   1420\n");
}

// A part of a dump is read as forgivingly as a text: names in any case, "colors", a byte-order
// mark, a string of the text's words where a number or a boolean is written, and a list's line
// as its string beside records.
TEST_F(JsonApply, APartIsReadAsForgivinglyAsTheText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"sections": {"Flags": {"ic": "On"}}})", "[flags]\nIC = On\n"},
      {"\xEF\xBB\xBF\n  {\"file\": \"OTHER.EXE\", \"kept_bytes\": 7,\n"
       "   \"sections\": {\"colors\": {\"display color\": \"White on Red\"}}}\n",
       "[colours]\nDisplay Color = White on Red\n"},
      {R"({"sections": {"display": {"Main Screen First Line Number": "16"}}})",
       "[display]\nMain Screen First Line Number = 16\n"},
      {R"({"sections": {"keyboard": {"Screen Keys": [{"key": "Null", "command": 1290},
         "CTRL-A    260", {"Command": 1437, "KEY": "CTRL-B"}]}}})",
       "[keyboard]\nScreen Keys =\n  |Null     1290\n  |CTRL-A    260\n  |CTRL-B   1437\n"},
      {R"({"sections": {"autoexec": {"Internal Autoexec": ["ECHO ON", "", "  QUIT"]}}})",
       "[autoexec]\nInternal Autoexec =\n  |ECHO ON\n  |\n  |  QUIT\n"},
  };
  for (const auto& [json, text] : cases) {
    SCOPED_TRACE(json);
    const std::string by_json = applied("part.json", json);
    EXPECT_FALSE(by_json == original) << "nothing changed";
    EXPECT_TRUE(by_json == applied("part.txt", text));
  }
}

TEST_F(JsonApply, ARefusalSaysWhereAndWritesNothing) {
  const test::ApplyTarget target{folder, QVCONFIG_BINARY, original, {"QV.EXE", "B.EXE"}};
  test::expect_refused(
      target,
      {
          {R"({"sections": {"flags": {"IC": 5}}})",
           "bad.txt:1: expected true or false, or a string of the field's words at "
           "sections.flags.\"IC\", not 5;"},
          {R"({"sections": {"display": {"Main Screen First Line Number": true}}})",
           "expected a number, or a string of the field's words at sections.display.\"Main "
           "Screen First Line Number\", not true;"},
          {R"({"sections": {"colours": {"Display Color": 7}}})",
           "expected a string at sections.colours.\"Display Color\", not 7;"},
          {R"({"sections": {"fonts": {"Small Font 0": {"rows": 5}}}})",
           "expected an array of strings, one a line, or the whole value as one string at "
           "sections.fonts.\"Small Font 0\", not an object;"},
          {R"({"sections": {"fonts": {"Small Font 0": [".##.", 5]}}})",
           "expected a string, one line of the value at sections.fonts.\"Small Font 0\"[1], not "
           "5;"},
          {"{\n  \"sections\": {\n    \"flags\": {\n      \"Quit\": true\n    }\n  }\n}\n",
           "bad.txt:4: expected the name of a field of sections.flags, not \"Quit\" (did you "
           "mean \"Quiet\"?);"},
          {R"({"sections": {"flgs": {"IC": true}}})",
           "expected the name of a section in sections, one of flags, colours, display, "
           "keyboard, fonts, commands, disk, numeric, printer, autoexec, status, not \"flgs\" "
           "(did you mean \"flags\"?);"},
          {R"({"section": {}})",
           "expected a member \"file\", \"kept_bytes\" or \"sections\", not \"section\" (did you "
           "mean \"sections\"?);"},
          {R"({"sections": ["flags"]})",
           "expected an object of sections at sections, not an array;"},
          {"{\"sections\":\n{\"flags\": {\"IC\": tru}}}",
           "bad.txt:2: expected JSON (byte 34: syntax error while parsing value - invalid "
           "literal;"},
          {R"({"sections": {}} {"sections": {}})",
           "bad.txt:1: expected JSON (byte 18: syntax error while parsing value - unexpected '{'; "
           "expected end of input);"},
          {"{\"sections\": {\"flags\": {\"IC\": true,\n  \"IC\": false}}}",
           "bad.txt:2: expected each member of an object once; \"IC\" was given on line 1 "
           "already;"},
          {"{\"sections\": {\"flags\": {\"IC\": true,\n  \"ic\": false}}}",
           "bad.txt:2: expected each field once; \"IC\" was given on line 1 already;"},
          {R"({"sections": {"keyboard": {"Command Keys": [{"key": "Null", "comand": 1290}]}}})",
           "expected a member of the record, one of \"key\" and \"command\" at "
           "sections.keyboard.\"Command Keys\"[0], not \"comand\" (did you mean \"command\"?);"},
          {R"({"sections": {"keyboard": {"Command Keys": [{"key": "Null"}]}}})",
           "expected the members \"key\" and \"command\" of a record; this one has no "
           "\"command\" at sections.keyboard.\"Command Keys\"[0];"},
          {R"({"sections": {"commands": {"Commands": [{"number": "1300", "name": ["#"]}]}}})",
           "expected a string at sections.commands.\"Commands\"[0].name, not an array;"},
          {R"({"sections": {"commands": {"Commands": [null]}}})",
           "expected a record's object of \"number\" and \"name\", or a string as a line of the "
           "text at sections.commands.\"Commands\"[0], not null;"},
          {R"({"file": [[[[[[[[[]]]]]]]]]})", "bad.txt:1: expected JSON nested at most 8 deep"},
          // The field's own rule, as for the text, at the line of its name.
          {"{\"sections\": {\"display\":\n{\"Main Screen First Line Number\": 26}}}",
           "bad.txt:2: expected a number 1 to 25, not \"26\" (in QV.EXE);"},
          {R"({"sections": {}})", "bad.txt names no field, so there is nothing to apply"},
      });
}

}  // namespace
}  // namespace qv
