#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "shell/config_fields.h"

namespace qv {

struct Session;

// One entry of the main menu: an editor that runs until the user leaves it, and clears the
// screen before it returns.
class Editor {
 public:
  virtual ~Editor() = default;
  virtual void run() = 0;
};

struct EditorEntry {
  int entry = 0;  // the main-menu entry: F0 is 0, up to F10
  std::function<std::unique_ptr<Editor>(Session&)> make;
  // The editor's fields as text (--dump, --diff, --apply); an editor without them has none yet.
  std::function<ConfigSection()> fields;
};

}  // namespace qv
