#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ApplyKeepsFiles = test::ProgramFolder;

// Each new file of a batch has its old one's owner, group and mode, whatever the files before it
// in the same folder had: the batch learns from the first new file of a folder what every other
// is given there, and changes only what differs.
TEST_F(ApplyKeepsFiles, EveryFileKeepsItsOwnerGroupAndMode) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    mode_t mode;
    bool other_owner;  // as root: a user's file, given back to that user
  };
  // The first sets what the folder gives a new file; the rest ask the same or another mode.
  const std::vector<Case> cases = {
      {"A.EXE", 0644, false},  {"B.EXE", 0600, false}, {"C.EXE", 0664, false},
      {"D.EXE", 04755, false}, {"E.EXE", 0644, true},  {"F.EXE", 0640, false},
      {"G.EXE", 0644, false},
  };
  write("change.txt", "[flags]\nQuiet = On\n");
  std::vector<std::string> args{"--apply", "change.txt"};
  for (const Case& c : cases) {
    write(c.name, original);
    if (c.other_owner && root) {
      ASSERT_EQ(::chown((folder / c.name).c_str(), 1234, 5678), 0);
    }
    ASSERT_EQ(::chmod((folder / c.name).c_str(), c.mode), 0);
    args.emplace_back(c.name);
  }
  const auto r = qvconfig(args);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const Case& c : cases) {
    struct stat st {};
    ASSERT_EQ(::stat((folder / c.name).c_str(), &st), 0) << c.name;
    EXPECT_TRUE(read(c.name) != original) << c.name;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(st.st_uid, c.other_owner && root ? 1234U : ::geteuid()) << c.name;
    EXPECT_EQ(st.st_gid, c.other_owner && root ? 5678U : ::getegid()) << c.name;
  }
}

// A name that is a link is followed to its file, which is replaced in its own folder, the link
// left as it was: beside plain names, so that what the opening learnt of one is not taken for
// the other.
TEST_F(ApplyKeepsFiles, ALinkIsFollowedToItsFile) {
  fs::create_directory(folder / "real");
  fs::create_directory(folder / "links");
  write("real/QV.EXE", original);
  ASSERT_EQ(::chmod((folder / "real/QV.EXE").c_str(), 0640), 0);
  fs::create_symlink("../real/QV.EXE", folder / "links/QV.EXE");
  write("change.txt", "[flags]\nQuiet = On\n");
  const auto r = qvconfig({"--apply", "change.txt", "QV.EXE", "links/QV.EXE"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(folder / "links/QV.EXE"));
  EXPECT_EQ(fs::read_symlink(folder / "links/QV.EXE"), "../real/QV.EXE");
  EXPECT_TRUE(read("real/QV.EXE") != original);
  EXPECT_TRUE(read("real/QV.EXE") == read("QV.EXE"));
  struct stat st {};
  ASSERT_EQ(::stat((folder / "real/QV.EXE").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640U);
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder / "links"), {}).size(), 1U);
}

}  // namespace
}  // namespace qv
