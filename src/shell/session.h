#pragma once

#include "console/console.h"
#include "console/region_files.h"
#include "console/work_string.h"
#include "platform/os/file_system.h"
#include "shell/image/config_image.h"
#include "shell/target_file.h"

namespace qv {

// Everything one run of the program works on. Tests make as many as they like in one process.
struct Session {
  Session(Console& console_in, FileSystem& files_in)
      : console(console_in), files(files_in), region_files(console_in, files_in, config) {
    region_files.is_target = [this](std::uint8_t drive, const FcbName& name) {
      return names_target(drive, name);
    };
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Console& console;
  FileSystem& files;
  Configuration config;
  TargetFile target;
  WorkString work;
  RegionFiles region_files;
  bool exit_requested = false;

  // Whether a file name (drive 0 the current drive) names the executable loaded for this run.
  bool names_target(std::uint8_t drive, const FcbName& name) {
    if (!target.file) return false;
    const Fcb& loaded = target.current_fcb();
    const auto number = [this](std::uint8_t d) {
      return d == 0 ? static_cast<std::uint8_t>(files.current_drive() + 1) : d;
    };
    return number(drive) == number(loaded.drive) && name == loaded.name;
  }
};

}  // namespace qv
