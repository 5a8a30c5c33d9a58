/*
 * Runs the whole program from a callback that picks each next key by looking at the session, the
 * running editor and its own phase. The checks sit in that callback and in a hook on file writes,
 * so a fault aborts at the key request or save that showed it. The remaining functions make
 * visits, keys and editor choices that such a run can be given.
 */
#include "harness/program_driver.h"

#include <cstdio>
#include <cstdlib>

#include "editors/editor_list.h"
#include "platform/device/key_codes.h"
#include "platform/os/pause.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/image_checks.h"
#include "support/reload.h"
#include "support/scripted_device.h"
#include "support/tracked_editors.h"

namespace qv::fuzz {

namespace {

// Far more than any menu depth needs; an editor that takes more does not let go.
constexpr int break_limit = 64;
constexpr int save_entry = 12;

// A visit goes from enter through entering to inside and back to enter; after the last one come
// saving, leaving and done. In entering the menu key is sent but no editor has been seen running,
// so an entry that opens none still counts as visited and is not tried again.
enum class Phase : std::uint8_t { enter, entering, inside, saving, leaving, done };

}  // namespace

void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

DriveResult ProgramDriver::run(std::span<const Visit> visits, bool keep_output) {
  test::TrackedEditors editors(editor_list());
  test::ScriptedDevice device;
  device.keep_screens(false);
  device.discard_output(!keep_output);
  device.key(key::ret);  // the drive prompt
  NoPause pauser;
  Console console(device, device.display(), pauser);
  Session session(console, files_);
  test::OwnedFieldGuard guard(editor_list());

  DriveResult result;
  files_.on_write([&result](const std::string& name, const test::MemoryFileSystem::Bytes& bytes) {
    if (name != "QV.EXE") return;
    ++result.saves;
    if (!test::loads_again(bytes)) fail("a saved QV.EXE does not load again");
  });

  std::size_t visit = 0;
  std::size_t next_key = 0;
  int breaks = 0;
  Phase phase = Phase::enter;
  device.continue_with([&]() -> InputEvent {
    if (session.target.file) {
      if (const std::string fault = test::area_table_fault(session.config.image); !fault.empty()) {
        fail(fault);
      }
    }
    // What changed is compared once per visit; the soak compares after every key.
    const auto compare = [&] {
      if (!session.target.file) return;
      if (const std::string change = guard.unowned_change(session.config); !change.empty()) {
        fail(change);
      }
      guard.remember(session.config);
    };
    if (editors.running() >= 0) {
      if (phase == Phase::entering) phase = Phase::inside;
      if (phase == Phase::inside && next_key < visits[visit].keys.size()) {
        return visits[visit].keys[next_key++];
      }
      // Ctrl-C leads up from menus and cancels prompts; pages that read keys directly ignore it
      // and are left by RETURN.
      if (++breaks > break_limit) return InputEvent::end();
      // Odd counts send the break and even ones RETURN, so a visit gets at most 32 of each before
      // the input ends.
      return breaks % 2 == 1 ? InputEvent::brk() : InputEvent::key(key::ret);
    }
    compare();
    if (phase == Phase::inside || phase == Phase::entering) {
      ++visit;
      phase = Phase::enter;
    }
    if (phase == Phase::enter && visit < visits.size()) {
      next_key = 0;
      breaks = 0;
      phase = Phase::entering;
      return InputEvent::key(key::f(visits[visit].entry));
    }
    // With no visit left, each request sends one closing key: function key 12, RETURN, then 'Y',
    // and after that the end of input.
    switch (phase) {
      case Phase::enter:
        phase = Phase::saving;
        return InputEvent::key(key::f(save_entry));
      case Phase::saving:
        phase = Phase::leaving;
        return InputEvent::key(key::ret);
      case Phase::leaving:
        phase = Phase::done;
        return InputEvent::key('Y');
      default:
        return InputEvent::end();
    }
  });
  result.status = run_program(session, editors.entries());
  result.editor_runs = editors.runs();
  if (keep_output) result.output = device.output();
  // The file system outlives this call, but the hook refers to the local result, so it must be
  // removed before returning.
  files_.on_write(nullptr);
  return result;
}

std::vector<Visit> tour_of_every_editor() {
  std::vector<Visit> visits;
  for (const EditorEntry& editor : editor_list()) {
    Visit visit{editor.entry, {}};
    // The two loops give 13 rounds of 7 keys and 13 of 2, 117 in all. Keys left over when the
    // editor returns are dropped, as the next visit starts at its own first key.
    for (int sub = 0; sub <= save_entry; ++sub) {
      for (const std::uint8_t k : {key::f(sub), key::f(0), key::f(1), std::uint8_t{'1'},
                                   std::uint8_t{'0'}, key::ret, key::ret}) {
        visit.keys.push_back(InputEvent::key(k));
      }
    }
    for (int sub = 0; sub <= save_entry; ++sub) {
      visit.keys.push_back(InputEvent::key(key::f(sub)));
      visit.keys.push_back(InputEvent::key(key::ret));
    }
    visits.push_back(std::move(visit));
  }
  return visits;
}

InputEvent key_of_byte(std::uint8_t byte) {
  return byte == 0x03 ? InputEvent::brk() : InputEvent::key(byte);
}

std::vector<int> editors_of_area(std::size_t area) {
  std::vector<int> entries;
  for (const EditorEntry& editor : editor_list()) {
    if (test::ownership_of(editor).areas.at(area)) entries.push_back(editor.entry);
  }
  if (entries.empty()) {
    for (const EditorEntry& editor : editor_list()) entries.push_back(editor.entry);
  }
  return entries;
}

}  // namespace qv::fuzz
