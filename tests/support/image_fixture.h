#pragma once

#include "demo_exe/demo_exe.h"
#include "shell/image/config_image.h"

namespace qv::test {

// A configuration loaded straight from a generated executable, as a load would leave it,
// without a console: for tests of the byte layouts and the area operations.
Configuration load_image(const demo::Options& options = {});

}  // namespace qv::test
