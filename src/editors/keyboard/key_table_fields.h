#pragma once

#include <string>

#include "editors/keyboard/key_tables.h"
#include "text/config_fields.h"

namespace qv::keyboard {

// A key table as the text of the configuration: one entry a line, as its screen's cell shows
// it ("CTRL-A   1283"), in the table's order. Applying it rewrites the area with the editor's
// rules: a key the change prompt refuses, a second entry for a key, the key Null behind the
// first entry and an empty table are refused; an entry the table already holds stays as it is.
ConfigField key_table_field(std::string name, const KeyTableInfo& table);

}  // namespace qv::keyboard
