#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "platform/os/file_identity.h"
#include "platform/os/file_system.h"

namespace qv {

// An open descriptor of the file a replacement made, for reading it on; closes itself. A failed
// replacement holds no descriptor but the host's reason (an errno value), so that a message can
// say why in the host's words, or that the name no longer held the file expected there.
class ReplacedFile {
 public:
  ReplacedFile() = default;
  explicit ReplacedFile(int fd) : fd_(fd) {}
  static ReplacedFile failed(int error);
  // Nothing replaced, because the name no longer held the file that was expected there.
  static ReplacedFile found_changed() {
    ReplacedFile none;
    none.changed_ = true;
    return none;
  }
  ~ReplacedFile();
  ReplacedFile(ReplacedFile&& other) noexcept
      : fd_(other.release()), error_(other.error_), changed_(other.changed_) {}
  ReplacedFile& operator=(ReplacedFile&& other) noexcept;
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  bool changed() const { return changed_; }
  // Why a replacement failed, as an errno value; 0 for one that did not, or found the file
  // changed.
  int error() const { return error_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
  int error_ = 0;
  bool changed_ = false;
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

// What a name must still reach when a new file takes its place: the file in the state it was
// read in, or no file at all.
using ExpectedFile = std::optional<FileIdentity>;

// The same, but only while the name still reaches the expected file: checked as the last step
// before the rename, under an exclusive lock on the file there that every replacement made this
// way takes for the check and the rename, so that two runs of the program never both find the
// old file and the later one throws the earlier one's away. When the name holds something else
// nothing is replaced, and the result says changed().
ReplacedFile replace_file_if(const std::filesystem::path& path, const ExpectedFile& expected,
                             const ContentWriter& write);

// Makes the new file's content in the temporary file, open on fd for reading and writing and
// named temp: 0, or the host's reason why it could not.
using ContentMaker = std::function<int(int fd, const std::filesystem::path& temp)>;

// The same, with the content made in place rather than written in sequence: for a tool that
// changes a copy of the old file where it lies.
ReplacedFile replace_file_made_if(const std::filesystem::path& path, const ExpectedFile& expected,
                                  const ContentMaker& make);

// Why a replacement of the file at path would fail before any content is written, in the host's
// words: a file that is not a regular one or that the user may not replace, a folder that cannot
// take the temporary file (a read-only file system, no permission, no room for one more file or
// descriptor). Nothing when none of that stands in the way; a write may still fail later.
std::optional<std::string> replacement_obstacle(const std::filesystem::path& path);

// The same for the files of a batch: a folder that took one temporary file is not tried again
// for the next file in it. What may still fail later fails the batch before any rename.
class ReplacementObstacles {
 public:
  std::optional<std::string> of(const std::filesystem::path& path);

 private:
  std::set<std::filesystem::path> folders_tried_;
};

// The same as replace_file, with the content given whole.
bool replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace qv
