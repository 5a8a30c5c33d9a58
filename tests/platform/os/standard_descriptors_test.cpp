#include "platform/os/standard_descriptors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace qv {
namespace {

// Runs a check in a child whose standard descriptors are closed as the table says, so that the
// test's own are left alone; the child's exit status is the first check that failed, 0 for none.
int in_child(bool close_in, bool close_out, bool close_err) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (close_in) ::close(STDIN_FILENO);
    if (close_out) ::close(STDOUT_FILENO);
    if (close_err) ::close(STDERR_FILENO);
    if (!reserve_standard_descriptors()) ::_exit(1);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
      if (::fcntl(fd, F_GETFD) == -1) ::_exit(2);
    }
    // A closed output stays one that cannot be written, and says so.
    if (close_out && (::write(STDOUT_FILENO, "x", 1) != -1 || errno != EBADF)) ::_exit(3);
    if (close_err && (::write(STDERR_FILENO, "x", 1) != -1 || errno != EBADF)) ::_exit(4);
    // The next file opened takes none of the three numbers.
    const int file = ::open("/dev/null", O_WRONLY);
    if (file <= STDERR_FILENO) ::_exit(5);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(StandardDescriptors, ClosedOnesAreGivenADevNullThatCannotBeWritten) {
  struct Case {
    bool in, out, err;
  };
  for (const Case c : {Case{false, false, false}, Case{false, true, false},
                       Case{false, false, true}, Case{true, true, true}, Case{true, false, true}}) {
    EXPECT_EQ(in_child(c.in, c.out, c.err), 0) << c.in << c.out << c.err;
  }
}

}  // namespace
}  // namespace qv
