#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/fault_conditions.h"
#include "support/png_reader.h"
#include "support/process.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ScreenshotFile = test::ProgramFolder;

const std::string tab_flag_toggle = "F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN ";
constexpr int screenshot_not_written = 5;

// A screenshot named after a file the run works on is refused at the end, the file left as it
// was; the session is not cut short for it, and its save is kept.
TEST_F(ScreenshotFile, TheExecutableAndItsBackupAreNeverReplaced) {
  const struct {
    const char* screenshot;
    const char* link_to;  // LINK.PNG leads to this file
    bool old_backup;      // QV.BAK holds an older state before the run
    bool backup_run;      // the run itself makes the backup before its save
  } cases[] = {
      {"QV.EXE", "", false, false}, {"LINK.PNG", "QV.EXE", false, false},
      {"QV.BAK", "", true, false},  {"LINK.PNG", "QV.BAK", true, false},
      {"QV.BAK", "", false, true},   // the backup the run made
      {"qv.bak", "", false, false},  // no backup yet: the name is still the backup's
  };
  const std::string old_backup = "an older state";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screenshot) + " " + c.link_to);
    fs::remove(folder / "QV.BAK");
    fs::remove(folder / "LINK.PNG");
    write("QV.EXE", original);
    if (*c.link_to != 0) fs::create_symlink(c.link_to, folder / "LINK.PNG");
    if (c.old_backup) write("QV.BAK", old_backup);
    write("save.txt", "CR " + tab_flag_toggle + "F12 RETURN");
    std::vector<std::string> args{"--terminal=h19", "--keys", "save.txt",
                                  std::string("--screenshot=") + c.screenshot};
    if (c.backup_run) args.emplace_back("--backup");

    const auto r = qvconfig(args);
    EXPECT_EQ(r.status, screenshot_not_written) << r.err;
    EXPECT_TRUE(test::contains(r.err, std::string("cannot write the screenshot ") + c.screenshot))
        << r.err;
    const std::string saved = read("QV.EXE");
    EXPECT_EQ(saved.substr(0, 2), "MZ") << "the executable became a picture";
    EXPECT_NE(saved, original) << "the session's save was lost";
    const auto reloaded = qvconfig({"--dump", "QV.EXE"});
    EXPECT_EQ(reloaded.status, 0) << reloaded.err;
    EXPECT_EQ(fs::is_symlink(folder / "LINK.PNG"), *c.link_to != 0);
    if (c.old_backup || c.backup_run) {
      EXPECT_EQ(read("QV.BAK"), c.old_backup ? old_backup : original);
    } else {
      EXPECT_FALSE(fs::exists(folder / "QV.BAK"));
      EXPECT_FALSE(fs::exists(folder / "qv.bak"));
    }
  }
}

// What the screenshot cannot be is known from the command line for some names: those are refused
// before anything runs, as a key script that cannot be used is. A pipe is never opened, so no
// writer is waited for.
TEST_F(ScreenshotFile, NamesThatCannotBeAPictureAreRefusedBeforeTheRun) {
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_directory(folder / "folder");
  write("keys.txt", "CR " + tab_flag_toggle + "F12 RETURN");
  const std::string keys = read("keys.txt");
  const std::string qvconfig_binary = QVCONFIG_BINARY;
  const struct {
    std::vector<std::string> argv;
    const char* screenshot;
    const char* says;
  } cases[] = {
      {{qvconfig_binary, "--terminal=h19", "--keys", "keys.txt", "--screenshot=pipe"},
       "pipe",
       "not a regular file"},
      {{qvconfig_binary, "--terminal=h19", "--keys", "keys.txt", "--screenshot=folder"},
       "folder",
       "a folder, not a file"},
      {{qvconfig_binary, "--terminal=h19", "--keys", "keys.txt", "--screenshot=keys.txt"},
       "keys.txt",
       "the key script"},
      {{"/bin/sh", "-c",
        "exec " + qvconfig_binary +
            " --terminal=h19 --keys keys.txt --screenshot=out.txt >out.txt"},
       "out.txt",
       "the program's own output"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenshot);
    const auto r = test::run_process(c.argv, "", folder, 10);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(test::contains(
        r.err, std::string("cannot write the screenshot ") + c.screenshot + ": " + c.says))
        << r.err;
    EXPECT_EQ(read("QV.EXE"), original) << "the run went on";
  }
  EXPECT_EQ(read("keys.txt"), keys);
  EXPECT_TRUE(read("out.txt").empty());
  EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
  EXPECT_TRUE(fs::is_directory(folder / "folder"));
}

// The picture replaces an older one whole or not at all: a write that fails (here a file-size
// limit, which root cannot write past either) leaves the older picture and no temporary file.
TEST_F(ScreenshotFile, AFailedWriteLeavesTheOlderPicture) {
  write("keys.txt", "CR RETURN");
  const std::string older = "an older picture";
  write("shot.png", older);
  {
    const test::FileSizeLimit limit(2048);  // the menu's picture takes about 4 KiB
    const auto r = qvconfig({"--terminal=h19", "--keys", "keys.txt", "--screenshot=shot.png"});
    EXPECT_EQ(r.status, screenshot_not_written) << r.err;
    EXPECT_TRUE(test::contains(r.err, "cannot write the screenshot shot.png")) << r.err;
  }
  EXPECT_EQ(read("shot.png"), older);
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_NE(entry.path().filename().string().rfind(".shot.png", 0), 0U) << entry.path();
  }
  // Without the limit the picture replaces the older one, keeping its permissions.
  fs::permissions(folder / "shot.png", fs::perms(0640));
  const auto r = qvconfig({"--terminal=h19", "--keys", "keys.txt", "--screenshot=shot.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(test::read_png(folder / "shot.png"));
  EXPECT_EQ(fs::status(folder / "shot.png").permissions(), fs::perms(0640));
}

}  // namespace
}  // namespace qv
