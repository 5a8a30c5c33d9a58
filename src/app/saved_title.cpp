/*
 * Builds the window title after a save, remaking it only when the session's save count has moved.
 */
#include "app/saved_title.h"

#include <array>

namespace qv {

std::string SavedTitle::title(const Session& session, std::time_t now) {
  const TargetFile& target = session.target;
  if (target.saves != seen_saves_) {
    seen_saves_ = target.saves;
    std::tm local{};
    std::array<char, 8> clock{};
    if (::localtime_r(&now, &local) == nullptr ||
        std::strftime(clock.data(), clock.size(), "%H:%M", &local) == 0) {
      // After a failure the buffer's contents are unspecified; zeroed, they make the test below
      // leave the time out.
      clock = {};
    }
    const Fcb& loaded = target.demo ? target.demo_fcb : target.target_fcb;
    saved_ = "qvconfig - " + loaded.name.host_name() + " saved";
    if (clock[0] != '\0') saved_ += std::string(" ") + clock.data();
  }
  return target.saves > 0 && !session.config.config_modified ? saved_ : std::string();
}

}  // namespace qv
