#include "app/loaded_file.h"

#include <cstdio>
#include <string>

#include "console/common_texts.h"
#include "image/area_table.h"
#include "platform/os/host_file_system.h"
#include "shell/target_file.h"

namespace qv {

namespace {

// The checks of the opened file, and the refusal told with its cause.
std::unique_ptr<LoadedFile> checked(std::unique_ptr<LoadedFile> loaded, std::string failure) {
  if (!loaded->file) {
    if (failure.empty()) failure = "cannot be opened";
  } else if (const auto read = read_image(*loaded->file, loaded->config.image)) {
    failure = std::string(*read);
  } else if (!image_version_matches(loaded->config.image)) {
    failure = message_words(incorrect_version_message);
  } else if (!area_table_is_sound(loaded->config.image, tail_length)) {
    failure = message_words(damaged_area_table_message);
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "qvconfig: %s: %s\n", loaded->path.c_str(), failure.c_str());
    return nullptr;
  }
  return loaded;
}

}  // namespace

std::unique_ptr<LoadedFile> load_file(const std::filesystem::path& path, FileReading reading) {
  std::string failure;
  if (const auto target = image_target(path, failure)) {
    const TargetDrive drive = image_drive_of(*target, path.string());
    return drive.files ? load_image_file(path, drive, target->name) : nullptr;
  }
  auto loaded = std::make_unique_for_overwrite<LoadedFile>();
  loaded->path = path;
  // A file that cannot be opened is told in the host's words, or as what the name is instead.
  if (failure.empty()) loaded->file = HostFileSystem::open_path(path, failure, reading);
  return checked(std::move(loaded), failure);
}

std::unique_ptr<LoadedFile> load_image_file(const std::filesystem::path& path,
                                            const TargetDrive& drive, const FcbName& name) {
  auto loaded = std::make_unique_for_overwrite<LoadedFile>();
  loaded->path = path;
  loaded->drive = drive;
  const bool told_before = *drive.told;
  loaded->file = drive.files->open(0, name);
  // What the drive told (an image that is no FAT one, the tool's complaint) is the refusal.
  if (!loaded->file && *drive.told != told_before) return nullptr;
  std::string failure = loaded->file ? "" : "no file of that name in the image";
  return checked(std::move(loaded), std::move(failure));
}

}  // namespace qv
