// Every file an editor restores changes nothing but what the editors own. Each save file is
// saved, its bytes turned over and restored, with the soak's checks after every key: a restore
// that writes a byte beside its region, or a byte an editor changes that neither a field nor its
// section's unshown runs describe, fails here on every run and not only when the random soak
// happens to restore that file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/editor_list.h"
#include "platform/device/key_codes.h"
#include "platform/os/pause.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/image_checks.h"
#include "support/image_fixture.h"
#include "support/memory_file_system.h"
#include "support/scripted_device.h"

namespace qv {
namespace {

using test::MemoryFileSystem;
using Keys = std::vector<std::uint8_t>;

// One save file of an editor: the keys from the main menu to its files menu, then the entry
// that saves it (none where the editor only reads a file) and the one that restores it.
struct FileRow {
  const char* what;
  Keys to_menu;
  std::optional<std::uint8_t> save;
  std::uint8_t restore;
};

struct RunEnd {
  std::string fault;  // the first check that failed, or empty
  Configuration config;
};

// One run of the program after the drive prompt: the keys, then the file name X.SAV and RETURN.
RunEnd run(MemoryFileSystem& files, Keys keys) {
  for (const char c : std::string_view("X.SAV\r")) keys.push_back(static_cast<std::uint8_t>(c));
  test::ScriptedDevice device;
  device.keep_screens(false);
  device.discard_output(true);
  device.key(key::ret);
  NoPause pauser;
  Console console(device, device.display(), pauser);
  Session session(console, files);
  test::OwnedFieldGuard guard(editor_list());
  std::string fault;
  std::size_t next = 0;
  device.continue_with([&]() -> InputEvent {
    if (session.target.file) {
      if (fault.empty()) fault = test::area_table_fault(session.config.image);
      if (fault.empty()) fault = guard.unowned_change(session.config);
      guard.remember(session.config);
    }
    return next < keys.size() ? InputEvent::key(keys[next++]) : InputEvent::end();
  });
  run_program(session, editor_list());
  return {fault, session.config};
}

TEST(OwnedRestores, EachRestoredFileChangesOnlyWhatTheEditorsOwn) {
  using key::f;
  const std::vector<FileRow> rows = {
      {"flags", {f(0)}, f(1), f(2)},
      {"command keys", {f(3), f(10)}, f(0), f(6)},
      {"ESC command keys", {f(3), f(10)}, f(1), f(7)},
      {"screen keys", {f(3), f(10)}, f(2), f(8)},
      {"ESC screen keys", {f(3), f(10)}, f(3), f(9)},
      {"user key settings", {f(3), f(10)}, f(4), f(10)},
      {"user key list", {f(3), f(10)}, f(5), f(11)},
      {"font replacements", {f(4), f(11)}, f(0), f(6)},
      {"special fonts", {f(4), f(11)}, f(2), f(8)},
      {"small fonts", {f(4), f(11)}, f(3), f(9)},
      {"large fonts", {f(4), f(11)}, f(4), f(10)},
      {"font attribute table", {f(4), f(11)}, f(5), f(11)},
      {"commands", {f(5)}, f(3), f(4)},
      {"bytes and characters", {f(7)}, f(3), f(4)},
      {"words", {f(7)}, f(5), f(6)},
      {"standard print sequences", {f(8), f(7)}, f(0), f(1)},
      {"user print sequences", {f(8), f(7)}, f(2), f(3)},
      {"printer maps", {f(8), f(7)}, f(4), f(5)},
      {"autoexec macro", {f(9)}, std::nullopt, f(0)},
      {"status commands", {f(10)}, f(5), f(6)},
  };
  const std::vector<std::uint8_t> demo = demo::make_demo_exe();
  for (const FileRow& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryFileSystem files;
    files.put("QV.EXE", demo);
    if (row.save) {
      Keys keys = row.to_menu;
      keys.push_back(*row.save);
      ASSERT_EQ(run(files, keys).fault, "");
    } else {
      files.put("X.SAV", MemoryFileSystem::Bytes(40, 'm'));
    }
    ASSERT_NE(files.find("X.SAV"), nullptr);
    MemoryFileSystem::Bytes file = *files.find("X.SAV");
    for (std::uint8_t& b : file) b ^= 0xFF;
    files.put("X.SAV", file);

    Keys keys = row.to_menu;
    keys.push_back(row.restore);
    const RunEnd end = run(files, keys);
    EXPECT_EQ(end.fault, "");
    // The file was taken: the check saw a change.
    EXPECT_TRUE(end.config.config_modified);
    EXPECT_NE(end.config.image.tail_image, test::load_image().image.tail_image);
  }
}

}  // namespace
}  // namespace qv
