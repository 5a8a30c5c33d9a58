/*
 * Serves file calls from host folders and disk images, chosen by drive letter. Calls that name a
 * drive try its image first, then its folder; calls that change or check an open file ask which
 * image owns it, then treat it as a host file. An open host file keeps two identities: the state
 * it was read in, and the state its name must hold for a save. A successful save swaps in the new
 * file for later reads and saves. Both write calls leave their error number in write_error_.
 */
#include "platform/os/host_file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>
#include <system_error>

#include "platform/os/file_identity.h"
#include "platform/os/regular_file.h"
#include "platform/os/replace_file.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Reads the whole file into bytes at once; false when fewer came, as from a file cut short
// since its size was taken.
bool read_whole(int fd, std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Owns the descriptor until destruction and serves reads from it or, when whole_ is set, from the
// bytes held in memory. Copying is deleted because two objects would close the same descriptor.
class HostOpenFile final : public OpenFile {
 public:
  // The identity is the status the opening's check took, before any byte was read: a write
  // that came during the reads changes it, and a save finds that.
  HostOpenFile(fs::path path, const FileOpening& opened)
      : fd_(opened.fd),
        path_(std::move(path)),
        read_(identity_of(opened.status)),
        expected_(read_),
        opened_(opened) {}
  ~HostOpenFile() override { ::close(fd_); }
  HostOpenFile(const HostOpenFile&) = delete;
  HostOpenFile& operator=(const HostOpenFile&) = delete;

  // Takes the whole file in one read, of the size its status gave, unless it is larger than
  // limit; left to reads as needed when not.
  void hold_whole(std::size_t limit) {
    // Each early return leaves whole_ null, so reads go to the descriptor. An empty file still
    // counts as held, since its zero-length array is not null.
    if (!read_ || read_->size < 0 || static_cast<std::uintmax_t>(read_->size) > limit) return;
    const auto size = static_cast<std::size_t>(read_->size);
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    if (!read_whole(fd_, std::span(bytes.get(), size))) return;
    whole_ = std::move(bytes);
    whole_size_ = size;
  }

  std::uint32_t size() const override {
    if (whole_) return static_cast<std::uint32_t>(whole_size_);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    // The minimum is taken before the narrowing cast: a file of 5 GiB gives 0xFFFFFFFF, where the
    // cast alone would give 0x40000000.
    return static_cast<std::uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
  }
  std::span<const std::uint8_t> whole_content() const override {
    return whole_ ? std::span<const std::uint8_t>(whole_.get(), whole_size_)
                  : std::span<const std::uint8_t>();
  }
  std::size_t read(std::uint32_t offset, std::span<std::uint8_t> into) override {
    if (whole_) {
      const std::span<const std::uint8_t> whole = whole_content();
      if (offset >= whole.size()) return 0;
      // The offset test above keeps this subtraction from wrapping. In a file of 100 bytes, a read
      // of 50 at offset 80 copies 20, and one at offset 100 gives 0.
      const std::size_t count = std::min(into.size(), whole.size() - offset);
      std::copy_n(whole.begin() + offset, count, into.begin());
      return count;
    }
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
  // Whether the file at path is this very file (a link to it included).
  bool is(const fs::path& path) const {
    struct stat mine {};
    struct stat theirs {};
    return ::fstat(fd_, &mine) == 0 && ::stat(path.c_str(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
  }
  // After a save the name holds the new file, which later reads and saves work on.
  void take(ReplacedFile replaced) {
    ::close(fd_);
    fd_ = replaced.release();
    read_ = expected_ = identity_of(fd_);
    opened_.reset();
    // These bytes are the old content. Spans handed out by whole_content end here, and later reads
    // go to the new descriptor.
    whole_.reset();
    whole_size_ = 0;
  }
  FileChange change() const {
    const auto now = identity_of(fd_);
    // The descriptor is checked before the name: writing over the file in place changes what both
    // show, and must count as rewritten. Another file renamed onto the name leaves the open file's
    // state alone, so only the second test notices it.
    if (!now || !read_ || !same_state(*now, *read_)) return FileChange::rewritten;
    return still_holds(path_, expected_) ? FileChange::none : FileChange::replaced;
  }
  // Becomes nothing when the name is gone, so a save then expects no file there. read_ stays as it
  // is, and a rewritten file is still reported as rewritten.
  void accept() { expected_ = identity_at(path_); }
  const ExpectedFile& expected() const { return expected_; }
  const std::optional<FileIdentity>& read_state() const { return read_; }
  const std::optional<FileOpening>& opened() const { return opened_; }

 private:
  int fd_;
  fs::path path_;
  // The open file as it was read, and what its name must hold for a save to replace it: the
  // same, unless the user agreed to replace what another program put there.
  std::optional<FileIdentity> read_;
  // Must stay declared after read_: members are initialised in this order, and the constructor
  // copies read_ into it.
  ExpectedFile expected_;
  std::optional<FileOpening> opened_;      // until a save replaces the file
  std::unique_ptr<std::uint8_t[]> whole_;  // the file, where it was read whole at the opening
  std::size_t whole_size_ = 0;
};

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return s;
}

}  // namespace

HostFileSystem::HostFileSystem() {
  // A relative path, so it follows the process's working directory at the time the folder is used.
  drives_['A'] = fs::path(".");
}

bool HostFileSystem::map_drive(char letter, const fs::path& folder) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 0x20);
  if (letter < 'A' || letter > 'Z') return false;
  // A letter is in at most one of the two maps. Lookups try images_ first, so an image left here
  // would hide the folder.
  images_.erase(letter);
  drives_[letter] = folder;
  return true;
}

bool HostFileSystem::map_drive(char letter, std::unique_ptr<ImageFileSystem> image) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 0x20);
  if (letter < 'A' || letter > 'Z' || !image) return false;
  drives_.erase(letter);
  images_[letter] = std::move(image);
  return true;
}

std::optional<char> HostFileSystem::letter_of(std::uint8_t drive) const {
  // Drive bytes count from 1, with 0 for the current drive, while current_drive counts from 0,
  // hence the added 1. Byte 3 gives 'C'; byte 0 with current drive 0 becomes 1 and gives 'A'.
  const std::uint8_t number = drive == 0 ? static_cast<std::uint8_t>(current_drive() + 1) : drive;
  if (number < 1 || number > 26) return std::nullopt;
  return static_cast<char>('A' + number - 1);
}

std::optional<fs::path> HostFileSystem::folder_of(std::uint8_t drive) const {
  const auto letter = letter_of(drive);
  if (!letter) return std::nullopt;
  const auto it = drives_.find(*letter);
  if (it == drives_.end()) return std::nullopt;
  return it->second;
}

ImageFileSystem* HostFileSystem::image_of(std::uint8_t drive) const {
  const auto letter = letter_of(drive);
  if (!letter) return nullptr;
  const auto it = images_.find(*letter);
  return it == images_.end() ? nullptr : it->second.get();
}

// An open file does not tell its drive, so each image is asked in turn; null sends the caller on
// to the host file case.
ImageFileSystem* HostFileSystem::image_owning(const OpenFile& file) const {
  for (const auto& [letter, image] : images_) {
    if (image->owns(file)) return image.get();
  }
  return nullptr;
}

bool HostFileSystem::is_valid_name(const FcbName& name) {
  for (const std::uint8_t c : name.chars) {
    if (c < 0x20 || c > 0x7E) return false;
    if (std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) {
      return false;
    }
  }
  const std::string host = name.host_name();
  // A blank name with the extension TXT becomes ".TXT" and is refused for its leading dot, "A B"
  // is refused for the inner blank, and eleven blanks leave an empty name.
  return !host.empty() && host.front() != '.' && host.find(' ') == std::string::npos;
}

// Scans the folder, since the host may tell upper from lower case. Entries are upper-cased for the
// comparison but the wanted name is not, so it must come in upper case to match.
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
    // The scan goes on because an exact match may still follow; without one, the first entry
    // listed wins.
    if (!found) found = entry.path();
  }
  return found;
}

std::unique_ptr<OpenFile> HostFileSystem::open(std::uint8_t drive, const FcbName& name) {
  if (ImageFileSystem* image = image_of(drive)) return image->open(drive, name);
  const auto path = find_existing(drive, name);
  if (!path) return nullptr;
  return open_path(*path);
}

std::unique_ptr<OpenFile> HostFileSystem::open_path(const fs::path& path) {
  std::string error;
  return open_path(path, error);
}

std::unique_ptr<OpenFile> HostFileSystem::open_path(const fs::path& path, std::string& error,
                                                    FileReading reading) {
  FileOpening opened;
  if (open_regular_file(path, error, opened) < 0) return nullptr;
  auto file = std::make_unique<HostOpenFile>(path, opened);
  // A file that cannot be held whole still opens and is read as needed.
  if (reading == FileReading::whole) file->hold_whole(whole_reading_limit);
  return file;
}

std::optional<FileIdentity> HostFileSystem::identity_read(const OpenFile& file) {
  const auto* host = dynamic_cast<const HostOpenFile*>(&file);
  if (host == nullptr) return std::nullopt;
  return host->read_state();
}

std::optional<FileOpening> HostFileSystem::opening(const OpenFile& file) {
  const auto* host = dynamic_cast<const HostOpenFile*>(&file);
  if (host == nullptr) return std::nullopt;
  // Also nothing once a save has replaced the file, as take clears it.
  return host->opened();
}

bool HostFileSystem::is_same_path(const OpenFile& file, const fs::path& path) {
  const auto* host = dynamic_cast<const HostOpenFile*>(&file);
  return host != nullptr && host->is(path);
}

bool HostFileSystem::write_file(std::uint8_t drive, const FcbName& name,
                                std::span<const std::uint8_t> bytes) {
  if (ImageFileSystem* image = image_of(drive)) {
    const bool written = image->write_file(drive, name, bytes);
    write_error_ = image->write_error();
    return written;
  }
  // Stands for the refusals below that come before any writing; the result of replace_file
  // overwrites it.
  write_error_ = EINVAL;
  if (!is_valid_name(name)) return false;
  const auto folder = folder_of(drive);
  if (!folder) return false;
  const auto existing = find_existing(drive, name);
  // An existing file keeps its own spelling: writing README.TXT where readme.txt exists replaces
  // that file instead of adding a second one beside it.
  const ReplacedFile replaced =
      replace_file(existing ? *existing : *folder / name.host_name(),
                   [bytes](FileWriter& writer) { return writer.write(bytes); });
  write_error_ = replaced.error();
  return replaced.ok();
}

bool HostFileSystem::replace_contents(OpenFile& file, const ContentWriter& write) {
  if (ImageFileSystem* image = image_owning(file)) {
    const bool written = image->replace_contents(file, write);
    write_error_ = image->write_error();
    return written;
  }
  auto* host = dynamic_cast<HostOpenFile*>(&file);
  write_error_ = EINVAL;
  if (host == nullptr) return false;
  // A rewritten file no longer holds the bytes the new one copies from it.
  if (host->change() == FileChange::rewritten) return false;
  ReplacedFile replaced = replace_file_if(host->path(), host->expected(), write);
  write_error_ = replaced.error();
  // On failure the object keeps its old descriptor and both identities, so reads go on as before
  // and a save can be tried again.
  if (!replaced.ok()) return false;
  host->take(std::move(replaced));
  return true;
}

FileChange HostFileSystem::change_since_read(const OpenFile& file) {
  if (ImageFileSystem* image = image_owning(file)) return image->change_since_read(file);
  const auto* host = dynamic_cast<const HostOpenFile*>(&file);
  return host != nullptr ? host->change() : FileChange::none;
}

void HostFileSystem::accept_replacing(OpenFile& file) {
  if (ImageFileSystem* image = image_owning(file)) {
    image->accept_replacing(file);
    return;
  }
  if (auto* host = dynamic_cast<HostOpenFile*>(&file)) host->accept();
}

bool HostFileSystem::is_same_file(const OpenFile& file, std::uint8_t drive, const FcbName& name) {
  // The drive decides here, not the file's owner: a host file compared with a name on an image
  // drive is left to that image.
  if (ImageFileSystem* image = image_of(drive)) return image->is_same_file(file, drive, name);
  const auto* host = dynamic_cast<const HostOpenFile*>(&file);
  const auto path = find_existing(drive, name);
  return host != nullptr && path && host->is(*path);
}

}  // namespace qv
