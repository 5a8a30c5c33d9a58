#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::run_process;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string bytes(fs::file_size(p), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

int leftovers_in(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".QV.EXE.")) ++count;
  }
  return count;
}

// kill -9 at random moments of 100 saves: QV.EXE is always the old file or the new one, byte for
// byte. What a killed save may leave is a temporary .QV.EXE.XXXXXX beside it, which the program
// ignores.
TEST(CrashSafety, AKilledSaveLeavesTheOldFileOrTheNewOne) {
  std::string pattern = (fs::temp_directory_path() / "qvcrash-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  // A large file, so that the kills fall inside the save as often as around it.
  const auto made = run_process(
      {MAKE_DEMO_EXE, "--size", std::to_string(16 * 1024 * 1024), "QV.EXE"}, "", folder);
  ASSERT_EQ(made.status, 0) << made.err;
  write(folder / "keys.txt", "CR F9 F1 RETURN F12 RETURN\n");
  const std::vector<std::string> qvconfig = {QVCONFIG_BINARY, "--terminal=h19", "--keys",
                                             "keys.txt"};
  const std::string old_file = read(folder / "QV.EXE");

  const auto started = std::chrono::steady_clock::now();
  const auto whole = run_process(qvconfig, "", folder);
  const auto duration = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string new_file = read(folder / "QV.EXE");
  ASSERT_NE(new_file, old_file);

  std::mt19937 random(9);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
  std::uniform_int_distribution<long> moment(0, span + span / 4);
  int old_seen = 0;
  int new_seen = 0;
  for (int run = 0; run < 100; ++run) {
    write(folder / "QV.EXE", old_file);
    const int pid = test::start_quietly(qvconfig, folder);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string now = read(folder / "QV.EXE");
    if (now == old_file) {
      ++old_seen;
    } else if (now == new_file) {
      ++new_seen;
    } else {
      ADD_FAILURE() << "run " << run << ": QV.EXE is neither the old file nor the new one";
    }
  }
  EXPECT_EQ(old_seen + new_seen, 100);
  const int left = leftovers_in(folder);
  std::cout << "old " << old_seen << ", new " << new_seen << ", temporary files left " << left
            << "\n";

  // What a killed save left behind is no hindrance: the next run loads and saves as ever.
  write(folder / "QV.EXE", old_file);
  EXPECT_EQ(run_process(qvconfig, "", folder).status, 0);
  EXPECT_TRUE(read(folder / "QV.EXE") == new_file);
  EXPECT_EQ(leftovers_in(folder), left);
  fs::remove_all(folder);
}

// The order of the steps that make a save survive a power cut: the new file synced, renamed over
// the old one, then its folder synced, so that the rename itself is on the disk.
TEST(CrashSafety, TheNewFileAndThenItsFolderAreSynced) {
  if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  std::string pattern = (fs::temp_directory_path() / "qvsync-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  ASSERT_EQ(run_process({MAKE_DEMO_EXE, "QV.EXE"}, "", folder).status, 0);
  write(folder / "keys.txt", "CR F12 RETURN\n");
  const auto traced = run_process(
      {"/usr/bin/strace", "-f", "-o", "trace.txt", "-e",
       "trace=openat,fsync,rename,renameat,renameat2", "-E", "ASAN_OPTIONS=detect_leaks=0",
       QVCONFIG_BINARY, "--terminal=h19", "--keys", "keys.txt"},
      "", folder);
  if (traced.status != 0 && !fs::exists(folder / "trace.txt")) {
    GTEST_SKIP() << "strace cannot trace here: " << traced.err;
  }
  ASSERT_EQ(traced.status, 0) << traced.err;

  std::ifstream in(folder / "trace.txt");
  std::vector<std::string> calls;
  // One line per call: the process id, padded with blanks, then "name(arguments) = result".
  for (std::string line; std::getline(in, line);) {
    const auto call = line.find_first_not_of(' ', line.find(' '));
    if (call != std::string::npos) calls.push_back(line.substr(call));
  }
  const auto result_of = [](const std::string& call) { return call.substr(call.rfind("= ") + 2); };
  std::size_t step = 0;  // 0: temporary opened, 1: synced, 2: renamed, 3: folder opened, 4: synced
  std::string temp_fd;
  std::string folder_fd;
  for (const std::string& call : calls) {
    if (step == 0 && call.starts_with("openat(") && call.find("/.QV.EXE.") != std::string::npos) {
      temp_fd = result_of(call);
      step = 1;
    } else if (step == 1 && call.starts_with("fsync(" + temp_fd + ")")) {
      step = 2;
    } else if (step == 2 && call.starts_with("rename") &&
               call.find("/QV.EXE\"") != std::string::npos) {
      step = 3;
    } else if (step == 3 && call.starts_with("openat(") &&
               call.find("O_DIRECTORY") != std::string::npos) {
      folder_fd = result_of(call);
      step = 4;
    } else if (step == 4 && call.starts_with("fsync(" + folder_fd + ")")) {
      step = 5;
    }
  }
  std::string seen;
  for (const std::string& call : calls) {
    if (call.find("QV.EXE") != std::string::npos || call.starts_with("fsync") ||
        call.find("O_DIRECTORY") != std::string::npos) {
      seen += call + "\n";
    }
  }
  EXPECT_EQ(step, 5U) << "the save's calls were not: open the temporary file, sync it, rename it, "
                         "open the folder, sync it:\n"
                      << seen;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qv
