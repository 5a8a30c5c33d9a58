/*
 * Makes real system faults for tests: a cap on file size, a tiny tmpfs that can fill up or turn
 * read-only, and a child process without root's rights. Mounting needs privileges, so a failure is
 * kept as a reason instead of thrown.
 */
#include "support/fault_conditions.h"

#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
  rlimit limited = old_;
  limited.rlim_cur = bytes;
  // Only the soft limit is lowered, which lets lift() raise it again without privileges.
  active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

void FileSizeLimit::lift() {
  if (active_) ::setrlimit(RLIMIT_FSIZE, &old_);
  active_ = false;
}

SmallDisk::SmallDisk(const std::filesystem::path& folder, std::size_t bytes)
    : folder_(folder), options_("size=" + std::to_string(bytes) + ",mode=0755") {
  if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options_.c_str()) == 0) {
    mounted_ = true;
  } else {
    reason_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
  }
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH unhooks the folder even while files on it are still open.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallDisk::set_read_only(bool read_only) {
  unsigned long flags = MS_REMOUNT;
  if (read_only) flags |= MS_RDONLY;
  return mounted_ && ::mount("tmpfs", folder_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
}

bool SmallDisk::resize(std::size_t bytes) {
  // Stored so that a later set_read_only() remounts with the new size, not the old one.
  options_ = "size=" + std::to_string(bytes) + ",mode=0755";
  return mounted_ && ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT, options_.c_str()) == 0;
}

std::optional<int> run_without_root(const std::function<bool()>& fn) {
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (::geteuid() == 0) {
      constexpr uid_t nobody = 65534;
      // The user goes last: after setuid() the process may no longer change its groups. Exit code
      // 3 tells a failed drop from fn's 0 or 1.
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
        ::_exit(3);
      }
    }
    ::_exit(fn() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace qv::test
