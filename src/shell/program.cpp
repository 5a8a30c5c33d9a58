#include "shell/program.h"

#include <memory>
#include <vector>

#include "shell/banner.h"
#include "shell/session.h"
#include "shell/target_file.h"

namespace qv {

namespace {

constexpr int main_menu_entries = 13;
constexpr int save_entry = 12;

int end_program(Session& session, int status) {
  session.console.console_leave();
  session.console.flush_output();
  return status;
}

// Each editor is made on its first use and kept for the rest of the run, so that what it
// remembers (its default file names) lasts as long as the run.
std::vector<MenuHandler> main_menu_handlers(Session& session,
                                            std::span<const EditorEntry> editors) {
  std::vector<MenuHandler> handlers(main_menu_entries);
  for (auto& handler : handlers) handler = [&session] { session.console.clear_screen(); };
  for (const EditorEntry& entry : editors) {
    // Entry 12 stays reserved for saving; skipped entries keep the handler that clears the screen.
    if (entry.entry < 0 || entry.entry >= save_entry || !entry.make) continue;
    // The shared slot lets copies of a handler use the same editor, which a unique_ptr captured
    // directly would not allow. If make gives nothing, the slot stays empty and the next choice
    // tries again.
    auto editor = std::make_shared<std::unique_ptr<Editor>>();
    handlers[static_cast<std::size_t>(entry.entry)] = [&session, make = entry.make, editor] {
      if (!*editor) *editor = make(session);
      if (*editor) {
        (*editor)->run();
      } else {
        session.console.clear_screen();
      }
    };
  }
  handlers[save_entry] = [&session] { save_configuration(session); };
  return handlers;
}

}  // namespace

void save_configuration(Session& session) {
  Console& console = session.console;
  // Each round is one answer of the user's: a yes replaces what the other program saved, unless
  // yet another save comes between, which is asked about again.
  for (;;) {
    switch (save_target(session)) {
      case SaveResult::saved:
        console.clear_screen();
        return;
      case SaveResult::failed:
        console.show_error_line(error_writing_message);
        return;
      case SaveResult::rewritten:
        console.show_error_line(rewritten_message);
        return;
      case SaveResult::replaced:
        console.clear_screen();
        console.put_text(changed_on_disk_question);
        if (!console.ask_yes()) {
          console.clear_screen();
          return;
        }
        session.files.accept_replacing(*session.target.file);
        break;
    }
  }
}

void exit_query(Session& session) {
  if (!session.config.config_modified) {
    session.exit_requested = true;
    return;
  }
  session.console.put_text("\aExit Without Saving Any Changes?\r\n$");
  if (session.console.ask_yes()) session.exit_requested = true;
}

int run_program(Session& session, std::span<const EditorEntry> editors) {
  Console& console = session.console;
  console.console_enter();

  switch (load_target(session)) {
    case LoadStatus::ok:
      break;
    case LoadStatus::interrupted:
      return end_program(session, exit_status::interrupted);
    case LoadStatus::failed:
    case LoadStatus::input_ended:
      return end_program(session, exit_status::not_loaded);
  }
  // The version is tested before the table, so an executable of another version is reported as
  // that and not as damaged.
  if (!check_version(session)) {
    console.put_text(incorrect_version_message);
    return end_program(session, exit_status::not_loaded);
  }
  // Every later change moves bytes by this table; a table that does not describe the region
  // would make each of them corrupt the executable.
  if (!check_area_table(session)) {
    console.put_text(damaged_area_table_message);
    return end_program(session, exit_status::not_loaded);
  }

  const std::string menu = main_menu_text();
  const std::vector<MenuHandler> handlers = main_menu_handlers(session, editors);
  console.clear_screen();
  // Installed only after loading, because load_target reads Break as an input event and ends the
  // run itself.
  console.install_break_handler();

  for (;;) {
    console.flush_keys();
    console.run_menu(menu, handlers);
    exit_query(session);
    // A confirmed exit is tested before the end of input, so giving up changes on purpose returns
    // normal, while input that runs out with changes pending returns changes_lost.
    if (session.exit_requested) return end_program(session, exit_status::normal);
    if (console.input_ended()) {
      return end_program(session, session.config.config_modified ? exit_status::changes_lost
                                                                 : exit_status::normal);
    }
    console.clear_screen();
  }
}

}  // namespace qv
