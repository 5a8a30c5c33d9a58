#include "editors/commands/command_fields.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "console/common_texts.h"
#include "console/numbers.h"
#include "editors/commands/command_table.h"
#include "editors/commands/command_texts.h"
#include "image/area_table.h"
#include "text/blanks.h"
#include "text/byte_text.h"
#include "text/line_matching.h"
#include "text/number_text.h"
#include "text/table_rest_field.h"
#include "text/value_lines.h"
#include "text/value_text.h"

namespace qv {

namespace {

using namespace commands;

constexpr edat::Area area_id = edat::Area::commands;
constexpr std::uint8_t end_mark = 0;

std::uint16_t command_table_end(std::span<const std::uint8_t> area) {
  return read_command_table(area).end;
}

struct Command {
  std::vector<std::uint8_t> name;
  std::uint16_t number = 0;
  bool operator==(const Command&) const = default;
};

std::vector<Command> commands_of(std::span<const std::uint8_t> area) {
  std::vector<Command> commands;
  for (const CommandRecord& record : read_command_table(area).records) {
    const auto name = record.name(area);
    commands.push_back({{name.begin(), name.end()}, record.number});
  }
  return commands;
}

// A name as it was typed; a byte one cannot type, from a restored file, by its key name, and a
// blank at an end as "<Blank>", so that the line's trimming keeps it.
std::string name_text(std::span<const std::uint8_t> name) {
  return bytes_as_text(name, TextEnds::guarded);
}

// The number right-aligned in five columns, as the listings show it, then the name.
std::string command_line(const Command& command) {
  std::string line(5, ' ');
  format_right(command.number, line.data());
  return line + ' ' + name_text(command.name);
}

std::string show_commands(const ConfigImage& image) {
  std::vector<std::string> lines;
  for (const Command& command : commands_of(area_bytes(image, area_id))) {
    lines.push_back(command_line(command));
  }
  return joined_lines(lines);
}

// One line of the value: a number, blanks, a name.
std::variant<Command, std::string> parse_command(std::string_view line) {
  line = trim_blanks(line);
  const std::size_t blank = line.find(' ');
  const auto number = read_decimal(line.substr(0, blank));
  if (!number) return std::string("a command number, blanks and its name, as in \" 1301 QUIT\"");
  if (*number > 0xFFFF) return std::string("a command number 0 to 65535");
  const std::string_view name =
      blank == std::string_view::npos ? std::string_view{} : trim_blanks(line.substr(blank));
  if (name.empty()) return std::string("a name behind the number");
  BytesFromText bytes = bytes_from_text(name);
  if (bytes.expected) return "a name of " + *bytes.expected;
  return Command{std::move(bytes.bytes), static_cast<std::uint16_t>(*number)};
}

// Why the editor would not store this name, if it would not.
std::optional<std::string> name_refusal(std::span<const std::uint8_t> name, bool adding) {
  if (name.empty() || name.size() > name_capacity ||
      !std::all_of(name.begin(), name.end(), is_typed_character)) {
    return "a name of 1 to " + std::to_string(name_capacity) + " characters one can type";
  }
  switch (name_rule(name, adding)) {
    case NameRule::lower_case_first:
      return "a name the editor takes (" + std::string(message_words(lower_case_refused)) + ")";
    case NameRule::digit_first:
      return "a name the editor takes for a new command (" +
             std::string(message_words(digit_refused)) + ")";
    case NameRule::taken:
      break;
  }
  return std::nullopt;
}

std::optional<std::string> backup_name_refusal(std::span<const std::uint8_t> name) {
  if (std::find(name.begin(), name.end(), end_mark) == name.end()) return std::nullopt;
  return std::string("a name without the byte 00 that ends a name");
}

// How each command of the new list stands to the old one: kept as it was, a change of the old
// command at that place (renamed or renumbered), or added. The lists are aligned by their
// longest common subsequence of equal commands (lists too long for its table only by their
// equal ends); in each stretch between, the first new ones change the old ones there and the
// others are added.
enum class CommandStanding : std::uint8_t { kept, changed, added };
struct Standing {
  CommandStanding kind = CommandStanding::added;
  std::size_t old = 0;  // for a changed command
};

std::vector<Standing> standings(const std::vector<Command>& old, const std::vector<Command>& now) {
  std::vector<Standing> out(now.size());
  std::vector<MatchedLine> matches = matched_lines(old, now);
  matches.push_back({old.size(), now.size()});
  std::size_t i = 0;
  std::size_t j = 0;
  for (const MatchedLine& match : matches) {
    for (std::size_t k = 0; j + k < match.right; ++k) {
      out[j + k] = i + k < match.left ? Standing{CommandStanding::changed, i + k} : Standing{};
    }
    if (match.right < now.size()) out[match.right] = {CommandStanding::kept, match.left};
    i = match.left + 1;
    j = match.right + 1;
  }
  return out;
}

std::optional<std::string> put_commands(Configuration& config, std::string_view text,
                                        ValueRules rules) {
  std::vector<Command> now;
  // The value line of each command, for the refusals.
  const std::vector<std::string_view> lines = value_lines(text);
  std::vector<std::size_t> line_of;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (trim_blanks(lines[k]).empty()) continue;
    auto parsed = parse_command(lines[k]);
    if (auto* refused = std::get_if<std::string>(&parsed)) {
      return on_value_line(k + 1, lines[k], *refused);
    }
    now.push_back(std::get<Command>(std::move(parsed)));
    line_of.push_back(k);
  }
  const auto area = area_bytes(std::as_const(config.image), area_id);
  const std::vector<Command> old = commands_of(area);
  const std::vector<Standing> standing = standings(old, now);
  for (std::size_t k = 0; k < now.size(); ++k) {
    const Standing& s = standing[k];
    if (s.kind == CommandStanding::kept ||
        (s.kind == CommandStanding::changed && old[s.old].name == now[k].name)) {
      continue;
    }
    // A backup's names go back as a restored file left them: any bytes but the 0 that would
    // end the name there.
    const auto refused = rules == ValueRules::backup
                             ? backup_name_refusal(now[k].name)
                             : name_refusal(now[k].name, s.kind == CommandStanding::added);
    if (refused) {
      return on_value_line(line_of[k] + 1, lines[line_of[k]], *refused);
    }
  }
  std::vector<std::uint8_t> bytes;
  for (const Command& command : now) {
    bytes.insert(bytes.end(), command.name.begin(), command.name.end());
    bytes.insert(bytes.end(), {0, static_cast<std::uint8_t>(command.number & 0xFF),
                               static_cast<std::uint8_t>(command.number >> 8)});
  }
  return replace_records(config, area_id, std::move(bytes), command_table_end);
}

}  // namespace

ConfigSection command_fields() {
  ConfigSection section{"commands", {}};
  section.fields.push_back(area_field("Commands", area_id, show_commands, put_commands));
  section.fields.back().json = records_json({{"number", true, -5}, {"name"}}, 1);
  section.fields.push_back(bytes_after_table_field(area_id, end_mark, command_table_end));
  return section;
}

}  // namespace qv
