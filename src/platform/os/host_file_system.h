#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/os/file_identity.h"
#include "platform/os/file_system.h"
#include "platform/os/image_file_system.h"
#include "platform/os/regular_file.h"

namespace qv {

enum class FileReading : std::uint8_t { as_needed, whole };

// Drive letters mapped to host folders or to disk images. Drive A is the working directory unless
// mapped otherwise, and the current drive. A name is found in its folder without regard to case; a
// new file is created with the upper-case name. A name never reaches outside its folder.
class HostFileSystem final : public FileSystem {
 public:
  HostFileSystem();

  // Maps drive letter 'A' to 'Z' to a folder; false for a letter outside that range.
  bool map_drive(char letter, const std::filesystem::path& folder);
  // Maps a drive letter to a disk image instead, whose file services answer for that drive.
  bool map_drive(char letter, std::unique_ptr<ImageFileSystem> image);
  std::optional<std::filesystem::path> folder_of(std::uint8_t drive) const;

  std::uint8_t current_drive() const override { return 0; }
  std::unique_ptr<OpenFile> open(std::uint8_t drive, const FcbName& name) override;
  // Opens an existing regular file by its host path, for the commands that name files on the
  // command line; saves replace it as they replace any open file.
  static std::unique_ptr<OpenFile> open_path(const std::filesystem::path& path);
  // The same, with what is wrong in `error` when nothing is opened. FileReading::whole reads a
  // file of up to whole_reading_limit bytes whole at the opening (see OpenFile::whole_content),
  // for a caller that will read all of it: one read, where pieces would take several.
  static std::unique_ptr<OpenFile> open_path(const std::filesystem::path& path, std::string& error,
                                             FileReading reading = FileReading::as_needed);
  static constexpr std::size_t whole_reading_limit = std::size_t{1} << 20;
  // The open file as it was read (or last replaced); nothing for a file not opened here.
  static std::optional<FileIdentity> identity_read(const OpenFile& file);
  // The open file as its opening found it, until a save replaces it; nothing for a file not
  // opened here.
  static std::optional<FileOpening> opening(const OpenFile& file);
  // Whether the file at a host path is the open file itself, by any name or link to it.
  static bool is_same_path(const OpenFile& file, const std::filesystem::path& path);
  bool write_file(std::uint8_t drive, const FcbName& name,
                  std::span<const std::uint8_t> bytes) override;
  // A symbolic link is followed; see replace_file_if for how the file is replaced and how the
  // name is checked.
  bool replace_contents(OpenFile& file, const ContentWriter& write) override;
  FileChange change_since_read(const OpenFile& file) override;
  void accept_replacing(OpenFile& file) override;
  bool is_same_file(const OpenFile& file, std::uint8_t drive, const FcbName& name) override;
  // The host's reason (an errno value) why the last write_file or replace_contents failed, for
  // the command-line tools' messages; 0 after one that succeeded.
  int write_error() const { return write_error_; }

  // Whether an 8 + 3 name can name a host file at all: no wildcards, no path characters,
  // a name part that is not empty.
  static bool is_valid_name(const FcbName& name);

 private:
  std::optional<std::filesystem::path> find_existing(std::uint8_t drive, const FcbName& name) const;
  std::optional<char> letter_of(std::uint8_t drive) const;
  ImageFileSystem* image_of(std::uint8_t drive) const;
  ImageFileSystem* image_owning(const OpenFile& file) const;
  std::map<char, std::filesystem::path> drives_;
  std::map<char, std::unique_ptr<ImageFileSystem>> images_;
  int write_error_ = 0;
};

}  // namespace qv
