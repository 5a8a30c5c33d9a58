#include "editors/autoexec/autoexec_editor.h"

#include <array>

#include "console/common_texts.h"
#include "console/region_files.h"
#include "console/save_files.h"
#include "editors/autoexec/autoexec_area.h"
#include "editors/autoexec/autoexec_texts.h"
#include "image/area_table.h"
#include "platform/os/fcb.h"
#include "shell/session.h"

namespace qv {

namespace autoexec {
namespace {

enum class Operation : std::uint8_t { read_macro, remove_macro, switch_external };

constexpr std::array<Operation, 2> absent_keys = {Operation::read_macro,
                                                  Operation::switch_external};
constexpr std::array<Operation, 3> present_keys = {Operation::remove_macro, Operation::read_macro,
                                                   Operation::switch_external};

class AutoexecEditor final : public Editor {
 public:
  explicit AutoexecEditor(Session& session) : session_(session) {}

  void run() override {
    Console& console = session_.console;
    console.clear_screen();
    for (;;) {
      // Every operation may change what the menu offers, so it is chosen before every key.
      const bool present = macro_present();
      const bool inhibited = image().byte(inhibit_external_offset) != 0;
      console.put_text(present ? (inhibited ? menu_present_inhibited : menu_present_searching)
                               : (inhibited ? menu_absent_inhibited : menu_absent_searching));
      const std::span<const Operation> keys =
          present ? std::span<const Operation>(present_keys) : absent_keys;
      const KeyResult choice = console.read_menu_key(static_cast<int>(keys.size()));
      if (!choice.ok) {
        console.clear_screen();
        if (choice.value != key::ret) console.put_text(invalid_key_message);
        return;
      }
      switch (keys[choice.value]) {
        case Operation::read_macro:
          read_macro();
          break;
        case Operation::remove_macro:
          remove_macro();
          break;
        case Operation::switch_external:
          image().set_byte(inhibit_external_offset, inhibited ? 0 : 1);
          session_.config.config_modified = true;
          console.clear_screen();
          break;
      }
    }
  }

 private:
  ConfigImage& image() { return session_.config.image; }
  std::uint16_t area_size() { return area_length(image(), edat::Area::autoexec); }
  bool macro_present() { return area_size() > prefix_length; }
  TargetAddr macro_start() { return area_start(image(), edat::Area::autoexec) + prefix_length; }

  void read_macro() {
    // A read that breaks off is undone whole, so no failure here can have damaged the macro:
    // the "possibly fatal" warning of a shortened area would only alarm.
    static constexpr SaveFileTexts texts{.restore_prompt = file_prompt,
                                         .restore_failed = read_failed};
    // The macro alone is read: the restore resizes it at its first byte, behind the prefix.
    const auto current = static_cast<std::uint16_t>(area_size() - prefix_length);
    restore_file(session_.console, session_.region_files, file_name_, macro_start(), 0, current,
                 texts);
  }

  void remove_macro() {
    Console& console = session_.console;
    const auto macro_length = static_cast<std::uint16_t>(area_size() - prefix_length);
    const bool removed = remove_bytes(session_.config, macro_length, macro_start());
    console.clear_screen();
    if (!removed) console.show_error_line(no_room_message);
  }

  Session& session_;
  // The last macro file read, offered by the next reading of the run.
  FcbName file_name_ = FcbName::from(default_file_name);
};

}  // namespace
}  // namespace autoexec

std::unique_ptr<Editor> make_autoexec_editor(Session& session) {
  return std::make_unique<autoexec::AutoexecEditor>(session);
}

}  // namespace qv
