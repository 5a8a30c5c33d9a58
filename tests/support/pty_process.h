#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

// A program on a pseudo-terminal of a given size (character cells and pixels, as a graphical
// terminal reports them), with the test as the terminal: it reads what the program writes and
// types what a terminal would send, replies to queries included.
class PtyProcess {
 public:
  struct Size {
    int rows = 24;
    int columns = 80;
    int pixel_width = 0;  // the whole text area
    int pixel_height = 0;
  };

  // Starts argv in the folder with these environment settings added ("NAME=value").
  PtyProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder, Size size,
             const std::vector<std::string>& environment);
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void type(std::string_view bytes);
  // Everything written until the program has been quiet for quiet_ms (at most timeout_ms).
  std::string read_until_quiet(int quiet_ms = 300, int timeout_ms = 10000);
  // Hangs up the terminal and waits for the program (killing it after timeout_ms); its status as
  // ProcessResult has it.
  int hang_up(int timeout_ms = 10000);

 private:
  int master_ = -1;
  pid_t pid_ = -1;
};

}  // namespace qv::test
