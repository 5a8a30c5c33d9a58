#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

struct ProcessResult {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Runs a program in a folder with the given standard input, and waits for it (at most
// timeout_seconds, then it is killed).
ProcessResult run_process(const std::vector<std::string>& argv, const std::string& input,
                          const std::filesystem::path& folder, int timeout_seconds = 30);

// Starts a program in a folder with standard input, output and error on /dev/null, and returns
// its process id without waiting (-1 when it could not start). In a process group of its own,
// kill(-pid, ...) reaches the programs it starts as well, as a crash of the machine would.
int start_quietly(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                  bool own_group = false);

// Waits for a process started by start_quietly to end, at most timeout_ms: its status as
// run_process gives it, or -1 when it did not end in time (it is then killed).
int wait_for_process(int pid, int timeout_ms);

}  // namespace qv::test
