#pragma once

#include <optional>

#include "platform/os/fcb.h"

namespace qv {

// Numbered backups keep every older state beside the file, each under a name of its own that
// still fits 8 + 3: the file's name with the extension BK1 to BK9, then B10 to B99. A hundredth
// would need a fourth character, so 99 is the last; the user clears old ones to go on.
inline constexpr int last_backup_number = 99;

// The numbered backup's name: base's name part with the number's extension.
FcbName numbered_backup_name(const FcbName& base, int number);
// The number whose backup of base this name is, if it is one.
std::optional<int> backup_number_of(const FcbName& base, const FcbName& name);

}  // namespace qv
