#pragma once

#include "console/console.h"
#include "console/region_files.h"
#include "console/work_string.h"
#include "image/config_image.h"
#include "platform/os/file_system.h"
#include "shell/target_file.h"

namespace qv {

// Everything one run of the program works on. Tests make as many as they like in one process.
struct Session {
  Session(Console& console_in, FileSystem& files_in)
      : console(console_in),
        files(files_in),
        region_files(console_in, files_in, config, target.file) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Console& console;
  FileSystem& files;
  Configuration config;
  TargetFile target;
  WorkString work;
  RegionFiles region_files;
  bool exit_requested = false;
};

}  // namespace qv
