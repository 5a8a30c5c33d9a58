#pragma once

#include "shell/editor.h"
#include "shell/session.h"

namespace qv::test {

// A change as an editor makes it: one byte of EDAT and config_modified, then the clear every
// editor ends with. It stands in for an editor on a menu entry of the tests' own.
class Poke final : public Editor {
 public:
  explicit Poke(Session& session) : session_(session) {}
  void run() override {
    auto& image = session_.config.image;
    image.set_byte(0x100, static_cast<std::uint8_t>(image.byte(0x100) + 1));
    session_.config.config_modified = true;
    session_.console.clear_screen();
  }

 private:
  Session& session_;
};

}  // namespace qv::test
