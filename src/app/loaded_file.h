#pragma once

#include <filesystem>
#include <memory>

#include "app/image_target.h"
#include "image/config_image.h"
#include "platform/os/file_system.h"
#include "platform/os/host_file_system.h"

namespace qv {

// An executable named on the command line, loaded as the program loads one after the drive
// prompt. Kept where it was made: a configuration holds its image inline.
struct LoadedFile {
  std::filesystem::path path;
  TargetDrive drive;  // the image's drive, for a file inside a disk image; outlives file
  std::unique_ptr<OpenFile> file;
  Configuration config;
};

// Loads with the same checks as the drive prompt's load; a refusal is told on standard error in
// the program's own words, and gives nothing. IMAGE::NAME is read from inside the disk image
// (see image_target).
// FileReading::whole reads a host file whole at once, for a caller that will copy all of it.
std::unique_ptr<LoadedFile> load_file(const std::filesystem::path& path,
                                      FileReading reading = FileReading::as_needed);

// The same for the file of that name on an image drive the caller holds, named path in
// messages.
std::unique_ptr<LoadedFile> load_image_file(const std::filesystem::path& path,
                                            const TargetDrive& drive, const FcbName& name);

}  // namespace qv
