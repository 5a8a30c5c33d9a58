#include "platform/os/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv {

std::optional<std::string> not_regular(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return std::nullopt;
  return S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
}

int open_regular_file(const std::filesystem::path& path, std::string& error) {
  FileOpening opened;
  return open_regular_file(path, error, opened);
}

int open_regular_file(const std::filesystem::path& path, std::string& error, FileOpening& opened) {
  // O_NONBLOCK changes nothing for a regular file's reads; it only keeps the open itself from
  // waiting on a pipe or a device before the check below can refuse it. A name that is a link
  // is opened a second time through it, so that its being one is known without another look.
  constexpr int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), flags | O_NOFOLLOW);
  opened.through_link = fd < 0 && errno == ELOOP;
  if (opened.through_link) fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &opened.status) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (const auto what = not_regular(opened.status)) {
    error = *what;
    ::close(fd);
    return -1;
  }
  opened.fd = fd;
  return fd;
}

}  // namespace qv
