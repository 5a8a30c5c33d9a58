/*
 * Sets up one interactive run and turns its outcome into an exit status. Drive letters are mapped
 * and a key script is parsed in full before a console backend is made over the display memory; the
 * editors then run on a session that joins that console to the mapped files. A setup step that
 * fails returns early with its own status. Once the program has ended, the backend is finished
 * first, and then what the session recorded about the backup is reported.
 */
#include "app/app.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/backup_notice.h"
#include "app/console_backend.h"
#include "app/key_script.h"
#include "app/script_file.h"
#include "console/console.h"
#include "editors/editor_list.h"
#include "platform/device/key_feed.h"
#include "platform/os/host_file_system.h"
#include "platform/os/pause.h"
#include "platform/terminal/display_memory.h"
#include "shell/program.h"
#include "shell/session.h"

namespace qv {

namespace {

// Reads and checks the whole key script before anything runs.
bool load_script(const std::filesystem::path& path, std::vector<InputEvent>& events) {
  const ScriptFileText file = read_script_file(path);
  if (!file.ok) {
    std::fprintf(stderr, "qvconfig: cannot use key script %s: %s\n", path.c_str(),
                 file.error.c_str());
    return false;
  }
  auto parsed = parse_key_script(file.text);
  if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
    std::fprintf(stderr, "qvconfig: %s\n", format_key_script_error(path.string(), *error).c_str());
    return false;
  }
  // A break has no key code of its own here, so it becomes a separate kind of event.
  for (const ScriptKey& k : std::get<std::vector<ScriptKey>>(parsed)) {
    events.push_back(k.is_break ? InputEvent::brk() : InputEvent::key(k.code));
  }
  return true;
}

}  // namespace

int run_app(const CommandLine& line) {
  HostFileSystem files;
  for (const auto& [letter, folder] : line.drives) files.map_drive(letter, folder);

  std::unique_ptr<KeyFeed> script;
  if (line.keys_file) {
    std::vector<InputEvent> events;
    // A refused script ends the run before a backend is made.
    if (!load_script(*line.keys_file, events)) return exit_status::bad_command_line;
    script = std::make_unique<QueuedFeed>(std::move(events));
  }

  DisplayMemory display;
  std::string error;
  const auto backend = make_console_backend(line, display, std::move(script), error);
  if (!backend) {
    std::fprintf(stderr, "qvconfig: %s\n", error.c_str());
    return exit_status::host_failure;
  }
  // A message is left readable for a person; a pipe or a script does not wait.
  SleepPause sleep;
  NoPause no_pause;
  // The cast gives both arms the common type Pauser; the two classes alone would not convert to
  // each other.
  Pauser& pauser = ::isatty(STDOUT_FILENO) != 0 ? static_cast<Pauser&>(sleep) : no_pause;
  Console console(backend->device(), display, pauser);
  Session session(console, files);
  // The session carries this state through the run, and it is read back below to see what became
  // of the request.
  if (line.backup) session.target.backup = BackupState::pending;
  const int status = run_program(session, editor_list());
  // A lost screenshot is reported but does not change the exit status. The message dereferences
  // line.screenshot, so finish() may fail only when one was asked for.
  if (!backend->finish()) {
    std::fprintf(stderr, "qvconfig: cannot write the screenshot %s\n", line.screenshot->c_str());
  }
  if (session.target.backup == BackupState::existing_kept) {
    tell_backup_kept(backup_name(session.target).host_name());
  }
  return status;
}

}  // namespace qv
