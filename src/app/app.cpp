#include "app/app.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/backup_notice.h"
#include "app/console_backend.h"
#include "app/key_script.h"
#include "app/saved_title.h"
#include "app/screenshot_target.h"
#include "app/script_file.h"
#include "app/standard_output.h"
#include "console/console.h"
#include "editors/editor_list.h"
#include "platform/device/key_feed.h"
#include "platform/os/host_file_system.h"
#include "platform/os/image_file_system.h"
#include "platform/os/mtools.h"
#include "platform/os/pause.h"
#include "platform/os/serial_line.h"
#include "platform/terminal/display_memory.h"
#include "shell/program.h"
#include "shell/session.h"

namespace qv {

namespace {

// Reads and checks the whole key script before anything runs.
bool load_script(const std::filesystem::path& path, std::vector<InputEvent>& events) {
  const std::string name = script_file_name(path);
  // The keys of a terminal on standard input are the person's, typed as the screens ask; a
  // script read from there first would wait for an end of input nobody means to type.
  if (is_standard_input(path) && ::isatty(STDIN_FILENO) != 0) {
    std::fputs(
        "qvconfig: --keys - reads the script from standard input, and that is a "
        "terminal; give it a file or a pipe\n",
        stderr);
    return false;
  }
  const ScriptFileText file = read_script_file(path);
  if (!file.ok) {
    std::fprintf(stderr, "qvconfig: cannot use key script %s: %s\n", name.c_str(),
                 file.error.c_str());
    return false;
  }
  auto parsed = parse_key_script(file.text);
  if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
    std::fprintf(stderr, "qvconfig: %s\n", format_key_script_error(name, *error).c_str());
    return false;
  }
  for (const ScriptKey& k : std::get<std::vector<ScriptKey>>(parsed)) {
    events.push_back(k.is_break ? InputEvent::brk() : InputEvent::key(k.code));
  }
  return true;
}

// The ends of input that leave the executable unwritten, told where a script's caller sees them;
// the screen may be a pipe nobody reads.
void tell_nothing_written(const Session& session, int status) {
  const TargetFile& target = session.target;
  if (status == exit_status::changes_lost) {
    const Fcb& loaded = target.demo ? target.demo_fcb : target.target_fcb;
    std::fprintf(stderr, "qvconfig: input ended with unsaved changes; %s was not written\n",
                 loaded.name.host_name().c_str());
  } else if (status == exit_status::not_loaded && !target.file && session.console.input_ended()) {
    std::fputs("qvconfig: input ended at the drive prompt; nothing was loaded or written\n",
               stderr);
  }
}

void tell_screenshot_refused(const std::filesystem::path& path, const std::string& why) {
  std::fprintf(stderr, "qvconfig: cannot write the screenshot %s: %s\n", path.c_str(), why.c_str());
}

// The screenshot goes to any name but one of the files the run worked on.
bool screenshot_written(ConsoleBackend& backend, const std::filesystem::path& path,
                        HostFileSystem& files, const TargetFile& target) {
  if (const auto refused = screenshot_refused_after_run(path, files, target)) {
    tell_screenshot_refused(path, *refused);
    return false;
  }
  if (backend.write_screenshot()) return true;
  std::fprintf(stderr, "qvconfig: cannot write the screenshot %s\n", path.c_str());
  return false;
}

// The letter of the drive that is the disk image at path, if one is: a picture written there
// would take the place of every file in it.
std::optional<char> image_drive_at(const CommandLine& line, const std::filesystem::path& path) {
  for (const ImageDrive& drive : line.image_drives) {
    std::error_code ec;
    if (std::filesystem::equivalent(drive.image, path, ec)) return drive.letter;
  }
  return std::nullopt;
}

// The drives that are disk images, each through the tool that reads and writes FAT images; a
// run that needs it without having it stops before anything is read.
bool map_image_drives(const CommandLine& line, HostFileSystem& files) {
  if (line.image_drives.empty()) return true;
  const auto mcopy = find_mcopy();
  if (!mcopy) {
    const ImageDrive& first = line.image_drives.front();
    std::fprintf(stderr,
                 "qvconfig: drive %c is the disk image %s, which needs mcopy; install the "
                 "package \"%s\"\n",
                 first.letter, first.image.c_str(), mtools_package);
    return false;
  }
  const auto tell = [](const std::string& text) {
    std::fprintf(stderr, "qvconfig: %s\n", text.c_str());
  };
  for (const ImageDrive& drive : line.image_drives) {
    // Built by appending: g++ 12 at -O3 misreads a literal in front of a string (-Wrestrict).
    std::string label = "drive ";
    label += drive.letter;
    label += " (";
    label += drive.image.string();
    if (drive.partition) {
      label += '@';
      label += std::to_string(*drive.partition);
    }
    label += ')';
    files.map_drive(drive.letter, std::make_unique<ImageFileSystem>(drive.image, drive.partition,
                                                                    *mcopy, label, tell));
  }
  return true;
}

}  // namespace

int run_app(const CommandLine& line) {
  HostFileSystem files;
  for (const auto& [letter, folder] : line.drives) files.map_drive(letter, folder);
  if (!map_image_drives(line, files)) return exit_status::host_failure;

  std::unique_ptr<KeyFeed> script;
  if (line.keys_file) {
    std::vector<InputEvent> events;
    if (!load_script(*line.keys_file, events)) return exit_status::bad_command_line;
    script = std::make_unique<QueuedFeed>(std::move(events));
  }
  if (line.screenshot) {
    // A script from standard input is read whole already, and is no file to keep.
    const auto script_file =
        line.keys_file && is_standard_input(*line.keys_file) ? std::nullopt : line.keys_file;
    if (const auto refused = screenshot_refused_before_run(*line.screenshot, script_file)) {
      tell_screenshot_refused(*line.screenshot, *refused);
      return exit_status::bad_command_line;
    }
    if (const auto drive = image_drive_at(line, *line.screenshot)) {
      tell_screenshot_refused(*line.screenshot, std::string("the disk image of drive ") + *drive);
      return exit_status::bad_command_line;
    }
  }

  // Opened before the backend, and closed after it, its mode given back.
  std::unique_ptr<SerialLine> serial;
  if (line.serial_line) {
    std::string why;
    serial = SerialLine::open(*line.serial_line, line.line_speed, line.line_flow, why);
    if (!serial) {
      std::fprintf(stderr, "qvconfig: cannot run on the line %s: %s\n", line.serial_line->c_str(),
                   why.c_str());
      return exit_status::bad_command_line;
    }
  }
  const int screen_fd = serial ? serial->fd() : STDOUT_FILENO;

  DisplayMemory display;
  std::string error;
  const auto backend =
      make_console_backend(line, display, std::move(script), serial ? serial->fd() : -1, error);
  if (!backend) {
    std::fprintf(stderr, "qvconfig: %s\n", error.c_str());
    return exit_status::host_failure;
  }
  // A message is left readable for a person; a pipe or a script does not wait.
  SleepPause sleep;
  NoPause no_pause;
  Pauser& pauser = ::isatty(screen_fd) != 0 ? static_cast<Pauser&>(sleep) : no_pause;
  Console console(backend->device(), display, pauser);
  Session session(console, files);
  if (line.screenshot) {
    backend->before_signal_end(
        [&] { screenshot_written(*backend, *line.screenshot, files, session.target); });
  }
  // The window title tells of the last save while the configuration stays as saved.
  SavedTitle saved_title;
  backend->before_each_wait(
      [&] { backend->set_title(saved_title.title(session, std::time(nullptr))); });
  if (line.backup) session.target.backup = BackupState::pending;
  session.target.numbered_backup = line.numbered_backup;
  int status = run_program(session, editor_list());
  backend->finish();
  if (line.screenshot && !screenshot_written(*backend, *line.screenshot, files, session.target)) {
    // The run's own status stands where it already says that something went wrong.
    if (status == exit_status::normal) status = exit_status::output_failed;
  }
  if (session.target.backup == BackupState::existing_kept) {
    tell_backup_kept(backup_name(session.target).host_name());
  }
  tell_nothing_written(session, status);
  // A save is a save whether or not its screen could be shown; but a run whose screens did not
  // reach the user is no normal end. The statuses that already say something went wrong stay.
  if (const int lost = backend->output_error(); lost != 0) {
    tell_write_error(lost);
    if (status == exit_status::normal) status = exit_status::output_failed;
  }
  return status;
}

}  // namespace qv
