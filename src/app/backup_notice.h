#pragma once

#include <string>

namespace qv {

// Told on standard error when --backup found its backup there already: an existing backup is
// never replaced, so no new one was made.
void tell_backup_kept(const std::string& backup);

}  // namespace qv
