#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

using LargestExecutable = test::ProgramFolder;

// The header counts 512-byte pages in one word: 65535 pages is the largest file the load takes.
constexpr unsigned largest = 65535U * 512U;
// A new command "IN" is five bytes: its number, its name and the NUL behind it.
constexpr unsigned command_length = 5;
const std::string add_command = "CR F5 F2 \"IN\" CR \"1800\" CR RETURN F12 RETURN\n";
const std::string no_room = "Not Enough Room In QV.EXE For This Change";

// A growth that would carry the header's page count, or the file, past what the next load takes
// is refused like any other growth that does not fit, at the keys and by --apply, and the file
// stays as it was and loads again.
TEST_F(LargestExecutable, AGrowthPastTheLargestFileIsRefused) {
  // The command added on the small delivered file, as a text to apply.
  write("keys.txt", add_command);
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  write("grown.txt", qvconfig({"--dump", "QV.EXE"}).out);
  ASSERT_TRUE(test::contains(read("grown.txt"), "  | 1800 IN\n"));

  const std::vector<std::vector<std::string>> shapes = {
      {"--size", std::to_string(largest)},
      // Four bytes short of the largest: the command's fifth byte would start page 65536.
      {"--size", std::to_string(largest - command_length + 1)},
      // A normal file whose header claims 65535 pages.
      {"--image-size", std::to_string(largest)},
      // A header that claims less than the file holds, one byte short of a page: the page the
      // growth adds would make the file larger than the largest.
      {"--size", std::to_string(largest), "--image-size", std::to_string(1023)},
  };
  for (const auto& shape : shapes) {
    const std::string label = shape[0] + " " + shape[1];
    std::vector<std::string> make = {MAKE_DEMO_EXE};
    make.insert(make.end(), shape.begin(), shape.end());
    make.emplace_back("--force");  // each shape is made over the last
    make.emplace_back("QV.EXE");
    ASSERT_EQ(test::run_process(make, "", folder).status, 0) << label;
    const std::string before = read("QV.EXE");

    const auto typed = qvconfig({"--terminal=h19", "--keys", "keys.txt"});
    EXPECT_EQ(typed.status, 0) << label;
    EXPECT_TRUE(test::contains(typed.out, no_room)) << label;
    EXPECT_TRUE(read("QV.EXE") == before) << label;

    ASSERT_EQ(test::run_process(make, "", folder).status, 0) << label;
    const auto applied = qvconfig({"--apply", "grown.txt", "QV.EXE"});
    EXPECT_EQ(applied.status, 1) << label;
    EXPECT_TRUE(test::contains(applied.err, no_room)) << label << applied.err;
    EXPECT_TRUE(test::contains(applied.err, "nothing was written")) << label << applied.err;
    EXPECT_TRUE(read("QV.EXE") == before) << label;
    EXPECT_EQ(qvconfig({"--dump", "QV.EXE"}).status, 0) << label;
  }
}

// The growth that just fits is taken, at the keys and by --apply: the file grows to the largest
// and loads again with the command.
TEST_F(LargestExecutable, AGrowthThatJustFitsIsTakenAndLoadsAgain) {
  write("keys.txt", add_command);
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  write("grown.txt", qvconfig({"--dump", "QV.EXE"}).out);

  const std::vector<std::string> make = {
      MAKE_DEMO_EXE, "--size", std::to_string(largest - command_length), "--force", "QV.EXE"};
  for (const std::vector<std::string>& change :
       {std::vector<std::string>{"--terminal=h19", "--keys", "keys.txt"},
        std::vector<std::string>{"--apply", "grown.txt", "QV.EXE"}}) {
    ASSERT_EQ(test::run_process(make, "", folder).status, 0);
    const auto r = qvconfig(change);
    EXPECT_EQ(r.status, 0) << change[0] << r.err;
    EXPECT_FALSE(test::contains(r.out, no_room)) << change[0];
    EXPECT_EQ(read("QV.EXE").size(), largest) << change[0];
    const auto dump = qvconfig({"--dump", "QV.EXE"});
    EXPECT_EQ(dump.status, 0) << change[0] << dump.err;
    EXPECT_TRUE(test::contains(dump.out, "  | 1800 IN\n")) << change[0];
  }
}

}  // namespace
}  // namespace qv
