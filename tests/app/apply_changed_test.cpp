#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "program_folder.h"
#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
class ApplyChanged : public test::ProgramFolder {
 protected:
  // Another program's save of QV.EXE: a copy given INPUT = On and renamed over the name. What
  // it saved.
  std::string save_over() {
    fs::copy_file(folder / "QV.EXE", folder / "OTHER.TMP", fs::copy_options::overwrite_existing);
    write("input.txt", "[flags]\nINPUT = On\n");
    EXPECT_EQ(qvconfig({"--apply", "input.txt", "OTHER.TMP"}).status, 0);
    std::string other = read("OTHER.TMP");
    fs::rename(folder / "OTHER.TMP", folder / "QV.EXE");
    return other;
  }
};

// Whether the folder holds a temporary file of a replacement of QV.EXE (or of the file the
// prefix names); with contents, when asked: the run has checked the file and is writing its new
// contents, or goes on to the check and the rename. (The empty one of a check whether the folder
// takes one comes earlier.)
bool replacement_begun(const fs::path& folder, bool with_contents = false,
                       const std::string& prefix = ".QV.EXE.") {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.path().filename().string().starts_with(prefix)) continue;
    std::error_code ec;
    if (!with_contents || fs::file_size(entry.path(), ec) > 0) return true;
  }
  return false;
}

// Polls until the condition holds, for at most 20 s: what it waits for is another process's step.
template <typename Condition>
void wait_until(const Condition& holds,
                std::chrono::microseconds pause = std::chrono::milliseconds(1)) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!holds() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(pause);
  }
}

// Another program saves QV.EXE after --apply has read it and before its rename: the test holds
// the lock every replacement takes for its check and rename, lets the run write its temporary
// file (and name its backup), saves the file under the name, and lets go. The run finds another
// file under the name and leaves it as the other save made it, with the reason, before and after
// its backup.
TEST_F(ApplyChanged, AFileSavedOverSinceItsReadIsLeftWithTheReason) {
  write("quiet.txt", "[flags]\nQuiet = On\n");
  for (const bool backup : {false, true}) {
    write("QV.EXE", original);
    fs::remove(folder / "QV.BAK");
    const int held = ::open((folder / "QV.EXE").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::vector<std::string> args{"--apply", "quiet.txt", "QV.EXE"};
    if (backup) args.insert(args.begin(), "--backup");
    test::ProcessResult r;
    std::thread run([&] { r = qvconfig(args); });
    // With --backup, until the backup has its name: the last step before the file's rename.
    wait_until([&] {
      return replacement_begun(folder, true) && (!backup || fs::exists(folder / "QV.BAK"));
    });
    const std::string other = save_over();
    ::close(held);
    run.join();

    EXPECT_EQ(r.status, 1) << backup << r.err;
    EXPECT_NE(r.err.find("QV.EXE: changed by another program since it was read; not written"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(read("QV.EXE") == other);
    // The backup is the file as this run read it, never the other program's.
    if (backup) {
      EXPECT_TRUE(read("QV.BAK") == original);
    }
    EXPECT_FALSE(replacement_begun(folder));
  }
}

// The same when the file saved over is one of a list: the files renamed before it are written,
// it is left as the other save made it, and the rest are not tried, as the list says.
TEST_F(ApplyChanged, AFileSavedOverAmongOthersStopsTheRenamesWithTheList) {
  write("quiet.txt", "[flags]\nQuiet = On\n");
  write("A.EXE", original);
  write("C.EXE", original);
  const int held = ::open((folder / "QV.EXE").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  test::ProcessResult r;
  std::thread run([&] { r = qvconfig({"--apply", "quiet.txt", "A.EXE", "QV.EXE", "C.EXE"}); });
  // Until the renames have begun: a change found before them would stop every file.
  wait_until([&] { return replacement_begun(folder, true) && read("A.EXE") != original; });
  const std::string other = save_over();
  ::close(held);
  run.join();

  EXPECT_EQ(r.status, 6) << r.err;
  EXPECT_EQ(r.err,
            "qvconfig: QV.EXE: changed by another program since it was read; not written\n"
            "qvconfig: some files were written and some not:\n"
            "qvconfig: written: A.EXE\n"
            "qvconfig: not written: QV.EXE: changed by another program since it was read\n"
            "qvconfig: not written: C.EXE: not tried after the failure above\n");
  EXPECT_FALSE(read("A.EXE") == original);
  EXPECT_TRUE(read("QV.EXE") == other);
  EXPECT_TRUE(read("C.EXE") == original);
  EXPECT_FALSE(replacement_begun(folder));
}

// A file saved over after the run has read it and before the renames begin is found then,
// before any file is renamed, the one before it in the list included: nothing is written. The run
// is caught as it writes the new file of the second of many, the one saved over, and has the
// others still to read.
TEST_F(ApplyChanged, AFileSavedOverBeforeTheRenamesBeginStopsAllBeforeAnyRename) {
  write("quiet.txt", "[flags]\nQuiet = On\n");
  // Started from this thread, before it polls: a fork while another thread allocates may leave
  // the child waiting on the allocator's lock.
  std::vector<std::string> argv{
      "/bin/sh", "-c", "exec " QVCONFIG_BINARY " --apply quiet.txt \"$@\" 2>err.txt", "sh"};
  for (int i = 1; i <= 1000; ++i) {
    argv.push_back("F" + std::to_string(i) + ".EXE");
    write(argv.back(), original);
  }
  argv.insert(argv.begin() + 5, "QV.EXE");
  write("OTHER.TMP", original + "saved by another");
  const int child = test::start_quietly(argv, folder);
  ASSERT_GT(child, 0);
  wait_until([&] { return replacement_begun(folder, true); }, std::chrono::microseconds(200));
  fs::rename(folder / "OTHER.TMP", folder / "QV.EXE");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);

  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read("err.txt"),
            "qvconfig: QV.EXE: changed by another program since it was read; not written\n"
            "qvconfig: nothing was written\n");
  for (std::size_t i = 4; i < argv.size(); ++i) {
    if (i != 5) {
      ASSERT_TRUE(read(argv[i]) == original) << argv[i];
    }
  }
  EXPECT_TRUE(read("QV.EXE") == original + "saved by another");
  EXPECT_FALSE(replacement_begun(folder));
  EXPECT_FALSE(replacement_begun(folder, false, ".F1.EXE."));
}

// One file named twice, by two names or through a link, is one file with one change: written
// once, and nothing told as changed by another program.
TEST_F(ApplyChanged, AFileNamedTwiceIsWrittenOnce) {
  write("quiet.txt", "[flags]\nQuiet = On\n");
  write("OTHER.EXE", original);
  fs::create_symlink("QV.EXE", folder / "LINK.EXE");
  for (const bool backup : {false, true}) {
    write("QV.EXE", original);
    fs::remove(folder / "QV.BAK");
    std::vector<std::string> args{"--apply",  "quiet.txt", "QV.EXE",
                                  "LINK.EXE", "./QV.EXE",  "OTHER.EXE"};
    if (backup) args.insert(args.begin(), "--backup");
    const auto r = qvconfig(args);
    EXPECT_EQ(r.status, 0) << backup << r.err;
    EXPECT_EQ(r.err.find("changed by another program"), std::string::npos) << r.err;
    const std::string applied = read("QV.EXE");
    EXPECT_TRUE(applied != original);
    EXPECT_TRUE(read("OTHER.EXE") == applied);
    write("OTHER.EXE", original);
    if (backup) {
      EXPECT_TRUE(read("QV.BAK") == original);
    }
    EXPECT_FALSE(fs::exists(folder / "LINK.BAK"));
  }
}

}  // namespace
}  // namespace qv
