#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "app/config_text.h"
#include "app/text_sections.h"

namespace qv {

// How --apply and --set go about their files.
struct ApplyOptions {
  bool backup = false;
  bool numbered = false;  // --backup=numbered
  bool dry_run = false;   // --dry-run, --check: the plan only, nothing written
  bool verbose = false;   // -v: a line per file on standard output
  bool quiet = false;     // -q: no differences on standard output
};

// Where a refusal of a text to apply points: a text file by its name and line, --set's one
// field by the argument alone, as its text is of the program's making.
struct TextSource {
  std::string name;
  bool with_lines = true;

  std::string at(int line) const { return with_lines ? name + ":" + std::to_string(line) : name; }
};

// "expected ..." of a text refused as a whole, where its source says.
void tell_refusal(const TextSource& source, const ConfigTextError& error);

// Gives every file the values of the assignments, or none: in one pass, each file is read once,
// checked, changed in memory and its new file (and backup) written beside it, then let go again;
// only when every file has been through is the batch made durable at once and renamed. A file
// that another program changed since it was read is left as the other made it. A dry run stops
// after the check and prints each change as --diff does. 0; 1 when nothing was written or could be;
// 6 when some files were written and some not; exit_status::output_failed when the output did not
// all reach standard output.
// The text's sections may be widened on the way (see TextSections).
int apply_to_files(const TextSource& source, TextSections& text,
                   std::span<const std::filesystem::path> files, const ApplyOptions& options);

}  // namespace qv
