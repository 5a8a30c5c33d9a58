/*
 * Prints the notice to standard error; callers decide when it applies.
 */
#include "app/backup_notice.h"

#include <cstdio>

namespace qv {

void tell_backup_kept(const std::string& backup) {
  std::fprintf(stderr, "qvconfig: %s existed already and was kept as it was; no new backup made\n",
               backup.c_str());
}

}  // namespace qv
