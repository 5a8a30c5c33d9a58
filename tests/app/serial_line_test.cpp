/*
 * Runs the real program on a pseudo-terminal standing in for a serial line, while the test plays
 * the far end. Tests that open the line save its mode before the program starts and compare it
 * once the program has ended or refused, so any route out must give the line back unchanged. Text
 * read from the line paces the steps: a key is sent only after the prompt or menu it answers has
 * arrived.
 */
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/process.h"
#include "support/pseudo_terminal.h"

namespace qv {
namespace {

using test::PseudoTerminal;
using SerialLine = test::ProgramFolder;

constexpr int patience_ms = 10'000;
const std::string prompt = "Enter Drive Containing QV.EXE <A> : ";
const std::string menu_end = "RETURN Exit Configuration Program\r\n";
constexpr char xoff = 0x13;
constexpr char xon = 0x11;

// The program on the line of `pty`, started with standard input and output elsewhere.
int start_on_line(const std::filesystem::path& folder, const PseudoTerminal& pty,
                  std::vector<std::string> options) {
  std::vector<std::string> argv = {QVCONFIG_BINARY, "--line", pty.line_path()};
  argv.insert(argv.end(), options.begin(), options.end());
  return test::start_quietly(argv, folder);
}

TEST_F(SerialLine, ModeWhileRunningAndGivenBackAfterCtrlC) {
  struct Case {
    std::vector<std::string> options;
    speed_t speed;
    tcflag_t input_flow;  // of IXON IXOFF IXANY
    tcflag_t wire_flow;   // CRTSCTS
  };
  // No options means 9600 with XON/XOFF in both directions. The other two rows swap the spellings,
  // "--baud 19200" with "--flow=rts" and "--baud=115200" with "--flow none", so each option is
  // parsed both ways.
  const Case cases[] = {
      {{}, B9600, IXON | IXOFF, 0},
      {{"--baud", "19200", "--flow=rts"}, B19200, 0, CRTSCTS},
      {{"--baud=115200", "--flow", "none"}, B115200, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string label = ::testing::PrintToString(c.options);
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    const termios before = pty.line_mode();
    const int pid = start_on_line(folder, pty, c.options);
    // The prompt is the sign that the program has set up the line; reading the mode earlier could
    // still catch the old one.
    ASSERT_TRUE(pty.read_until(prompt, patience_ms)) << label << pty.received;

    const termios running = pty.line_mode();
    EXPECT_EQ(cfgetospeed(&running), c.speed) << label;
    EXPECT_EQ(cfgetispeed(&running), c.speed) << label;
    // The mask takes in bits that must be clear as well: CS8 alone means eight data bits, no
    // parity and one stop bit.
    EXPECT_EQ(running.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), CS8 | c.wire_flow) << label;
    EXPECT_EQ(running.c_iflag & (IXON | IXOFF | IXANY), c.input_flow) << label;
    EXPECT_EQ(running.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0U) << label;
    EXPECT_EQ(running.c_oflag & OPOST, 0U) << label;
    EXPECT_EQ(running.c_iflag & (ICRNL | ISTRIP), 0U) << label;
    EXPECT_EQ(running.c_cc[VMIN], 1) << label;

    // Ctrl-C typed on the line is the break, which at the drive prompt ends the program.
    ASSERT_TRUE(pty.send("\x03"));
    // ISIG is off, so the terminal raises no signal for byte 03 and the program has to act on it
    // itself. 130 is 128 + SIGINT (2).
    EXPECT_EQ(test::wait_for_process(pid, patience_ms), 130) << label;
    EXPECT_TRUE(pty.read_until("^C\r\n\x1bx?", patience_ms)) << label << pty.received;
    EXPECT_TRUE(test::same_mode(pty.line_mode(), before)) << label;
  }
  EXPECT_EQ(read("QV.EXE"), original);
}

// Loads QV.EXE and leaves at the main menu; with `stopped`, the far end holds the line with
// XOFF while the program draws the menu. Gives everything the line carried.
std::string session(const std::filesystem::path& folder, bool stopped, std::string& silence) {
  PseudoTerminal pty;
  // ASSERT_ macros need a void function, so the failure goes back as text, which the caller's
  // comparison then rejects.
  if (!pty.ok()) return "no pseudo-terminal";
  const termios before = pty.line_mode();
  const int pid = start_on_line(folder, pty, {});
  EXPECT_TRUE(pty.read_until(prompt, patience_ms)) << pty.received;
  if (stopped) {
    // XOFF goes ahead of the RETURN that brings up the menu, so the line is already stopped when
    // drawing starts.
    EXPECT_TRUE(pty.send(std::string(1, xoff)));
  }
  EXPECT_TRUE(pty.send("\r"));
  if (stopped) {
    silence = pty.read_for(500);
    EXPECT_TRUE(pty.send(std::string(1, xon)));
  }
  EXPECT_TRUE(pty.read_until(menu_end, patience_ms)) << pty.received;
  EXPECT_TRUE(pty.send("\r"));
  EXPECT_EQ(test::wait_for_process(pid, patience_ms), 0);
  // Leaves time for the last bytes written on the way out to arrive before the result is taken.
  pty.read_for(100);
  EXPECT_TRUE(test::same_mode(pty.line_mode(), before));
  return pty.received;
}

TEST_F(SerialLine, XoffStopsTheScreenAndXonSendsTheRestWithNothingLost) {
  std::string silence;
  const std::string plain = session(folder, false, silence);
  // rfind from position 0 is a starts-with test.
  ASSERT_EQ(plain.rfind("\x1by?", 0), 0U) << plain;
  EXPECT_NE(plain.find("F0     Change Flags\r\n"), std::string::npos) << plain;

  const std::string held = session(folder, true, silence);
  EXPECT_EQ(silence, "") << "written while the line was stopped";
  // Equality with the unstopped session shows that no byte was lost, doubled or reordered by the
  // stop.
  EXPECT_EQ(held, plain);
}

// A kill while the far end holds the line stopped: what is queued for it cannot drain, and must
// not keep the program from giving the line back and ending.
TEST_F(SerialLine, SignalWhileStoppedGivesTheLineBack) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.line_mode();
  const int pid = start_on_line(folder, pty, {});
  ASSERT_TRUE(pty.read_until(prompt, patience_ms)) << pty.received;
  ASSERT_TRUE(pty.send(std::string(1, xoff) + "\r"));
  EXPECT_EQ(pty.read_for(300), "");
  ::kill(pid, SIGTERM);
  // 143 for SIGTERM (15). An exit that waited for the stopped output to drain would overrun the
  // three seconds.
  EXPECT_EQ(test::wait_for_process(pid, 3'000), 128 + SIGTERM);
  EXPECT_TRUE(test::same_mode(pty.line_mode(), before));
}

TEST_F(SerialLine, RefusedLinesAndSettings) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.line_mode();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Rows that name the pseudo-terminal give a usable line, so only the option beside it can be the
  // reason for refusal.
  const Case cases[] = {
      {{"--line", "/dev/null"}, "/dev/null: it is no terminal"},
      {{"--line", "QV.EXE"}, "QV.EXE: it is no terminal"},
      {{"--line", "no-such-line"}, "no-such-line: No such file or directory"},
      {{"--line", pty.line_path(), "--baud", "9601"},
       "--baud must be one of 50 75 110 134 150 200 300 600 1200 1800 2400 4800 9600 19200"},
      {{"--line", pty.line_path(), "--baud", "9600x"}, "not \"9600x\""},
      {{"--line", pty.line_path(), "--flow=dtr"}, "--flow must be xon, rts or none"},
      {{"--baud", "9600"}, "--baud and --flow go with --line"},
      {{"--line", pty.line_path(), "--terminal=xterm"}, "without --terminal=xterm"},
      {{"--line", pty.line_path(), "--dump", "QV.EXE"}, "not with a command on files"},
  };
  for (const Case& c : cases) {
    // The two RETURNs are the keys that pass the drive prompt and leave the menu in a normal
    // session.
    const auto r = qvconfig(c.args, "\r\r");
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
  }
  // One check after the loop covers all rows: no refusal wrote to the line or changed its mode.
  EXPECT_EQ(pty.read_for(100), "");
  EXPECT_TRUE(test::same_mode(pty.line_mode(), before));
  EXPECT_EQ(read("QV.EXE"), original);
}

}  // namespace
}  // namespace qv
