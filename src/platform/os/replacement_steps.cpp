#include "platform/os/replacement_steps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <system_error>

namespace qv {

namespace fs = std::filesystem;

bool DescriptorWriter::write(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error_ == 0) error_ = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool DescriptorWriter::write_pieces(std::span<iovec> pieces) {
  while (!pieces.empty()) {
    const int count = static_cast<int>(std::min<std::size_t>(pieces.size(), IOV_MAX));
    const ssize_t n = ::writev(fd_, pieces.data(), count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error_ == 0) error_ = n < 0 ? errno : EIO;
      return false;
    }
    // A short write leaves the rest of the first piece it did not finish.
    auto done = static_cast<std::size_t>(n);
    while (!pieces.empty() && done >= pieces.front().iov_len) {
      done -= pieces.front().iov_len;
      pieces = pieces.subspan(1);
    }
    if (!pieces.empty()) {
      pieces.front().iov_base = static_cast<std::uint8_t*>(pieces.front().iov_base) + done;
      pieces.front().iov_len -= done;
    }
  }
  return true;
}

// The only name that needs resolving is the link's: whatever links lead to the folder, the
// folder is the same. One lstat for a name that is no link, where resolving it whole costs a
// readlink a component.
fs::path followed(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) return path;
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  return ec ? path : real;
}

// Root may write anything, but a file without any write permission is read-only by the user's
// intent, as on the file's home system.
int refusal(const fs::path& path, const struct stat& st) {
  return refusal(path, st, ::geteuid() == 0);
}

int refusal(const fs::path& path, const struct stat& st, bool as_root, int fd) {
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (as_root && (st.st_mode & 0222) == 0) return EACCES;
  // The descriptor spares a lookup of the name, where the host can ask by one.
  if (fd >= 0) {
    if (::faccessat(fd, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
  }
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::string temporary_pattern(const fs::path& path) {
  // Built by appending: g++ 12 at -O3 sees a false overlap in `"." + string`.
  std::string hidden_name(1, '.');
  hidden_name.append(path.filename().string()).append(".XXXXXX");
  return (path.parent_path() / hidden_name).string();
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Root may always give the owner; others only their own groups. The mode comes last, as a
// change of owner may have cleared it in part.
bool take_over(int fd, const struct stat& old, bool owned, bool mode_set) {
  if (!owned && ::fchown(fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither: the file stays the user's own, as a new file would be.
  }
  if (owned && mode_set) return true;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

RenameLock::RenameLock(const fs::path& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
  constexpr int tries = 2000;
  constexpr timespec pause{0, 1'000'000};
  for (int i = 0; fd_ >= 0 && i < tries; ++i) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    ::nanosleep(&pause, nullptr);
  }
}

RenameLock::~RenameLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace qv
