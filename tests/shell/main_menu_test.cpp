/*
 * Drives the main menu with scripted keys and checks what reaches the screen and QV.EXE. Each test
 * queues its keys on a Scenario first, then runs the program over them, and only afterwards looks
 * at marked screens, the collected output text, the exit status and the file. Tests that need
 * unsaved work pass an entry list whose F0 runs Poke, which changes one byte of the image. Whether
 * the exit question appears in the output then tells if the program still counted a change as
 * unsaved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "image/edat_map.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/poke_editor.h"
#include "support/program_texts.h"
#include "support/scenario.h"

namespace qv {
namespace {

using test::exit_question;
using test::Scenario;

using test::Poke;

// The 0 ties Poke to F0. No other entry has an editor in this list, so F0 is the one key here that
// makes an unsaved change.
const std::vector<EditorEntry> poke_at_f0 = {
    {0, [](Session& s) { return std::make_unique<Poke>(s); }}};

// Saving sets the configured flag to 1 even when no editor ran, so a saved file is compared with
// the original plus that byte. The result keeps the original's length; a caller whose file gets
// padded must compare only that many bytes.
std::string saved_with_flag(const Scenario& s) {
  std::vector<std::uint8_t> expected = s.original();
  expected[test::edat_file_index(s.options(), edat::configured_flag)] = 1;
  return {expected.begin(), expected.end()};
}

// 120 * 512 is 61440 bytes, already whole pages, so the save adds no padding and the entire file
// can be compared at once.
TEST(MainMenu, SaveWritesHeaderAndTailBack) {
  demo::Options whole_pages;
  whole_pages.file_size = 120 * 512;
  Scenario s(whole_pages);
  s.start().key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const auto saved = s.read_file("QV.EXE");
  EXPECT_EQ(saved.size(), whole_pages.file_size);
  EXPECT_EQ(std::string(saved.begin(), saved.end()), saved_with_flag(s));
}

// 150 * 512 + 100 is 76900 bytes; the last page holds 100, so 412 more bring the file to 77312,
// which is 151 pages.
TEST(MainMenu, SaveOfAnOddSizedFilePadsToAPage) {
  demo::Options odd;
  odd.file_size = 150 * 512 + 100;
  Scenario s(odd);
  s.start().key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const auto saved = s.read_file("QV.EXE");
  ASSERT_EQ(saved.size(), odd.file_size + 412);
  const std::string expected = saved_with_flag(s);
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + static_cast<long>(odd.file_size)), expected);
  // The added bytes are what the image holds behind the loaded tail: nothing was put there.
  EXPECT_EQ(
      std::vector<std::uint8_t>(saved.begin() + static_cast<long>(odd.file_size), saved.end()),
      std::vector<std::uint8_t>(412, 0));
}

TEST(MainMenu, ChangesAskBeforeLeaving) {
  // n, RETURN and Ctrl-C all bring the menu back; y ends and nothing is written.
  Scenario s;
  s.start().key(key::f(0)).key(key::ret).mark("asked").keys("n").key(key::ret).key(key::ret);
  s.key(key::ret).ctrl_c().key(key::ret).keys("y");
  EXPECT_EQ(s.run(poke_at_f0), exit_status::normal);
  const std::string out = s.device().output_text();
  std::size_t questions = 0;
  // Searching on from at + 1 steps past the match just found; without it the loop would count the
  // same question forever.
  for (auto at = out.find(exit_question); at != std::string::npos;
       at = out.find(exit_question, at + 1)) {
    ++questions;
  }
  // RETURN at the menu raises the question each time: answered by n, by RETURN, by Ctrl-C and at
  // last by y, which makes four.
  EXPECT_EQ(questions, 4U);
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
  // The question stands on the top line of a cleared screen.
  EXPECT_EQ(s.at("asked").row_trimmed(1), exit_question);
}

TEST(MainMenu, SaveClearsTheChangeUntilTheNextOne) {
  Scenario s;
  s.start().key(key::f(0)).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(poke_at_f0), exit_status::normal);
  EXPECT_EQ(s.device().output_text().find(exit_question), std::string::npos);

  // The second change comes after the save, so leaving asks again and y drops it. The byte at
  // 0x100 must therefore be one above the original, not two.
  Scenario t;
  t.start().key(key::f(0)).key(key::f(12)).key(key::f(0)).key(key::ret).keys("y");
  EXPECT_EQ(t.run(poke_at_f0), exit_status::normal);
  EXPECT_NE(t.device().output_text().find(exit_question), std::string::npos);
  // The file holds the first change only.
  const auto saved = t.read_file("QV.EXE");
  const std::size_t at = test::edat_file_index(t.options(), 0x100);
  // The cast wraps the sum to a byte, so an original of 255 is expected to become 0.
  EXPECT_EQ(saved[at], static_cast<std::uint8_t>(t.original()[at] + 1));
}

TEST(MainMenu, FailedSaveKeepsTheOldFileAndTheChange) {
  Scenario s;
  // The fault stays on for the whole run, so the change can't be saved later; RETURN must still
  // raise the question, and y gives the change up.
  s.faults().fail_writes(true);
  s.start().key(key::f(0)).key(key::f(12)).mark("save failed").key(key::ret).keys("y");
  EXPECT_EQ(s.run(poke_at_f0), exit_status::normal);
  const VirtualTerminal& after = s.at("save failed");
  EXPECT_EQ(after.row_trimmed(1), " Error Writing QV.EXE");
  // The message is 21 characters long, its leading blank included; the 22nd cell shows that one
  // blank after it carries the same attribute.
  EXPECT_EQ(after.row_attributes(1).substr(0, 22), std::string(22, 'r'));
  EXPECT_EQ(after.row_trimmed(3), "                        Quorvel Version 2.03 Configuration");
  EXPECT_NE(s.device().output_text().find(exit_question), std::string::npos);
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(MainMenu, SaveKeepsThePermissionsOfTheFile) {
  Scenario s;
  // The mode is set before the run to owner read and write plus group read, so that a save which
  // leaves the file with some other mode is noticed.
  std::filesystem::permissions(s.folder() / "QV.EXE", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write |
                                                          std::filesystem::perms::group_read);
  s.start().key(key::f(12)).key(key::ret);
  s.run();
  const auto perms = std::filesystem::status(s.folder() / "QV.EXE").permissions();
  EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                       std::filesystem::perms::group_read);
  // Nothing but QV.EXE is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.folder()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(MainMenu, HiddenF11RedrawsAndOtherKeysAreInvalid) {
  Scenario s;
  s.start().key(key::f(11)).mark("redrawn").key(key::ichr).mark("after ICHR");
  s.key(key::help).mark("after HELP").key('x').mark("after x").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("redrawn").row_trimmed(1),
            "                        Quorvel Version 2.03 Configuration");
  for (const char* k : {"after ICHR", "after HELP", "after x"}) {
    EXPECT_EQ(s.at(k).row_text(1).substr(0, 25), " Invalid Key, Try Again  ") << k;
    // The text compared is 25 cells wide and ends in two blanks: the first of them still has the
    // message's attribute, the second is back to normal.
    EXPECT_EQ(s.at(k).row_attributes(1).substr(0, 25), std::string(24, 'r') + " ") << k;
    EXPECT_EQ(s.at(k).row_trimmed(3), "                        Quorvel Version 2.03 Configuration");
  }
}

TEST(MainMenu, EntriesWithoutAnEditorOnlyClearTheScreen) {
  Scenario s;
  s.start();
  // F12 is left out because it saves rather than opening an entry. With no editors nothing gets
  // changed, so the final RETURN leaves without a question.
  for (int n = 0; n <= 11; ++n) s.key(key::f(n));
  s.key(key::ret);
  EXPECT_EQ(s.run(std::span<const EditorEntry>{}), exit_status::normal);
  EXPECT_EQ(s.device().output_text().find("Invalid Key"), std::string::npos);
}

// The first Ctrl-C acts like RETURN at the menu and raises the question, the second answers it.
// The poked byte in the saved file proves that the program went on and still held the change.
TEST(MainMenu, CtrlCLeavesTheMenuButNeverTheProgram) {
  Scenario s;
  s.start().key(key::f(0));
  s.device().ctrl_c();
  s.device().ctrl_c();  // at the exit question: no
  s.key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(poke_at_f0), exit_status::normal);
  const auto saved = s.read_file("QV.EXE");
  const std::size_t at = test::edat_file_index(s.options(), 0x100);
  EXPECT_EQ(saved[at], static_cast<std::uint8_t>(s.original()[at] + 1));
}

// The keys run out while the menu is waiting. With a change pending the status is changes_lost and
// the file stays as it was; after F11 alone, which changes nothing, it is normal.
TEST(MainMenu, EndOfInputThrowsAwayUnsavedChanges) {
  Scenario s;
  s.start().key(key::f(0));
  EXPECT_EQ(s.run(poke_at_f0), exit_status::changes_lost);
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());

  Scenario t;
  t.start().key(key::f(11));
  EXPECT_EQ(t.run(poke_at_f0), exit_status::normal);
}

TEST(MainMenu, TypeAheadIsDiscardedBeforeTheMenu) {
  Scenario s;
  s.start().key(key::f(0)).key(key::ret);
  // HELP is an invalid key at the menu, so if either of the two typed behind the n survived until
  // the menu returned, its message would show in the output.
  s.device().key_then_ahead('n', {key::help, key::help});
  s.key(key::ret).keys("y");
  EXPECT_EQ(s.run(poke_at_f0), exit_status::normal);
  EXPECT_EQ(s.device().output_text().find("Invalid Key"), std::string::npos);
}

}  // namespace
}  // namespace qv
