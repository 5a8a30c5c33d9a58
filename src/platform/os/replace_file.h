#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/os/file_system.h"

namespace qv {

// An open descriptor of the file a replacement made, for reading it on; closes itself.
class ReplacedFile {
 public:
  ReplacedFile() = default;
  explicit ReplacedFile(int fd) : fd_(fd) {}
  ~ReplacedFile();
  ReplacedFile(ReplacedFile&& other) noexcept : fd_(other.release()) {}
  ReplacedFile& operator=(ReplacedFile&& other) noexcept;
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Gives the file at path (a symbolic link is followed, and stays a link) the content that write
// produces. The content goes to a temporary file in the file's own folder, which is synced and
// then renamed over the old file, and the folder is synced: at every moment, a crash included,
// the name holds the old file or the new one whole. The new file keeps the old one's mode and,
// where the user may, its owner and group. An existing file that is read-only for the user (as
// root: one without any write permission) is refused. The signals that end the program wait
// until the temporary file is renamed or removed, and a file-size limit fails the write instead
// of ending the program. Fails, leaving the old file, when anything fails; errno then says why.
ReplacedFile replace_file(const std::filesystem::path& path, const ContentWriter& write);

// Why a replacement of the file at path would fail before any content is written, in the host's
// words: a file that is not a regular one or that the user may not replace, a folder that cannot
// take the temporary file (a read-only file system, no permission, no room for one more file or
// descriptor). Nothing when none of that stands in the way; a write may still fail later.
std::optional<std::string> replacement_obstacle(const std::filesystem::path& path);

// The same, with the content given whole.
bool replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace qv
