// Any bytes as a save file, restored through whichever prompt a path of keys into an editor
// reaches, then the editor's pages and a save.
// Input: the editor's index in the list, a count byte and that many keys that lead to a prompt
// (FUZZ.SAV is typed there), then the file's contents.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "demo_exe/demo_exe.h"
#include "editors/editor_list.h"
#include "harness/inputs.h"
#include "harness/program_driver.h"
#include "platform/device/key_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  using namespace qv::fuzz;
  static const std::vector<std::uint8_t> demo = demo::make_demo_exe();
  const auto editors = editor_list();
  InputReader input(data, size);
  const EditorEntry& editor = editors[input.byte() % editors.size()];
  const std::vector<std::uint8_t> path = input.counted();

  ProgramDriver driver;
  driver.files().put("QV.EXE", demo);
  driver.files().put("FUZZ.SAV", input.rest());
  driver.files().protect("FUZZ.SAV");
  Visit restore{editor.entry, {}};
  for (const std::uint8_t k : path) restore.keys.push_back(key_of_byte(k));
  for (const char c : std::string_view("FUZZ.SAV\r")) {
    restore.keys.push_back(InputEvent::key(static_cast<std::uint8_t>(c)));
  }
  std::vector<Visit> visits = {restore};
  // Every page of the editor shows what the restore left.
  for (int sub = 0; sub < 12; ++sub) {
    visits.push_back({editor.entry,
                      {InputEvent::key(key::f(sub)), InputEvent::key(key::ret),
                       InputEvent::key(key::ret), InputEvent::key(key::ret)}});
  }
  driver.run(visits);
  return 0;
}
