/*
 * Runs child programs with fork and execv in a given folder. One path feeds a child through three
 * pipes and collects its output until both output pipes close or the time is up; the other starts
 * a child on /dev/null and leaves the waiting to a separate call that polls for its end. Both
 * report an end by signal as 128 plus the signal number, so a SIGKILL reads as 137.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>

namespace qv::test {

ProcessResult run_process(const std::vector<std::string>& argv, const std::string& input,
                          const std::filesystem::path& folder, int timeout_seconds) {
  ProcessResult result;
  int in[2];
  int out[2];
  int err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // The child must drop its copy of in[1] above all: while it held a write end of its own
    // standard input, it would wait there for an end of file that cannot come.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv needs the null pointer to find the end of the list. It takes args[0] as a path and
    // does not search PATH.
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  ::signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  // With nothing to send, closing the write end at once gives the child end of file on its first
  // read.
  if (input.empty()) {
    ::close(in[1]);
    in[1] = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  bool out_open = true;
  bool err_open = true;
  while (out_open || err_open) {
    std::array<pollfd, 3> fds{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}}};
    // poll skips negative descriptors and clears their revents, so a finished pipe can keep its
    // slot in the array.
    if (!out_open) fds[0].fd = -1;
    if (!err_open) fds[1].fd = -1;
    const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          deadline - std::chrono::steady_clock::now())
                                          .count());
    if (left <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    // An interrupted poll comes back here as a failure; the next round works out the time left
    // again, so the deadline does not move.
    if (::poll(fds.data(), fds.size(), left) < 0) continue;
    std::array<char, 4096> buffer{};
    for (int i = 0; i < 2; ++i) {
      // POLLHUP without POLLIN also leads to a read, which then returns 0 and marks the pipe as
      // finished; without it the loop would spin until the deadline.
      if ((fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (n <= 0) {
        (i == 0 ? out_open : err_open) = false;
      } else {
        (i == 0 ? result.out : result.err).append(buffer.data(), static_cast<std::size_t>(n));
      }
    }
    // POLLERR means the child has closed its standard input. The write then fails with EPIPE,
    // since SIGPIPE is ignored, and the rest of the input is dropped.
    if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR)) != 0) {
      const ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n <= 0 || written == input.size()) {
        ::close(in[1]);
        in[1] = -1;
      }
    }
  }
  if (in[1] >= 0) ::close(in[1]);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

int start_quietly(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                  bool own_group) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child becomes leader of a group whose id is its own pid, which is what makes kill(-pid,
    // ...) work.
    if (own_group) ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2}) ::dup2(null, fd);
    // A failure after the fork does not show in the returned pid: it appears as exit status 126
    // for the folder or 127 for execv.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

int wait_for_process(int pid, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  int status = 0;
  for (;;) {
    // WNOHANG gives 0 while the child runs. The child is asked before the clock, so one that has
    // already ended gives its status even with a timeout of 0.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    ::usleep(10'000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace qv::test
