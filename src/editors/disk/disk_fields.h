#pragma once

#include "text/config_fields.h"

namespace qv {

// The default file name, the valid drives and the two paths, by the names of the editor's menu.
ConfigSection disk_fields();

}  // namespace qv
