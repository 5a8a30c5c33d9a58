#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

using ToolMessages = test::ProgramFolder;

template <std::size_t N>
std::string with_nul(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// The flag "Tab Character Display" turned over, back in the main menu.
const std::string tab_turned = "CR F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN ";

// A refusal quotes a line's worth of what it refuses, every byte of it readable, and keeps the
// line it is on.
TEST_F(ToolMessages, ARefusalQuotesALinesWorthSafely) {
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"[flags]\nTab Character Display = " + std::string((std::size_t{4} << 20) - 64, 'x') + "\n",
       "qvconfig: text.txt:2: expected On or Off, not \"" + std::string(60, 'x') +
           "...\" (in QV.EXE); nothing was written\n"},
      {with_nul("[flags]\n\nTab\0Display = On\n"),
       "qvconfig: text.txt:3: expected the name of a field of [flags], not \"Tab\\x00Display\"; "
       "nothing was written\n"},
      {with_nul("[flags]\nIC = O\0n\x1b[2J\n"),
       "qvconfig: text.txt:2: expected On or Off, not \"O\\x00n\\x1B[2J\" (in QV.EXE); "
       "nothing was written\n"},
  };
  for (const auto& c : cases) {
    write("text.txt", c.text);
    const auto r = qvconfig({"--apply", "text.txt", "QV.EXE"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.says);
    EXPECT_TRUE(read("QV.EXE") == original);
  }
}

// The command-line tools name the file they could not write and the host's reason.
TEST_F(ToolMessages, AFileThatCannotBeWrittenIsNamedWithTheReason) {
  write("on.txt", "[flags]\nTab Character Display = On\n");
  write("RO.EXE", original);
  ASSERT_EQ(::chmod((folder / "RO.EXE").c_str(), 0444), 0);
  const auto r = qvconfig({"--apply", "on.txt", "RO.EXE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(test::contains(r.err, "qvconfig: RO.EXE: cannot write: Permission denied\n"))
      << r.err;
  EXPECT_FALSE(test::contains(r.err, "Error Writing")) << r.err;
  EXPECT_TRUE(read("RO.EXE") == original);
}

// The ends of input that leave the executable as it was say so where a script's caller sees it.
TEST_F(ToolMessages, InputThatEndsWithNothingWrittenSaysSo) {
  const struct {
    std::string keys;
    int status;
    const char* says;
  } cases[] = {
      {tab_turned, 3, "qvconfig: input ended with unsaved changes; QV.EXE was not written\n"},
      {"# nothing\n", 1,
       "qvconfig: input ended at the drive prompt; nothing was loaded or written\n"},
      {tab_turned + "F12 " + tab_turned.substr(3), 3,
       "qvconfig: input ended with unsaved changes; QV.EXE was not written\n"},
      {tab_turned + "F12", 0, ""},
  };
  for (const auto& c : cases) {
    write("QV.EXE", original);
    write("keys.txt", c.keys);
    const auto r = qvconfig({"--terminal=h19", "--keys", "keys.txt"});
    EXPECT_EQ(r.status, c.status) << c.keys;
    EXPECT_EQ(r.err, c.says) << c.keys;
  }
}

}  // namespace
}  // namespace qv
