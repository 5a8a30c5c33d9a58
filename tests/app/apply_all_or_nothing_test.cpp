#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/fault_conditions.h"
#include "support/process.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const std::string change = "[flags]\nQuiet = On\n";

class ApplyAllOrNothing : public test::ProgramFolder {
 protected:
  ApplyAllOrNothing() { write("change.txt", change); }

  // Names of the folder that are none of the files given: a temporary file left behind.
  std::vector<std::string> strays(const std::vector<std::string>& known) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const std::string name = fs::relative(entry.path(), folder).string();
      if (entry.is_regular_file() && std::find(known.begin(), known.end(), name) == known.end()) {
        found.push_back(name);
      }
    }
    return found;
  }
};

// What can be known before writing is found for every file before the first is written: one
// read-only copy among three (read-only even for root, which may write it otherwise), or one on
// a read-only file system, and none is written; the message names that file and the host's
// cause.
TEST_F(ApplyAllOrNothing, AFileThatCannotBeWrittenStopsAllBeforeAnyIsWritten) {
  for (const char* name : {"A.EXE", "RO.EXE", "C.EXE"}) write(name, original);
  fs::permissions(folder / "RO.EXE", fs::perms::owner_read | fs::perms::group_read);
  const auto r = qvconfig({"--apply", "change.txt", "A.EXE", "RO.EXE", "C.EXE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "qvconfig: RO.EXE: cannot write: Permission denied\nqvconfig: nothing was written\n");
  for (const char* name : {"A.EXE", "RO.EXE", "C.EXE"}) EXPECT_TRUE(read(name) == original) << name;

  fs::create_directory(folder / "ro");
  test::SmallDisk disk(folder / "ro", 1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  write("ro/B.EXE", original);
  ASSERT_TRUE(disk.set_read_only(true));
  const auto mounted = qvconfig({"--apply", "change.txt", "A.EXE", "ro/B.EXE"});
  EXPECT_EQ(mounted.status, 1);
  EXPECT_TRUE(test::contains(mounted.err,
                             "qvconfig: ro/B.EXE: cannot write: Read-only file system\n"
                             "qvconfig: nothing was written\n"))
      << mounted.err;
  EXPECT_TRUE(read("A.EXE") == original);
  ASSERT_TRUE(disk.set_read_only(false));
}

// What fails only while writing (here a file-size limit the second of three files is larger
// than) fails before any file is replaced: every new file is written before the first rename, so
// the failure removes them all and leaves every file as it was, with the cause. The same text
// applied again, without the limit, writes them all.
TEST_F(ApplyAllOrNothing, AFailureWhileWritingTheNewFilesLeavesAllAndNoTemporaryFile) {
  write("A.EXE", original);
  write("C.EXE", original);
  const auto made = test::run_process({MAKE_DEMO_EXE, "--size", "200000", "BIG.EXE"}, "", folder);
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string big = read("BIG.EXE");
  ASSERT_GT(big.size(), 150000U);
  ASSERT_LT(original.size(), 150000U);
  test::ProcessResult r;
  {
    const test::FileSizeLimit limit(150000);
    r = qvconfig({"--apply", "change.txt", "A.EXE", "BIG.EXE", "C.EXE"});
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "qvconfig: BIG.EXE: cannot write: File too large\n"
            "qvconfig: nothing was written\n");
  EXPECT_TRUE(read("A.EXE") == original);
  EXPECT_TRUE(read("BIG.EXE") == big);
  EXPECT_TRUE(read("C.EXE") == original);
  EXPECT_EQ(strays({"QV.EXE", "A.EXE", "BIG.EXE", "C.EXE", "change.txt"}),
            std::vector<std::string>{});
  // With --backup the backups are part of the batch: none is left behind either, not even that
  // of the file before the failure.
  for (const char* backup : {"--backup", "--backup=numbered"}) {
    {
      const test::FileSizeLimit limit(150000);
      r = qvconfig({backup, "--apply", "change.txt", "A.EXE", "BIG.EXE", "C.EXE"});
    }
    EXPECT_EQ(r.status, 1) << backup;
    EXPECT_TRUE(test::contains(r.err, "qvconfig: nothing was written\n")) << r.err;
    EXPECT_TRUE(read("A.EXE") == original);
    EXPECT_EQ(strays({"QV.EXE", "A.EXE", "BIG.EXE", "C.EXE", "change.txt"}),
              std::vector<std::string>{})
        << backup;
  }

  const auto again = qvconfig({"--apply", "change.txt", "A.EXE", "BIG.EXE", "C.EXE"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(read("A.EXE") == original);
  EXPECT_TRUE(read("C.EXE") == read("A.EXE"));
  EXPECT_FALSE(read("BIG.EXE") == big);
}

// A signal that asks the program to end, come while the new files are written, takes effect once
// they are removed again, before any file is replaced: it is said, and no file is written. Here
// SIGTERM is pending from the start, held back by the mask the program inherits, so that it
// comes during the first write.
TEST_F(ApplyAllOrNothing, ASignalBeforeTheRenamesWritesNoFile) {
  for (const char* name : {"A.EXE", "B.EXE", "C.EXE"}) write(name, original);
  const fs::path err = folder / "err.txt";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    ::raise(SIGTERM);
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::dup2(fd, 2) != 2 || ::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execl(QVCONFIG_BINARY, QVCONFIG_BINARY, "--apply", "change.txt", "A.EXE", "B.EXE", "C.EXE",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read("err.txt"), "qvconfig: Terminated stopped the program; nothing was written\n");
  for (const char* name : {"A.EXE", "B.EXE", "C.EXE"}) EXPECT_TRUE(read(name) == original) << name;
  EXPECT_EQ(strays({"QV.EXE", "A.EXE", "B.EXE", "C.EXE", "change.txt", "err.txt"}),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace qv
