#include "platform/os/file_holders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace qv {

namespace {

// The process table is not ours to walk without end: bounds far above any real system's.
constexpr int most_processes = 1 << 20;
constexpr int most_files_each = 1 << 20;

// A folder listing that closes itself.
class Listing {
 public:
  explicit Listing(const std::string& path) : dir_(::opendir(path.c_str())) {}
  ~Listing() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  // The next entry's name; nothing at the end.
  std::optional<std::string> next() {
    if (dir_ == nullptr) return std::nullopt;
    const dirent* entry = ::readdir(dir_);
    if (entry == nullptr) return std::nullopt;
    return std::string(entry->d_name);
  }

 private:
  DIR* dir_;
};

std::optional<pid_t> as_pid(const std::string& name) {
  if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
}

bool holds(const std::string& process, const struct stat& file) {
  Listing fds(process + "/fd");
  for (int i = 0; i < most_files_each; ++i) {
    const auto fd = fds.next();
    if (!fd) return false;
    struct stat open {};
    if (fd->front() == '.' || ::stat((process + "/fd/" + *fd).c_str(), &open) != 0) continue;
    if (open.st_dev == file.st_dev && open.st_ino == file.st_ino) return true;
  }
  return false;
}

std::string command_name(const std::string& process) {
  std::ifstream comm(process + "/comm");
  std::string name;
  std::getline(comm, name);
  return name.empty() ? "?" : name;
}

// Whether no process at all has the file open, found without walking the process table: the
// kernel grants a write lease only on a file no one else has open. A refused lease (the file is
// open, or the user may not take one here) says nothing, and the walk decides.
bool open_nowhere_else(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // Another open in the moment the lease is held breaks it with a signal: one that is ignored
  // unless asked for, so that the moment ends no program.
  const bool alone = ::fcntl(fd, F_SETSIG, SIGURG) == 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
  if (alone) ::fcntl(fd, F_SETLEASE, F_UNLCK);
  ::close(fd);
  return alone;
}

}  // namespace

std::optional<FileHolder> other_holder(const std::filesystem::path& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return std::nullopt;
  if (open_nowhere_else(path)) return std::nullopt;
  const pid_t self = ::getpid();
  Listing processes("/proc");
  for (int i = 0; i < most_processes; ++i) {
    const auto entry = processes.next();
    if (!entry) return std::nullopt;
    const auto pid = as_pid(*entry);
    if (!pid || *pid == self) continue;
    const std::string process = "/proc/" + *entry;
    if (holds(process, file)) return FileHolder{*pid, command_name(process)};
  }
  return std::nullopt;
}

}  // namespace qv
