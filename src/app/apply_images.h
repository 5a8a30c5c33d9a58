#pragma once

#include <filesystem>
#include <span>

#include "app/apply_batch.h"
#include "app/config_text.h"

namespace qv {

// --apply and --set to files inside disk images (IMAGE::NAME), all or nothing as for host
// files: every file of every image is loaded, changed in memory and its backup planned, and
// every image checked writable and held by no other program, before the first image is
// changed. Then each image is replaced whole by its drive's own save, once, with every file
// named in it and their backups inside it. A list that mixes host files in is refused, as no
// one check covers both kinds of replacement. The statuses are apply_to_files'.
int apply_to_images(const TextSource& source, std::span<const ConfigSection> sections,
                    std::span<const FieldAssignment> assignments,
                    std::span<const std::filesystem::path> files, const ApplyOptions& options);

}  // namespace qv
