/*
 * Checks that replacing a file is all or nothing: after a failure the old bytes stand and the
 * folder holds no stray name, after a success the name reads back the whole new content. The
 * fixture gives each test a fresh folder; a test puts an old file there, replaces it through a
 * callback that supplies the new bytes, then reads the file and lists the folder. Tests that go
 * through HostFileSystem map the folder as a drive and open the file first, since later calls
 * compare the disk with that open file.
 */
#include "platform/os/replace_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "platform/os/host_file_system.h"
#include "support/fault_conditions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The span borrows the string's storage, so the string must outlive it.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The lambda keeps its own copy of the string, so a temporary may be passed, as the full-disk case
// does.
ContentWriter writing(const std::string& s) {
  return [s](FileWriter& out) { return out.write(bytes_of(s)); };
}

// A file that cannot be opened reads as an empty string, so absence has to be checked separately.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates in place, so an existing file keeps its identity, links and mode. The temporary stream
// closes at the end of the statement, so the bytes are in the file before the next step.
void write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Comparing the full set of names finds a leftover temporary file whatever it is called.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

const std::string old_contents = "old contents";
// At 8192 bytes this is twice the 4096-byte limit used below, so that fault strikes partway
// through the content.
const std::string new_contents(8192, 'n');

// The working folder sits one level below the temporary one, so a test can make a sibling folder
// without its name showing up in the listing.
class ReplaceFileTest : public ::testing::Test {
 protected:
  ReplaceFileTest() {
    // mkdtemp fills in the X's in place, so it needs a modifiable string. It creates the folder
    // with mode 0700, which is why the permissions are widened next.
    std::string pattern = (fs::temp_directory_path() / "qvreplace-XXXXXX").string();
    top = ::mkdtemp(pattern.data());
    // Others may pass through, for the cases that run without root.
    fs::permissions(top, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                             fs::perms::group_read | fs::perms::others_read);
    folder = top / "disk";
    fs::create_directory(folder);
  }
  ~ReplaceFileTest() override {
    // A test may leave the folder read-only, and then an ordinary user could not delete its
    // entries, so write permission comes back first. The error_code overloads keep a failed
    // cleanup from throwing out of the destructor.
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, ec);
    fs::remove_all(top, ec);
  }
  fs::path file() const { return folder / "QV.EXE"; }

  fs::path top;
  fs::path folder;
};

// Each way a replacement fails: the old file stays byte for byte, and nothing else is left in
// its folder. Every case works as root.
enum class Fault {
  file_size_limit,
  writer_fails,
  read_only_file,
  full_disk,
  read_only_mount,
  read_only_folder
};

struct FaultCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  Fault fault;
};

// GoogleTest finds this by argument lookup and shows the case's name instead of its raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class FailedReplacement : public ReplaceFileTest,
                          public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FailedReplacement, LeavesTheOldFileAndNoTemporary) {
  const Fault fault = GetParam().fault;
  // Lives until the end of the test, because the checks after the switch still read from the
  // mounted folder.
  std::optional<test::SmallDisk> disk;
  if (fault == Fault::full_disk || fault == Fault::read_only_mount) {
    // The disk has to be in place before the old file is written, or the mount would cover that
    // file.
    disk.emplace(folder, 64 * 1024);
    if (!disk->mounted()) {
      GTEST_SKIP() << disk->reason() << "; the file-size limit stands in for a full disk";
    }
  }
  write(file(), old_contents);
  // Starts as true, so a case that forgot to store its result would fail the check below.
  bool replaced = true;
  switch (fault) {
    case Fault::file_size_limit: {
      // The braces end the limit with the case; otherwise the retry at the end, which writes 8192
      // bytes, would hit it too.
      const test::FileSizeLimit limit(4096);
      replaced = replace_file(file(), writing(new_contents)).ok();
      break;
    }
    case Fault::writer_fails:
      replaced = replace_file(file(), [](FileWriter& out) {
                   // The whole content is written first and only then is failure reported, so a
                   // complete temporary file must still be thrown away.
                   return out.write(bytes_of(new_contents)) && false;
                 }).ok();
      break;
    case Fault::read_only_file:
      // A rename needs write permission on the folder, not on the file it displaces, so the file's
      // own mode has to be looked at for this to be refused.
      fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read);
      replaced = replace_file(file(), writing(new_contents)).ok();
      break;
    case Fault::full_disk:
      // 102400 bytes cannot fit on a disk of 65536.
      replaced = replace_file(file(), writing(std::string(100 * 1024, 'n'))).ok();
      break;
    case Fault::read_only_mount:
      // The old file was written while the disk was still writable, and the disk is made writable
      // again for the mode changes and the retry below.
      ASSERT_TRUE(disk->set_read_only(true));
      replaced = replace_file(file(), writing(new_contents)).ok();
      ASSERT_TRUE(disk->set_read_only(false));
      break;
    case Fault::read_only_folder: {
      // With the file open to everyone, only the folder's missing write permission can stop the
      // replacement.
      fs::permissions(file(), fs::perms::all);
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
      const auto path = file();
      // Root ignores folder permissions, so the attempt has to run without it. A status of 0 means
      // the callback returned true.
      const auto status = test::run_without_root(
          [&path] { return replace_file(path, writing(new_contents)).ok(); });
      ASSERT_TRUE(status.has_value());
      replaced = *status == 0;
      break;
    }
  }
  EXPECT_FALSE(replaced);
  EXPECT_EQ(read(file()), old_contents);
  EXPECT_EQ(names_in(folder), std::set<std::string>{"QV.EXE"});
  // Once the fault is gone, the same replacement succeeds.
  fs::permissions(folder, fs::perms::owner_all);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(replace_file(file(), writing(new_contents)).ok());
  // Compared inside EXPECT_TRUE so that a failure does not print thousands of characters.
  EXPECT_TRUE(read(file()) == new_contents);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedReplacement,
                         ::testing::Values(FaultCase{"file_size_limit", Fault::file_size_limit},
                                           FaultCase{"writer_fails", Fault::writer_fails},
                                           FaultCase{"read_only_file", Fault::read_only_file},
                                           FaultCase{"full_disk", Fault::full_disk},
                                           FaultCase{"read_only_mount", Fault::read_only_mount},
                                           FaultCase{"read_only_folder", Fault::read_only_folder}),
                         [](const ::testing::TestParamInfo<FaultCase>& p) {
                           return std::string(p.param.name);
                         });

// SIGTERM or SIGHUP in the middle of a replacement ends the program only once the new file has
// its name: no temporary file is left behind.
class SignalDuringReplacement : public ReplaceFileTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(SignalDuringReplacement, EndsTheProgramWithoutATemporaryFile) {
  const int signal = GetParam();
  write(file(), old_contents);
  const fs::path path = file();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The signal is meant to kill the process, so the replacement runs in a child. It leaves by
  // _exit, which skips the exit handlers and buffered output copied from the parent.
  if (child == 0) {
    const bool ok = replace_file(path, [signal](FileWriter& out) {
                      // The signal arrives after 4096 of the 8192 bytes. If it took effect at
                      // once, the second write would never run and a half-written temporary file
                      // would stay behind.
                      const auto half = bytes_of(new_contents).first(new_contents.size() / 2);
                      if (!out.write(half)) return false;
                      ::kill(::getpid(), signal);
                      return out.write(bytes_of(new_contents).subspan(half.size()));
                    }).ok();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A swallowed signal would let the child reach _exit, and this check would fail.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signal);
  EXPECT_TRUE(read(file()) == new_contents);
  EXPECT_EQ(names_in(folder), std::set<std::string>{"QV.EXE"});
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringReplacement, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& p) {
                           // A further signal needs its own name here, as two tests in a suite may
                           // not share one.
                           return std::string(p.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

TEST_F(ReplaceFileTest, ASymbolicLinkIsFollowedAndStaysALink) {
  const fs::path real = top / "real";
  fs::create_directory(real);
  write(real / "QV.EXE", old_contents);
  // A relative target is resolved from the folder holding the link, here the working folder.
  fs::create_symlink("../real/QV.EXE", file());
  HostFileSystem files;
  files.map_drive('A', folder);
  // Drive 1 is the one mapped as A. The name is eight columns padded with spaces, then three for
  // the extension.
  auto open = files.open(1, FcbName::from("QV      EXE"));
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(files.replace_contents(*open, writing(new_contents)));
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(fs::read_symlink(file()), "../real/QV.EXE");
  EXPECT_TRUE(read(real / "QV.EXE") == new_contents);
  EXPECT_EQ(names_in(real), std::set<std::string>{"QV.EXE"});
  EXPECT_EQ(names_in(folder), std::set<std::string>{"QV.EXE"});
}

// A file with several hard links: the name saved to gets the new file whole; the other names
// keep the old one whole. Writing in place would reach them all but tear them all in a crash.
TEST_F(ReplaceFileTest, AHardLinkedFileIsReplacedUnderItsOwnNameOnly) {
  write(file(), old_contents);
  fs::create_hard_link(file(), folder / "OTHER.EXE");
  ASSERT_TRUE(replace_file(file(), writing(new_contents)).ok());
  EXPECT_TRUE(read(file()) == new_contents);
  EXPECT_EQ(read(folder / "OTHER.EXE"), old_contents);
  // The new file starts with a single link; the old one lives on under the other name.
  EXPECT_EQ(fs::hard_link_count(file()), 1U);
}

TEST_F(ReplaceFileTest, OwnerGroupAndModeAreKept) {
  write(file(), old_contents);
  // Only root may give a file away, so other users set the ids they already have.
  const uid_t owner = ::geteuid() == 0 ? 1234 : ::geteuid();
  const gid_t group = ::geteuid() == 0 ? 5678 : ::getegid();
  ASSERT_EQ(::chown(file().c_str(), owner, group), 0);
  ASSERT_EQ(::chmod(file().c_str(), 0640), 0);
  ASSERT_TRUE(replace_file(file(), writing(new_contents)).ok());
  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_gid, group);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640U);
}

TEST_F(ReplaceFileTest, TheOpenFileIsKnownByEveryNameOfIt) {
  write(file(), old_contents);
  // Same bytes but a different file, so a comparison by content would wrongly match it.
  write(folder / "OTHER.SAV", old_contents);
  fs::create_symlink("QV.EXE", folder / "LINK.SAV");
  fs::create_hard_link(file(), folder / "HARD.SAV");
  HostFileSystem files;
  files.map_drive('A', folder);
  auto open = files.open(1, FcbName::from("QV      EXE"));
  ASSERT_NE(open, nullptr);
  for (const char* same : {"QV      EXE", "LINK    SAV", "HARD    SAV"}) {
    EXPECT_TRUE(files.is_same_file(*open, 1, FcbName::from(same))) << same;
  }
  for (const char* other : {"OTHER   SAV", "NONE    SAV"}) {
    EXPECT_FALSE(files.is_same_file(*open, 1, FcbName::from(other))) << other;
  }
  // After a save the name holds a new file, and that is the open one.
  ASSERT_TRUE(files.replace_contents(*open, writing(new_contents)));
  EXPECT_TRUE(files.is_same_file(*open, 1, FcbName::from("QV      EXE")));
}

// Another program at the file between its read and the rename of its replacement: the check is
// the last step, so a change made while the new content is written is still found, and then
// nothing is replaced, nothing is left beside it, and the name keeps what the other put there.
// Through a symbolic link the file it reaches is the one checked. Once the user accepts what is
// there, the replacement goes through.
TEST_F(ReplaceFileTest, AFileChangedSinceItWasReadIsNotReplaced) {
  const std::string others = "the other program's file";
  struct Case {
    const char* name;
    bool through_link;
    std::function<void(const fs::path&)> change;
    FileChange found;
  };
  // Renaming a second file over the name gives it a new identity, which counts as replaced;
  // writing into the existing file counts as rewritten.
  const auto saved_over = [&others](const fs::path& real) {
    write(real.parent_path() / "OTHER.TMP", others);
    fs::rename(real.parent_path() / "OTHER.TMP", real);
  };
  const Case cases[] = {
      {"saved over", false, saved_over, FileChange::replaced},
      {"saved over, through a link", true, saved_over, FileChange::replaced},
      {"written over", false, [&others](const fs::path& real) { write(real, others); },
       FileChange::rewritten},
      {"removed", false, [](const fs::path& real) { fs::remove(real); }, FileChange::replaced},
  };
  for (const Case& c : cases) {
    // Each case starts from empty folders, so no link or file of the previous one remains.
    fs::remove_all(folder);
    fs::remove_all(top / "real");
    fs::create_directory(folder);
    fs::create_directory(top / "real");
    const fs::path real = c.through_link ? top / "real" / "QV.EXE" : file();
    write(real, old_contents);
    if (c.through_link) fs::create_symlink("../real/QV.EXE", file());
    HostFileSystem files;
    files.map_drive('A', folder);
    auto open = files.open(1, FcbName::from("QV      EXE"));
    ASSERT_NE(open, nullptr) << c.name;
    EXPECT_EQ(files.change_since_read(*open), FileChange::none) << c.name;
    // The change happens inside the writer, after the replacement has begun, so a check made only
    // at the start would miss it.
    const ContentWriter meanwhile = [&](FileWriter& out) {
      c.change(real);
      return out.write(bytes_of(new_contents));
    };
    EXPECT_FALSE(files.replace_contents(*open, meanwhile)) << c.name;
    EXPECT_EQ(files.change_since_read(*open), c.found) << c.name;
    const bool removed = !fs::exists(real);
    EXPECT_EQ(removed ? "(none)" : read(real), removed ? "(none)" : others) << c.name;
    // One name if the other program left a file, none if it removed it: the refused content must
    // not appear in either case.
    EXPECT_EQ(names_in(real.parent_path()).size(), fs::exists(real) ? 1U : 0U) << c.name;
    if (c.found == FileChange::rewritten) continue;
    // Accepting a removed file works as well: the absence becomes the expected state, and the next
    // replacement creates the file anew.
    files.accept_replacing(*open);
    EXPECT_EQ(files.change_since_read(*open), FileChange::none) << c.name;
    ASSERT_TRUE(files.replace_contents(*open, writing(new_contents))) << c.name;
    EXPECT_TRUE(read(real) == new_contents) << c.name;
    EXPECT_EQ(fs::is_symlink(file()), c.through_link) << c.name;
  }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// What stops a replacement before any content is written is found beforehand, in the host's
// words, without leaving anything in the folder; a replacement that fails says why.
TEST_F(ReplaceFileTest, WhatStopsAReplacementIsFoundBeforehandAndToldInTheHostsWords) {
  write(file(), old_contents);
  EXPECT_EQ(replacement_obstacle(file()), std::nullopt);
  // A name that does not exist yet is no obstacle.
  EXPECT_EQ(replacement_obstacle(folder / "NEW.EXE"), std::nullopt);
  ASSERT_EQ(::mkfifo((folder / "FIFO.EXE").c_str(), 0644), 0);
  EXPECT_EQ(replacement_obstacle(folder / "FIFO.EXE"), "not a regular file");
  fs::create_directory(folder / "DIR.EXE");
  EXPECT_EQ(replacement_obstacle(folder / "DIR.EXE"), "not a regular file");
  // Asking about NEW.EXE must not have created it, nor left any trial file.
  EXPECT_EQ(names_in(folder), (std::set<std::string>{"QV.EXE", "FIFO.EXE", "DIR.EXE"}));

  fs::permissions(file(), fs::perms::owner_read);
  EXPECT_EQ(replacement_obstacle(file()), "Permission denied");
  const ReplacedFile refused = replace_file(file(), writing(new_contents));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), EACCES);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
  // This writer fails without any system error, and the result then carries EIO.
  const ReplacedFile stopped = replace_file(file(), [](FileWriter&) { return false; });
  EXPECT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.error(), EIO);
  EXPECT_EQ(read(file()), old_contents);
}

}  // namespace
}  // namespace qv
