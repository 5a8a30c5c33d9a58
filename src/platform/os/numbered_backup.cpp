/*
 * Makes the names of numbered backups, and finds a name's number by making each candidate in turn
 * and comparing, so both directions follow one rule.
 */
#include "platform/os/numbered_backup.h"

#include <string>

namespace qv {

FcbName numbered_backup_name(const FcbName& base, int number) {
  const std::string digits = std::to_string(number);
  // Three characters either way: 7 gives BK7, 12 gives B12.
  const std::string ext = number < 10 ? "BK" + digits : "B" + digits;
  return FcbName::from(std::string(base.name_part()) + ext);
}

std::optional<int> backup_number_of(const FcbName& base, const FcbName& name) {
  if (name.name_part() != base.name_part()) return std::nullopt;
  for (int number = 1; number <= last_backup_number; ++number) {
    if (numbered_backup_name(base, number) == name) return number;
  }
  return std::nullopt;
}

}  // namespace qv
