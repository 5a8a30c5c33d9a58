#pragma once

#include <sys/stat.h>
#include <sys/uio.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/os/file_system.h"

namespace qv {

// The steps every replacement of a file takes, the single one (replace_file) and the batch
// (BatchReplacement) alike, so that both refuse, name, own and lock their files by one rule.

// Keeps the host's reason for the first write that failed.
class DescriptorWriter final : public FileWriter {
 public:
  explicit DescriptorWriter(int fd) : fd_(fd) {}
  bool write(std::span<const std::uint8_t> bytes) override;
  // Writes the pieces one after another, in as few calls as the host allows.
  bool write_pieces(std::span<iovec> pieces);
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// A link is replaced at the file it names: the new file is made and renamed in the folder the
// name reaches.
std::filesystem::path followed(const std::filesystem::path& path);

// 0, or the host's reason why the existing file at path is not the user's to replace; as_root:
// whether the program runs as root, for a caller that asks once for many files; fd, when not -1:
// the file opened already, asked in place of its name.
int refusal(const std::filesystem::path& path, const struct stat& st);
int refusal(const std::filesystem::path& path, const struct stat& st, bool as_root, int fd = -1);

// The temporary file beside the file, hidden, with mkostemp's six letters to fill in.
std::string temporary_pattern(const std::filesystem::path& path);

// The mode a new file is given, as the umask leaves it.
mode_t new_file_mode();

// Gives the new file the old one's owner and group where the user may, then its mode; owned:
// the new file has that owner and group already, mode_set: and that mode.
bool take_over(int fd, const struct stat& old, bool owned = false, bool mode_set = false);

void sync_folder(const std::filesystem::path& folder);

// Held from the check of what the name holds to the rename over it. Another run that replaces the
// same file waits here, and when it has the lock the name holds this run's new file, which its
// check then finds. The wait is bounded: a lock that some other program keeps is not ours to wait
// for, and the check alone still stands. Closing the descriptor releases the lock.
class RenameLock {
 public:
  explicit RenameLock(const std::filesystem::path& path);
  ~RenameLock();
  RenameLock(const RenameLock&) = delete;
  RenameLock& operator=(const RenameLock&) = delete;

 private:
  int fd_;
};

}  // namespace qv
