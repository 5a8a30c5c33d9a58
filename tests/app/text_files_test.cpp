#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using TextFiles = test::ProgramFolder;

// Values of one line and of several, among them a macro whose first line is empty.
const std::string changes =
    "[flags]\nTab Character Display = On\n[colours]\nStatus Color = Yellow on Red\n"
    "[autoexec]\nInternal Autoexec =\n  |\n  |first\n  |\n  |<CR>last\n"
    "[disk]\nHELP Default Path = \"C:\\HELP\\\"\n";

std::string with_crlf(const std::string& text) {
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// A dump saved with CR LF line ends, as an editor on another system may save it, applies as the
// same dump with LF.
TEST_F(TextFiles, ADumpWithCrLfLineEndsAppliesAsWithLf) {
  write("EDITED.EXE", original);
  write("changes.txt", changes);
  ASSERT_EQ(qvconfig({"--apply", "changes.txt", "EDITED.EXE"}).status, 0);
  const std::string edited = read("EDITED.EXE");
  ASSERT_NE(edited, original);
  const std::string dump = qvconfig({"--dump", "EDITED.EXE"}).out;
  ASSERT_NE(dump.find("Internal Autoexec =\n  |\n  |first\n"), std::string::npos) << dump;

  write("dump.txt", with_crlf(dump));
  const auto applied = qvconfig({"--apply", "dump.txt", "QV.EXE"});
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_TRUE(read("QV.EXE") == edited);
  // Applied to the file it came from, it changes nothing, and a hand-written part with CR LF
  // does what it does with LF.
  EXPECT_EQ(qvconfig({"--apply", "dump.txt", "EDITED.EXE"}).status, 0);
  EXPECT_TRUE(read("EDITED.EXE") == edited);
  write("QV.EXE", original);
  write("changes.txt", with_crlf(changes));
  EXPECT_EQ(qvconfig({"--apply", "changes.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(read("QV.EXE") == edited);
}

// A text with CR alone as its line ends read as one line: behind a comment the whole text was
// taken for it, and nothing done was reported as success. Such a text, a CR inside any line, and
// a text that names no field at all are refused.
TEST_F(TextFiles, CrAloneAsALineEndAndATextOfNoFieldAreRefused) {
  test::expect_refused(applying_to({"QV.EXE", "OTHER.EXE"}),
                       {
                           {"# changes\r[flags]\rTab Character Display = On\r",
                            "bad.txt:1: expected line ends of LF or CR LF, not of CR alone"},
                           {"[flags]\r\nTab Character Display = On\rQuiet = On\r\n",
                            "bad.txt:2: expected line ends of LF or CR LF, not of CR alone"},
                           {"", "bad.txt names no field, so there is nothing to apply"},
                           {"# only a comment\r\n\n[flags]\n", "bad.txt names no field"},
                       });
}

// A macro whose first line is empty is dumped with an empty "|" line first, and that dump
// applied gives the macro back byte for byte; the dump of the result is the same dump.
TEST_F(TextFiles, AMacroStartingWithABlankLineComesBackByteForByte) {
  for (const std::string macro : {"\r\nsecond", "\r\n", "\r\n\r\nthird\r\n"}) {
    SCOPED_TRACE(macro);
    write("AUTOEXEC.MAC", macro);
    write("QV.EXE", original);
    write("keys.txt", "CR F9 F0 CR RETURN F12 RETURN");
    ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
    const std::string edited = read("QV.EXE");
    const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
    ASSERT_NE(dump.find("Internal Autoexec =\n  |\n"), std::string::npos) << dump;
    write("dump.txt", dump);
    write("QV.EXE", original);
    const auto applied = qvconfig({"--apply", "dump.txt", "QV.EXE"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_TRUE(read("QV.EXE") == edited);
    EXPECT_TRUE(qvconfig({"--dump", "QV.EXE"}).out == dump);
  }
}

// A file in another folder, by a relative or an absolute path, is dumped as in its own folder.
TEST_F(TextFiles, AFileInAnotherFolderIsDumpedByItsPath) {
  fs::create_directory(folder / "sub");
  write("sub/QV.EXE", original);
  write("QV.EXE", "not an executable");
  const auto at_home = test::run_process({QVCONFIG_BINARY, "--dump", "QV.EXE"}, "", folder / "sub");
  ASSERT_EQ(at_home.status, 0) << at_home.err;
  for (const std::string& path : {std::string("sub/QV.EXE"), (folder / "sub" / "QV.EXE").string(),
                                  std::string("./sub/../sub/QV.EXE")}) {
    const auto dump = qvconfig({"--dump", path});
    EXPECT_EQ(dump.status, 0) << path << ": " << dump.err;
    EXPECT_EQ(dump.out, at_home.out) << path;
    const auto json = qvconfig({"--dump=json", path});
    EXPECT_EQ(json.status, 0) << path << ": " << json.err;
    EXPECT_EQ(json.out.substr(0, 22), "{\n  \"file\": \"QV.EXE\",\n") << path;
  }
}

}  // namespace
}  // namespace qv
