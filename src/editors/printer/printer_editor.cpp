/*
 * Runs the printer menu. One object holds the part editors as members, all built on the same
 * Session, and run hands the console a menu text with a table of handlers that call into them.
 */
#include "editors/printer/printer_editor.h"

#include <array>

#include "editors/printer/map_editor.h"
#include "editors/printer/printer_files.h"
#include "editors/printer/printer_texts.h"
#include "editors/printer/standard_sequences.h"
#include "editors/printer/user_sequences.h"
#include "shell/session.h"

namespace qv {

namespace printer {
namespace {

class PrinterEditor final : public Editor {
 public:
  explicit PrinterEditor(Session& session)
      : session_(session), standard_(session), user_(session), maps_(session), files_(session) {}

  void run() override {
    // The place in this array is the key: entry 0 answers F0 and entry 7 answers F7, in the order
    // printer_menu_text lists them. A change to one needs the same change in the other.
    const std::array<MenuHandler, 8> handlers = {
        [this] { standard_.change(); },
        [this] { standard_.display_menu(); },
        [this] { user_.change(); },
        [this] { user_.display(); },
        [this] { maps_.change(); },
        [this] { maps_.display(); },
        [this] { standard_.printer_type_menu(); },
        [this] { files_.menu(); },
    };
    session_.console.run_menu(printer_menu_text, handlers);
  }

 private:
  Session& session_;
  StandardSequences standard_;
  UserSequences user_;
  MapEditor maps_;
  // Lives as long as the editor, so the file names it remembers outlast one visit to its menu.
  PrinterFiles files_;
};

}  // namespace
}  // namespace printer

std::unique_ptr<Editor> make_printer_editor(Session& session) {
  return std::make_unique<printer::PrinterEditor>(session);
}

}  // namespace qv
