#include "platform/os/fcb.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

struct ParseCase {
  const char* text;
  std::uint8_t options;
  std::uint8_t drive;
  const char* name;  // 11 characters
  std::uint8_t code;
};

TEST(ParseFileName, PartsKeptOrBlankedByTheOptions) {
  constexpr std::uint8_t keep = parse_keep_drive | parse_keep_name | parse_keep_extension;
  const ParseCase cases[] = {
      // Each part is changed only where the text gives it.
      {";", keep, 0, "QVFLAGS SAV", 0},
      {"B:;", keep, 2, "QVFLAGS SAV", 0},
      {"NEW;", keep, 0, "NEW     SAV", 0},
      {".TXT;", keep, 0, "QVFLAGS TXT", 0},
      {"c:other.x;", keep, 3, "OTHER   X  ", 0},
      {"LONGERNAME.EXTRA;", keep, 0, "LONGERNAEXT", 0},
      // No options: missing parts become blanks, "*" fills with "?".
      {"b:report.txt;", 0, 2, "REPORT  TXT", 0},
      {"*;", 0, 0, "????????   ", 1},
      {"ab*.t*;", 0, 0, "AB??????T??", 1},
      {";", 0, 0, "           ", 0},
      // Leading blanks are passed over, leading separators are not.
      {"  x;", 0, 0, "X          ", 0},
      {",x;", 0, 0, "           ", 0},
      // Path characters end a name, so none can reach into a name.
      {"../etc/passwd;", 0, 0, "           ", 0},
      {"a/b;", 0, 0, "A          ", 0},
      {"1:x;", keep, 0, "X       SAV", 0xFF},
  };
  for (const ParseCase& c : cases) {
    Fcb fcb{0, FcbName::from("QVFLAGS SAV")};
    const ParseResult r = parse_file_name(c.text, fcb, c.options);
    EXPECT_EQ(fcb.drive, c.drive) << c.text;
    EXPECT_EQ(std::string(fcb.name.chars.begin(), fcb.name.chars.end()), c.name) << c.text;
    EXPECT_EQ(r.code, c.code) << c.text;
  }
}

TEST(FcbName, HostNameDropsPadding) {
  EXPECT_EQ(FcbName::from("QV      EXE").host_name(), "QV.EXE");
  EXPECT_EQ(FcbName::from("NOEXT").host_name(), "NOEXT");
  EXPECT_EQ(FcbName::from("").host_name(), "");
}

}  // namespace
}  // namespace qv
