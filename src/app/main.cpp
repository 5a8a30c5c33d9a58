/*
 * Turns the command line into one action and its exit status. main reserves the standard
 * descriptors, then hands run to run_to_the_end; run parses, answers the help and version
 * requests, and passes the rest to one command function or to run_app.
 */
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#include "app/config_commands.h"
#include "app/image_target.h"
#include "app/last_resort.h"
#include "app/standard_output.h"
#include "app/version_text.h"
#include "platform/os/standard_descriptors.h"
#include "shell/program.h"

namespace {

qv::ApplyOptions apply_options(const qv::CommandLine& line) {
  // Filled by position: the five flags must stay in the order ApplyOptions takes them, since two
  // swapped ones would still compile.
  return {line.backup, line.numbered_backup, line.dry_run, line.verbose, line.quiet};
}

int run(int argc, char** argv) {
  qv::CommandLineError error;
  const auto line = qv::parse_command_line(argc, argv, error);
  if (!line) {
    std::fprintf(stderr, "qvconfig: %s\nTry 'qvconfig --help' for more information.\n",
                 error.message.c_str());
    return qv::exit_status::bad_command_line;
  }
  if (line->help || line->help_keys || line->version) {
    // With several of these given, help wins over the key help, and that over the version.
    const std::string text = line->help        ? qv::usage_text()
                             : line->help_keys ? qv::key_help_text()
                                               : qv::version_text();
    // print_output closes standard output, so nothing can be printed after it.
    return qv::print_output(text) ? qv::exit_status::normal : qv::exit_status::output_failed;
  }
  // A run that needs the image tool without having it stops before anything is read.
  if (!qv::image_tool_ready(line->files)) return qv::exit_status::host_failure;
  switch (line->command) {
    case qv::FileCommand::dump:
    case qv::FileCommand::dump_json:
      return qv::dump_command(line->files, line->command == qv::FileCommand::dump_json,
                              line->section);
    case qv::FileCommand::diff:
      return qv::diff_command(line->files[0], line->files[1], line->section);
    case qv::FileCommand::apply:
      // The dereferences here and below count on the parser having set the value that belongs to
      // the command.
      return qv::apply_command(*line->apply_text, line->files, apply_options(*line));
    case qv::FileCommand::get:
      return qv::get_command(line->field_setting, line->files.front());
    case qv::FileCommand::set:
      return qv::set_command(line->field_setting, line->files, apply_options(*line));
    case qv::FileCommand::font_sheet:
      return qv::font_sheet_command(*line->font_sheet, line->files.front());
    case qv::FileCommand::import_font:
      return qv::import_font_command(*line->import_font, *line->into, line->files,
                                     apply_options(*line));
    case qv::FileCommand::none:
      break;
  }
  return qv::run_app(*line);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before run, which may open files: an open takes the lowest free descriptor, and that
  // could be a standard one.
  if (!qv::reserve_standard_descriptors()) return qv::exit_status::host_failure;
  return qv::run_to_the_end([argc, argv] { return run(argc, argv); });
}
