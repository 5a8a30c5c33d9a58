#include "platform/os/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>

#include "platform/os/ending_signals.h"
#include "platform/os/size_limit_signal.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Keeps the host's reason for the first write that failed.
class DescriptorWriter final : public FileWriter {
 public:
  explicit DescriptorWriter(int fd) : fd_(fd) {}
  bool write(std::span<const std::uint8_t> bytes) override {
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
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// While it lives, the signals that end the program are held back, so that a temporary file is
// renamed or removed before they take effect, and a file-size limit makes a write fail instead
// of ending the program. kill -9 cannot be held back: it may leave the temporary file, never a
// torn file under the real name.
class SignalsHeld {
 private:
  EndingSignalsHeld ending_;
  SizeLimitFailsWrites size_limit_;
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
// intent, as on the file's home system. 0, or the host's reason for the refusal.
int refusal(const fs::path& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (::geteuid() == 0 && (st.st_mode & 0222) == 0) return EACCES;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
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
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither: the file stays the user's own, as a new file would be.
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Held from the check of what the name holds to the rename over it. Another run that replaces the
// same file waits here, and when it has the lock the name holds this run's new file, which its
// check then finds. The wait is bounded: a lock that some other program keeps is not ours to wait
// for, and the check alone still stands. Closing the descriptor releases the lock.
class RenameLock {
 public:
  explicit RenameLock(const fs::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
    constexpr int tries = 2000;
    constexpr timespec pause{0, 1'000'000};
    for (int i = 0; fd_ >= 0 && i < tries; ++i) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      ::nanosleep(&pause, nullptr);
    }
  }
  ~RenameLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  RenameLock(const RenameLock&) = delete;
  RenameLock& operator=(const RenameLock&) = delete;

 private:
  int fd_;
};

// The content written in sequence into the temporary file.
ContentMaker writing(const ContentWriter& write) {
  return [&write](int fd, const fs::path& /*temp*/) {
    DescriptorWriter writer(fd);
    // A content writer that stops without a failed write stopped on a read of the old file.
    return write(writer) ? 0 : (writer.error() != 0 ? writer.error() : EIO);
  };
}

// The one replacement, with the check of what the name holds when one is expected.
ReplacedFile replace(const fs::path& named, const ExpectedFile* expected,
                     const ContentMaker& make) {
  const fs::path path = followed(named);
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    if (const int refused = refusal(path, old)) return ReplacedFile::failed(refused);
  }

  const SignalsHeld held;
  std::string temp = temporary_pattern(path);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return ReplacedFile::failed(errno);
  ReplacedFile made(fd);
  int error = make(fd, temp);
  if (error == 0 && !(exists ? take_over(fd, old) : ::fchmod(fd, new_file_mode()) == 0)) {
    error = errno;
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  bool changed = false;
  if (error == 0) {
    std::optional<RenameLock> lock;
    if (expected != nullptr) {
      lock.emplace(path);
      changed = !still_holds(path, *expected);
    }
    if (!changed && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  }
  if (changed || error != 0) {
    ::unlink(temp.c_str());
    return changed ? ReplacedFile::found_changed() : ReplacedFile::failed(error);
  }
  sync_folder(path.parent_path());
  return made;
}

}  // namespace

ReplacedFile ReplacedFile::failed(int error) {
  ReplacedFile failure;
  failure.error_ = error != 0 ? error : EIO;
  return failure;
}

ReplacedFile::~ReplacedFile() {
  if (fd_ >= 0) ::close(fd_);
}

ReplacedFile& ReplacedFile::operator=(ReplacedFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    error_ = other.error_;
    changed_ = other.changed_;
    fd_ = other.release();
  }
  return *this;
}

ReplacedFile replace_file(const fs::path& path, const ContentWriter& write) {
  return replace(path, nullptr, writing(write));
}

ReplacedFile replace_file_if(const fs::path& path, const ExpectedFile& expected,
                             const ContentWriter& write) {
  return replace(path, &expected, writing(write));
}

ReplacedFile replace_file_made_if(const fs::path& path, const ExpectedFile& expected,
                                  const ContentMaker& make) {
  return replace(path, &expected, make);
}

std::optional<std::string> replacement_obstacle(const fs::path& named) {
  const fs::path path = followed(named);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return std::string("not a regular file");
    if (const int refused = refusal(path, st)) return std::string(std::strerror(refused));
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
