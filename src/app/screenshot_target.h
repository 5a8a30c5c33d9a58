#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/os/host_file_system.h"
#include "shell/target_file.h"

namespace qv {

// Why the screenshot may not take this name, as far as the command line tells before anything
// runs: what is there is no file (a pipe, a folder, a device), or it is the key script, or where
// the program's own input or output goes. Nothing when it may, or when nothing is there yet.
std::optional<std::string> screenshot_refused_before_run(
    const std::filesystem::path& screenshot, const std::optional<std::filesystem::path>& keys);

// Why not, once the run has opened its executable: the name is that executable (by any name or
// link to it), or its backup beside it, whether the backup is made yet or not. The run has
// ended; the session's own saves were never held back for the screenshot.
std::optional<std::string> screenshot_refused_after_run(const std::filesystem::path& screenshot,
                                                        HostFileSystem& files,
                                                        const TargetFile& target);

// The name of the picture the screenshot key takes the n-th time (from 1): the number after a
// dash before the extension, "shot.png" giving "shot-1.png", so that they sort beside the name.
std::filesystem::path numbered_screenshot(const std::filesystem::path& screenshot, int number);

}  // namespace qv
