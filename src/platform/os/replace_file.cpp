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
#include "platform/os/replacement_steps.h"
#include "platform/os/size_limit_signal.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// While it lives, the signals that end the program are held back, so that a temporary file is
// renamed or removed before they take effect, and a file-size limit makes a write fail instead
// of ending the program. kill -9 cannot be held back: it may leave the temporary file, never a
// torn file under the real name.
class SignalsHeld {
 private:
  EndingSignalsHeld ending_;
  SizeLimitFailsWrites size_limit_;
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

std::optional<std::string> replacement_obstacle(const fs::path& path) {
  return ReplacementObstacles().of(path);
}

std::optional<std::string> ReplacementObstacles::of(const fs::path& named) {
  const fs::path path = followed(named);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return std::string("not a regular file");
    if (const int refused = refusal(path, st)) return std::string(std::strerror(refused));
  } else if (errno != ENOENT) {
    return std::string(std::strerror(errno));
  }
  if (folders_tried_.contains(path.parent_path())) return std::nullopt;
  // The folder must take the temporary file: one is made and removed at once.
  const SignalsHeld held;
  std::string temp = temporary_pattern(path);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return std::string(std::strerror(errno));
  ::close(fd);
  ::unlink(temp.c_str());
  folders_tried_.insert(path.parent_path());
  return std::nullopt;
}

bool replace_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
  return replace_file(path, [bytes](FileWriter& writer) { return writer.write(bytes); }).ok();
}

}  // namespace qv
