/*
 * Copies one open file into another, first by asking the file system to share the blocks and, when
 * that is refused, by a read and write loop.
 */
#include "platform/os/file_copy.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace qv {

namespace {

bool write_all(int fd, const char* bytes, std::size_t count) {
  std::size_t done = 0;
  // write may take fewer bytes than asked, so each round goes on from done; an interrupted call is
  // simply repeated.
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int copy_file_content(int from, int to) {
  struct stat st {};
  if (::fstat(from, &st) != 0) return errno;
  // A refusal, as for files on two file systems, is not reported: it falls through to the plain
  // copy.
  if (::ioctl(to, FICLONE, from) == 0) return 0;
  std::array<char, 1 << 16> buffer{};
  off_t done = 0;
  while (done < st.st_size) {
    const ssize_t n = ::pread(from, buffer.data(), buffer.size(), done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // The source ended early: it was changed while copied, which the caller's check finds.
    if (n == 0) return EIO;
    if (!write_all(to, buffer.data(), static_cast<std::size_t>(n))) return errno != 0 ? errno : EIO;
    done += n;
  }
  return 0;
}

}  // namespace qv
