#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "editors/printer/printer_layout.h"

namespace qv {
struct Session;
}

namespace qv::printer {

// The 29 standard print sequences: one looked at and replaced, all listed (the active ones or a
// model's), and all replaced at once by a model's table.
class StandardSequences {
 public:
  explicit StandardSequences(Session& session);

  void change();             // printer menu F0
  void display_menu();       // printer menu F1
  void printer_type_menu();  // printer menu F6

 private:
  void action_menu();
  void show(std::string_view title, std::span<const std::uint8_t> table, bool model);
  void change_default();
  void set_printer_type(Model model);
  std::span<const std::uint8_t> active_table() const;

  Session& session_;
  // The sequence the action menu works on.
  std::uint8_t current_ = 0;
  // The number list with its heading and prompt, the same on every showing.
  std::string number_list_;
};

}  // namespace qv::printer
