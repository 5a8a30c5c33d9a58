/*
 * Builds the "printer" section as a flat list of fields: the standard sequences, the user
 * sequences, then the map buffers. Field names are cut from the editor's own screen texts, so
 * rewording those templates renames the fields.
 */
#include "editors/printer/printer_fields.h"

#include <string>
#include <vector>

#include "editors/printer/map_fields.h"
#include "editors/printer/printer_layout.h"
#include "editors/printer/printer_texts.h"
#include "editors/printer/sequence_fields.h"

namespace qv {

namespace {

using namespace printer;

// "Standard Sequence" from "... On Standard Sequence Number XXXXX".
std::string words_before_number(std::string_view text, std::string_view after) {
  // Both phrases must occur in the text: npos plus a size would wrap to a small offset and cut the
  // wrong words.
  const std::size_t from = text.find(after) + after.size();
  return std::string(text.substr(from, text.find(" Number", from) - from));
}

}  // namespace

ConfigSection printer_fields() {
  ConfigSection section{"printer", {}};
  const std::string standard = words_before_number(action_menu_template, "Action On ");
  std::vector<std::string> names;
  for (std::size_t k = 0; k < standard_sequence_count; ++k) {
    // The number tells the two sequences listed as "End Superscript" apart.
    names.push_back(standard + " " + std::to_string(k) + " (" +
                    std::string(standard_sequence_names[k]) + ")");
  }
  for (ConfigField& field : sequence_fields(edat::Area::standard_print_sequences, names,
                                            "Bytes After The Standard Sequences")) {
    section.fields.push_back(std::move(field));
  }
  const std::string user = words_before_number(user_sequence_template, "Current ");
  // The vector is used again and must be emptied: sequence_fields takes the count of names as the
  // table's sequence count, and 29 names left over would make 59.
  names.clear();
  for (std::size_t k = 0; k < user_sequence_count; ++k) {
    names.push_back(user + " " + std::to_string(k));
  }
  for (ConfigField& field :
       sequence_fields(edat::Area::user_print_sequences, names, "Bytes After The User Sequences")) {
    section.fields.push_back(std::move(field));
  }
  section.fields.push_back(map_field("Printer Map Buffers"));
  return section;
}

}  // namespace qv
