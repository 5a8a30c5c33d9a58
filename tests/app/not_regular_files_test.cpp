#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/process.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using NotRegularFiles = test::ProgramFolder;

// A pipe without a writer, named where an executable is expected, is refused at once and named:
// opening it must not wait for a writer that never comes. Each run has a deadline, so that a
// hang fails the test instead of holding it.
TEST_F(NotRegularFiles, APipeOrAFolderAmongTheFilesIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((folder / "PIPE.EXE").c_str(), 0600), 0);
  fs::create_directory(folder / "DIR.EXE");
  write("change.txt", "[flags]\nQuiet = On\n");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"--dump", "PIPE.EXE"}, 1, "PIPE.EXE: not a regular file"},
      {{"--dump=json", "PIPE.EXE"}, 1, "PIPE.EXE: not a regular file"},
      {{"--dump", "DIR.EXE"}, 1, "DIR.EXE: a folder, not a file"},
      {{"--dump", "NONE.EXE"}, 1, "NONE.EXE: No such file or directory"},
      {{"--diff", "QV.EXE", "PIPE.EXE"}, 2, "PIPE.EXE: not a regular file"},
      {{"--diff", "PIPE.EXE", "QV.EXE"}, 2, "PIPE.EXE: not a regular file"},
      {{"--apply", "change.txt", "PIPE.EXE"}, 1, "PIPE.EXE: not a regular file"},
      {{"--apply", "change.txt", "QV.EXE", "PIPE.EXE"}, 1, "PIPE.EXE: not a regular file"},
      {{"--apply", "PIPE.EXE", "QV.EXE"}, 1, "PIPE.EXE: not a regular file"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), QVCONFIG_BINARY);
    const auto r = test::run_process(argv, "", folder, 10);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args.back() << ": " << r.err;
    EXPECT_TRUE(test::contains(r.err, c.says)) << r.err;
    EXPECT_EQ(read("QV.EXE"), original) << c.args[0] << " " << c.args.back();
  }
  EXPECT_TRUE(fs::is_fifo(folder / "PIPE.EXE"));
}

// At the drive prompt the drive's QV.EXE is looked for among its regular files: a pipe or a
// folder of that name is not found, and the run ends at once.
TEST_F(NotRegularFiles, ADrivesExecutableThatIsAPipeOrAFolderIsNotFound) {
  fs::create_directory(folder / "piped");
  ASSERT_EQ(::mkfifo((folder / "piped" / "QV.EXE").c_str(), 0600), 0);
  fs::create_directories(folder / "folded" / "QV.EXE");
  write("keys.txt", "CR F12 RETURN");
  for (const char* drive : {"piped", "folded"}) {
    const auto r = test::run_process({QVCONFIG_BINARY, "--terminal=h19", "--drive",
                                      std::string("A=") + drive, "--keys", "keys.txt"},
                                     "", folder, 10);
    EXPECT_EQ(r.status, 1) << drive << ": " << r.err;
    EXPECT_TRUE(test::contains(r.out, "A:QV.EXE Not Found")) << drive;
  }
}

}  // namespace
}  // namespace qv
