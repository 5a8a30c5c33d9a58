/*
 * Checks how a key script, the text that stands for typed keys, is turned into key codes, and how
 * a bad one is refused. Each test hands a script to parse_key_script, which gives either a list of
 * keys or an error with a line and a message. The tests first assert which of the two came back,
 * then compare its contents. One test takes its names from key_name, so the screens' names and the
 * script's names are held together.
 */
#include "app/key_script.h"

#include "console/key_name_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace qv {
namespace {

// The false flag marks an ordinary key. It is what sets code 00, the key Null, apart from the
// break, which has the code 0 too.
ScriptKey k(std::uint8_t code) {
  return {false, code};
}
const ScriptKey brk{true, 0};

std::string lower_case(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 7F can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<ScriptKey> text_keys(std::string_view text) {
  std::vector<ScriptKey> keys;
  for (const char c : text) keys.push_back(k(static_cast<std::uint8_t>(c)));
  return keys;
}

TEST(KeyScript, ParsesGoodScripts) {
  const struct {
    std::string_view script;
    std::vector<ScriptKey> keys;
  } cases[] = {
      {"", {}},
      {"  # only a comment\n\n\t\n", {}},
      {"F8 S-F3 HOME S-HOME Up DCHR DELLINE ENTER HELP BREAK ESC DELETE",
       {k(0x9E), k(0xD9), k(0xA9), k(0xE9), k(0xA5), k(0xE3), k(0xE4), k(0x8D), k(0x95), k(0xAA),
        k(0x1B), k(0x7F)}},
      {"f0 F12 s-f12 s-Key9 key0 Key- Key. S-Key- S-Key. s-enter S-BREAK",
       {k(0x96), k(0xA2), k(0xE2), k(0xF9), k(0xB0), k(0xAD), k(0xAE), k(0xED), k(0xEE), k(0xCD),
        k(0xEA)}},
      {"CR RETURN return TAB LF BS Null Blank CTRL-A ctrl-z ICHR INSLINE Left Right Down",
       {k(0x0D), k(0x0D), k(0x0D), k(0x09), k(0x0A), k(0x08), k(0x00), k(0x20), k(0x01), k(0x1A),
        k(0xA3), k(0xA4), k(0xA8), k(0xA7), k(0xA6)}},
      // Single characters keep their case; "^" alone is the caret key, "^C" the break.
      {"a A ~ $ ' ^ ^C ^c } - .",
       {k('a'), k('A'), k('~'), k('$'), k('\''), k('^'), brk, brk, k('}'), k('-'), k('.')}},
      {"0x1B 0xa9 0XfF 0x00 0x1c", {k(0x1B), k(0xA9), k(0xFF), k(0x00), k(0x1C)}},
      {"F8\t# comment\nF9#right against the name\r\nF10\r\n", {k(0x9E), k(0x9F), k(0xA0)}},
      {"\"AB\" F1 \"\"", {k('A'), k('B'), k(0x97)}},
  };
  for (const auto& c : cases) {
    const auto result = parse_key_script(c.script);
    // ASSERT rather than EXPECT: std::get below would throw if the parser had returned an error.
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptKey>>(result)) << c.script;
    EXPECT_EQ(std::get<std::vector<ScriptKey>>(result), c.keys) << c.script;
  }
}

// Every name the screens show in words is a script name for its own code, in any case.
TEST(KeyScript, EveryWordNameOfTheTableTypesItsCode) {
  // Counting the names tested keeps the loop from passing by skipping too much; the sum at the end
  // is 99.
  int named = 0;
  // The counter is wider than a byte, since a std::uint8_t would wrap from FF to 00 and the loop
  // would not end.
  for (unsigned code = 0; code <= 0xFF; ++code) {
    std::string name;
    // A blank separates script items, so the table's "Key 5" has to be written "Key5".
    for (const char c : key_name(static_cast<std::uint8_t>(code))) {
      if (c != ' ') name += c;
    }
    // Left out are one-character names, which lower case could turn into another key, the "Hex"
    // forms, which scripts refuse, and 03, which is the break.
    if (name.size() <= 1 || name.ends_with("Hex") || code == 0x03) continue;
    ++named;
    for (const std::string& written : {name, lower_case(name)}) {
      const auto result = parse_key_script(written);
      ASSERT_TRUE(std::holds_alternative<std::vector<ScriptKey>>(result)) << written;
      EXPECT_EQ(std::get<std::vector<ScriptKey>>(result), std::vector{k(code)}) << written;
    }
  }
  // Null, CTRL-A to ESC without Ctrl-C; Blank, DELETE; F0 to S-F12; Key 0 to S-Key 9; the rest.
  EXPECT_EQ(named, 27 + 2 + 26 + 20 + 24);
}

TEST(KeyScript, QuotedTextIsTypedCharacterByCharacter) {
  // The raw string passes the backslashes on to the parser, so its escapes are tested and not the
  // compiler's. Inside quotes "#" is text, and ENTER after the closing quote is a name again, with
  // code 8D.
  const auto result = parse_key_script(R"("say \"hi\" # not a comment \\ ok" ENTER)");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptKey>>(result));
  auto expected = text_keys(R"(say "hi" # not a comment \ ok)");
  expected.push_back(k(0x8D));
  EXPECT_EQ(std::get<std::vector<ScriptKey>>(result), expected);
}

TEST(KeyScript, RefusesBadScriptsNamingTheLine) {
  const struct {
    std::string_view script;
    std::size_t line;
    std::string_view message;
  } cases[] = {
      {"F1\nF2\nF13\n", 3, "unknown key name \"F13\""},
      {"Key 5", 1, "unknown key name \"Key\""},
      {"\n0x03", 2, "\"0x03\" is the break, never a key: write ^C"},
      {"CTRL-C", 1, "\"CTRL-C\" is the break, never a key: write ^C"},
      {"0x1", 1, "bad key code \"0x1\": write 0x and exactly two hexadecimal digits"},
      {"0x123", 1, "bad key code \"0x123\": write 0x and exactly two hexadecimal digits"},
      {"0xG1", 1, "bad key code \"0xG1\": write 0x and exactly two hexadecimal digits"},
      {"0x", 1, "bad key code \"0x\": write 0x and exactly two hexadecimal digits"},
      {"^A", 1, "unknown key name \"^A\""},
      {"1CHex", 1, "unknown key name \"1CHex\""},
      {"F1 \"abc", 1, "quoted text without its closing quote: \"\\\"abc\""},
      {"\"ab\\\n\"", 1, "quoted text without its closing quote: \"\\\"ab\\\\\""},
      {"\"a\\n\"", 1, "unknown escape \"\\\\n\" in quoted text: only \\\" and \\\\ are escapes"},
      {"\"a\tb\"", 1, "quoted text may hold printable characters only, found \"\\x09\""},
      {"\"caf\xC3\xA9\"", 1, "quoted text may hold printable characters only, found \"\\xC3\""},
      {"\"ab\"cd", 1, "a blank must follow the closing quote, found \"cd\""},
      {"F1\n\n  \xA9", 3, "unknown key name \"\\xA9\""},
      {"F1\r\nnope\r\n", 2, "unknown key name \"nope\""},
  };
  for (const auto& c : cases) {
    const auto result = parse_key_script(c.script);
    ASSERT_TRUE(std::holds_alternative<KeyScriptError>(result)) << c.script;
    const auto& error = std::get<KeyScriptError>(result);
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_EQ(error.message, c.message) << c.script;
  }
}

TEST(KeyScript, ShownItemsAreCutShort) {
  // Of the 200 characters the message keeps the first 32 and adds "...", so a long item cannot
  // flood the error.
  const auto result = parse_key_script(std::string(200, 'x'));
  ASSERT_TRUE(std::holds_alternative<KeyScriptError>(result));
  EXPECT_EQ(std::get<KeyScriptError>(result).message,
            "unknown key name \"" + std::string(32, 'x') + "...\"");
}

TEST(KeyScript, FormatsErrorsWithFileAndLine) {
  const auto result = parse_key_script("F1\nF2\nF13\n");
  ASSERT_TRUE(std::holds_alternative<KeyScriptError>(result));
  EXPECT_EQ(format_key_script_error("keys.txt", std::get<KeyScriptError>(result)),
            "keys.txt:3: unknown key name \"F13\"");
}

}  // namespace
}  // namespace qv
