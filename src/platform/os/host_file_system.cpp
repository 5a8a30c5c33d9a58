#include "platform/os/host_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace qv {

namespace {

namespace fs = std::filesystem;

class HostOpenFile final : public OpenFile {
 public:
  HostOpenFile(int fd, fs::path path, std::uint32_t size)
      : fd_(fd), path_(std::move(path)), size_(size) {}
  ~HostOpenFile() override { ::close(fd_); }
  HostOpenFile(const HostOpenFile&) = delete;
  HostOpenFile& operator=(const HostOpenFile&) = delete;

  std::uint32_t size() const override { return size_; }
  std::size_t read(std::uint32_t offset, std::span<std::uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      const ssize_t n = ::pread(fd_, into.data() + done, into.size() - done,
                                static_cast<off_t>(offset) + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }
  const fs::path& path() const { return path_; }

 private:
  int fd_;
  fs::path path_;
  std::uint32_t size_;
};

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return s;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

HostFileSystem::HostFileSystem() {
  drives_['A'] = fs::path(".");
}

bool HostFileSystem::map_drive(char letter, const fs::path& folder) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 0x20);
  if (letter < 'A' || letter > 'Z') return false;
  drives_[letter] = folder;
  return true;
}

std::optional<fs::path> HostFileSystem::folder_of(std::uint8_t drive) const {
  const std::uint8_t number = drive == 0 ? static_cast<std::uint8_t>(current_drive() + 1) : drive;
  if (number < 1 || number > 26) return std::nullopt;
  const auto it = drives_.find(static_cast<char>('A' + number - 1));
  if (it == drives_.end()) return std::nullopt;
  return it->second;
}

bool HostFileSystem::is_valid_name(const FcbName& name) {
  for (const std::uint8_t c : name.chars) {
    if (c < 0x20 || c > 0x7E) return false;
    if (std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) {
      return false;
    }
  }
  const std::string host = name.host_name();
  return !host.empty() && host.front() != '.' && host.find(' ') == std::string::npos;
}

std::optional<fs::path> HostFileSystem::find_existing(std::uint8_t drive,
                                                      const FcbName& name) const {
  if (!is_valid_name(name)) return std::nullopt;
  const auto folder = folder_of(drive);
  if (!folder) return std::nullopt;
  const std::string wanted = name.host_name();
  std::error_code ec;
  fs::directory_iterator it(*folder, ec);
  if (ec) return std::nullopt;
  std::optional<fs::path> found;
  for (const auto& entry : it) {
    const std::string entry_name = entry.path().filename().string();
    if (upper(entry_name) != wanted) continue;
    if (!entry.is_regular_file(ec)) continue;
    // An exact match wins over one that differs only in case.
    if (entry_name == wanted) return entry.path();
    if (!found) found = entry.path();
  }
  return found;
}

std::unique_ptr<OpenFile> HostFileSystem::open(std::uint8_t drive, const FcbName& name) {
  const auto path = find_existing(drive, name);
  if (!path) return nullptr;
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 0xFFFFFFFFLL) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HostOpenFile>(fd, *path, static_cast<std::uint32_t>(st.st_size));
}

bool HostFileSystem::write_file(std::uint8_t drive, const FcbName& name,
                                std::span<const std::uint8_t> bytes) {
  if (!is_valid_name(name)) return false;
  const auto folder = folder_of(drive);
  if (!folder) return false;
  const auto existing = find_existing(drive, name);
  return replace_file_atomically(existing ? *existing : *folder / name.host_name(), bytes);
}

bool HostFileSystem::replace_contents(OpenFile& file, std::span<const std::uint8_t> bytes) {
  auto* host = dynamic_cast<HostOpenFile*>(&file);
  if (host == nullptr) return false;
  return replace_file_atomically(host->path(), bytes);
}

bool replace_file_atomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
  mode_t mode = 0666;
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists) mode = st.st_mode & 07777;

  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes);
  if (ok) {
    // mkstemp makes the file 0600; a new file gets the usual mode less the umask.
    if (!exists) {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  }
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace qv
