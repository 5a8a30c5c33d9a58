#include <gtest/gtest.h>

#include <string>

#include "editors/disk/disk_layout.h"
#include "file_edat.h"
#include "program_folder.h"
#include "support/apply_cases.h"
#include "support/text.h"
#include "text_round_trip.h"

namespace qv {
namespace {

using DiskText = test::ProgramFolder;
using DiskTextRoundTrip = test::TextRoundTrip;

// The disk editor's actions, as its scenarios type them: F6 the disk menu, then F0 the default
// name, F1 the drives, F2 and F3 the paths.
TEST_F(DiskTextRoundTrip, EachActionIsItsDiffAndApplyingItGivesTheEditorsBytes) {
  check_action("CR F6 F0 \"b:report.txt\" CR RETURN F12 RETURN",
               "[disk]\n-Default File Name = None\n+Default File Name = \"REPORT  .TXT\"\n");
  // "*" fills the name with "?" and leaves the extension blank; the quotes keep the blanks.
  check_action("CR F6 F0 \"*\" CR RETURN F12 RETURN",
               "[disk]\n-Default File Name = None\n+Default File Name = \"????????.   \"\n");
  check_action("CR F6 F1 b z RETURN RETURN F12 RETURN",
               "[disk]\n-Valid Disk Drives = A,B,C\n+Valid Disk Drives = A,C,Z\n");
  check_action("CR F6 F1 a b c RETURN RETURN F12 RETURN",
               "[disk]\n-Valid Disk Drives = A,B,C\n+Valid Disk Drives = None\n");
  // The new path is shorter than the old one, whose rest stays behind the LF: apply leaves it
  // there as well.
  check_action("CR F6 F2 y \"d:\\\\x$y <z \" CR RETURN F12 RETURN",
               "[disk]\n-HELP Default Path = \"C:\\QV\\HELP\\\"\n+HELP Default Path = \"d:\\x$y "
               "<<z \"\n");
  check_action("CR F6 F3 y CR RETURN F12 RETURN",
               "[disk]\n-MACRO Default Path = \"C:\\QV\\MACROS\\\"\n+MACRO Default Path = \"\"\n");
}

TEST_F(DiskText, TheDumpShowsTheDeliveredSettingsAsTheEditorDoes) {
  const auto dump = qvconfig({"--dump", "QV.EXE"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_TRUE(test::contains(dump.out,
                             "\n[disk]\n"
                             "Default File Name = None\n"
                             "Valid Disk Drives = A,B,C\n"
                             "HELP Default Path = \"C:\\QV\\HELP\\\"\n"
                             "MACRO Default Path = \"C:\\QV\\MACROS\\\"\n"))
      << dump.out;
  const auto json = qvconfig({"--dump=json", "QV.EXE"});
  EXPECT_TRUE(test::contains(json.out, "\"disk\": {\n      \"Default File Name\": \"None\",\n"))
      << json.out;
}

// A name may be given as the editor shows it, in quotes, or as typed at its prompt; drives in
// any case and order; a path with or without its quotes. Each comes out as the editor stores it.
TEST_F(DiskText, HandWrittenValuesAreTakenByTheEditorsRules) {
  write("hand.txt",
        "[disk]\nDefault File Name = a:memo.txt\nValid Disk Drives = z, a\n"
        "HELP Default Path = D:\\HELP\nMACRO Default Path = \" m \"\n");
  ASSERT_EQ(qvconfig({"--apply", "hand.txt", "QV.EXE"}).status, 0);
  const auto dump = qvconfig({"--dump", "QV.EXE"}).out;
  EXPECT_TRUE(test::contains(dump,
                             "Default File Name = \"MEMO    .TXT\"\nValid Disk Drives = A,Z\n"
                             "HELP Default Path = \"D:\\HELP\"\nMACRO Default Path = \" m \"\n"))
      << dump;
  // "None" clears the name, as a name of blanks does at the prompt.
  write("none.txt", "[disk]\nDefault File Name = None\n");
  ASSERT_EQ(qvconfig({"--apply", "none.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(test::contains(qvconfig({"--dump", "QV.EXE"}).out, "Default File Name = None\n"));
}

TEST_F(DiskText, ValuesTheEditorCouldNotStoreAreRefusedByLine) {
  const std::string name_shown =
      "expected a name as the editor shows it, as \"REPORT  .TXT\", or as typed at its prompt";
  const std::string name_typed =
      "expected None, or a file name of at most 30 characters as typed at the editor's prompt";
  const std::string drives = "expected None, or drive letters A to Z, each once, as in A,C";
  const std::string path = "expected a path of at most 64 printable characters, in quotes";
  test::expect_refused(
      applying_to({"OTHER.EXE", "QV.EXE"}),
      {
          // The shown form is eight characters, a dot and three, as the parse stores them.
          {"[disk]\nDefault File Name = \"REPORT.TXT\"\n", "bad.txt:2: " + name_shown},
          {"[disk]\nDefault File Name = \"RE PORT .TXT\"\n", "bad.txt:2: " + name_shown},
          {"[disk]\nDefault File Name = \"report  .txt\"\n", "bad.txt:2: " + name_shown},
          {"[disk]\nDefault File Name = \"MEMO<CR>   .TXT\"\n", "bad.txt:2: " + name_shown},
          // The prompt takes 30 printable characters.
          {"[disk]\nDefault File Name = " + std::string(31, 'a') + "\n",
           "bad.txt:2: " + name_typed},
          {"[disk]\nDefault File Name = a<TAB>b\n", "bad.txt:2: " + name_typed},
          {"[disk]\n\nValid Disk Drives = A,A\n", "bad.txt:3: " + drives},
          {"[disk]\nValid Disk Drives = A,1\n", "bad.txt:2: " + drives},
          {"[disk]\nValid Disk Drives = AB\n", "bad.txt:2: " + drives},
          {"[disk]\nValid Disk Drives = A,\n", "bad.txt:2: " + drives},
          {"[disk]\nHELP Default Path = \"" + std::string(65, 'p') + "\"\n", "bad.txt:2: " + path},
          {"[disk]\nMACRO Default Path = C:<CTRL-A>\n", "bad.txt:2: " + path},
          {"[disk]\nMACRO Default Path = C:<Nope>\n", "bad.txt:2: " + path},
      });
  // At the limits: a path of 64 characters, and a name of 30 as typed, which is stored as the
  // prompt's parse stores it.
  test::expect_taken(applying_to({"OTHER.EXE", "QV.EXE"}),
                     {
                         "[disk]\nHELP Default Path = \"" + std::string(64, 'p') + "\"\n",
                         "[disk]\nDefault File Name = \"NNNNNNNN.   \"\n",
                     });
  write("typed.txt", "[disk]\nDefault File Name = " + std::string(30, 'n') + "\n");
  EXPECT_EQ(qvconfig({"--apply", "typed.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(
      test::contains(qvconfig({"--dump", "QV.EXE"}).out, "Default File Name = \"NNNNNNNN.   \"\n"));
}

// The editor flips bit 0 of a drive's byte: a byte with other bits set stays valid whatever is
// typed, so a list without that drive is refused, and a list with it changes nothing.
TEST_F(DiskText, ADriveTheEditorCannotTurnOffIsRefused) {
  std::string file = original;
  const test::FileEdat edat(folder / "QV.EXE");
  file[edat.index(disk::valid_drives_offset)] = '\x02';
  file[edat.index(disk::valid_drives_offset + 2)] = '\x81';
  write("QV.EXE", file);
  write("off.txt", "[disk]\nValid Disk Drives = B\n");
  const auto r = qvconfig({"--apply", "off.txt", "QV.EXE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(test::contains(r.err,
                             "off.txt:2: expected None, or drive letters A to Z, each "
                             "once, as in A,C; drive A stays valid here"))
      << r.err;
  EXPECT_TRUE(read("QV.EXE") == file);
  write("on.txt", "[disk]\nValid Disk Drives = A,C,D\n");
  EXPECT_EQ(qvconfig({"--apply", "on.txt", "QV.EXE"}).status, 0);
  const std::string now = read("QV.EXE");
  EXPECT_EQ(now.substr(edat.index(disk::valid_drives_offset), 4),
            std::string("\x02\x00\x81\x01", 4));
}

}  // namespace
}  // namespace qv
