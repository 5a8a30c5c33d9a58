#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace qv {

// qvconfig --dump[=json] FILE...: prints the configuration of each file, of the one section
// given or all; 0, or 1 when a file is not loaded (the others are printed),
// exit_status::bad_command_line for an unknown section, or exit_status::output_failed when the
// text did not all reach standard output.
int dump_command(std::span<const std::filesystem::path> files, bool json,
                 const std::optional<std::string>& section);
// qvconfig --diff A B: 0 when the configurations (or the one section given) are equal, 1 when
// they differ, 2 when a file is not loaded or the section is unknown,
// exit_status::output_failed when the differences did not all reach standard output.
int diff_command(const std::filesystem::path& a, const std::filesystem::path& b,
                 const std::optional<std::string>& section);
// qvconfig --apply TEXT FILE...: gives every file the values the text names, each saved as the
// editors save; a fault in the text or a file that is not loaded writes nothing to any file.
// With backup, a file's old contents are kept beside it first, as the interactive save keeps
// them: NAME.EXE in NAME.BAK, never replacing an existing one; a backup that cannot be written
// leaves its file as it was. 0, or 1 on any failure.
int apply_command(const std::filesystem::path& text, std::span<const std::filesystem::path> files,
                  bool backup);

}  // namespace qv
