#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "demo_exe/demo_exe.h"
#include "image/config_image.h"

namespace qv::test {

// A configuration loaded straight from a generated executable, as a load would leave it,
// without a console: for tests of the byte layouts and the area operations.
Configuration load_image(const demo::Options& options = {});

// The executable as a save would write it from this image over the file it was loaded from.
std::vector<std::uint8_t> saved_file(const Configuration& config,
                                     std::span<const std::uint8_t> original);

}  // namespace qv::test
