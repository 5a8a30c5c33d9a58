#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/fat_volume.h"
#include "platform/os/file_identity.h"
#include "platform/os/file_system.h"

namespace qv {

// One drive that is a FAT12 or FAT16 disk image: its files are the image's root folder, found
// by 8 + 3 name without regard to case. Files are read whole into memory, along their cluster
// chains or, where a chain does not hold its file, through mcopy. A save changes a copy of the
// image made beside it and renames the copy over the image, so that the image is at every
// moment the old one or the new one whole (see replace_file). The drive number of each call is
// not looked at: the drive is this image.
class ImageFileSystem final : public FileSystem {
 public:
  // Where the drive's trouble is told for the user, as a line without the program's name.
  using Teller = std::function<void(const std::string&)>;

  // `label` names the drive in messages ("B: floppy.img"); `partition` 1 to 4, or nothing for
  // the whole image or its first DOS partition; `mcopy` the tool (see find_mcopy).
  ImageFileSystem(std::filesystem::path image, std::optional<int> partition,
                  std::filesystem::path mcopy, std::string label, Teller tell);

  std::uint8_t current_drive() const override { return 0; }
  std::unique_ptr<OpenFile> open(std::uint8_t drive, const FcbName& name) override;
  bool write_file(std::uint8_t drive, const FcbName& name,
                  std::span<const std::uint8_t> bytes) override;
  bool replace_contents(OpenFile& file, const ContentWriter& write) override;
  FileChange change_since_read(const OpenFile& file) override;
  void accept_replacing(OpenFile& file) override;
  bool is_same_file(const OpenFile& file, std::uint8_t drive, const FcbName& name) override;

  // One file's new content in a save of several files at once.
  struct NewFile {
    FcbName name;
    std::span<const std::uint8_t> bytes;
  };
  // Puts every one of the files, each created or replaced, in one new image that takes the old
  // one's place, as one save: only while the image is still as the open file (one of this
  // drive's) found it, and none of them when anything fails. A name the folder cannot hold as
  // it is refuses the whole save.
  bool write_files(const OpenFile& read, std::span<const NewFile> files);

  // Whether the open file is one of this drive's.
  bool owns(const OpenFile& file) const;
  // The host's reason (an errno value) why the last write failed; 0 after one that succeeded.
  int write_error() const { return write_error_; }

  // The saves this run made of the image, each from the state it found to the state it left:
  // what another file of the image, read before them, follows to know it is still current.
  using Saves = std::vector<std::pair<FileIdentity, FileIdentity>>;

 private:
  // The file system inside the image, checked at the first use; a failure is told once.
  std::optional<FatVolume> volume(int fd);
  // Puts the files, each of this content under its name, in a new image that takes the old
  // one's place, if the image is still in the expected state; the new image's identity then.
  std::optional<FileIdentity> commit(std::span<const NewFile> files,
                                     const std::optional<FileIdentity>& expected);
  void fail(int error, const std::string& why);

  std::filesystem::path image_;
  std::optional<int> partition_;
  std::filesystem::path mcopy_;
  std::string label_;
  Teller tell_;
  std::optional<FatVolume> volume_;
  bool volume_told_ = false;
  std::shared_ptr<Saves> saves_ = std::make_shared<Saves>();
  int write_error_ = 0;
};

}  // namespace qv
