#pragma once

#include <ctime>
#include <string>

#include "shell/session.h"

namespace qv {

// What the window title says of the run's saves: "qvconfig - QV.EXE saved 14:02" from a save on,
// for as long as the configuration stays as it was saved; empty (the usual title) otherwise.
class SavedTitle {
 public:
  // The title for the session as it is now; a save not seen before is dated `now`, local time.
  std::string title(const Session& session, std::time_t now);

 private:
  int seen_saves_ = 0;
  std::string saved_;
};

}  // namespace qv
