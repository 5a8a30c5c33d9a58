#include "app/command_line.h"

#include <getopt.h>

#include <array>
#include <cstring>
#include <system_error>

#include "app/key_script.h"
#include "console/key_name_table.h"
#include "platform/terminal/host_key_tables.h"

namespace qv {

namespace {

enum Option : int { terminal = 1000, drive, keys, screenshot, help, version };

bool parse_drive(const char* text, CommandLine& line, CommandLineError& error) {
  const std::string arg = text;
  if (arg.size() < 3 || arg[1] != '=' ||
      !((arg[0] >= 'A' && arg[0] <= 'Z') || (arg[0] >= 'a' && arg[0] <= 'z'))) {
    error.message = "--drive wants a drive letter and a folder, as in --drive B=/path/to/folder";
    return false;
  }
  const std::filesystem::path folder = arg.substr(2);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error.message = "--drive " + arg + ": no such folder";
    return false;
  }
  line.drives.emplace_back(static_cast<char>(arg[0] & 0xDF), folder);
  return true;
}

}  // namespace

std::optional<CommandLine> parse_command_line(int argc, char** argv, CommandLineError& error) {
  static const std::array<option, 7> options = {{
      {"terminal", required_argument, nullptr, Option::terminal},
      {"drive", required_argument, nullptr, Option::drive},
      {"keys", required_argument, nullptr, Option::keys},
      {"screenshot", required_argument, nullptr, Option::screenshot},
      {"help", no_argument, nullptr, Option::help},
      {"version", no_argument, nullptr, Option::version},
      {nullptr, 0, nullptr, 0},
  }};
  CommandLine line;
  optind = 1;
  opterr = 0;
  for (;;) {
    const int c = ::getopt_long(argc, argv, ":", options.data(), nullptr);
    if (c == -1) break;
    switch (c) {
      case Option::terminal:
        if (std::strcmp(optarg, "auto") == 0) {
          line.terminal = TerminalChoice::automatic;
        } else if (std::strcmp(optarg, "h19") == 0) {
          line.terminal = TerminalChoice::h19;
        } else if (std::strcmp(optarg, "xterm") == 0) {
          line.terminal = TerminalChoice::xterm;
        } else {
          error.message =
              std::string("--terminal must be auto, h19 or xterm, not \"") + optarg + "\"";
          return std::nullopt;
        }
        break;
      case Option::drive:
        if (!parse_drive(optarg, line, error)) return std::nullopt;
        break;
      case Option::keys:
        line.keys_file = optarg;
        break;
      case Option::screenshot:
        line.screenshot = optarg;
        break;
      case Option::help:
        line.help = true;
        break;
      case Option::version:
        line.version = true;
        break;
      case ':':
        error.message = std::string("option ") + argv[optind - 1] + " needs a value";
        return std::nullopt;
      default:
        error.message = std::string("unknown option ") + argv[optind - 1];
        return std::nullopt;
    }
  }
  if (optind < argc) {
    error.message = std::string("unexpected argument \"") + argv[optind] + "\"";
    return std::nullopt;
  }
  return line;
}

std::string usage_text() {
  std::string text =
      "Usage: qvconfig [OPTION]...\n"
      "Edits the configuration kept inside the word processor's executable QV.EXE.\n"
      "With no options it asks for the drive that holds QV.EXE; drive A is the working folder.\n"
      "\n"
      "  --terminal=auto|h19|xterm  auto (the default) translates for the terminal on standard\n"
      "                             output, or passes the raw console byte stream when standard\n"
      "                             output is no terminal; h19 always passes the raw stream\n"
      "                             (one byte per key in, H19 sequences out); xterm always\n"
      "                             translates\n"
      "  --drive X=DIR              maps drive letter X to folder DIR (repeatable)\n"
      "  --keys FILE                types the keys of a script file, each when the program waits\n"
      "                             for a key; the program ends at the end of the script\n"
      "  --screenshot=FILE.png      writes the last screen as a PNG picture at the end\n"
      "  --help                     shows this text\n"
      "  --version                  shows the version\n"
      "\n"
      "Exit status: 0 normal end; 1 QV.EXE not loaded or refused; 2 bad command line;\n"
      "3 input ended with unsaved changes thrown away; 130 Ctrl-C at the drive prompt.\n"
      "\n";
  text += key_script_help();
  const auto name_of = [](std::uint8_t code) { return std::string(key_name(code)); };
  text += "\nKeys on a PC keyboard (xterm-like terminals), and what the program gets:\n";
  for (const std::string& row : key_map_help_lines(HostKeyboard::Pc, name_of)) text += row + "\n";
  text += "\nKeys on an H19 keyboard (TERM names an H19):\n";
  for (const std::string& row : key_map_help_lines(HostKeyboard::H19, name_of)) text += row + "\n";
  return text;
}

}  // namespace qv
