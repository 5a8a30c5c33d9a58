#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/apply_batch.h"

namespace qv {

// qvconfig --dump[=json] FILE...: prints the configuration of each file, of the one section
// given or all; 0, or 1 when a file is not loaded (the others are printed),
// exit_status::bad_command_line for an unknown section, or exit_status::output_failed when the
// text did not all reach standard output. Each file's text is written as soon as it is made, and
// a write that fails ends the dump there.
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
// leaves its file as it was. Numbered, each rewrite keeps a new backup, NAME.BK1, NAME.BK2, ...
// (see numbered_backup.h). 0, or 1 on any failure.
int apply_command(const std::filesystem::path& text, std::span<const std::filesystem::path> files,
                  const ApplyOptions& options);
// qvconfig --get section.Field FILE: prints the field's value as the dump shows it, a value of
// several lines as those lines, without the dump's "|"; 0, or 1 when there is no such field or
// the file is not loaded, or exit_status::output_failed.
int get_command(std::string_view name, const std::filesystem::path& file);
// qvconfig --set section.Field=Value FILE...: an --apply of a text that gives that one field
// that value (a '\n' in it parts its lines), with the same refusals and saves; 1 also when there
// is no such field.
int set_command(std::string_view setting, std::span<const std::filesystem::path> files,
                const ApplyOptions& options);
// qvconfig --font-sheet FILE.png QV.EXE: writes a picture of every screen font of the file (see
// editors/fonts/font_sheet.h), which --apply takes back; 0, 1 when the file is not loaded, or
// exit_status::output_failed when the picture was not written.
int font_sheet_command(const std::filesystem::path& sheet, const std::filesystem::path& file);
// qvconfig --import-font FONT --into=standard|buffer:N|large FILE...: the printable characters of
// a console font (PSF 1 or 2, gzipped or not) as glyphs of that font, given to every file as
// --apply gives a text (see editors/fonts/font_import.h); 0, 1 on any failure,
// exit_status::bad_command_line for an unknown target.
int import_font_command(const std::filesystem::path& font, std::string_view into,
                        std::span<const std::filesystem::path> files, const ApplyOptions& options);

}  // namespace qv
