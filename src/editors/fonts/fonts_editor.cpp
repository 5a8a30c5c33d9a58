/*
 * Runs the font menu and hands each key to one operation in this directory. The editor owns a
 * single FontContext built from the session, and every operation gets that same context by
 * reference.
 */
#include "editors/fonts/fonts_editor.h"

#include <array>

#include "editors/fonts/font_operations.h"
#include "editors/fonts/font_texts.h"

namespace qv {

namespace fonts {
namespace {

class FontsEditor final : public Editor {
 public:
  explicit FontsEditor(Session& session) : context_(session) {}

  void run() override {
    // The position in the array is the key number, F0 to F11. The menu text shows the keys in two
    // columns, so its second entry across is F5, not F1.
    const std::array<MenuHandler, 12> handlers = {
        [this] { show_standard_table(context_); },    [this] { change_standard_font(context_); },
        [this] { import_standard_fonts(context_); },  [this] { show_large_codes(context_); },
        [this] { change_special_fonts(context_); },   [this] { show_auxiliary_table(context_); },
        [this] { change_auxiliary_font(context_); },  [this] { import_auxiliary_fonts(context_); },
        [this] { change_large_font(context_); },      [this] { change_small_fonts(context_); },
        [this] { change_attribute_table(context_); }, [this] { font_files_menu(context_); },
    };
    context_.console().run_menu(font_menu, handlers);
  }

 private:
  FontContext context_;
};

}  // namespace
}  // namespace fonts

std::unique_ptr<Editor> make_fonts_editor(Session& session) {
  return std::make_unique<fonts::FontsEditor>(session);
}

}  // namespace qv
