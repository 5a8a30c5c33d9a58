#pragma once

#include <span>

#include "shell/editor.h"

namespace qv {

struct Session;

// Exit statuses of a run.
namespace exit_status {
inline constexpr int normal = 0;
inline constexpr int not_loaded = 1;  // the executable could not be loaded or was refused
inline constexpr int bad_command_line = 2;
inline constexpr int changes_lost = 3;   // input ended with unsaved changes
inline constexpr int host_failure = 4;   // the host failed the program (out of memory)
inline constexpr int output_failed = 5;  // an output asked for (standard output, the screenshot)
                                         // was not written in full
inline constexpr int interrupted = 130;
}  // namespace exit_status

// The whole run: start-up, the main loop, the end. The editors are the main menu's entries F0
// to F10; an entry without an editor only clears the screen.
int run_program(Session& session, std::span<const EditorEntry> editors);

void exit_query(Session& session);
void save_configuration(Session& session);

}  // namespace qv
