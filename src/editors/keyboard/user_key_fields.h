#pragma once

#include <string>

#include "text/config_fields.h"

namespace qv::keyboard {

// The user-key slots, one line a slot up to the last one in use: the key's name, or "free".
// Applying them follows the editor: a key its prompt refuses, the key Null and a key in two
// slots are refused, and a slot that loses or changes its key loses its default value.
ConfigField user_key_list_field(std::string name);

// The default values, one record a line in the area's order: the user key, ":" and the key
// names of its value ("F0: a b c"). A record whose slot holds no key (only a file restored from
// elsewhere makes one) is written by its slot, "Slot 7: ...". Applying them refuses what the
// editor refuses: a value for a key that is no user key, a second value for a key, a value
// longer than the byte-string editor takes; a record the area already holds stays as it is.
// Apply the list first: the records name their keys by the slots of the list.
ConfigField user_key_values_field(std::string name);

}  // namespace qv::keyboard
