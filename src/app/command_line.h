#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/serial_line.h"

namespace qv {

enum class TerminalChoice { automatic, h19, xterm };

// The commands that work on files named on the command line, without the screen.
enum class FileCommand { none, dump, dump_json, diff, apply, get, set, font_sheet, import_font };

// --drive X=IMAGE[@N]: a drive that is a FAT disk image, or partition N of one.
struct ImageDrive {
  char letter = 'A';
  std::filesystem::path image;
  std::optional<int> partition;
};

struct CommandLine {
  TerminalChoice terminal = TerminalChoice::automatic;
  std::vector<std::pair<char, std::filesystem::path>> drives;
  std::vector<ImageDrive> image_drives;
  std::optional<std::filesystem::path> keys_file;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> serial_line;  // --line: the raw console on this device
  speed_t line_speed = B9600;                        // --baud
  FlowControl line_flow = FlowControl::xon;          // --flow
  bool line_settings = false;                        // --baud or --flow given
  FileCommand command = FileCommand::none;
  std::optional<std::filesystem::path> apply_text;
  std::optional<std::filesystem::path> font_sheet;   // --font-sheet's picture
  std::optional<std::filesystem::path> import_font;  // --import-font's console font
  std::optional<std::string> into;                   // --into: where it goes
  std::string field_setting;  // --get's "section.Field", --set's "section.Field=Value"
  std::vector<std::filesystem::path> files;  // the command's files
  std::optional<std::string> section;        // --section: the one section --dump or --diff shows
  bool backup = false;
  bool numbered_backup = false;  // --backup=numbered
  bool dry_run = false;          // --dry-run, --check: --apply's or --set's plan only
  bool verbose = false;          // -v: a line per file
  bool quiet = false;            // -q: no differences shown
  bool help = false;
  bool help_keys = false;
  bool version = false;
};

struct CommandLineError {
  std::string message;
};

// Reads the arguments; a bad one gives the message to show.
std::optional<CommandLine> parse_command_line(int argc, char** argv, CommandLineError& error);

// One screen of usage.
std::string usage_text();
// Every key of both keyboards, and the key-script notation.
std::string key_help_text();

}  // namespace qv
