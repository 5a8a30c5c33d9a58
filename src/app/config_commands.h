#pragma once

#include <filesystem>
#include <span>

namespace qv {

// qvconfig --dump[=json] FILE: prints the configuration; 0, or 1 when the file is not loaded, or
// exit_status::output_failed when the text did not all reach standard output.
int dump_command(const std::filesystem::path& file, bool json);
// qvconfig --diff A B: 0 when the configurations are equal, 1 when they differ, 2 when a file
// is not loaded, exit_status::output_failed when the differences did not all reach standard
// output.
int diff_command(const std::filesystem::path& a, const std::filesystem::path& b);
// qvconfig --apply TEXT FILE...: gives every file the values the text names, each saved as the
// editors save; a fault in the text or a file that is not loaded writes nothing to any file.
// With backup, a file's old contents are kept beside it first, as the interactive save keeps
// them: NAME.EXE in NAME.BAK, never replacing an existing one; a backup that cannot be written
// leaves its file as it was. Numbered, each rewrite keeps a new backup, NAME.BK1, NAME.BK2, ...
// (see numbered_backup.h). 0, or 1 on any failure.
int apply_command(const std::filesystem::path& text, std::span<const std::filesystem::path> files,
                  bool backup, bool numbered);

}  // namespace qv
