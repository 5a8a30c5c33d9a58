#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "program_folder.h"
#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ApplyChanged = test::ProgramFolder;

// Whether the folder holds a temporary file of a replacement of QV.EXE; with contents, when
// asked: the run has checked the file and is writing its new contents, or goes on to the check
// and the rename. (The empty one of a check whether the folder takes one comes earlier.)
bool replacement_begun(const fs::path& folder, bool with_contents = false) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.path().filename().string().starts_with(".QV.EXE.")) continue;
    std::error_code ec;
    if (!with_contents || fs::file_size(entry.path(), ec) > 0) return true;
  }
  return false;
}

// Another program saves QV.EXE after --apply has read it and before its rename: the test holds
// the lock every replacement takes for its check and rename, lets the run write its temporary
// file, saves the file under the name, and lets go. The run finds another file under the name and
// leaves it as the other save made it, with the reason, before and after its backup.
TEST_F(ApplyChanged, AFileSavedOverSinceItsReadIsLeftWithTheReason) {
  write("quiet.txt", "[flags]\nQuiet = On\n");
  write("input.txt", "[flags]\nINPUT = On\n");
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!replacement_begun(folder, original.size()) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The other program's save: another file under the name.
    fs::copy_file(folder / "QV.EXE", folder / "OTHER.TMP", fs::copy_options::overwrite_existing);
    EXPECT_EQ(qvconfig({"--apply", "input.txt", "OTHER.TMP"}).status, 0);
    const std::string other = read("OTHER.TMP");
    fs::rename(folder / "OTHER.TMP", folder / "QV.EXE");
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
