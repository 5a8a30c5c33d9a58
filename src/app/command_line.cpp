/*
 * Turns the program's arguments into one CommandLine, or into a single message saying why they
 * can't be used. parse_command_line lets getopt_long walk the words and hands the values with a
 * form of their own (drives, fields, rates, flow) to helpers that fill the same CommandLine.
 * Options may come in any order, so rules about which go together are checked only once every word
 * has been read. The first failure ends the parse: a helper puts its text in the CommandLineError
 * and returns false or nothing. The scan runs on getopt's global variables, so two parses must not
 * run at the same time. The two help texts at the end are built independently of any parse.
 */
#include "app/command_line.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

#include "app/image_target.h"
#include "app/key_script.h"
#include "console/key_name_table.h"
#include "platform/terminal/host_key_tables.h"

namespace qv {

namespace {

// The short options are their own letters.
enum Option : int {
  // The long forms --help, --version, --verbose and --quiet return these same letters, so one case
  // in the switch serves both spellings.
  help = 'h',
  version = 'V',
  verbose = 'v',
  quiet = 'q',
  // Options without a short form start above any character value, so none can be mistaken for a
  // letter or for the ':' and '?' that getopt_long returns on errors.
  terminal = 1000,
  drive,
  keys,
  screenshot,
  help_keys,
  backup,
  dump,
  diff,
  apply,
  get,
  set,
  section,
  serial_line,
  baud,
  flow,
  dry_run,
  font_sheet,
  import_font,
  into
};

// Claims the single command slot. A second command is refused even when it repeats the first, so
// "--dump --dump=json" fails as "--dump --diff" does. Callers store the command's own value only
// after this succeeds.
bool set_command(CommandLine& line, FileCommand command, CommandLineError& error) {
  if (line.command != FileCommand::none) {
    // The longer list is shown when either the earlier command or the new one is --get or --set.
    const bool one_field = command == FileCommand::get || command == FileCommand::set ||
                           line.command == FileCommand::get || line.command == FileCommand::set;
    error.message = one_field ? "--dump, --diff, --apply, --get and --set go one at a time"
                              : "--dump, --diff and --apply go one at a time";
    return false;
  }
  line.command = command;
  return true;
}

// How many files each command takes.
bool check_files(const CommandLine& line, CommandLineError& error) {
  const std::size_t count = line.files.size();
  // Options that only modify a command are checked before the files are counted, so a misplaced
  // one is reported ahead of a wrong number of files. With no command at all they are refused here
  // too.
  if (line.section && line.command != FileCommand::dump && line.command != FileCommand::dump_json &&
      line.command != FileCommand::diff) {
    error.message = "--section goes with --dump or --diff";
    return false;
  }
  if ((line.dry_run || line.verbose || line.quiet) && line.command != FileCommand::apply &&
      line.command != FileCommand::set && line.command != FileCommand::import_font) {
    error.message = "--dry-run, -v and -q go with --apply, --set or --import-font";
    return false;
  }
  if (line.into && line.command != FileCommand::import_font) {
    error.message = "--into goes with --import-font";
    return false;
  }
  // Only words left over after the options are counted. The text of --apply, the font of
  // --import-font and the picture of --font-sheet are option values, so in "--apply TEXT QV.EXE"
  // the count is 1.
  switch (line.command) {
    case FileCommand::none:
      // Without a command the program runs its screens and asks for the drive itself, so a loose
      // word has no use and the first one is named in the message.
      if (count == 0) return true;
      error.message = "unexpected argument \"" + line.files.front().string() + "\"";
      return false;
    case FileCommand::dump:
    case FileCommand::dump_json:
      if (count >= 1) return true;
      error.message = "--dump wants one executable or more, as in --dump QV.EXE";
      return false;
    case FileCommand::diff:
      if (count == 2) return true;
      error.message = "--diff wants two executables, as in --diff OLD.EXE QV.EXE";
      return false;
    case FileCommand::apply:
      if (count >= 1) return true;
      error.message = "--apply wants a text and one executable or more, as in --apply TEXT QV.EXE";
      return false;
    case FileCommand::get:
      if (count == 1) return true;
      error.message = "--get wants one executable, as in --get flags.Quiet QV.EXE";
      return false;
    case FileCommand::set:
      if (count >= 1) return true;
      error.message = "--set wants one executable or more, as in --set flags.Quiet=On QV.EXE";
      return false;
    case FileCommand::import_font:
      // Only the presence of --into is checked here; whether its value names a real target is
      // decided by import_font_command.
      if (!line.into) {
        error.message = "--import-font wants --into=standard, --into=buffer:N or --into=large";
        return false;
      }
      if (count >= 1) return true;
      error.message =
          "--import-font wants a font and one executable or more, as in "
          "--import-font FONT.psf --into=standard QV.EXE";
      return false;
    case FileCommand::font_sheet:
      if (count == 1) return true;
      error.message =
          "--font-sheet wants a picture and one executable, as in --font-sheet "
          "FONTS.png QV.EXE";
      return false;
  }
  // Each enumerator's case returns, so this is reached only by a value outside the enumeration. A
  // new command needs its own case above, or it ends here with no message set.
  return false;
}

// IMAGE or IMAGE@N, where IMAGE is a regular file; nothing, and no message, when the text names
// no file at all.
std::optional<ImageDrive> image_drive(char letter, const std::string& text,
                                      CommandLineError& error) {
  bool bad_number = false;
  const auto location = image_location(text, bad_number);
  // The message set here also tells parse_drive that the text was refused for its partition
  // number, which keeps it from reporting a missing folder instead.
  if (bad_number) {
    error.message = "--drive " + std::string(1, letter) + "=" + text +
                    ": a partition is numbered 1 to 4, as in IMAGE@1";
  }
  if (!location) return std::nullopt;
  return ImageDrive{letter, location->image, location->partition};
}

// Takes X=PATH and tries PATH as a folder first, then as an image, so an existing folder whose
// name ends in @1 is still a folder. Folders and images go to separate lists, and a letter given
// twice is kept twice; nothing here looks for duplicates.
bool parse_drive(const char* text, CommandLine& line, CommandLineError& error) {
  const std::string arg = text;
  // The length test comes first, so that both the letter and the '=' can be read. Three characters
  // is the least that leaves a path: "B=" is refused, "B=." passes.
  if (arg.size() < 3 || arg[1] != '=' ||
      !((arg[0] >= 'A' && arg[0] <= 'Z') || (arg[0] >= 'a' && arg[0] <= 'z'))) {
    error.message = "--drive wants a drive letter and a folder, as in --drive B=/path/to/folder";
    return false;
  }
  const std::filesystem::path folder = arg.substr(2);
  std::error_code ec;
  // Clearing bit 0x20 makes the letter a capital: 'b' is 0x62 and becomes 0x42, 'B', while a
  // capital is unchanged. This holds only for letters, which the test above has made sure of.
  const char letter = static_cast<char>(arg[0] & 0xDF);
  // With an error code passed in, a path that can't be examined counts as no folder instead of
  // throwing, and goes on to be tried as an image.
  if (std::filesystem::is_directory(folder, ec)) {
    line.drives.emplace_back(letter, folder);
    return true;
  }
  if (auto image = image_drive(letter, arg.substr(2), error)) {
    line.image_drives.push_back(std::move(*image));
    return true;
  }
  // A message from image_drive is more exact, so the general one is used only when none was set.
  if (error.message.empty()) error.message = "--drive " + arg + ": no such folder";
  return false;
}

// --get's "section.Field" and --set's "section.Field=Value": a dot with a name on each side,
// before the first '=' of --set. Whether the names exist is the command's to say.
bool parse_field_setting(const char* text, FileCommand command, CommandLine& line,
                         CommandLineError& error) {
  const std::string_view arg = text;
  // For --set the name ends at the first '=', so dots in the value don't count: "flags.Quiet=1.5"
  // gives the name "flags.Quiet", while "flags=1.5" gives "flags" and is refused for want of a
  // dot.
  const std::string_view name = command == FileCommand::set ? arg.substr(0, arg.find('=')) : arg;
  const std::size_t dot = name.find('.');
  const bool named = dot != std::string_view::npos && dot > 0 && dot + 1 < name.size();
  // With no '=' the search gives npos and the name is the whole argument, so equal lengths mean
  // the value is missing. An empty value, as in "flags.Quiet=", passes this test and is left to
  // the command.
  if (!named || (command == FileCommand::set && name.size() == arg.size())) {
    error.message = command == FileCommand::set
                        ? "--set wants a field and its value, as in --set flags.Quiet=On"
                        : "--get wants a field, as in --get flags.Quiet";
    return false;
  }
  if (!set_command(line, command, error)) return false;
  // Stored whole, with the '='; set_command in the file commands splits it again at the same first
  // '='.
  line.field_setting = arg;
  return true;
}

// --baud N: a rate the host's terminal driver has a constant for.
bool parse_baud(std::string_view arg, CommandLine& line, CommandLineError& error) {
  unsigned long rate = 0;
  const auto [end, code] = std::from_chars(arg.data(), arg.data() + arg.size(), rate);
  // from_chars takes digits only and stops at the first other character, so the end must be
  // checked as well: "9600x" reads 9600 but stops one short. Blanks, a sign, an empty value or an
  // overflowing number are refused too.
  const bool whole = code == std::errc() && end == arg.data() + arg.size();
  const auto speed = whole ? baud_constant(rate) : std::nullopt;
  if (!speed) {
    error.message =
        "--baud must be one of " + known_baud_rates() + ", not \"" + std::string(arg) + "\"";
    return false;
  }
  line.line_speed = *speed;
  // Records that the option was given, since a rate equal to the default would otherwise look like
  // none given. check_line_options relies on it.
  line.line_settings = true;
  return true;
}

// The names must match exactly, capitals included.
bool parse_flow(std::string_view arg, CommandLine& line, CommandLineError& error) {
  static constexpr std::array<std::pair<std::string_view, FlowControl>, 3> flows = {{
      {"xon", FlowControl::xon},
      {"rts", FlowControl::rts},
      {"none", FlowControl::none},
  }};
  for (const auto& [name, flow] : flows) {
    if (arg == name) {
      line.line_flow = flow;
      line.line_settings = true;
      return true;
    }
  }
  error.message = "--flow must be xon, rts or none, not \"" + std::string(arg) + "\"";
  return false;
}

// The line is the screen and the keyboard of an interactive run in the H19's own stream.
bool check_line_options(const CommandLine& line, CommandLineError& error) {
  if (!line.serial_line) {
    // The speed and flow fields always hold values, so only this flag shows that --baud or --flow
    // was used without a line to apply them to.
    if (!line.line_settings) return true;
    error.message = "--baud and --flow go with --line";
    return false;
  }
  // Only an explicit xterm is refused; auto and h19 both go with --line.
  if (line.terminal == TerminalChoice::xterm) {
    error.message = "--line passes the H19's own byte stream; it goes without --terminal=xterm";
    return false;
  }
  if (line.command != FileCommand::none) {
    error.message = "--line goes with the program's screens, not with a command on files";
    return false;
  }
  return true;
}

}  // namespace

// Options with a single value may be repeated, and the last one wins. --help, --help-keys and
// --version are only noted, so the rest of the line must still be valid: "--help extra" fails on
// the unexpected argument.
std::optional<CommandLine> parse_command_line(int argc, char** argv, CommandLineError& error) {
  static const std::array<option, 25> options = {{
      {"dump", optional_argument, nullptr, Option::dump},
      {"diff", no_argument, nullptr, Option::diff},
      {"apply", required_argument, nullptr, Option::apply},
      {"font-sheet", required_argument, nullptr, Option::font_sheet},
      {"import-font", required_argument, nullptr, Option::import_font},
      {"into", required_argument, nullptr, Option::into},
      {"get", required_argument, nullptr, Option::get},
      {"set", required_argument, nullptr, Option::set},
      {"section", required_argument, nullptr, Option::section},
      {"terminal", required_argument, nullptr, Option::terminal},
      {"drive", required_argument, nullptr, Option::drive},
      {"keys", required_argument, nullptr, Option::keys},
      {"screenshot", required_argument, nullptr, Option::screenshot},
      {"backup", optional_argument, nullptr, Option::backup},
      {"line", required_argument, nullptr, Option::serial_line},
      {"baud", required_argument, nullptr, Option::baud},
      {"flow", required_argument, nullptr, Option::flow},
      {"dry-run", no_argument, nullptr, Option::dry_run},
      {"check", no_argument, nullptr, Option::dry_run},
      {"verbose", no_argument, nullptr, Option::verbose},
      {"quiet", no_argument, nullptr, Option::quiet},
      {"help", no_argument, nullptr, Option::help},
      {"help-keys", no_argument, nullptr, Option::help_keys},
      {"version", no_argument, nullptr, Option::version},
      {nullptr, 0, nullptr, 0},
  }};
  CommandLine line;
  // getopt keeps its place between calls, so it is set back to the first argument for each parse.
  // Its own error printing is switched off, as the caller shows error.message.
  optind = 1;
  opterr = 0;
  for (;;) {
    // The leading ':' makes a missing value come back as ':' rather than '?', which lets the two
    // errors have different messages.
    const int c = ::getopt_long(argc, argv, ":hVvq", options.data(), nullptr);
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
      case Option::serial_line:
        line.serial_line = optarg;
        break;
      case Option::baud:
        if (!parse_baud(optarg, line, error)) return std::nullopt;
        break;
      case Option::flow:
        if (!parse_flow(optarg, line, error)) return std::nullopt;
        break;
      case Option::dump: {
        // The optional value is read from the argument itself ("--dump" or "--dump=json").
        const std::string_view given = argv[optind - 1];
        const std::size_t equals = given.find('=');
        // "--dump" has no '=' and means text; "--dump=" gives an empty format and is refused.
        const std::string_view format =
            equals == std::string_view::npos ? "text" : given.substr(equals + 1);
        if (format != "text" && format != "json") {
          error.message = "--dump= takes text or json, not \"" + std::string(format) + "\"";
          return std::nullopt;
        }
        const FileCommand command = format == "json" ? FileCommand::dump_json : FileCommand::dump;
        if (!set_command(line, command, error)) return std::nullopt;
        break;
      }
      case Option::diff:
        if (!set_command(line, FileCommand::diff, error)) return std::nullopt;
        break;
      case Option::apply:
        if (!set_command(line, FileCommand::apply, error)) return std::nullopt;
        line.apply_text = optarg;
        // "--apply --dry-run TEXT", as one says it: the plan's option in the text's place, and
        // the text after it. A text of that name is ./--dry-run.
        if ((std::strcmp(optarg, "--dry-run") == 0 || std::strcmp(optarg, "--check") == 0) &&
            optind < argc) {
          line.dry_run = true;
          // getopt_long has taken "--dry-run" as the value and optind is at the next word.
          // Advancing optind uses that word up: in "--apply --dry-run TEXT QV.EXE" the text
          // becomes TEXT and only QV.EXE is left as a file.
          line.apply_text = argv[optind++];
        }
        break;
      case Option::import_font:
        if (!set_command(line, FileCommand::import_font, error)) return std::nullopt;
        line.import_font = optarg;
        break;
      case Option::into:
        line.into = optarg;
        break;
      case Option::font_sheet:
        if (!set_command(line, FileCommand::font_sheet, error)) return std::nullopt;
        line.font_sheet = optarg;
        break;
      case Option::section:
        line.section = optarg;
        break;
      case Option::get:
        if (!parse_field_setting(optarg, FileCommand::get, line, error)) return std::nullopt;
        break;
      case Option::set:
        if (!parse_field_setting(optarg, FileCommand::set, line, error)) return std::nullopt;
        break;
      case Option::backup: {
        line.backup = true;
        // Its value is glued to it (--backup=numbered), so it lies in the option's own word.
        const std::string_view given = argv[optind - 1];
        const auto equals = given.find('=');
        if (equals != std::string_view::npos && given.substr(equals + 1) != "numbered") {
          error.message = "--backup takes =numbered or no value";
          return std::nullopt;
        }
        // Any value but "numbered" has been refused above, so an '=' alone decides. A later plain
        // --backup turns numbering off again.
        line.numbered_backup = equals != std::string_view::npos;
        break;
      }
      case Option::dry_run:
        line.dry_run = true;
        break;
      case Option::verbose:
        line.verbose = true;
        break;
      case Option::quiet:
        line.quiet = true;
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
      // The '?' of getopt_long stands for an unknown option, but also for an ambiguous
      // abbreviation and for a value glued to an option that takes none.
      default:
        error.message = std::string("unknown option ") + argv[optind - 1];
        return std::nullopt;
    }
  }
  // getopt_long leaves the words that are not options from optind on, in the order they were
  // given, which matters to --diff.
  for (int i = optind; i < argc; ++i) line.files.emplace_back(argv[i]);
  if (!check_files(line, error) || !check_line_options(line, error)) return std::nullopt;
  return line;
}

// Written by hand, not made from the option table, so a new option has to be added in both places.
// At 23 lines it leaves one line of a 24-line screen for the prompt.
std::string usage_text() {
  return "Usage: qvconfig [OPTION]...\n"
         "Edits the configuration kept inside the word processor's executable QV.EXE. With\n"
         "no options it asks for the drive holding QV.EXE; drive A is the working folder.\n"
         "\n"
         "  --terminal=auto|h19|xterm  h19: pass the raw H19 byte stream (one byte per key\n"
         "                             in); xterm: translate for the terminal; auto (the\n"
         "                             default): translate when the output is a terminal\n"
         "  --drive X=DIR|IMG[@N]      drive X: folder DIR or FAT image IMG (repeatable)\n"
         "  --keys FILE|-              type a script's keys, each when the program waits\n"
         "  --screenshot=FILE.png      at the end, write the last screen as a picture\n"
         "  --backup[=numbered]        keep the old QV.EXE as QV.BAK, or QV.BK1, QV.BK2...\n"
         "  --line DEV [--baud N] [--flow=xon|rts|none]  the H19 stream on a serial line\n"
         "  --dump[=json] FILE..., --diff A B (--section=NAME), --apply TEXT|- FILE...\n"
         "  --get SECTION.FIELD FILE, --set SECTION.FIELD=VALUE FILE...  one setting\n"
         "  --dry-run|--check, -v, -q  with --apply, --set: changes only; file list; quiet\n"
         "  --font-sheet PNG QV.EXE, --import-font PSF --into=standard|buffer:N|large ...\n"
         "  -h, --help, -V, --version, --help-keys  this text, the version, every key\n"
         "\n"
         "On a PC keyboard Page Up is F0, Page Down HELP, End BREAK; Alt-g h i j k l m n\n"
         "q r s t u are F0 to F12, Alt-v HELP. Alt-? shows every key while it runs.\n"
         "Exit status: 0 normal; 1 QV.EXE not loaded or refused; 2 bad command line; 3\n"
         "unsaved changes thrown away; 4 no memory, terminal library or mtools; 5 output\n"
         "or screenshot not written; 6 --apply wrote some files, not all; 130 Ctrl-C.\n";
}

namespace {

// In the column of the key map's lines.
std::string own_key_lines(HostKeyboard keyboard) {
  std::string text;
  for (const HostOwnKeyRow& row : host_own_key_rows(keyboard)) {
    std::string line = "  " + row.host_key;
    // Pads to 18 characters, or by one blank when the key's name is too long for that: 7
    // characters get 11 blanks, while 22 grow to 23, so name and description never run together.
    line.resize(std::max<std::size_t>(line.size() + 1, 18), ' ');
    text += line + row.does + "\n";
  }
  return text;
}

}  // namespace

// Each keyboard gets the rows of its key map first, then the keys the host side handles itself,
// and the key-script notation closes the text.
std::string key_help_text() {
  // Handed to the key map so that its rows use the names key_name gives; the copy into a string
  // lets each row own its text.
  const auto name_of = [](std::uint8_t code) { return std::string(key_name(code)); };
  std::string text = "Keys on a PC keyboard (xterm-like terminals), and what the program gets:\n";
  for (const std::string& row : key_map_help_lines(HostKeyboard::Pc, name_of)) text += row + "\n";
  text += own_key_lines(HostKeyboard::Pc);
  text += "  Alt-? or Alt-/    shows this map over the screen until the next key\n";
  text += "\nKeys on an H19 keyboard (TERM names an H19):\n";
  for (const std::string& row : key_map_help_lines(HostKeyboard::H19, name_of)) text += row + "\n";
  text += own_key_lines(HostKeyboard::H19);
  text += "\n";
  text += key_script_help();
  return text;
}

}  // namespace qv
