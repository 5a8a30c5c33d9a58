#pragma once

#include <string>

namespace qv {

// What --version prints: the program's version, the word processor's it configures, and the
// copyright and licence lines.
std::string version_text();

}  // namespace qv
