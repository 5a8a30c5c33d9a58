#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using BackupName = test::ProgramFolder;

const std::string tab_flag_toggle = "F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN ";
const std::string refused = "Error Saving Flags";

// The flags saved under a typed name, back at the main menu.
std::string save_flags_as(const std::string& typed) {
  return "F0 F1 \"" + typed + "\" CR RETURN ";
}

// While a backup is wanted its name is the backup's alone: a save file under it, by any name of
// it, is refused as one over the executable is, before the first save has made the backup (it
// would stand in for the old executable) and after (it would replace the only copy of it).
TEST_F(BackupName, NoSaveFileTakesTheBackupsName) {
  const auto run = [this](const std::string& keys, bool backup) {
    write("keys.txt", keys);
    if (backup) {
      return qvconfig(
          {"--terminal=h19", "--backup", "--drive", "B=" + folder.string(), "--keys", "keys.txt"});
    }
    return qvconfig({"--terminal=h19", "--keys", "keys.txt"});
  };

  // Before the first save, and after it.
  for (const std::string& keys :
       {"CR " + save_flags_as("qv.bak") + tab_flag_toggle + "F12 RETURN",
        "CR " + tab_flag_toggle + "F12 " + save_flags_as("QV.BAK") + "RETURN"}) {
    write("QV.EXE", original);
    fs::remove(folder / "QV.BAK");
    const auto r = run(keys, true);
    EXPECT_EQ(r.status, 0) << keys << r.err;
    EXPECT_TRUE(test::contains(r.out, refused)) << keys;
    EXPECT_TRUE(read("QV.BAK") == original) << keys;
    EXPECT_FALSE(read("QV.EXE") == original) << keys;
  }

  // An older backup there already, by its name, a link to it and another drive of its folder.
  write("QV.EXE", original);
  write("QV.BAK", "an older state");
  fs::create_symlink("QV.BAK", folder / "LINK.SAV");
  for (const std::string typed : {"QV.BAK", "LINK.SAV", "b:qv.bak"}) {
    const auto r = run("CR " + save_flags_as(typed), true);
    EXPECT_EQ(r.status, 0) << typed << r.err;
    EXPECT_TRUE(test::contains(r.out, refused)) << typed;
    EXPECT_EQ(read("QV.BAK"), "an older state") << typed;
    EXPECT_TRUE(read("QV.EXE") == original) << typed;
  }

  // Without --backup the name is one like any other.
  const auto plain = run("CR " + save_flags_as("QV.BAK"), false);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(test::contains(plain.out, refused));
  EXPECT_EQ(read("QV.BAK").size(), 60U);
}

// Two files of one folder that would share one backup are refused before any is written: the
// second would find the first's backup there and be rewritten with none. Named otherwise, or in
// two folders, each has its own.
TEST_F(BackupName, TwoFilesThatWouldShareABackupAreRefused) {
  write("on.txt", "[flags]\nTab Character Display = On\n");
  fs::create_directory(folder / "sub");
  const struct {
    const char* first;
    const char* second;
    const char* backup;
  } shared[] = {{"COPY.EXE", "copy.com", "COPY.BAK"}, {"sub/A.EXE", "./sub/../sub/a.x", "A.BAK"}};
  for (const auto& c : shared) {
    write(c.first, original);
    write(c.second, original);
    const auto r = qvconfig({"--apply", "on.txt", "--backup", "QV.EXE", c.first, c.second});
    EXPECT_EQ(r.status, 1) << c.first;
    EXPECT_TRUE(test::contains(
        r.err, std::string(c.first) + " and " + c.second + " would both be kept as "))
        << r.err;
    EXPECT_TRUE(test::contains(r.err, std::string(c.backup) + "; nothing was written")) << r.err;
    EXPECT_TRUE(read("QV.EXE") == original && read(c.first) == original &&
                read(c.second) == original)
        << c.first;
    EXPECT_FALSE(fs::exists(folder / "QV.BAK") || fs::exists(folder / "COPY.BAK") ||
                 fs::exists(folder / "sub/A.BAK"))
        << c.first;
  }

  write("sub/COPY.EXE", original);
  const auto r = qvconfig({"--apply", "on.txt", "--backup", "COPY.EXE", "sub/COPY.EXE"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read("COPY.BAK") == original && read("sub/COPY.BAK") == original);
}

}  // namespace
}  // namespace qv
