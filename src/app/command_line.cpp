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

// The short options are their own letters.
enum Option : int {
  help = 'h',
  version = 'V',
  terminal = 1000,
  drive,
  keys,
  screenshot,
  help_keys
};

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
  static const std::array<option, 8> options = {{
      {"terminal", required_argument, nullptr, Option::terminal},
      {"drive", required_argument, nullptr, Option::drive},
      {"keys", required_argument, nullptr, Option::keys},
      {"screenshot", required_argument, nullptr, Option::screenshot},
      {"help", no_argument, nullptr, Option::help},
      {"help-keys", no_argument, nullptr, Option::help_keys},
      {"version", no_argument, nullptr, Option::version},
      {nullptr, 0, nullptr, 0},
  }};
  CommandLine line;
  optind = 1;
  opterr = 0;
  for (;;) {
    const int c = ::getopt_long(argc, argv, ":hV", options.data(), nullptr);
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
      case Option::help_keys:
        line.help_keys = true;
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
  return "Usage: qvconfig [OPTION]...\n"
         "Edits the configuration kept inside the word processor's executable QV.EXE. With\n"
         "no options it asks for the drive holding QV.EXE; drive A is the working folder.\n"
         "\n"
         "  --terminal=auto|h19|xterm  auto (the default): translate for the terminal on\n"
         "                             standard output, or pass the raw H19 byte stream\n"
         "                             when that is no terminal; h19: always pass it (one\n"
         "                             byte per key in); xterm: always translate\n"
         "  --drive X=DIR              drive letter X is the folder DIR (repeatable)\n"
         "  --keys FILE                type the keys of a script file, each when the\n"
         "                             program waits for a key; end with the script\n"
         "  --screenshot=FILE.png      at the end, write the last screen as a picture\n"
         "  -h, --help                 show this text\n"
         "      --help-keys            show every key of the PC and H19 keyboards and\n"
         "                             the notation of key scripts\n"
         "  -V, --version              show the version\n"
         "\n"
         "On a PC keyboard Page Up is F0, Page Down HELP, End BREAK, and Alt-g to Alt-u\n"
         "are F0 to F12 too. Alt-? shows the whole key map while the program runs.\n"
         "\n"
         "Exit status: 0 normal end; 1 QV.EXE not loaded or refused; 2 bad command line;\n"
         "3 input ended with unsaved changes thrown away; 4 out of memory; 130 Ctrl-C at\n"
         "the drive prompt or during a key script.\n";
}

std::string key_help_text() {
  const auto name_of = [](std::uint8_t code) { return std::string(key_name(code)); };
  std::string text = "Keys on a PC keyboard (xterm-like terminals), and what the program gets:\n";
  for (const std::string& row : key_map_help_lines(HostKeyboard::Pc, name_of)) text += row + "\n";
  text += "  Alt-? or Alt-/    shows this map over the screen until the next key\n";
  text += "\nKeys on an H19 keyboard (TERM names an H19):\n";
  for (const std::string& row : key_map_help_lines(HostKeyboard::H19, name_of)) text += row + "\n";
  text += "\n";
  text += key_script_help();
  return text;
}

}  // namespace qv
