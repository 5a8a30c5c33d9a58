#pragma once

#include <filesystem>
#include <span>

#include "platform/os/file_system.h"

namespace qv {

// An open descriptor of the file a replacement made, for reading it on; closes itself. A failed
// replacement holds no descriptor but the host's reason (an errno value), so that a message can
// say why in the host's words.
class ReplacedFile {
 public:
  ReplacedFile() = default;
  explicit ReplacedFile(int fd) : fd_(fd) {}
  static ReplacedFile failed(int error);
  ~ReplacedFile();
  ReplacedFile(ReplacedFile&& other) noexcept : fd_(other.release()), error_(other.error_) {}
  ReplacedFile& operator=(ReplacedFile&& other) noexcept;
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Why a replacement failed, as an errno value; 0 for one that did not.
  int error() const { return error_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// Gives the file at path (a symbolic link is followed, and stays a link) the content that write
// produces. The content goes to a temporary file in the file's own folder, which is synced and
// then renamed over the old file, and the folder is synced: at every moment, a crash included,
// the name holds the old file or the new one whole. The new file keeps the old one's mode and,
// where the user may, its owner and group. An existing file that is read-only for the user (as
// root: one without any write permission) is refused. The signals that end the program wait
// until the temporary file is renamed or removed, and a file-size limit fails the write instead
// of ending the program. Fails, leaving the old file, when anything fails.
ReplacedFile replace_file(const std::filesystem::path& path, const ContentWriter& write);

// The same, with the content given whole.
bool replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace qv
