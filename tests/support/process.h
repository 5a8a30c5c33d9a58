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
// its process id without waiting (-1 when it could not start).
int start_quietly(const std::vector<std::string>& argv, const std::filesystem::path& folder);

}  // namespace qv::test
