/*
 * Tells arguments that name a file inside a disk image from host files, and opens the drive such a
 * file is reached through. image_target splits the argument, has image_location check the part in
 * front and short_name the part behind, and leaves a host file to the caller. image_drive_of then
 * takes the finished target. names_image_target and image_tool_ready work on the arguments alone,
 * before a target is made.
 */
#include "app/image_target.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/os/host_file_system.h"
#include "platform/os/mtools.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view separator = "::";

// lstat does not follow a link, so a link whose goal is gone still counts as a host file of that
// name.
bool exists_as_named(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// "NAME.EXT" as the 8 + 3 name it spells, in any case; nothing for a name that would be cut
// short, holds a drive, a path or a wildcard.
std::optional<FcbName> short_name(std::string_view text) {
  Fcb fcb;
  const ParseResult parsed = parse_file_name(text, fcb, 0);
  // Parsing must use up the whole text: anything left over, or a drive other than 0, means that
  // more than a plain name was given.
  if (parsed.code != 0 || parsed.consumed != text.size() || fcb.drive != 0) return std::nullopt;
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
  });
  // The parsed name is spelled out again and compared with the text in capitals, which finds a
  // name that lost letters on the way into its 8 + 3 fields.
  if (fcb.name.host_name() != upper || !HostFileSystem::is_valid_name(fcb.name)) {
    return std::nullopt;
  }
  return fcb.name;
}

// With the error code given, a path that cannot be looked at reads as false instead of throwing.
bool is_regular(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

// The whole text is tried first, so a regular file really called "disk@2" is taken as itself.
// Otherwise "disk.img@2" parts at the last '@' into "disk.img" and partition 2, while
// "disk.img@12" or "disk.img@" sets bad_number, provided disk.img is a regular file.
std::optional<ImageLocation> image_location(const std::string& text, bool& bad_number) {
  bad_number = false;
  if (is_regular(text)) return ImageLocation{text, std::nullopt};
  const auto at = text.rfind('@');
  if (at == std::string::npos || at == 0 || !is_regular(text.substr(0, at))) return std::nullopt;
  const std::string number = text.substr(at + 1);
  if (number.size() != 1 || number[0] < '1' || number[0] > '4') {
    bad_number = true;
    return std::nullopt;
  }
  return ImageLocation{text.substr(0, at), number[0] - '0'};
}

std::optional<ImageTarget> image_target(const fs::path& argument, std::string& error) {
  error.clear();
  const std::string text = argument.string();
  // The last separator counts, so "a::b::QV.EXE" means the file QV.EXE in the image "a::b".
  const auto at = text.rfind(separator);
  if (at == std::string::npos || exists_as_named(argument)) return std::nullopt;
  ImageTarget target;
  target.image_text = text.substr(0, at);
  const std::string name = text.substr(at + separator.size());
  bool bad_number = false;
  const auto location = image_location(target.image_text, bad_number);
  if (!location) {
    error = bad_number ? "a partition is numbered 1 to 4, as in IMAGE@1::QV.EXE"
                       : "\"" + target.image_text + "\" is no regular file, so \"" + text +
                             "\" names no file inside a disk image (IMAGE::NAME)";
    return std::nullopt;
  }
  target.image = location->image;
  target.partition = location->partition;
  const auto fcb = short_name(name);
  if (!fcb) {
    error = "\"" + name + "\" is no 8 + 3 file name of the image's root folder";
    return std::nullopt;
  }
  target.name = *fcb;
  return target;
}

// Looser than image_target: a "::" in an argument that names no existing file is enough, whether
// or not the image and the name hold up.
bool names_image_target(std::span<const fs::path> arguments) {
  return std::ranges::any_of(arguments, [](const fs::path& argument) {
    return argument.string().find(separator) != std::string::npos && !exists_as_named(argument);
  });
}

TargetDrive image_drive_of(const ImageTarget& target, const std::string& label) {
  TargetDrive drive;
  const auto mcopy = find_mcopy();
  if (!mcopy) {
    std::fprintf(stderr, "qvconfig: %s: the disk image needs mcopy; install the package \"%s\"\n",
                 label.c_str(), mtools_package);
    return drive;
  }
  // The callback holds its own share of the told flag, so it and each copy of the returned drive
  // see the same value, however long the file system lives.
  drive.files = std::make_unique<ImageFileSystem>(
      target.image, target.partition, *mcopy, label, [told = drive.told](const std::string& text) {
        *told = true;
        std::fprintf(stderr, "qvconfig: %s\n", text.c_str());
      });
  return drive;
}

bool image_tool_ready(std::span<const fs::path> arguments) {
  // The tool is looked for only once an argument needs it; host files alone pass without it.
  if (!names_image_target(arguments) || find_mcopy()) return true;
  std::fprintf(stderr,
               "qvconfig: files inside disk images need mcopy; install the package \"%s\"\n",
               mtools_package);
  return false;
}

}  // namespace qv
