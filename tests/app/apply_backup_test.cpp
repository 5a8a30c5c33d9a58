#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ApplyBackup = test::ProgramFolder;

const std::string tab_on = "[flags]\nTab Character Display = On\n";
const std::string tab_off = "[flags]\nTab Character Display = Off\n";
const std::string kept_notice = "existed already and was kept as it was; no new backup made\n";

// As the interactive save does: the old file beside it, once; an existing backup is never
// replaced, and standard error says so.
TEST_F(ApplyBackup, KeepsTheOldFileAndNeverReplacesABackup) {
  write("on.txt", tab_on);
  write("off.txt", tab_off);
  // Without --backup, and with nothing to change, no backup is made.
  ASSERT_EQ(qvconfig({"--apply", "off.txt", "--backup", "QV.EXE"}).status, 0);
  ASSERT_EQ(qvconfig({"--apply", "on.txt", "QV.EXE"}).status, 0);
  EXPECT_FALSE(fs::exists(folder / "QV.BAK"));
  const std::string once_changed = read("QV.EXE");

  const auto first = qvconfig({"--apply", "off.txt", "--backup", "QV.EXE"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_TRUE(read("QV.BAK") == once_changed);
  EXPECT_TRUE(test::contains(qvconfig({"--dump", "QV.EXE"}).out, "Tab Character Display = Off\n"));

  const auto second = qvconfig({"--apply", "on.txt", "--backup", "QV.EXE"});
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.err, "qvconfig: QV.BAK " + kept_notice);
  EXPECT_TRUE(read("QV.BAK") == once_changed);
  EXPECT_TRUE(read("QV.EXE") == once_changed);
}

// Each file's backup lies beside it under its own name; a backup found in another case counts.
TEST_F(ApplyBackup, EachFileHasItsOwnBackupBesideIt) {
  fs::create_directory(folder / "copies");
  write("copies/copy.exe", original);
  write("OTHER.EXE", original);
  write("other.bak", "an older state");
  write("on.txt", tab_on);
  const auto r = qvconfig({"--backup", "--apply", "on.txt", "copies/copy.exe", "OTHER.EXE"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read("copies/COPY.BAK") == original);
  EXPECT_EQ(r.err, "qvconfig: OTHER.BAK " + kept_notice);
  EXPECT_EQ(read("other.bak"), "an older state");
  EXPECT_FALSE(read("OTHER.EXE") == original);
  EXPECT_FALSE(read("copies/copy.exe") == original);
}

// A backup that cannot be written stops that file's save; a name without an 8 + 3 form is told
// before any file is written, and one of eight letters has that form.
TEST_F(ApplyBackup, NoBackupNoSave) {
  write("on.txt", tab_on);
  fs::create_directory(folder / "QV.BAK");  // no file can take that name
  const auto r = qvconfig({"--apply", "on.txt", "--backup", "QV.EXE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "qvconfig: QV.BAK: cannot write: Is a directory; QV.EXE was not written\n"
            "qvconfig: nothing was written\n");
  EXPECT_TRUE(read("QV.EXE") == original);

  write("LONGNAMED.EXE", original);
  write("SHORT.EXE", original);
  const auto named = qvconfig({"--apply", "on.txt", "--backup", "SHORT.EXE", "LONGNAMED.EXE"});
  EXPECT_EQ(named.status, 1);
  EXPECT_TRUE(test::contains(named.err, "LONGNAMED.EXE: --backup keeps a file as NAME.BAK"))
      << named.err;
  EXPECT_TRUE(test::contains(named.err, "nothing was written")) << named.err;
  EXPECT_TRUE(read("SHORT.EXE") == original);
  EXPECT_FALSE(fs::exists(folder / "SHORT.BAK"));

  write("EIGHTLET.EXE", original);
  const auto eight = qvconfig({"--apply", "on.txt", "--backup", "EIGHTLET.EXE"});
  EXPECT_EQ(eight.status, 0) << eight.err;
  EXPECT_TRUE(read("EIGHTLET.BAK") == original);
  EXPECT_FALSE(read("EIGHTLET.EXE") == original);
}

}  // namespace
}  // namespace qv
