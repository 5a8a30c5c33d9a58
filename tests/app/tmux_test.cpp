// The real binary in a real terminal: tmux runs it, send-keys types PC key names, capture-pane
// reads the screen as a person would see it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "support/png_reader.h"
#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::run_process;

bool have_tmux() {
  return ::access("/usr/bin/tmux", X_OK) == 0;
}

class Tmux : public ::testing::Test {
 protected:
  Tmux() {
    std::string pattern = (fs::temp_directory_path() / "qvtmux-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    socket = "qvtest-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    run_process({MAKE_DEMO_EXE, "QV.EXE"}, "", folder);
    original = read("QV.EXE");
  }
  ~Tmux() override {
    tmux({"kill-server"});
    fs::remove_all(folder);
  }

  test::ProcessResult tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/tmux", "-L", socket, "-f", "/dev/null"});
    return run_process(args, "", folder, 10);
  }
  // Starts the program in a window of the given size; the shell around it notes the terminal
  // settings before and after, and the exit status.
  void start(int columns, int rows, const std::string& arguments = "",
             const std::string& environment = "") {
    // The shell catches Ctrl-C for itself, so that it stays to note what the program left.
    const std::string command =
        "trap true INT; stty -g > before.stty; TERM=xterm-256color LANG=C.UTF-8 " + environment +
        " " + std::string(QVCONFIG_BINARY) + arguments +
        "; echo EXIT=$? > status; stty -g > after.stty; sleep 60";
    tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-s",
          "qv", "sh", "-c", command});
  }
  void keys(const std::string& key_names) {
    std::vector<std::string> args = {"send-keys", "-t", "qv"};
    std::size_t at = 0;
    while (at < key_names.size()) {
      const std::size_t end = key_names.find(' ', at);
      args.push_back(key_names.substr(at, end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    tmux(args);
  }
  // Ends the program in the window (the shell's child) with a signal.
  void signal_program(const std::string& signal) {
    const std::string shell = tmux({"display-message", "-p", "-t", "qv", "#{pane_pid}"}).out;
    run_process({"/usr/bin/pkill", signal, "-P", shell.substr(0, shell.size() - 1)}, "", folder);
  }
  std::string screen() { return tmux({"capture-pane", "-p", "-t", "qv"}).out; }
  // Waits until the screen shows the text (or says it never did). A loaded machine running
  // many tests at once can be slow to paint, hence the long limit.
  bool shows(const std::string& text, bool present = true) {
    for (int i = 0; i < 500; ++i) {
      if ((screen().find(text) != std::string::npos) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }
  std::string read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool wait_for_file(const std::string& name) {
    for (int i = 0; i < 500 && !fs::exists(folder / name); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(folder / name);
  }

  static inline int counter = 0;
  fs::path folder;
  std::string socket;
  std::string original;
};

TEST_F(Tmux, MainMenuFunctionKeysAndTheEnd) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  start(80, 24);
  ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
  keys("Enter");
  ASSERT_TRUE(shows("F0     Change Flags"));
  EXPECT_TRUE(shows("RETURN Exit Configuration Program"));

  // Each function key reaches its entry; those without an editor yet only redraw the menu.
  struct Entry {
    const char* key;
    const char* shows;
  };
  const Entry entries[] = {
      {"PPage", "F2    Restore Flags From Disk File"},  // F0: the flag menu
      {"F1", "Changing Main Display Colors"},           // F1
      {"F2", "F0     Change Main Display"},             // F2
      {"F3", "F0    Show Command Keys"},                // F3
      {"F4", "F0   Show Standard Font Table"},          // F4
      {"F5", "F0    Show Commands Alphabetically"},     // F5
      {"F6", "F0     Change Default File Name"},        // F6
      {"F7", "F0    Change Character Parameters"},      // F7
      {"F8", "F0    Change Standard Print Sequence"},   // F8
      {"F9", "F0     Use Internal Autoexec"},           // F9
      {"F10", "F0    Show Status Command Overlays"},    // F10
      {"M-s", "F0    Show Status Command Overlays"},    // Alt-s, the second way to F10
  };
  for (const Entry& e : entries) {
    keys(e.key);
    EXPECT_TRUE(shows(e.shows)) << e.key << "\n" << screen();
    keys("Enter");
    EXPECT_TRUE(shows("F0     Change Flags")) << e.key << "\n" << screen();
  }
  // The key of the entry without an editor; M-t is Alt-t, the second way to F11.
  for (const char* k : {"F11", "M-t"}) {
    keys(k);
    EXPECT_TRUE(shows("F0     Change Flags")) << k << "\n" << screen();
    EXPECT_EQ(screen().find("Invalid Key"), std::string::npos) << k << "\n" << screen();
  }
  keys("F12");  // a key that is no entry of the menu would show the error line; this is one
  keys("Home");
  EXPECT_TRUE(shows("Invalid Key, Try Again")) << screen();
  keys("F11");
  EXPECT_TRUE(shows("Invalid Key", false));
  keys("Enter");
  ASSERT_TRUE(wait_for_file("status"));
  EXPECT_EQ(read("status"), "EXIT=0\n");
  EXPECT_TRUE(wait_for_file("after.stty"));
  EXPECT_EQ(read("before.stty"), read("after.stty"));
  EXPECT_EQ(tmux({"display-message", "-p", "-t", "qv", "#{alternate_on}"}).out, "0\n");
  // F12 wrote the file back: the configured flag is set now.
  EXPECT_NE(read("QV.EXE"), original);
}

TEST_F(Tmux, ResizeRepaintsAndASmallWindowWaits) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  start(80, 24);
  ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
  keys("Enter");
  ASSERT_TRUE(shows("F0     Change Flags"));
  tmux({"resize-window", "-t", "qv", "-x", "60", "-y", "20"});
  EXPECT_TRUE(shows("Please enlarge it to 80 x 24")) << screen();
  EXPECT_TRUE(shows("F0     Change Flags", false));
  // Keys still work while the window is small; the screen goes on underneath.
  keys("F2");
  tmux({"resize-window", "-t", "qv", "-x", "100", "-y", "30"});
  EXPECT_TRUE(shows("F0     Change Main Display")) << screen();
  EXPECT_TRUE(shows("Please enlarge", false));
  keys("Enter Enter");
  ASSERT_TRUE(wait_for_file("status"));
  EXPECT_EQ(read("status"), "EXIT=0\n");
}

TEST_F(Tmux, CtrlCIsTheProgramsBreakAfterStartUp) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  start(80, 24);
  ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
  keys("Enter");
  ASSERT_TRUE(shows("F0     Change Flags"));
  keys("F6");
  ASSERT_TRUE(shows("F0     Change Default File Name"));
  keys("C-c");  // leaves the disk menu, as RETURN would
  EXPECT_TRUE(shows("F0     Change Flags"));
  keys("C-c");  // leaves the main menu: nothing changed, so the program ends
  ASSERT_TRUE(wait_for_file("status"));
  EXPECT_EQ(read("status"), "EXIT=0\n");
}

TEST_F(Tmux, ALoadFailureLeavesItsMessageOnTheScreen) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  fs::remove(folder / "QV.EXE");
  start(80, 24);
  ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
  keys("Enter");
  ASSERT_TRUE(wait_for_file("status"));
  EXPECT_EQ(read("status"), "EXIT=1\n");
  EXPECT_TRUE(shows("A:QV.EXE Not Found")) << screen();
  EXPECT_EQ(read("before.stty"), read("after.stty"));
}

TEST_F(Tmux, TerminationGivesTheTerminalBack) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  const std::string base = socket;
  for (const char* signal : {"-TERM", "-HUP"}) {
    fs::remove(folder / "status");
    fs::remove(folder / "after.stty");
    tmux({"kill-server"});
    socket = base + signal;  // a server of its own: the old one may still be going away
    start(80, 24);
    ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
    keys("Enter");
    ASSERT_TRUE(shows("F0     Change Flags"));
    signal_program(signal);
    ASSERT_TRUE(wait_for_file("after.stty")) << signal;
    EXPECT_NE(read("status"), "EXIT=0\n") << signal;
    EXPECT_EQ(read("before.stty"), read("after.stty")) << signal;
    EXPECT_EQ(tmux({"display-message", "-p", "-t", "qv", "#{alternate_on}"}).out, "0\n") << signal;
    EXPECT_EQ(read("QV.EXE"), original);
  }
}

// At 80 x 24 the program's screen takes every row: the window title names the key that shows
// the key map, and the map stays over the screen until the next key, which does nothing else.
TEST_F(Tmux, TheKeyMapAt80x24) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  start(80, 24);
  ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
  keys("Enter");
  ASSERT_TRUE(shows("F0     Change Flags"));
  EXPECT_EQ(tmux({"display-message", "-p", "-t", "qv", "#{pane_title}"}).out,
            "qvconfig - Alt-? keys\n");
  keys("M-?");
  ASSERT_TRUE(shows("Keys of a PC keyboard")) << screen();
  EXPECT_TRUE(shows(" Page Up            F0 ")) << screen();
  EXPECT_TRUE(shows("F0     Change Flags", false));
  keys("Home");  // in the main menu an invalid key, but here it only takes the map away
  EXPECT_TRUE(shows("F0     Change Flags")) << screen();
  EXPECT_TRUE(shows("Keys of a PC keyboard", false));
  EXPECT_EQ(screen().find("Invalid Key"), std::string::npos) << screen();
  keys("Enter");
  ASSERT_TRUE(wait_for_file("status"));
  EXPECT_EQ(read("status"), "EXIT=0\n");
}

// A key script paints the terminal as the keyboard does and must give it back the same way, on a
// signal and on Ctrl-C, which ends a script's run (nothing reads the terminal's keys then).
TEST_F(Tmux, AKeyScriptRunGivesTheTerminalBackOnEveryWayOut) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  // Long enough to be still running when it is stopped: a million redraws of the main menu.
  {
    std::ofstream script(folder / "keys.txt");
    script << "CR\n";
    for (int i = 0; i < 100000; ++i) script << "F11 F11 F11 F11 F11 F11 F11 F11 F11 F11\n";
  }
  const std::string base = socket;
  const struct {
    const char* way_out;
    const char* status;
  } cases[] = {{"-TERM", "EXIT=143\n"}, {"-HUP", "EXIT=129\n"}, {"C-c", "EXIT=130\n"}};
  for (const auto& c : cases) {
    fs::remove(folder / "status");
    fs::remove(folder / "after.stty");
    tmux({"kill-server"});
    socket = base + c.way_out;
    start(80, 24, " --keys keys.txt");
    ASSERT_TRUE(shows("F0     Change Flags")) << c.way_out;
    ASSERT_EQ(tmux({"display-message", "-p", "-t", "qv", "#{alternate_on}"}).out, "1\n");
    if (c.way_out[0] == '-') {
      signal_program(c.way_out);
    } else {
      keys(c.way_out);
    }
    ASSERT_TRUE(wait_for_file("after.stty")) << c.way_out;
    EXPECT_EQ(read("status"), c.status) << c.way_out;
    EXPECT_EQ(read("before.stty"), read("after.stty")) << c.way_out;
    EXPECT_EQ(tmux({"display-message", "-p", "-t", "qv", "#{alternate_on}"}).out, "0\n")
        << c.way_out;
    EXPECT_EQ(read("QV.EXE"), original);
  }
}

// Two runs on one executable: this run loads it and makes a change, --apply saves another change
// into it, then this run's F12 says so and asks; a yes replaces the other's file, anything else
// keeps it and leaves this run's change unsaved, so the exit question still asks.
TEST_F(Tmux, ASaveAfterAnotherProgramsSaveAsksBeforeReplacingIt) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  std::ofstream(folder / "quiet.txt") << "[flags]\nQuiet = On\n";
  const auto dump = [this] {
    return run_process({QVCONFIG_BINARY, "--dump", "QV.EXE"}, "", folder).out;
  };
  const std::string base = socket;
  for (const char* answer : {"y", "n"}) {
    std::ofstream(folder / "QV.EXE", std::ios::binary | std::ios::trunc) << original;
    fs::remove(folder / "status");
    tmux({"kill-server"});
    socket = base + answer;
    start(80, 24);
    ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :")) << answer;
    keys("Enter");
    ASSERT_TRUE(shows("F0     Change Flags")) << answer;
    keys("PPage");
    ASSERT_TRUE(shows("F2    Restore Flags From Disk File")) << answer << "\n" << screen();
    keys("PPage");
    ASSERT_TRUE(shows("F3   Off   Tab Character Display")) << answer << "\n" << screen();
    keys("F3");
    ASSERT_TRUE(shows("F3   On    Tab Character Display")) << answer << "\n" << screen();
    keys("Enter Enter Enter Enter Enter Enter");
    ASSERT_TRUE(shows("F0     Change Flags")) << answer << "\n" << screen();

    const auto applied =
        run_process({QVCONFIG_BINARY, "--apply", "quiet.txt", "QV.EXE"}, "", folder);
    ASSERT_EQ(applied.status, 0) << applied.err;
    const std::string others = read("QV.EXE");

    keys("F12");
    ASSERT_TRUE(shows("QV.EXE Was Saved By Another Program Since It Was Loaded")) << screen();
    EXPECT_TRUE(shows("Replace It With This Configuration?")) << screen();
    keys(answer);
    ASSERT_TRUE(shows("F0     Change Flags")) << answer << "\n" << screen();
    keys("Enter");
    if (answer[0] == 'y') {
      ASSERT_TRUE(wait_for_file("status")) << screen();
      EXPECT_EQ(read("status"), "EXIT=0\n");
      const std::string saved = dump();
      EXPECT_NE(saved.find("Tab Character Display = On"), std::string::npos) << saved;
      EXPECT_NE(saved.find("Quiet = Off"), std::string::npos) << saved;
    } else {
      EXPECT_TRUE(shows("Exit Without Saving Any Changes?")) << screen();
      EXPECT_EQ(read("QV.EXE"), others);
      keys("y");
      ASSERT_TRUE(wait_for_file("status")) << screen();
      EXPECT_EQ(read("status"), "EXIT=0\n");
      EXPECT_EQ(read("QV.EXE"), others);
    }
  }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// At 80 x 24 no row is left for the legend: the drive prompt's screen leaves its lower rows
// blank, and the lowest of them tells how to reach F0 and the key map until the first key.
TEST_F(Tmux, TheKeyHintOnABlankRowUntilTheFirstKey) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  const std::string hint = "PC keys: Page Up or Alt-g = F0";
  start(80, 24);
  ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
  ASSERT_TRUE(shows(hint)) << screen();
  const std::string first = screen();
  const std::size_t last_row = first.rfind('\n', first.size() - 2);
  EXPECT_EQ(first.substr(last_row + 1, hint.size()), hint) << first;
  keys("Enter");
  ASSERT_TRUE(shows("F0     Change Flags"));
  EXPECT_TRUE(shows(hint, false)) << screen();
  keys("F4");  // a screen that leaves rows blank again: the hint stays gone
  ASSERT_TRUE(shows("F0   Show Standard Font Table"));
  EXPECT_EQ(screen().find(hint), std::string::npos) << screen();

  // A window with rows below the screen has the legend there, and no hint.
  tmux({"kill-server"});
  socket += "-tall";
  start(80, 30);
  ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
  ASSERT_TRUE(shows("PgUp F0   PgDn HELP"));
  EXPECT_EQ(screen().find(hint), std::string::npos) << screen();
}

// An H19 is told by the names its terminfo entry lists for it, whatever TERM calls it: the
// entry known as "qvtwin" is also "h19-twin", and gets the program's own stream (no alternate
// screen); the same entry under other names is translated (on the alternate screen).
TEST_F(Tmux, AnH19IsKnownByTheNamesOfItsTerminfoEntry) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  std::ofstream(folder / "entries.ti")
      << "qvtwin|h19-twin|a terminal known by an alias of the H19,\n\tuse=xterm,\n"
         "qvplain|an xterm by another name,\n\tuse=xterm,\n";
  ASSERT_EQ(
      run_process({"/usr/bin/tic", "-o", (folder / "terminfo").string(), "entries.ti"}, "", folder)
          .status,
      0);
  const std::string terminfo = "TERMINFO=" + (folder / "terminfo").string();
  for (const auto& [term, alternate] : {std::pair{"qvtwin", "0\n"}, std::pair{"qvplain", "1\n"}}) {
    tmux({"kill-server"});
    socket += term;
    start(80, 24, "", terminfo + " TERM=" + term);
    ASSERT_TRUE(shows("Enter Drive Containing QV.EXE")) << term << "\n" << screen();
    EXPECT_EQ(tmux({"display-message", "-p", "-t", "qv", "#{alternate_on}"}).out, alternate)
        << term;
  }
}

// After a save the window title says so, until the configuration changes again; the screen is
// the program's as before.
TEST_F(Tmux, TheTitleTellsOfTheLastSave) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  const auto title = [&] {
    return tmux({"display-message", "-p", "-t", "qv", "#{pane_title}"}).out;
  };
  const auto title_becomes = [&](const std::function<bool(const std::string&)>& wanted) {
    for (int i = 0; i < 300 && !wanted(title()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return wanted(title());
  };
  const std::string usual = "qvconfig - Alt-? keys\n";
  const auto toggle_tab_flag = [&] {
    keys("PPage");
    ASSERT_TRUE(shows("F2    Restore Flags From Disk File"));
    keys("PPage F3 Enter Enter Enter Enter Enter Enter");
    ASSERT_TRUE(shows("F0     Change Flags"));
  };
  start(80, 24);
  ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
  keys("Enter");
  ASSERT_TRUE(shows("F0     Change Flags"));
  toggle_tab_flag();
  EXPECT_EQ(title(), usual);
  keys("F12");
  EXPECT_TRUE(title_becomes([](const std::string& t) {
    return t.size() == 30 && t.starts_with("qvconfig - QV.EXE saved ") && t[26] == ':';
  })) << title();
  EXPECT_NE(read("QV.EXE"), original);
  EXPECT_TRUE(shows("F0     Change Flags")) << screen();
  EXPECT_EQ(screen().find("saved"), std::string::npos) << screen();
  toggle_tab_flag();
  EXPECT_TRUE(title_becomes([&](const std::string& t) { return t == usual; })) << title();
}

// Terminals that keep Shift-Page Up and Down for their scroll-back never send S-HELP: Alt-v and
// Alt-Shift-v are HELP and S-HELP, as the user-key prompt names the key it got.
TEST_F(Tmux, AltVIsHelpAndAltShiftVIsShiftHelp) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  for (const auto& [alt, name] : {std::pair{"M-v", "HELP    Is"}, std::pair{"M-V", "S-HELP  Is"}}) {
    tmux({"kill-server"});
    socket += "v";
    start(80, 24);
    ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
    keys("Enter");
    ASSERT_TRUE(shows("F0     Change Flags"));
    keys("F3");
    ASSERT_TRUE(shows("F9    Change User Key"));
    keys("F9");
    ASSERT_TRUE(shows("Push The User Key You Wish To Display Or Modify:")) << screen();
    keys(alt);
    EXPECT_TRUE(shows(name)) << alt << "\n" << screen();
  }
}

// The screenshot key takes the screen as it is into numbered files beside the name given, and
// the name itself still gets the last screen at the end.
TEST_F(Tmux, TheScreenshotKeyTakesNumberedPictures) {
  if (!have_tmux()) GTEST_SKIP() << "no tmux";
  start(80, 24, " --screenshot=shot.png");
  ASSERT_TRUE(shows("Enter Drive Containing QV.EXE <A> :"));
  keys("Enter");
  ASSERT_TRUE(shows("F0     Change Flags"));
  keys("M-w");
  ASSERT_TRUE(wait_for_file("shot-1.png"));
  keys("F3");
  ASSERT_TRUE(shows("F9    Change User Key"));
  keys("M-w");
  ASSERT_TRUE(wait_for_file("shot-2.png"));
  EXPECT_TRUE(shows("F9    Change User Key")) << "the key changed the screen";
  const auto menu = test::read_png(folder / "shot-1.png");
  const auto keyboard = test::read_png(folder / "shot-2.png");
  ASSERT_TRUE(menu && keyboard);
  EXPECT_EQ(menu->width, 640);
  EXPECT_NE(menu->rgb, keyboard->rgb);
  keys("Enter");
  ASSERT_TRUE(shows("F0     Change Flags"));
  keys("Enter");
  ASSERT_TRUE(wait_for_file("status"));
  EXPECT_EQ(read("status"), "EXIT=0\n");
  const auto last = test::read_png(folder / "shot.png");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->rgb, menu->rgb);
  EXPECT_FALSE(fs::exists(folder / "shot-3.png"));
}

}  // namespace
}  // namespace qv
