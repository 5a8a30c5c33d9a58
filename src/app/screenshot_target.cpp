#include "app/screenshot_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "console/console.h"
#include "platform/os/numbered_backup.h"
#include "platform/os/regular_file.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return upper_case(static_cast<std::uint8_t>(x)) == upper_case(static_cast<std::uint8_t>(y));
  });
}

// The backup is made under its name whenever a save wants one, so a picture under that name,
// in any case of its letters, would be taken for the older state by every later backup.
bool names_the_backup(const fs::path& screenshot, const HostFileSystem& files,
                      const FcbName& backup, std::uint8_t drive) {
  const auto folder = files.folder_of(drive);
  if (!folder || !same_name(screenshot.filename().string(), backup.host_name())) {
    return false;
  }
  const fs::path parent = screenshot.parent_path();
  struct stat here {};
  struct stat there {};
  return ::stat(parent.empty() ? "." : parent.c_str(), &here) == 0 &&
         ::stat(folder->c_str(), &there) == 0 && same_file(here, there);
}

}  // namespace

std::optional<std::string> screenshot_refused_before_run(const fs::path& screenshot,
                                                         const std::optional<fs::path>& keys) {
  struct stat shot {};
  if (::stat(screenshot.c_str(), &shot) != 0) return std::nullopt;
  if (auto what = not_regular(shot)) return what;
  struct stat other {};
  if (keys && ::stat(keys->c_str(), &other) == 0 && same_file(shot, other)) {
    return "the key script";
  }
  // Output going to a file replaced under it would go on into the old file, no longer named.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fstat(fd, &other) != 0 || !same_file(shot, other)) continue;
    return fd == STDIN_FILENO ? "the program's standard input" : "the program's own output";
  }
  return std::nullopt;
}

fs::path numbered_screenshot(const fs::path& screenshot, int number) {
  fs::path name = screenshot;
  name.replace_filename(screenshot.stem().string() + "-" + std::to_string(number) +
                        screenshot.extension().string());
  return name;
}

std::optional<std::string> screenshot_refused_after_run(const fs::path& screenshot,
                                                        HostFileSystem& files,
                                                        const TargetFile& target) {
  if (target.file && HostFileSystem::is_same_path(*target.file, screenshot)) {
    return "the executable being configured";
  }
  const std::uint8_t drive = target.demo ? target.demo_fcb.drive : target.target_fcb.drive;
  // Numbered, every one of the names is an older state's.
  const int names = target.numbered_backup ? last_backup_number : 1;
  for (int number = 1; number <= names; ++number) {
    const FcbName name = target.numbered_backup ? numbered_backup_name(backup_name(target), number)
                                                : backup_name(target);
    const auto backup = files.open(drive, name);
    if ((backup && HostFileSystem::is_same_path(*backup, screenshot)) ||
        names_the_backup(screenshot, files, name, drive)) {
      return "the executable's backup";
    }
  }
  return std::nullopt;
}

}  // namespace qv
