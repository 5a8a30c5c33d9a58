#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/os/fcb.h"
#include "platform/os/image_file_system.h"

namespace qv {

// IMAGE or IMAGE@N as --drive and IMAGE::NAME take it, where IMAGE is a regular file.
struct ImageLocation {
  std::filesystem::path image;
  std::optional<int> partition;  // 1 to 4; nothing for the whole image or its first DOS one
};
// Nothing, with bad_number false, when the text names no regular file either way; nothing, with
// bad_number true, when IMAGE is one but N is no partition number (1 to 4).
std::optional<ImageLocation> image_location(const std::string& text, bool& bad_number);

// A file inside a disk image, named on the command line as IMAGE::NAME or IMAGE@N::NAME.
struct ImageTarget {
  std::filesystem::path image;
  std::optional<int> partition;  // 1 to 4; nothing for the whole image or its first DOS one
  FcbName name;
  std::string image_text;  // the image as given, "@N" included, for messages
};

// What an argument of the command-line tools names. A host file may hold "::" in its name: an
// argument that names an existing file is that file. Otherwise the last "::" parts the image
// from the 8 + 3 name (which holds no ':'). Nothing, and an empty error, for a host file;
// nothing, with what is wrong in error, for an argument that names neither.
std::optional<ImageTarget> image_target(const std::filesystem::path& argument, std::string& error);

// Whether any of the arguments is meant as a file inside an image, sound or not.
bool names_image_target(std::span<const std::filesystem::path> arguments);

// The drive of a target's image, through the tool that reads and writes FAT images, its
// trouble told on standard error after "qvconfig: label: ".
struct TargetDrive {
  std::shared_ptr<ImageFileSystem> files;
  std::shared_ptr<bool> told = std::make_shared<bool>(false);  // whether it told anything yet
};
// Nothing in files, told, when the tool is not installed.
TargetDrive image_drive_of(const ImageTarget& target, const std::string& label);

// The check the commands make before anything is read: when an argument is a file inside an
// image and the tool is missing, the message naming its package; false then.
bool image_tool_ready(std::span<const std::filesystem::path> arguments);

}  // namespace qv
