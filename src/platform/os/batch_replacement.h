#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/file_identity.h"
#include "platform/os/file_system.h"
#include "platform/os/regular_file.h"
#include "platform/os/size_limit_signal.h"

namespace qv {

// What became of one file's rename in a batch.
struct BatchRename {
  bool renamed = false;
  bool changed = false;  // the name no longer held the file expected there: left as it is
  int error = 0;         // the host's reason when neither
  // The backup's name was taken since it was staged: that file is kept, and no backup made.
  bool backup_existed = false;
  bool backup_failed = false;  // error is the backup's: neither it nor the file was renamed
};

// Many files given new contents at once, made durable as one step: every new file is written
// beside its old one unsynced (stage), the file systems they lie on are synced once (sync), then
// each is renamed over its old name (rename) and each folder synced once (sync_folders). Each
// file is still replaced in one step, a crash included, and nothing renamed before sync has
// returned. Every temporary file not renamed is removed when the batch ends, so a failure
// before the renames leaves every file as it was. The caller holds the signals that end the
// program for the batch's whole life; a file-size limit fails a write instead of ending it.
// A file needs no descriptor between its stage and its rename, so a batch is not bounded by the
// limit of open files.
class BatchReplacement {
 public:
  BatchReplacement() = default;
  ~BatchReplacement();
  BatchReplacement(const BatchReplacement&) = delete;
  BatchReplacement& operator=(const BatchReplacement&) = delete;

  // Writes what write produces to a new file beside the file at path (a symbolic link is
  // followed), with the old file's mode and, where the user may, owner and group; the rename
  // will replace the old file only while the name still reaches the file expected. 0, or the
  // host's reason why not: a refusal as replace_file's, a failed write.
  // opened, when given: the file as it was opened by that name, which spares looking it up again.
  int stage(const std::filesystem::path& path, const FileIdentity& expected,
            const ContentWriter& write, const FileOpening* opened = nullptr);
  // Writes bytes to a new file beside name, for the file staged last: given name just before that
  // file's rename, and never over a file that has the name by then. 0, or the host's reason.
  int stage_backup(const std::filesystem::path& name, std::span<const std::uint8_t> bytes);
  std::size_t staged() const { return files_.size(); }
  // Room for count staged files at once.
  void reserve(std::size_t count) { files_.reserve(count); }
  // The name the backup of the staged file at index was to take.
  std::filesystem::path backup_name(std::size_t index) const {
    const auto& backup = files_[index].backup;
    return backup ? backup->name : std::filesystem::path();
  }
  // Syncs each file system holding a staged file, once; 0 or the host's reason.
  int sync();
  // The first staged file whose name no longer reaches the file expected: found before any
  // rename, it lets a batch stop with nothing written.
  std::optional<std::size_t> first_changed() const;
  // Renames the staged file at index over its name, checked under the lock replace_file_if
  // takes; its backup first takes its name. A staged file is renamed once; the rest are removed
  // when the batch ends.
  BatchRename rename(std::size_t index);
  // Syncs once each folder a rename changed, a backup's included.
  void sync_folders();

 private:
  // A backup staged beside its file, to be given its name just before the file's rename.
  struct StagedBackup {
    std::string temporary;  // emptied once named or removed
    std::filesystem::path name;
    bool named = false;
  };
  struct Staged {
    std::filesystem::path path;  // the name the link reaches, renamed over
    std::string temporary;       // emptied once renamed or removed
    FileIdentity expected;
    bool renamed = false;
    std::unique_ptr<StagedBackup> backup;  // with a backup only: a batch without keeps no room
  };
  // What a new file in a folder is given, its owner, group and mode: the program's and the
  // folder's to give, the same for every file the batch makes there with one mode asked. They
  // are asked of the first (made as fd, with the mode asked), and the others need no change
  // where they are the old file's already: the mode only for a file asked the same mode.
  struct MadeFile {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t asked = 0;
    mode_t mode = 0;
  };
  // The folder's record, learnt from fd when it is the folder's first; null when it cannot be.
  const MadeFile* made_file(int fd, const std::filesystem::path& path, mode_t asked);
  // Creates the new file at pattern, its last six letters chosen anew until the name is free,
  // with mode (as the umask leaves it); the descriptor, or -1 with errno.
  int make_temporary(std::string& pattern, mode_t mode);
  std::uint64_t next_random();
  static std::uint64_t random_seed();

  std::vector<Staged> files_;
  std::map<std::string, MadeFile> made_;  // by folder
  std::uint64_t random_ = random_seed();
  std::vector<std::uint8_t> buffer_;  // one file's content on its way out
  SizeLimitFailsWrites size_limit_;
  bool as_root_ = ::geteuid() == 0;  // asked once for the batch's refusals
};

}  // namespace qv
