#include "platform/os/image_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/os/file_copy.h"
#include "platform/os/file_holders.h"
#include "platform/os/host_file_system.h"
#include "platform/os/memory_writer.h"
#include "platform/os/mtools.h"
#include "platform/os/owned_descriptor.h"
#include "platform/os/replace_file.h"

namespace qv {

namespace {

namespace fs = std::filesystem;
using ShortName = std::array<std::uint8_t, 11>;

std::uint8_t upper(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? c - 0x20 : c;
}

bool same_name(const ShortName& a, const ShortName& b) {
  return std::ranges::equal(a, b,
                            [](std::uint8_t x, std::uint8_t y) { return upper(x) == upper(y); });
}

// "NAME.EXT" as the tool takes it, from the folder's blank-padded form.
std::string tool_name(const ShortName& name) {
  FcbName fcb;
  fcb.chars = name;
  return "::" + fcb.host_name();
}

// A name a new folder entry can take as it is: no character a short name may not hold, so that
// the tool neither changes it nor makes a long name for it.
bool short_name_can_hold(const FcbName& name) {
  if (!HostFileSystem::is_valid_name(name)) return false;
  return std::ranges::none_of(name.chars, [](std::uint8_t c) {
    return std::string_view("+,;=[]").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

// What a file's recorded state has become through this run's own saves of the image.
std::optional<FileIdentity> through_saves(std::optional<FileIdentity> state,
                                          const ImageFileSystem::Saves& saves) {
  for (const auto& [before, after] : saves) {
    if (state && same_state(*state, before)) state = after;
  }
  return state;
}

class ImageOpenFile final : public OpenFile {
 public:
  ImageOpenFile(const ImageFileSystem* owner, const ShortName& name,
                std::vector<std::uint8_t> bytes, const FileIdentity& read,
                std::shared_ptr<const ImageFileSystem::Saves> saves)
      : owner_(owner),
        name_(name),
        bytes_(std::move(bytes)),
        expected_(read),
        saves_(std::move(saves)) {}

  std::uint32_t size() const override {
    return static_cast<std::uint32_t>(std::min<std::size_t>(bytes_.size(), 0xFFFFFFFF));
  }
  std::size_t read(std::uint32_t offset, std::span<std::uint8_t> into) override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min(into.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + offset, count, into.begin());
    return count;
  }

  const ImageFileSystem* owner() const { return owner_; }
  const ShortName& name() const { return name_; }
  // What the image must be for a save to replace it.
  std::optional<FileIdentity> expected() const { return through_saves(expected_, *saves_); }
  void expect(std::optional<FileIdentity> state) { expected_ = state; }
  void take(std::vector<std::uint8_t> bytes, const FileIdentity& state) {
    bytes_ = std::move(bytes);
    expected_ = state;
  }

 private:
  const ImageFileSystem* owner_;
  ShortName name_;
  // The file is whole in memory: nothing another program does to the image takes it away.
  std::vector<std::uint8_t> bytes_;
  std::optional<FileIdentity> expected_;
  std::shared_ptr<const ImageFileSystem::Saves> saves_;
};

}  // namespace

ImageFileSystem::ImageFileSystem(fs::path image, std::optional<int> partition, fs::path mcopy,
                                 std::string label, Teller tell)
    : image_(std::move(image)),
      partition_(partition),
      mcopy_(std::move(mcopy)),
      label_(std::move(label)),
      tell_(std::move(tell)) {}

std::optional<FatVolume> ImageFileSystem::volume(int fd) {
  if (volume_) return volume_;
  std::string why;
  volume_ = fd >= 0 ? find_fat_volume(fd, partition_, why) : std::nullopt;
  if (fd < 0) why = std::strerror(errno);
  if (!volume_ && !volume_told_) {
    volume_told_ = true;
    tell_(label_ + ": not a FAT12 or FAT16 disk image: " + why);
  }
  return volume_;
}

std::unique_ptr<OpenFile> ImageFileSystem::open(std::uint8_t /*drive*/, const FcbName& name) {
  if (!HostFileSystem::is_valid_name(name)) return nullptr;
  const OwnedDescriptor image(::open(image_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
  const auto before = image.get() >= 0 ? identity_of(image.get()) : std::nullopt;
  const auto found = volume(image.get());
  if (!found || !before) return nullptr;
  const auto files = read_root_folder(image.get(), *found);
  if (!files) return nullptr;
  const auto entry = std::ranges::find_if(
      *files, [&name](const RootEntry& e) { return same_name(e.name, name.chars); });
  if (entry == files->end() || std::cmp_greater(entry->size, before->size)) return nullptr;
  // The file's own clusters are read where they lie, which costs no run of the tool; a chain
  // that does not hold the file as the folder says is the tool's to read, or to refuse.
  auto bytes = read_root_file(image.get(), *found, *entry);
  if (!bytes) {
    ToolRun run = run_mcopy(mcopy_, image.get(),
                            {"-i", image_argument(found->offset), tool_name(entry->name), "-"}, {},
                            std::size_t{entry->size} + 1);
    if (run.status != 0 || run.out.size() != entry->size) {
      if (run.status != 0 && !run.err.empty()) tell_(label_ + ": " + run.err);
      return nullptr;
    }
    bytes = std::move(run.out);
  }
  const auto after = identity_of(image.get());
  if (!after || !same_state(*before, *after)) return nullptr;
  return std::make_unique<ImageOpenFile>(this, entry->name, std::move(*bytes), *before, saves_);
}

void ImageFileSystem::fail(int error, const std::string& why) {
  write_error_ = error;
  tell_(label_ + ": " + why);
}

std::optional<FileIdentity> ImageFileSystem::commit(std::span<const NewFile> files,
                                                    const std::optional<FileIdentity>& expected) {
  write_error_ = EIO;
  // A program that has the image open would go on writing to the old one after the rename, and
  // one of the two sets of changes would be lost. Asked before this drive opens the image, so
  // that the quick answer (no one has it open at all) can be had.
  if (const auto holder = other_holder(image_)) {
    fail(EBUSY, "the image is open in " + holder->name + " (pid " + std::to_string(holder->pid) +
                    "); close it there and save again");
    return std::nullopt;
  }
  const OwnedDescriptor image(::open(image_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
  const auto found = volume(image.get());
  if (!found) return std::nullopt;
  std::string complaint;
  // The name the message tells: the file the tool could not write, or the first when the
  // replacement itself failed.
  std::string failed_name = files.empty() ? "::" : tool_name(files.front().name.chars);
  ReplacedFile replaced =
      replace_file_made_if(image_, expected, [&](int fd, const fs::path& /*temp*/) {
        if (const int error = copy_file_content(image.get(), fd)) return error;
        for (const NewFile& file : files) {
          failed_name = tool_name(file.name.chars);
          const ToolRun run =
              run_mcopy(mcopy_, fd, {"-o", "-i", image_argument(found->offset), "-", failed_name},
                        file.bytes, 0);
          if (run.status == 0) continue;
          complaint = run.err.empty() ? "mcopy failed" : run.err;
          return complaint.find("Disk full") != std::string::npos ? ENOSPC : EIO;
        }
        return 0;
      });
  if (replaced.changed()) {
    fail(EAGAIN, "another program changed the image since it was read; nothing written");
    return std::nullopt;
  }
  if (!replaced.ok()) {
    fail(replaced.error(),
         "cannot write " + failed_name.substr(std::min<std::size_t>(2, failed_name.size())) + ": " +
             (complaint.empty() ? std::strerror(replaced.error()) : complaint) +
             "; the image is as it was");
    return std::nullopt;
  }
  const int made = replaced.release();
  const auto state = identity_of(made);
  ::close(made);
  return state;
}

bool ImageFileSystem::write_file(std::uint8_t /*drive*/, const FcbName& name,
                                 std::span<const std::uint8_t> bytes) {
  write_error_ = EINVAL;
  if (!short_name_can_hold(name)) return false;
  const auto before = identity_at(image_);
  if (!before) {
    write_error_ = errno;
    return false;
  }
  const NewFile file{name, bytes};
  const auto after = commit({&file, 1}, before);
  if (!after) return false;
  saves_->emplace_back(*before, *after);
  write_error_ = 0;
  return true;
}

bool ImageFileSystem::replace_contents(OpenFile& file, const ContentWriter& write) {
  auto* mine = dynamic_cast<ImageOpenFile*>(&file);
  write_error_ = EINVAL;
  if (mine == nullptr || mine->owner() != this) return false;
  const auto before = mine->expected();
  if (!before) return false;
  MemoryWriter writer;
  if (!write(writer)) {
    write_error_ = EIO;
    return false;
  }
  std::vector<std::uint8_t> bytes = writer.take();
  NewFile content{{}, bytes};
  content.name.chars = mine->name();
  const auto after = commit({&content, 1}, before);
  if (!after) return false;
  saves_->emplace_back(*before, *after);
  mine->take(std::move(bytes), *after);
  write_error_ = 0;
  return true;
}

bool ImageFileSystem::write_files(const OpenFile& read, std::span<const NewFile> files) {
  const auto* mine = dynamic_cast<const ImageOpenFile*>(&read);
  write_error_ = EINVAL;
  if (mine == nullptr || mine->owner() != this) return false;
  if (!std::ranges::all_of(files,
                           [](const NewFile& file) { return short_name_can_hold(file.name); })) {
    return false;
  }
  const auto before = mine->expected();
  if (!before) return false;
  const auto after = commit(files, before);
  if (!after) return false;
  saves_->emplace_back(*before, *after);
  write_error_ = 0;
  return true;
}

FileChange ImageFileSystem::change_since_read(const OpenFile& file) {
  const auto* mine = dynamic_cast<const ImageOpenFile*>(&file);
  if (mine == nullptr) return FileChange::none;
  const auto now = identity_at(image_);
  const auto expected = mine->expected();
  return now && expected && same_state(*now, *expected) ? FileChange::none : FileChange::replaced;
}

void ImageFileSystem::accept_replacing(OpenFile& file) {
  if (auto* mine = dynamic_cast<ImageOpenFile*>(&file)) mine->expect(identity_at(image_));
}

bool ImageFileSystem::is_same_file(const OpenFile& file, std::uint8_t /*drive*/,
                                   const FcbName& name) {
  const auto* mine = dynamic_cast<const ImageOpenFile*>(&file);
  return mine != nullptr && mine->owner() == this && same_name(mine->name(), name.chars);
}

bool ImageFileSystem::owns(const OpenFile& file) const {
  const auto* mine = dynamic_cast<const ImageOpenFile*>(&file);
  return mine != nullptr && mine->owner() == this;
}

}  // namespace qv
