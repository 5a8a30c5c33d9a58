#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/fault_conditions.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const std::string disk_full = "qvconfig: write error: No space left on device\n";
const std::string tab_on = "[flags]\nTab Character Display = On\n";

class OutputErrors : public test::ProgramFolder {
 protected:
  // Runs qvconfig with standard output sent where the shell line `redirect` sends it, after the
  // shell line `before` (a ulimit).
  test::ProcessResult redirected(const std::vector<std::string>& args, const std::string& redirect,
                                 const std::string& before = "") {
    std::vector<std::string> argv = {"/bin/sh", "-c", before + " exec \"$0\" \"$@\" " + redirect,
                                     QVCONFIG_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::run_process(argv, "", folder);
  }
};

// Every output of the command-line tools, and the screen of the interactive program, to a
// device that takes no byte: the host's words on standard error, and a status of its own.
TEST_F(OutputErrors, EveryOutputToAFullDeviceFails) {
  write("keys.txt", "CR RETURN\n");
  write("OTHER.EXE", original);
  write("on.txt", tab_on);
  ASSERT_EQ(qvconfig({"--apply", "on.txt", "OTHER.EXE"}).status, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"--help"},
      {"--help-keys"},
      {"--version"},
      {"--dump", "QV.EXE"},
      {"--dump=json", "QV.EXE"},
      {"--diff", "QV.EXE", "OTHER.EXE"},
      {"--apply", "--dry-run", "on.txt", "QV.EXE"},
      {"--terminal=h19", "--keys", "keys.txt"},
  };
  for (const auto& args : commands) {
    const auto r = redirected(args, ">/dev/full");
    EXPECT_EQ(r.status, 5) << args.front();
    EXPECT_EQ(r.err, disk_full) << args.front();
  }
  // The same commands print whole where output can go.
  for (const auto& args : commands) {
    const auto r = redirected(args, ">out.txt");
    EXPECT_EQ(r.status, args.front() == "--diff" ? 1 : 0) << args.front() << r.err;
    EXPECT_EQ(r.err, "") << args.front();
  }
}

// A save is made whatever became of its screen; the run still does not end normally.
TEST_F(OutputErrors, AScreenThatCannotBeShownStillSavesButDoesNotEndNormally) {
  write("keys.txt", "CR F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN F12 RETURN\n");
  const auto r = redirected({"--terminal=h19", "--keys", "keys.txt"}, ">&-");
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.err, "qvconfig: write error: Bad file descriptor\n");
  EXPECT_TRUE(test::contains(qvconfig({"--dump", "QV.EXE"}).out, "Tab Character Display = On\n"));
}

// A dump that stops part of the way, on a full disk or at a file-size limit, is no success.
TEST_F(OutputErrors, ADumpCutShortIsTold) {
  const auto limited = redirected({"--dump", "QV.EXE"}, ">dump.txt", "ulimit -f 4;");
  EXPECT_EQ(limited.status, 5);
  EXPECT_EQ(limited.err, "qvconfig: write error: File too large\n");
  EXPECT_LT(read("dump.txt").size(), qvconfig({"--dump", "QV.EXE"}).out.size());

  fs::create_directory(folder / "small");
  test::SmallDisk disk(folder / "small", 8 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  const auto full = redirected({"--dump=json", "QV.EXE"}, ">small/dump.json");
  EXPECT_EQ(full.status, 5);
  EXPECT_EQ(full.err, disk_full);
}

// A dump of many files goes out file by file; where standard output stops taking bytes, on a
// full device or a pipe whose reader has gone, the dump ends there with the host's words and
// status 5: the file behind, which cannot be loaded, is not even tried.
TEST_F(OutputErrors, AManyFileDumpThatCannotBeWrittenStopsThere) {
  std::vector<std::string> args = {"--dump"};
  for (int i = 0; i < 10; ++i) args.push_back("QV.EXE");
  args.push_back("MISSING.EXE");
  const auto full = redirected(args, ">/dev/full");
  EXPECT_EQ(full.status, 5);
  EXPECT_EQ(full.err, disk_full);

  // Far more than a pipe holds, so that a write finds the reader gone. SIGPIPE is ignored, as
  // many callers have it, so that the failure is the program's to tell.
  std::vector<std::string> argv = {
      "/bin/sh", "-c",
      "trap '' PIPE; { \"$0\" \"$@\"; echo $? >status.txt; } | head -c 100 >/dev/null",
      QVCONFIG_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto cut = test::run_process(argv, "", folder);
  EXPECT_EQ(read("status.txt"), "5\n");
  EXPECT_EQ(cut.err, "qvconfig: write error: Broken pipe\n");
}

}  // namespace
}  // namespace qv
