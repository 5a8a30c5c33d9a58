#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv {

enum class TerminalChoice { automatic, h19, xterm };

struct CommandLine {
  TerminalChoice terminal = TerminalChoice::automatic;
  std::vector<std::pair<char, std::filesystem::path>> drives;
  std::optional<std::filesystem::path> keys_file;
  std::optional<std::filesystem::path> screenshot;
  bool help = false;
  bool version = false;
};

struct CommandLineError {
  std::string message;
};

// Reads the arguments; a bad one gives the message to show.
std::optional<CommandLine> parse_command_line(int argc, char** argv, CommandLineError& error);

std::string usage_text();

}  // namespace qv
