#pragma once

#include <array>

#include "platform/os/fcb.h"

namespace qv {
struct Session;
}

namespace qv::keyboard {

// The keyboard menu's F10: each key table, the user-key values and the user-key list to and
// from a file of its own. The last name used for each file is offered again for the run.
class KeyFiles {
 public:
  explicit KeyFiles(Session& session);
  void run();

 private:
  void save(std::size_t row);
  void restore(std::size_t row);

  Session& session_;
  std::array<FcbName, 6> names_;
};

}  // namespace qv::keyboard
