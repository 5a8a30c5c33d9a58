/*
 * Drives the display layout editor with scripted keys and checks the screens it draws and the
 * bytes it leaves in QV.EXE. Keys and named checkpoints are queued on a Scenario, run() plays
 * them, and then at(), the raw output and the file are examined. F2 opens the display menu, F0 to
 * F4 a layout page and F0 to F7 a number prompt, while RETURN goes back one level, so the closing
 * RETURNs must match the depth reached. A line number n is stored as (n - 1) * 9 and 0xFF means
 * off; the count of lines is stored as typed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "editors/display/display_layout.h"
#include "image/edat_map.h"
#include "shell/program.h"
#include "support/program_texts.h"
#include "support/scenario.h"

namespace qv {
namespace {

using test::exit_question;
using test::invalid_key;
using test::invalid_number;
using test::Scenario;

// A record offset is not yet a position in the file, so edat_file_index converts it with this
// scenario's options. The same index serves for patching an image before a run and for building
// the expected one afterwards.
std::size_t record_index(const Scenario& s, int layout, std::size_t at) {
  return test::edat_file_index(s.options(),
                               static_cast<std::uint16_t>(display::record_offset(layout) + at));
}

// The three places of each value line's field, F0 to F7 (rows first_row to first_row + 7).
std::vector<std::string> shown_values(const VirtualTerminal& screen, int first_row = 3) {
  // The default first row fits a page under its title and a page under an error message alike:
  // either way row 2 is blank and F0 stands on row 3.
  std::vector<std::string> values;
  for (int row = first_row; row < first_row + 8; ++row) {
    // In "F0    17   Change" the value fills columns 5 to 7, counted from 0, right-aligned.
    // Expected values therefore carry their leading blanks, as in " 17", and a disabled field
    // reads "Off".
    values.push_back(screen.row_text(row).substr(5, 3));
  }
  return values;
}

// Searches everything written during the run, not just the last screen, so call it after run(). It
// suits tests where the question must not appear at any point.
bool asked_to_exit(Scenario& s) {
  return s.device().output_text().find(exit_question) != std::string::npos;
}

// The error message stands alone in reverse video on the top line.
void expect_error_line(const VirtualTerminal& screen, const std::string& message) {
  EXPECT_EQ(screen.row_trimmed(1), message);
  // The reverse video reaches one cell past the text: a message of 10 characters gives 11 'r'
  // cells and then a normal one. Comparing size + 2 cells pins down where it ends.
  EXPECT_EQ(screen.row_attributes(1).substr(0, message.size() + 2),
            std::string(message.size() + 1, 'r') + " ");
}

TEST(DisplayFormat, MenuAndTheDeliveredLayouts) {
  Scenario s;
  s.start().key(key::f(2));
  s.mark("menu");
  // Generic because the script loop counts with int and the checking loop with std::size_t; both
  // must build the same checkpoint name.
  const auto page_of = [](auto layout) { return "page " + std::to_string(layout); };
  for (int layout = 0; layout < display::layout_count; ++layout) {
    // The RETURN goes back to the menu, so the next function key picks a layout. Without it the
    // key would pick a field on the open page.
    s.key(key::f(layout)).mark(page_of(layout)).key(key::ret);
  }
  s.mark("back in menu");
  // One RETURN leaves the display menu, the other the main menu.
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("menu").screen_text(),
            "F0     Change Main Display\n"
            "F1     Change SPLIT Screen 1\n"
            "F2     Change SPLIT Screen 2\n"
            "F3     Change SPLIT1 Screen 1\n"
            "F4     Change SPLIT1 Screen 2\n"
            "\n"
            "RETURN Return To Main Menu");
  EXPECT_EQ(s.at("back in menu").screen_text(), s.at("menu").screen_text());
  // The main-screen record 03 03 90 09 87 63 6C 75 7E FF, the whole page.
  EXPECT_EQ(s.at(page_of(0)).screen_text(),
            "Main Screen\n"
            "\n"
            "F0    17   Change First Line Number\n"
            "F1     9   Change Number of Display Lines\n"
            "F2    12   Change Error Line Position\n"
            "F3    13   Change Command Line Position\n"
            "F4    15   Change Status Line Position\n"
            "F5    16   Change Separator 1 Position\n"
            "F6    14   Change Separator 2 Position\n"
            "F7   Off   Change Separator 3 Position\n"
            "\n"
            "RETURN      Return To Display Menu");
  struct Expected {
    const char* name;
    std::vector<std::string> values;  // F0 to F7
  };
  // Values stand in key order, which differs from the byte order of the record. In the main record
  // the third byte 0x90 is 144 and gives 144 / 9 + 1 = 17 for F0, while F2 takes the sixth byte
  // 0x63, 99 / 9 + 1 = 12.
  const std::array<Expected, display::layout_count> expected = {{
      {"Main Screen", {" 17", "  9", " 12", " 13", " 15", " 16", " 14", "Off"}},
      {"SPLIT Screen 1", {"  1", " 10", " 12", " 13", " 15", "Off", " 14", " 11"}},
      {"SPLIT Screen 2", {" 17", "  9", " 12", " 13", " 15", " 16", " 14", "Off"}},
      {"SPLIT1 Screen 1", {"  1", " 11", " 12", " 13", " 15", "Off", " 14", "Off"}},
      {"SPLIT1 Screen 2", {" 17", "  9", " 12", " 13", " 15", " 16", " 14", "Off"}},
  }};
  for (std::size_t layout = 0; layout < expected.size(); ++layout) {
    const VirtualTerminal& page = s.at(page_of(layout));
    EXPECT_EQ(page.row_trimmed(1), expected[layout].name) << layout;
    EXPECT_EQ(shown_values(page), expected[layout].values) << layout;
  }
  // The screen cannot tell a TAB from blanks, nor LF alone from CR LF on an empty line.
  const std::string output = s.device().output_text();
  // The empty line before RETURN is a bare LF, whereas the one below a page title is CR LF; these
  // searches keep the two apart.
  EXPECT_NE(output.find("F4     Change SPLIT1 Screen 2\r\n\nRETURN Return To Main Menu\r\n"),
            std::string::npos);
  EXPECT_NE(output.find("Main Screen\r\n\r\nF0    17   Change First Line Number\r\n"),
            std::string::npos);
  EXPECT_NE(
      output.find("Off   Change Separator 3 Position\r\n\nRETURN\t    Return To Display Menu\r\n"),
      std::string::npos);
  EXPECT_FALSE(asked_to_exit(s));
  // Looking at pages without pressing F12 must leave the file identical byte for byte.
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

// Fields are typed on two layouts and saved once, so the test also shows that edits to one record
// survive opening another and that no other original byte moves.
TEST(DisplayFormat, EveryKeyStoresItsFieldAndF12WritesIt) {
  Scenario s;
  s.start().key(key::f(2));
  // Main screen: line 1 is stored as 0.
  s.key(key::f(0)).key(key::f(0)).keys("1\r").key(key::ret);
  // SPLIT1 screen 2: every field, in key order; 0 turns separators 1 and 3 off.
  s.key(key::f(4));
  const std::array<const char*, 8> typed = {"25", "25", "1", "2", "3", "0", "25", "0"};
  for (int k = 0; k < 8; ++k) {
    s.key(key::f(k)).keys(typed[static_cast<std::size_t>(k)]).key(key::ret);
  }
  s.mark("last page");
  // Two RETURNs climb to the main menu, where F12 saves; the last RETURN then leaves.
  s.key(key::ret).key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& page = s.at("last page");
  EXPECT_EQ(page.row_trimmed(1), "SPLIT1 Screen 2");
  EXPECT_EQ(shown_values(page),
            (std::vector<std::string>{" 25", " 25", "  1", "  2", "  3", "Off", " 25", "Off"}));
  // Saved and then left: no question.
  EXPECT_FALSE(asked_to_exit(s));

  std::vector<std::uint8_t> expected = s.original();
  // Saving also sets this flag, so the expected image needs it besides the edited records.
  expected[test::edat_file_index(s.options(), edat::configured_flag)] = 1;
  expected[record_index(s, 0, display::first_line_at)] = 0x00;
  // 03 03 first line, lines, separator 1, error, command, separator 2, status, separator 3.
  const std::array<std::uint8_t, 10> record = {0x03, 0x03, 0xD8, 25,   0xFF,
                                               0x00, 0x09, 0xD8, 0x12, 0xFF};
  // The typed values land out of key order: F2's 1 becomes 0x00 in the sixth byte, F4's 3 becomes
  // 2 * 9 = 0x12 in the ninth, and F0's 25 becomes 24 * 9 = 0xD8 in the third.
  for (std::size_t at = 0; at < record.size(); ++at) expected[record_index(s, 4, at)] = record[at];
  const auto saved = s.read_file("QV.EXE");
  // Fatal on purpose: the slice below would run past the end of a shorter file.
  ASSERT_EQ(saved.size(), s.original().size() + 412);
  // Just the original length is compared; the bytes added behind it are checked by their number
  // alone.
  EXPECT_EQ(
      std::vector<std::uint8_t>(saved.begin(), saved.begin() + static_cast<long>(expected.size())),
      expected);
}

// All the cases share one session, so a value wrongly accepted in one case would also show on the
// pages of the later ones.
TEST(DisplayFormat, RefusedNumbersChangeNothing) {
  struct Case {
    int key;
    const char* typed;  // then RETURN; nullptr for a Ctrl-C at the prompt
  };
  // 0 is refused for F0 and F1 alone, since for F2 to F7 it means off. 26 is one past the last
  // line and is refused for all eight fields.
  const std::array<Case, 15> cases = {{
      {0, "0"},
      {1, "0"},
      {0, "26"},
      {1, "26"},
      {2, "26"},
      {3, "26"},
      {4, "26"},
      {5, "26"},
      {6, "26"},
      {7, "26"},
      {2, ""},
      {3, "-5"},
      {4, "1a"},
      {5, "1 2"},
      {7, nullptr},
  }};
  const std::array<const char*, 8> prompts = {
      "Enter New Starting Line Number (1-25):",
      "Enter New Number Of Lines (1-25):",
      "Enter New Value Of Error Line Or Enter 0 To Turn Display Off:",
      "Enter New Value Of Command Line Or Enter 0 To Turn Display Off:",
      "Enter New Value Of Status Line Or Enter 0 To Turn Display Off:",
      "Enter New Value Of Separator 1 Line Or Enter 0 To Turn Display Off:",
      "Enter New Value Of Separator 2 Line Or Enter 0 To Turn Display Off:",
      "Enter New Value Of Separator 3 Line Or Enter 0 To Turn Display Off:",
  };
  Scenario s;
  s.start().key(key::f(2)).key(key::f(0));
  const auto at_prompt = [](std::size_t i) { return "prompt " + std::to_string(i); };
  const auto refused = [](std::size_t i) { return "refused " + std::to_string(i); };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    s.key(key::f(c.key)).mark(at_prompt(i));
    if (c.typed == nullptr) {
      // The 2 would be a valid line, so the refusal can come only from the Ctrl-C.
      s.keys("2").ctrl_c();
    } else {
      s.keys(c.typed).key(key::ret);
    }
    s.mark(refused(i));
  }
  s.key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  const std::vector<std::string> delivered = {" 17", "  9", " 12", " 13",
                                              " 15", " 16", " 14", "Off"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "F" << c.key << " " << (c.typed ? c.typed : "Ctrl-C"));
    // The page ends on row 12 and the prompt follows on row 14. That holds after a refusal too,
    // because the message takes the title's row and the page keeps its height.
    EXPECT_EQ(s.at(at_prompt(i)).row_trimmed(14), prompts[static_cast<std::size_t>(c.key)]);
    const VirtualTerminal& after = s.at(refused(i));
    expect_error_line(after, invalid_number);
    // The value lines again below the message, without the layout's name.
    EXPECT_EQ(shown_values(after), delivered);
    EXPECT_EQ(after.row_trimmed(12), "RETURN      Return To Display Menu");
  }
  EXPECT_FALSE(asked_to_exit(s));
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(DisplayFormat, InvalidKeysAndCtrlCStayOnTheScreen) {
  Scenario s;
  s.start().key(key::f(2)).mark("menu").ctrl_c().mark("menu after break");
  // Five layouts occupy F0 to F4, which makes F5 the first function key past the menu.
  s.keys("x").mark("menu after x").key(key::f(5)).mark("menu after f5");
  s.key(key::f(0)).mark("page").ctrl_c().mark("page after break");
  // F8 is one past the last field. key::enter is a different key from key::ret and is refused
  // instead of going back.
  s.key(key::f(8)).mark("page after f8").key(key::enter).mark("page after enter");
  s.key(key::ret).mark("menu again").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("menu after break").screen_text(), s.at("menu").screen_text());
  for (const char* k : {"menu after x", "menu after f5"}) {
    expect_error_line(s.at(k), invalid_key);
    // The menu has no title, so a message pushes it down two rows, from row 1 to row 3. On a page
    // the message replaces the title and the values stay where they were.
    EXPECT_EQ(s.at(k).row_trimmed(3), "F0     Change Main Display");
    EXPECT_EQ(s.at(k).row_trimmed(9), "RETURN Return To Main Menu");
  }
  EXPECT_EQ(s.at("page").row_trimmed(1), "Main Screen");
  EXPECT_EQ(s.at("page after break").screen_text(), s.at("page").screen_text());
  for (const char* k : {"page after f8", "page after enter"}) {
    expect_error_line(s.at(k), invalid_key);
    EXPECT_EQ(s.at(k).row_trimmed(3), "F0    17   Change First Line Number");
    EXPECT_EQ(s.at(k).row_trimmed(12), "RETURN      Return To Display Menu");
  }
  // Coming back redraws the menu without the message left over from the page.
  EXPECT_EQ(s.at("menu again").screen_text(), s.at("menu").screen_text());
  EXPECT_FALSE(asked_to_exit(s));
}

// Patches the records in the file before the run, to show how codes that typing cannot produce are
// displayed.
TEST(DisplayFormat, StoredCodesShowBackByTheirNinthPart) {
  Scenario s;
  std::vector<std::uint8_t> exe = s.original();
  // Main screen: codes that are no multiple of 9, a count of 0 and a code beyond line 25.
  const std::array<std::uint8_t, 10> odd = {0x03, 0x03, 0xFE, 0x00, 0x00,
                                            0x0A, 0x11, 0xD8, 0xE1, 0xFF};
  for (std::size_t at = 0; at < odd.size(); ++at) exe[record_index(s, 0, at)] = odd[at];
  // SPLIT screen 1: ten zero bytes.
  for (std::size_t at = 0; at < display::record_length; ++at) exe[record_index(s, 1, at)] = 0;
  s.write_file("QV.EXE", exe);
  s.start().key(key::f(2)).key(key::f(0));
  s.mark("main page");
  s.key(key::ret).key(key::f(1));
  s.mark("split page");
  s.key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(shown_values(s.at("main page")),
            (std::vector<std::string>{"Off", "Off", "  2", "  2", "Off", "  1", " 25", "Off"}));
  EXPECT_EQ(shown_values(s.at("split page")),
            (std::vector<std::string>{"  1", "Off", "  1", "  1", "  1", "  1", "  1", "  1"}));
  // Showing odd codes must not normalise them in the file.
  EXPECT_EQ(s.read_file("QV.EXE"), exe);
}

TEST(DisplayFormat, AChangeMakesTheMainMenuAskBeforeLeaving) {
  Scenario s;
  s.start().key(key::f(2)).key(key::f(0)).key(key::f(1)).keys("5\r");
  s.mark("page");
  // The third RETURN, pressed in the main menu, brings the question instead of leaving.
  s.key(key::ret).key(key::ret).key(key::ret);
  s.mark("question");
  s.keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("page").row_trimmed(1), "Main Screen");
  EXPECT_EQ(s.at("page").row_trimmed(4), "F1     5   Change Number of Display Lines");
  EXPECT_EQ(s.at("question").row_trimmed(1), exit_question);
  // Answering y leaves without saving, so the new count of 5 is dropped.
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(DisplayFormat, EndOfInputLeavesEveryScreen) {
  // In the menu, on a page, and at a number prompt (which then counts as refused).
  for (const std::vector<std::uint8_t>& script :
       {std::vector<std::uint8_t>{key::f(2)}, std::vector<std::uint8_t>{key::f(2), key::f(3)},
        std::vector<std::uint8_t>{key::f(2), key::f(3), key::f(7), '4'}}) {
    Scenario s;
    s.start();
    for (const std::uint8_t code : script) s.key(code);
    // The third script ends after the digit 4, before RETURN; nothing was stored, so the exit
    // status stays normal.
    EXPECT_EQ(s.run(), exit_status::normal) << script.size();
    EXPECT_EQ(s.read_file("QV.EXE"), s.original());
  }
  // A change already made is lost, and the program says so.
  Scenario s;
  // Here the RETURN completes the number, which makes it a real change and alters the exit status.
  s.start().key(key::f(2)).key(key::f(3)).key(key::f(7)).keys("4\r");
  EXPECT_EQ(s.run(), exit_status::changes_lost);
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

}  // namespace
}  // namespace qv
