#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using NumberedBackup = test::ProgramFolder;

const std::string tab_on = "[flags]\nTab Character Display = On\n";
const std::string tab_off = "[flags]\nTab Character Display = Off\n";
const std::string tab_flag_toggle = "F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN ";

// Each run's first save keeps the file as that run loaded it under one past the highest
// number there, and a later save of the same run keeps none; QV.BAK is not touched.
TEST_F(NumberedBackup, EachRunsFirstSaveTakesTheNextNumber) {
  write("keys.txt", "CR " + tab_flag_toggle + "F12 " + tab_flag_toggle + "F12 RETURN");
  write("QV.BAK", "an older state");
  const auto interactive = [this] {
    return qvconfig({"--terminal=h19", "--backup=numbered", "--keys", "keys.txt"});
  };
  auto r = interactive();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read("QV.BK1") == original);
  EXPECT_FALSE(fs::exists(folder / "QV.BK2"));
  EXPECT_EQ(read("QV.BAK"), "an older state");
  const std::string after_first = read("QV.EXE");

  r = interactive();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read("QV.BK2") == after_first);
  EXPECT_TRUE(read("QV.BK1") == original);

  // A gap below the highest is not filled: the newest state keeps the highest number. After
  // BK9 comes B10.
  fs::remove(folder / "QV.BK1");
  write("QV.BK9", "ninth");
  write("on.txt", tab_on);
  write("off.txt", tab_off);
  const std::string before = read("QV.EXE");
  const std::string text =
      test::contains(qvconfig({"--dump", "QV.EXE"}).out, "Tab Character Display = On\n") ? "off.txt"
                                                                                         : "on.txt";
  r = qvconfig({"--apply", text, "--backup=numbered", "QV.EXE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(read("QV.B10") == before);
  EXPECT_FALSE(fs::exists(folder / "QV.BK1"));
  EXPECT_EQ(read("QV.BK9"), "ninth");

  // Nothing to change, nothing rewritten, no backup.
  r = qvconfig({"--apply", text, "--backup=numbered", "QV.EXE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(folder / "QV.B11"));
}

// The last number taken stops the batch before any file is written; so do two files of one
// folder whose numbered backups would be one set.
TEST_F(NumberedBackup, RefusedBeforeAnyFileIsWritten) {
  write("on.txt", tab_on);
  write("COPY.EXE", original);
  write("QV.B99", "the last");
  auto r = qvconfig({"--apply", "on.txt", "--backup=numbered", "COPY.EXE", "QV.EXE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "qvconfig: QV.EXE: QV.B99 is taken, the last numbered backup; nothing was written\n");
  EXPECT_TRUE(read("COPY.EXE") == original);
  EXPECT_FALSE(fs::exists(folder / "COPY.BK1"));

  fs::remove(folder / "QV.B99");
  write("COPY.COM", original);
  r = qvconfig({"--apply", "on.txt", "--backup=numbered", "COPY.EXE", "COPY.COM"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(test::contains(r.err, "would both be kept as COPY.BK1...; nothing was written"))
      << r.err;
  EXPECT_TRUE(read("COPY.EXE") == original);
  EXPECT_TRUE(read("COPY.COM") == original);

  EXPECT_EQ(qvconfig({"--apply", "on.txt", "--backup=simple", "QV.EXE"}).status, 2);
}

// Every numbered name is the backups': a save file may take none, whether that backup is made
// yet or not, nor another name of one; the plain backup's name is then one like any other.
TEST_F(NumberedBackup, NoSaveFileTakesANumberedName) {
  write("QV.BK1", "an older state");
  fs::create_symlink("QV.BK1", folder / "LINK.SAV");
  for (const std::string typed : {"qv.bk1", "QV.BK7", "qv.b42", "LINK.SAV", "QV.BAK"}) {
    write("keys.txt", "CR F0 F1 \"" + typed + "\" CR RETURN ");
    const auto r = qvconfig({"--terminal=h19", "--backup=numbered", "--keys", "keys.txt"});
    EXPECT_EQ(r.status, 0) << typed << r.err;
    EXPECT_EQ(test::contains(r.out, "Error Saving Flags"), typed != "QV.BAK") << typed;
    EXPECT_EQ(read("QV.BK1"), "an older state") << typed;
  }
  EXPECT_FALSE(fs::exists(folder / "QV.BK7"));
  EXPECT_EQ(read("QV.BAK").size(), 60U);
}

// Nor may the run's screenshot, be it the backup the run made or a number not made yet.
TEST_F(NumberedBackup, NoScreenshotTakesANumberedName) {
  for (const std::string shot : {"QV.BK1", "qv.b42"}) {
    fs::remove(folder / "QV.BK1");
    write("QV.EXE", original);
    write("keys.txt", "CR " + tab_flag_toggle + "F12 RETURN");
    const auto r = qvconfig(
        {"--terminal=h19", "--backup=numbered", "--keys", "keys.txt", "--screenshot=" + shot});
    EXPECT_EQ(r.status, 5) << shot << r.err;
    EXPECT_TRUE(read("QV.BK1") == original) << shot;
    if (shot != "QV.BK1") {
      EXPECT_FALSE(fs::exists(folder / shot)) << shot;
    }
  }
}

}  // namespace
}  // namespace qv
