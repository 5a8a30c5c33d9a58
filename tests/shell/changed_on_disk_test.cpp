/*
 * Runs the whole shell through a scripted scenario in which QV.EXE is altered on disk after this
 * run loaded it, then checks what saving with F12 does. An editor on F0 makes a change worth
 * saving, while a shared action plays the other program, either from an editor entry before F12 or
 * injected while the replacement is under way. Each case fixes the moment, the manner and the
 * reply, and the test then compares screen, exit status and the files left in the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "image/edat_map.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/poke_editor.h"
#include "support/program_texts.h"
#include "support/scenario.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Scenario;
using Bytes = std::vector<std::uint8_t>;

constexpr int other_entry = 10;

using test::Poke;

// Another program at QV.EXE while this run has it loaded, on entry F10.
class Other final : public Editor {
 public:
  Other(Session& session, std::function<void()> act) : session_(session), act_(std::move(act)) {}
  void run() override {
    act_();
    session_.console.clear_screen();
  }

 private:
  Session& session_;
  std::function<void()> act_;
};

// The file this run should write: the configured flag set, the byte at 0x100 one higher (255 wraps
// to 0), and 412 zero bytes appended by resize.
Bytes saved_with_poke(const Scenario& s) {
  Bytes expected = s.original();
  expected[test::edat_file_index(s.options(), edat::configured_flag)] = 1;
  const std::size_t at = test::edat_file_index(s.options(), 0x100);
  expected[at] = static_cast<std::uint8_t>(expected[at] + 1);
  expected.resize(expected.size() + 412);
  return expected;
}

// The other program's file: longer than the original, so that even a rewrite in place within
// the file system's clock tick shows.
Bytes others_file(const Scenario& s) {
  Bytes other = s.original();
  other.resize(other.size() + 512, 0x5A);
  return other;
}

// Renaming puts a different file under the name QV.EXE, and leaves no OTHER.TMP behind.
void save_as_others(Scenario& s) {
  s.write_file("OTHER.TMP", others_file(s));
  fs::rename(s.folder() / "OTHER.TMP", s.folder() / "QV.EXE");
}

// Opening with both in and out keeps the existing file and does not truncate it, so its bytes
// change in place. The temporary stream closes at the end of the statement, so all is written
// before this returns.
void write_over_as_others(Scenario& s) {
  const Bytes other = others_file(s);
  std::ofstream(s.folder() / "QV.EXE", std::ios::binary | std::ios::in | std::ios::out)
      .write(reinterpret_cast<const char*>(other.data()),
             static_cast<std::streamsize>(other.size()));
}

enum class When { before_f12, while_written };
enum class Kind { saved_over, written_over };

struct Case {
  const char* name;
  When when;
  Kind kind;
  std::uint8_t answer;  // 0: no question is asked
  bool ours_saved;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ChangedOnDisk : public ::testing::TestWithParam<Case> {};

// With --backup every case: the backup, when one is made, is the file as this run loaded it,
// never the other program's presented as the old one.
TEST_P(ChangedOnDisk, AsksBeforeReplacingAnotherProgramsSave) {
  const Case& c = GetParam();
  Scenario s;
  // Captures by reference, so it may run only while the scenario and the case live; s.run below
  // returns before either goes.
  const std::function<void()> act = [&s, &c] {
    if (c.kind == Kind::saved_over) {
      save_as_others(s);
    } else {
      write_over_as_others(s);
    }
  };
  std::vector<EditorEntry> entries{
      {0, [](Session& session) { return std::make_unique<Poke>(session); }},
      {other_entry, [&act](Session& session) { return std::make_unique<Other>(session, act); }}};
  s.with_backup().start().key(key::f(0));
  if (c.when == When::before_f12) {
    s.key(key::f(other_entry));
  } else {
    // No F10 key is scripted here: the same action strikes during the save that F12 starts.
    s.faults().during_next_replacement(act);
  }
  s.key(key::f(12)).mark("after F12");
  if (c.answer != 0) s.key(c.answer);
  s.key(key::ret);
  const int status = s.run(entries);

  if (c.answer != 0) {
    EXPECT_EQ(s.at("after F12").row_trimmed(1),
              "QV.EXE Was Saved By Another Program Since It Was Loaded");
    EXPECT_EQ(s.at("after F12").row_trimmed(2), "Replace It With This Configuration?");
  } else {
    EXPECT_EQ(s.at("after F12").row_trimmed(1),
              " QV.EXE Was Written Over By Another Program, Not Saved");
  }
  // Searches the output of the whole run, since the question may have left the screen by the end.
  const bool asked_at_exit =
      s.device().output_text().find(test::exit_question) != std::string::npos;
  if (c.ours_saved) {
    EXPECT_EQ(status, exit_status::normal);
    EXPECT_FALSE(asked_at_exit);
    EXPECT_TRUE(s.read_file("QV.EXE") == saved_with_poke(s));
    EXPECT_TRUE(s.read_file("QV.BAK") == s.original());
  } else {
    EXPECT_EQ(status, exit_status::changes_lost);
    EXPECT_TRUE(asked_at_exit);
    EXPECT_TRUE(s.read_file("QV.EXE") == others_file(s));
    // A declined save before F12 leaves no backup; when the other program strikes during the
    // write, QV.BAK already exists.
    EXPECT_EQ(s.file_exists("QV.BAK"), c.when == When::while_written);
    if (s.file_exists("QV.BAK")) {
      EXPECT_TRUE(s.read_file("QV.BAK") == s.original());
    }
  }
  // Catches temporary files left by either program.
  for (const auto& entry : fs::directory_iterator(s.folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "QV.EXE" || name == "QV.BAK") << name;
  }
}

// Return counts as no, and y is taken in either case. The names become test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedOnDisk,
    ::testing::Values(
        Case{"saved_over_yes", When::before_f12, Kind::saved_over, 'y', true},
        Case{"saved_over_no", When::before_f12, Kind::saved_over, 'n', false},
        Case{"saved_over_return", When::before_f12, Kind::saved_over, key::ret, false},
        Case{"saved_over_while_written_yes", When::while_written, Kind::saved_over, 'Y', true},
        Case{"saved_over_while_written_no", When::while_written, Kind::saved_over, 'n', false},
        Case{"written_over", When::before_f12, Kind::written_over, 0, false},
        Case{"written_over_while_written", When::while_written, Kind::written_over, 0, false}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qv
