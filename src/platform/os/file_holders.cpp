#include "platform/os/file_holders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

std::optional<FileHolder> other_holder(const std::filesystem::path& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return std::nullopt;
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
