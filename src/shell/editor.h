#pragma once

#include <functional>
#include <memory>
#include <span>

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
};

}  // namespace qv
