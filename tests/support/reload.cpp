/*
 * Puts the bytes into a MemoryFileSystem as QV.EXE and takes a session through loading and two
 * checks, with a single key scripted. The first step that fails ends the chain, so the checks run
 * only on a target that loaded.
 */
#include "support/reload.h"

#include "console/console.h"
#include "platform/os/pause.h"
#include "shell/session.h"
#include "shell/target_file.h"
#include "support/memory_file_system.h"
#include "support/scripted_device.h"

namespace qv::test {

bool loads_again(std::span<const std::uint8_t> exe) {
  MemoryFileSystem files;
  files.put("QV.EXE", {exe.begin(), exe.end()});
  ScriptedDevice device;
  device.keep_screens(false);
  device.key(key::ret);
  NoPause pauser;
  Console console(device, device.display(), pauser);
  Session session(console, files);
  return load_target(session) == LoadStatus::ok && check_version(session) &&
         check_area_table(session);
}

}  // namespace qv::test
