#include "platform/os/batch_replacement.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/os/replacement_steps.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Gathers a file's pieces into one write, or a few for a large file: a batch writes many. Pieces
// that stay in place are written from where they lie; the others are copied, and found in the
// buffer by their place in it, as the buffer may move while it grows.
class GatheringWriter final : public FileWriter {
 public:
  GatheringWriter(DescriptorWriter& out, std::vector<std::uint8_t>& buffer)
      : out_(out), buffer_(buffer) {
    buffer_.clear();
  }
  bool write(std::span<const std::uint8_t> bytes) override {
    if (bytes.size() >= capacity) return flush() && out_.write(bytes);
    if ((buffer_.size() + bytes.size() > capacity || count_ == pieces_.size()) && !flush()) {
      return false;
    }
    pieces_[count_++] = {nullptr, buffer_.size(), bytes.size()};
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool write_kept(std::span<const std::uint8_t> bytes) override {
    if (count_ == pieces_.size() && !flush()) return false;
    pieces_[count_++] = {bytes.data(), 0, bytes.size()};
    return true;
  }
  bool flush() {
    std::array<iovec, piece_room> vectors{};
    for (std::size_t i = 0; i < count_; ++i) {
      const Piece& piece = pieces_[i];
      const std::uint8_t* from = piece.kept != nullptr ? piece.kept : buffer_.data() + piece.at;
      // writev takes no const: the bytes are only read.
      vectors[i] = {const_cast<std::uint8_t*>(from), piece.length};  // NOLINT(*-const-cast)
    }
    const bool written = out_.write_pieces(std::span(vectors).first(count_));
    count_ = 0;
    buffer_.clear();
    return written;
  }

 private:
  static constexpr std::size_t capacity = 256 * 1024;
  static constexpr std::size_t piece_room = 16;
  struct Piece {
    const std::uint8_t* kept;  // null for a piece copied into the buffer at `at`
    std::size_t at;
    std::size_t length;
  };
  DescriptorWriter& out_;
  std::vector<std::uint8_t>& buffer_;
  std::array<Piece, piece_room> pieces_{};
  std::size_t count_ = 0;
};

// Gives the backup its name unless a file has it: a backup is never replaced, it may be the
// only copy of an older state. Where the file system cannot rename without replacing, a link
// under the name does the same.
int name_backup(const std::string& temporary, const fs::path& name) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(temporary.c_str(), name.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

}  // namespace

BatchReplacement::~BatchReplacement() {
  for (const Staged& file : files_) {
    if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
    if (file.backup && !file.backup->temporary.empty()) ::unlink(file.backup->temporary.c_str());
  }
}

int BatchReplacement::stage(const fs::path& named, const FileIdentity& expected,
                            const ContentWriter& write, const FileOpening* opened) {
  // A name that is no link stands for its file: the opening's status is the file's, or one
  // lstat's.
  const bool known = opened != nullptr && !opened->through_link;
  struct stat old {};
  if (known) {
    old = opened->status;
  } else if (::lstat(named.c_str(), &old) != 0) {
    return errno;
  }
  fs::path path = S_ISLNK(old.st_mode) ? followed(named) : named;
  if (S_ISLNK(old.st_mode) && ::stat(path.c_str(), &old) != 0) return errno;
  if (const int refused = refusal(path, old, as_root_, known ? opened->fd : -1)) return refused;
  std::string temporary = temporary_pattern(path);
  // Made with the old file's mode, but for the others' write permissions, which only the mode's
  // change below gives: until then no one else may write the new file.
  const mode_t asked = old.st_mode & 0755;
  const int fd = make_temporary(temporary, asked);
  if (fd < 0) return errno;
  // Kept before the first byte, so that the batch's end removes it whatever fails.
  files_.push_back({std::move(path), temporary, expected, false, nullptr});
  DescriptorWriter writer(fd);
  GatheringWriter gathered(writer, buffer_);
  // A content writer that stops without a failed write stopped on a read of the old file.
  const bool whole = write(gathered) && gathered.flush();
  int error = whole ? 0 : (writer.error() != 0 ? writer.error() : EIO);
  if (error == 0) {
    const MadeFile* made = made_file(fd, files_.back().path, asked);
    const bool owned = made != nullptr && made->uid == old.st_uid && made->gid == old.st_gid;
    const bool mode_set = owned && made->asked == asked && made->mode == (old.st_mode & 07777);
    if (!take_over(fd, old, owned, mode_set)) error = errno;
  }
  // Unsynced: sync() makes every staged file durable at once. A failed close is a failed write
  // on some file systems.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

int BatchReplacement::make_temporary(std::string& pattern, mode_t mode) {
  constexpr std::string_view letters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t places = 6;
  constexpr int tries = 100;
  if (pattern.size() < places) {
    errno = EINVAL;
    return -1;
  }
  for (int i = 0; i < tries; ++i) {
    std::uint64_t bits = next_random();
    for (std::size_t k = pattern.size() - places; k < pattern.size(); ++k) {
      pattern[k] = letters[bits % letters.size()];
      bits /= letters.size();
    }
    const int fd = ::open(pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

std::uint64_t BatchReplacement::next_random() {
  // splitmix64: every name differs from the last, and the seed is the host's randomness.
  std::uint64_t z = (random_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31U);
}

std::uint64_t BatchReplacement::random_seed() {
  std::uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed)) {
    return seed;
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 20U) ^
         static_cast<std::uint64_t>(::getpid());
}

const BatchReplacement::MadeFile* BatchReplacement::made_file(int fd, const fs::path& path,
                                                              mode_t asked) {
  auto [place, first] = made_.try_emplace(path.parent_path().string());
  if (first) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
      made_.erase(place);
      return nullptr;
    }
    place->second = {status.st_uid, status.st_gid, asked, status.st_mode & 07777};
  }
  return &place->second;
}

int BatchReplacement::stage_backup(const fs::path& name, std::span<const std::uint8_t> bytes) {
  if (files_.empty() || files_.back().backup) return EINVAL;
  // What has the name already is found now, while nothing is written: a file is kept, anything
  // else cannot take a backup.
  struct stat there {};
  if (::stat(name.c_str(), &there) == 0) {
    if (S_ISREG(there.st_mode)) return EEXIST;
    return S_ISDIR(there.st_mode) ? EISDIR : EINVAL;
  }
  std::string temporary = temporary_pattern(name);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  Staged& file = files_.back();
  file.backup = std::make_unique<StagedBackup>(StagedBackup{std::move(temporary), name, false});
  DescriptorWriter writer(fd);
  int error = writer.write(bytes) ? 0 : writer.error();
  if (error == 0 && ::fchmod(fd, new_file_mode()) != 0) error = errno;
  // Beside a link's name, the backup may lie on another file system than the file the link
  // reaches, which sync() does not reach: that one is synced on its own.
  struct stat made {};
  if (error == 0 && (::fstat(fd, &made) != 0 || made.st_dev != file.expected.device) &&
      ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

int BatchReplacement::sync() {
  std::set<dev_t> synced;
  for (const Staged& file : files_) {
    if (!synced.insert(file.expected.device).second) continue;
    const int fd = ::open(file.temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0) return error;
  }
  return 0;
}

std::optional<std::size_t> BatchReplacement::first_changed() const {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (!files_[i].temporary.empty() && !still_holds(files_[i].path, files_[i].expected)) return i;
  }
  return std::nullopt;
}

BatchRename BatchReplacement::rename(std::size_t index) {
  BatchRename result;
  if (index >= files_.size() || files_[index].temporary.empty()) {
    result.error = EINVAL;
    return result;
  }
  Staged& file = files_[index];
  if (file.backup && !file.backup->temporary.empty()) {
    StagedBackup& backup = *file.backup;
    const int error = name_backup(backup.temporary, backup.name);
    if (error != 0) ::unlink(backup.temporary.c_str());
    backup.temporary.clear();
    backup.named = error == 0;
    result.backup_existed = error == EEXIST;
    if (error != 0 && error != EEXIST) {
      result.backup_failed = true;
      result.error = error;
      ::unlink(file.temporary.c_str());
      file.temporary.clear();
      return result;
    }
  }
  {
    const RenameLock lock(file.path);
    if (!still_holds(file.path, file.expected)) {
      result.changed = true;
    } else if (::rename(file.temporary.c_str(), file.path.c_str()) != 0) {
      result.error = errno;
    } else {
      result.renamed = true;
    }
  }
  if (!result.renamed) ::unlink(file.temporary.c_str());
  file.temporary.clear();
  file.renamed = result.renamed;
  return result;
}

void BatchReplacement::sync_folders() {
  std::set<fs::path> synced;
  for (const Staged& file : files_) {
    const fs::path folder = file.path.parent_path();
    if (file.renamed && synced.insert(folder).second) sync_folder(folder);
    // The backup lies beside the name given, which may be a link's in another folder; it has its
    // name even when its file was found changed.
    if (!file.backup || !file.backup->named) continue;
    const fs::path beside = file.backup->name.parent_path();
    if (synced.insert(beside).second) sync_folder(beside);
  }
}

}  // namespace qv
