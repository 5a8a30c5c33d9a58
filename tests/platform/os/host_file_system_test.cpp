#include "platform/os/host_file_system.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fault_conditions.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class HostFileSystemTest : public ::testing::Test {
 protected:
  HostFileSystemTest() {
    // mkdtemp writes the chosen name over the X characters, so it needs a string that it may
    // change.
    std::string pattern = (fs::temp_directory_path() / "qvhost-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    files.map_drive('A', folder);
  }
  ~HostFileSystemTest() override { fs::remove_all(folder); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
  }

  ContentWriter writing(const std::string& s) {
    // The lambda holds its own copy of the text, so the writer stays usable after the caller's
    // temporary string is gone.
    return [s](FileWriter& out) {
      return out.write({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
    };
  }

  fs::path folder;
  HostFileSystem files;
};

TEST_F(HostFileSystemTest, FindsANameWithoutRegardToCase) {
  write("qv.exe", "hello");
  auto file = files.open(1, FcbName::from("QV      EXE"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size(), 5U);
  std::array<std::uint8_t, 10> buffer{};
  // Reading starts at offset 1 of 5 bytes, so only 4 of the 10 asked for are there.
  EXPECT_EQ(file->read(1, buffer), 4U);
  EXPECT_EQ(buffer[0], 'e');
  // Drive 0 is the current drive, A.
  EXPECT_NE(files.open(0, FcbName::from("QV      EXE")), nullptr);
}

// Every spelling of a name in upper and lower case letters but the name itself.
std::vector<std::string> other_cases(const std::string& name) {
  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') letters.push_back(i);
  }
  std::vector<std::string> others;
  for (unsigned lowered = 1; lowered < (1U << letters.size()); ++lowered) {
    std::string other = name;
    for (std::size_t k = 0; k < letters.size(); ++k) {
      if ((lowered & (1U << k)) != 0)
        other[letters[k]] = static_cast<char>(other[letters[k]] + 0x20);
    }
    others.push_back(other);
  }
  return others;
}

// A folder copied from a system that tells cases apart may hold the name in its exact case and
// in others: the exact one is the file meant, opened and written. Every other case is made
// before it and after it, so that in whatever order the folder lists its names some come first.
TEST_F(HostFileSystemTest, TheExactCaseWinsOverEveryOtherCase) {
  const std::vector<std::string> others = other_cases("QV.EXE");
  ASSERT_EQ(others.size(), 31U);
  for (const bool exact_first : {true, false}) {
    SCOPED_TRACE(exact_first ? "the exact case made first" : "the exact case made last");
    fs::remove_all(folder);
    fs::create_directory(folder);
    if (exact_first) write("QV.EXE", "exact");
    for (const std::string& name : others) write(name, "other " + name);
    if (!exact_first) write("QV.EXE", "exact");

    const auto file = files.open(1, FcbName::from("QV      EXE"));
    ASSERT_NE(file, nullptr);
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + file->read(0, buffer)), "exact");
    ASSERT_TRUE(files.write_file(1, FcbName::from("QV      EXE"), bytes("new")));
    EXPECT_EQ(read(folder / "QV.EXE"), "new");
    for (const std::string& name : others) EXPECT_EQ(read(folder / name), "other " + name);
  }
}

TEST_F(HostFileSystemTest, UnmappedDrivesAndBadNamesOpenNothing) {
  write("QV.EXE", "x");
  EXPECT_EQ(files.open(2, FcbName::from("QV      EXE")), nullptr);
  EXPECT_EQ(files.open(0xD1, FcbName::from("QV      EXE")), nullptr);
  EXPECT_FALSE(files.write_file(2, FcbName::from("NEW     SAV"), bytes("x")));
  for (const char* bad : {"????????SAV", "..         ", "A/B     SAV", "           "}) {
    EXPECT_FALSE(HostFileSystem::is_valid_name(FcbName::from(bad))) << bad;
    EXPECT_FALSE(files.write_file(1, FcbName::from(bad), bytes("x"))) << bad;
  }
  fs::create_directory(folder / "DIR.SAV");
  EXPECT_EQ(files.open(1, FcbName::from("DIR     SAV")), nullptr);
}

TEST_F(HostFileSystemTest, NewFilesGetUpperCaseNamesAndOldOnesKeepTheirs) {
  ASSERT_TRUE(files.write_file(1, FcbName::from("QVFLAGS SAV"), bytes("abc")));
  EXPECT_EQ(read(folder / "QVFLAGS.SAV"), "abc");
  write("qvcom.sav", "old");
  ASSERT_TRUE(files.write_file(1, FcbName::from("QVCOM   SAV"), bytes("new")));
  // The file already there is matched without regard to case and keeps its spelling; a second file
  // in upper case would mean that the lookup had missed it.
  EXPECT_EQ(read(folder / "qvcom.sav"), "new");
  EXPECT_FALSE(fs::exists(folder / "QVCOM.SAV"));
}

TEST_F(HostFileSystemTest, ReplacingContentsKeepsModeAndTheOpenFileReadsTheNewFile) {
  write("QV.EXE", "old contents");
  ::chmod((folder / "QV.EXE").c_str(), 0640);
  auto file = files.open(1, FcbName::from("QV      EXE"));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(files.replace_contents(*file, writing("new")));
  EXPECT_EQ(read(folder / "QV.EXE"), "new");
  struct stat st {};
  ::stat((folder / "QV.EXE").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640U);
  // Later saves work on the file that now has the name.
  std::array<std::uint8_t, 3> buffer{};
  // The old contents had 12 bytes, so a size of 3 can only come from the new file.
  EXPECT_EQ(file->size(), 3U);
  EXPECT_EQ(file->read(0, buffer), 3U);
  EXPECT_EQ(buffer[0], 'n');
}

TEST_F(HostFileSystemTest, AFailedReplaceLeavesTheFileWhole) {
  write("QV.EXE", "keep me");
  fs::permissions(folder, fs::perms::all);
  // With the file itself open to all, only the folder's missing write permission can make the
  // replacement fail.
  fs::permissions(folder / "QV.EXE", fs::perms::all);
  auto file = files.open(1, FcbName::from("QV      EXE"));
  ASSERT_NE(file, nullptr);
  // A folder that the user may not write to; root is made another user for it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  const auto status =
      test::run_without_root([&] { return files.replace_contents(*file, writing("lost")); });
  // Given back before the first ASSERT that could leave the test, because the fixture's remove_all
  // has to write to the folder.
  fs::permissions(folder, fs::perms::owner_all);
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(*status, 0);
  EXPECT_EQ(read(folder / "QV.EXE"), "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A file read whole at its opening answers its size and every read from those bytes, as a file
// read as needed answers from the file; and both say whether the name was a link.
TEST_F(HostFileSystemTest, AFileReadWholeAnswersAsTheFileItself) {
  std::string content;
  for (int i = 0; i < 5000; ++i) content += static_cast<char>(i * 7 + i / 256);
  write("QV.EXE", content);
  fs::create_symlink("QV.EXE", folder / "LINK.EXE");
  std::string error;
  const auto whole = HostFileSystem::open_path(folder / "QV.EXE", error, FileReading::whole);
  const auto needed = HostFileSystem::open_path(folder / "LINK.EXE", error);
  ASSERT_TRUE(whole && needed) << error;
  EXPECT_TRUE(whole->whole_content().size() == content.size());
  EXPECT_TRUE(needed->whole_content().empty());
  EXPECT_FALSE(HostFileSystem::opening(*whole)->through_link);
  EXPECT_TRUE(HostFileSystem::opening(*needed)->through_link);
  struct Read {
    std::uint32_t offset;
    std::size_t length;
  };
  for (const Read r : {Read{0, 512}, Read{1, 1}, Read{4999, 10}, Read{4000, 1000}, Read{5000, 4},
                       Read{9000, 4}, Read{0, 6000}}) {
    for (OpenFile* file : {whole.get(), needed.get()}) {
      std::vector<std::uint8_t> into(r.length, 0xEE);
      const std::size_t got = file->read(r.offset, into);
      const std::size_t expected =
          r.offset >= content.size() ? 0 : std::min(r.length, content.size() - r.offset);
      ASSERT_EQ(got, expected) << r.offset << "+" << r.length;
      const std::string_view wanted =
          std::string_view(content).substr(std::min<std::size_t>(r.offset, content.size()), got);
      EXPECT_EQ(std::string(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(got)), wanted)
          << r.offset << "+" << r.length;
    }
  }
  EXPECT_EQ(whole->size(), content.size());
  // What the opening read stays what it answers: a save compares the file with it.
  write("QV.EXE", "shorter");
  EXPECT_EQ(whole->size(), content.size());
  EXPECT_EQ(needed->size(), 7U);
}

}  // namespace
}  // namespace qv
