#include "editors/numeric/numeric_editor.h"

#include <array>
#include <span>
#include <string>

#include "console/byte_string.h"
#include "console/common_texts.h"
#include "console/numbers.h"
#include "console/region_files.h"
#include "console/save_files.h"
#include "editors/numeric/numeric_texts.h"
#include "editors/numeric/parameter_page.h"
#include "image/area_table.h"
#include "platform/os/fcb.h"
#include "shell/session.h"

namespace qv {

namespace numeric {
namespace {

class NumericEditor final : public Editor {
 public:
  explicit NumericEditor(Session& session) : session_(session) {}

  void run() override {
    const std::array<MenuHandler, 7> handlers = {
        [this] { run_pages(character_pages); },     [this] { run_pages(byte_pages); },
        [this] { run_pages(word_pages); },          [this] { save(byte_file, byte_name_); },
        [this] { restore(byte_file, byte_name_); }, [this] { save(word_file, word_name_); },
        [this] { restore(word_file, word_name_); }};
    session_.console.run_menu(numeric_menu, handlers);
  }

 private:
  ConfigImage& image() { return session_.config.image; }

  // Each page until RETURN, in turn; there is no way back to an earlier one.
  void run_pages(std::span<const ParameterPage> pages) {
    for (const ParameterPage& page : pages) run_page(page);
  }

  void run_page(const ParameterPage& page) {
    Console& console = session_.console;
    console.clear_screen();
    for (;;) {
      // No key name holds a "$" (the dollar sign's is the byte 0xA4), so the page goes out whole.
      console.put_text(page_text(image(), page));
      const KeyResult choice = console.read_menu_key(static_cast<int>(page.names.size()));
      if (!choice.ok && choice.value == key::ret) {
        console.clear_screen();
        return;
      }
      if (!choice.ok) {
        console.clear_screen();
        // Written plainly below the cleared screen, not on the error line.
        console.put_text(invalid_key_message);
        continue;
      }
      const bool changed = page.kind == FieldKind::character ? change_character(page, choice.value)
                                                             : change_number(page, choice.value);
      // A broken-off character leaves the page as it was; an unusable number is reported.
      console.clear_screen();
      if (!changed && page.kind != FieldKind::character)
        console.show_error_line(invalid_value_message);
    }
  }

  // False when Ctrl-C broke the entry off.
  bool change_character(const ParameterPage& page, std::size_t k) {
    Console& console = session_.console;
    console.put_text(changing);
    console.put_text(name_line(page, k));
    console.put_text(special_help);
    const auto code = read_special_or_hex(console);
    if (!code) return false;
    set_field_value(image(), page, k, *code);
    session_.config.config_modified = true;
    return true;
  }

  // False when no usable value was given.
  bool change_number(const ParameterPage& page, std::size_t k) {
    Console& console = session_.console;
    console.put_text(enter_value);
    console.put_text(name_line(page, k));
    console.put_text("\r\n$");
    const auto value = accepted_number(page.kind, read_number(console));
    if (!value) return false;
    set_field_value(image(), page, k, *value);
    session_.config.config_modified = true;
    return true;
  }

  // The files never change size, so their restores have no fatal case.
  static SaveFileTexts texts_of(const ParameterFile& file) {
    return {.save_prompt = file.save_prompt,
            .save_failed = file.save_failed,
            .restore_prompt = file.restore_prompt,
            .restore_failed = file.restore_failed};
  }

  void save(const ParameterFile& file, FcbName& name) {
    save_file(session_.console, session_.region_files, name, edat_addr(image(), file.offset),
              file.length, texts_of(file));
  }

  void restore(const ParameterFile& file, FcbName& name) {
    restore_file(session_.console, session_.region_files, name, edat_addr(image(), file.offset),
                 file.length, file.length, texts_of(file));
  }

  Session& session_;
  // The last names used, offered by the next save or restore of the same file.
  FcbName byte_name_ = FcbName::from(byte_file.default_name);
  FcbName word_name_ = FcbName::from(word_file.default_name);
};

}  // namespace
}  // namespace numeric

std::unique_ptr<Editor> make_numeric_editor(Session& session) {
  return std::make_unique<numeric::NumericEditor>(session);
}

}  // namespace qv
