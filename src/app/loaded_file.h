#pragma once

#include <filesystem>
#include <memory>

#include "image/config_image.h"
#include "platform/os/file_system.h"

namespace qv {

// An executable named on the command line, loaded as the program loads one after the drive
// prompt. Kept where it was made: a configuration holds its image inline.
struct LoadedFile {
  std::filesystem::path path;
  std::unique_ptr<OpenFile> file;
  Configuration config;
};

// Loads with the same checks as the drive prompt's load; a refusal is told on standard error in
// the program's own words, and gives nothing.
std::unique_ptr<LoadedFile> load_file(const std::filesystem::path& path);

}  // namespace qv
