#include "platform/os/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/os/ending_signals.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

class DescriptorWriter final : public FileWriter {
 public:
  explicit DescriptorWriter(int fd) : fd_(fd) {}
  bool write(std::span<const std::uint8_t> bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
};

// While it lives, the signals that end the program are held back, so that a temporary file is
// renamed or removed before they take effect, and SIGXFSZ is ignored, so that a file-size limit
// makes a write fail instead of ending the program. kill -9 cannot be held back: it may leave the
// temporary file, never a torn file under the real name.
class SignalsHeld {
 public:
  SignalsHeld() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &old_xfsz_);
  }
  ~SignalsHeld() { sigaction(SIGXFSZ, &old_xfsz_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  EndingSignalsHeld ending_;
  struct sigaction old_xfsz_ {};
};

// A link is replaced at the file it names, which is the only name that needs resolving: the new
// file is made and renamed in the folder the name reaches, whatever links lead to that folder.
// One lstat for a name that is no link, where resolving it whole costs a readlink a component.
fs::path followed(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) return path;
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  return ec ? path : real;
}

// Root may write anything, but a file without any write permission is read-only by the user's
// intent, as on the file's home system.
// errno says why not.
bool may_replace(const fs::path& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (::geteuid() == 0 && (st.st_mode & 0222) == 0) {
    errno = EACCES;
    return false;
  }
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The temporary file beside the file, hidden, with mkostemp's six letters to fill in.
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

// The owner and group of the old file where the user may give them (root always; others their
// own groups), then its mode, which a change of owner may have cleared in part.
bool take_over(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ReplacedFile::~ReplacedFile() {
  if (fd_ >= 0) ::close(fd_);
}

ReplacedFile& ReplacedFile::operator=(ReplacedFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

ReplacedFile replace_file(const fs::path& named, const ContentWriter& write) {
  const fs::path path = followed(named);
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !may_replace(path, old)) return {};

  const SignalsHeld held;
  std::string temp = temporary_pattern(path);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {};
  ReplacedFile made(fd);
  DescriptorWriter writer(fd);
  errno = 0;
  bool ok = write(writer);
  // A writer that failed without a word from the host (a short read of the old file) is an
  // input/output error.
  if (!ok && errno == 0) errno = EIO;
  if (ok) ok = exists ? take_over(fd, old) : ::fchmod(fd, new_file_mode()) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int cause = errno;
    ::unlink(temp.c_str());
    errno = cause;
    return {};
  }
  sync_folder(path.parent_path());
  return made;
}

std::optional<std::string> replacement_obstacle(const fs::path& named) {
  const fs::path path = followed(named);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return std::string("not a regular file");
    if (!may_replace(path, st)) return std::string(std::strerror(errno));
  } else if (errno != ENOENT) {
    return std::string(std::strerror(errno));
  }
  // The folder must take the temporary file: one is made and removed at once.
  const SignalsHeld held;
  std::string temp = temporary_pattern(path);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return std::string(std::strerror(errno));
  ::close(fd);
  ::unlink(temp.c_str());
  return std::nullopt;
}

bool replace_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
  return replace_file(path, [bytes](FileWriter& writer) { return writer.write(bytes); }).ok();
}

}  // namespace qv
