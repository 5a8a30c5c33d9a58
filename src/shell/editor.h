#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "text/config_fields.h"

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
  using Maker = std::function<std::unique_ptr<Editor>(Session&)>;
  using Fields = std::function<ConfigSection()>;
  // An editor without fields for the text of the configuration lists only its entry and maker.
  EditorEntry(int entry_in, Maker make_in, std::string_view section_in = {}, Fields fields_in = {})
      : entry(entry_in),
        make(std::move(make_in)),
        section(section_in),
        fields(std::move(fields_in)) {}

  int entry = 0;  // the main-menu entry: F0 is 0, up to F10
  Maker make;
  // The name of the fields' section, known without describing them, so that a text that names
  // a few sections has only those described.
  std::string_view section;
  // The editor's fields as text (--dump, --diff, --apply); none for an editor without them yet.
  Fields fields;
};

}  // namespace qv
