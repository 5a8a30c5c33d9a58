/*
 * Runs a program on a new pseudo-terminal and acts as its terminal through the master side. The
 * constructor starts the child with the wanted window size, typing and reading then go through the
 * master, and hanging up closes it and collects the exit status. The destructor hangs up too if
 * that has not been done, so a child does not outlive its object.
 */
#include "support/pty_process.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace qv::test {

PtyProcess::PtyProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                       Size size, const std::vector<std::string>& environment) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(size.rows);
  ws.ws_col = static_cast<unsigned short>(size.columns);
  ws.ws_xpixel = static_cast<unsigned short>(size.pixel_width);
  ws.ws_ypixel = static_cast<unsigned short>(size.pixel_height);
  // forkpty sets the size before the child runs, so the program's first query already sees it. The
  // child gets the slave as controlling terminal and as standard input, output and error.
  pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    // putenv keeps the pointer instead of copying the text; the strings stay alive in the child
    // until execv passes the environment on.
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::signal(SIGPIPE, SIG_IGN);
}

PtyProcess::~PtyProcess() {
  if (pid_ > 0) hang_up(2000);
}

void PtyProcess::type(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string PtyProcess::read_until_quiet(int quiet_ms, int timeout_ms) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (master_ >= 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master_, POLLIN, 0};
    // The quiet time starts again after every chunk, and it also applies to the first one: a
    // program silent for the first quiet_ms gives an empty string.
    if (::poll(&fd, 1, quiet_ms) <= 0) break;
    std::array<char, 8192> buffer{};
    const ssize_t n = ::read(master_, buffer.data(), buffer.size());
    if (n <= 0) break;  // EIO: the program has closed the terminal
    out.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return out;
}

int PtyProcess::hang_up(int timeout_ms) {
  // Closing the master comes before the wait because it is what sends the program SIGHUP and makes
  // its terminal reads fail.
  if (master_ >= 0) {
    ::close(master_);
    master_ = -1;
  }
  if (pid_ <= 0) return -1;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The child has been collected, so its pid may be reused; with -1 a second call returns early
  // and the destructor does nothing.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace qv::test
