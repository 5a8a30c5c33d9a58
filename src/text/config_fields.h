#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/config_image.h"
#include "image/edat_map.h"
#include "text/json_form.h"

namespace qv {

// One field of the configuration as text: its name as its editor shows it, its value in the
// editor's words, and how a value written in those words is put back. Each editor describes its
// own fields beside its screens, from the same constants and rules, so that what a field is is
// written once.
//
// A value is one line, or several separated by '\n' (a list of records, a glyph drawn as text
// art): the dump writes those one per line behind a "|", and a diff compares them line by line.
// No line of a value ends in a blank, since the text's lines are read without their trailing
// blanks.
struct ConfigField {
  std::string name;
  // The value as the dump writes it.
  std::function<std::string(const ConfigImage&)> show;
  // Puts a value in place with the editor's own rule; on a refusal it returns what was expected
  // and changes nothing. It is only called with a value that differs from what show gives.
  // Like every change an editor makes, one that changes a byte sets config_modified: a field of
  // the fixed part sets it itself, a field of an area through the area operations, which set it
  // for any change of an area. A value that gives the bytes already there may leave it clear.
  std::function<std::optional<std::string>(Configuration&, std::string_view)> apply;
  // Puts back a value of a backup: a text that gives every field, as only a whole dump does.
  // Restores leave records in a file that no editor would let a person type (a key a table
  // does not list, a name with a byte one cannot type), and a dump shows them; so that a dump
  // kept as a backup restores onto any copy, such a value is put back as a restore would put
  // it, refused only where it would break its area's structure or does not fit. Empty where
  // apply already takes whatever a dump shows; apply's rules stay those of a person's edit.
  std::function<std::optional<std::string>(Configuration&, std::string_view)> restore;
  // The EDAT bytes the field owns: a place in the fixed part, or a whole variable area (several
  // fields may share one area, each showing some of its records). A field of an area puts its
  // value back through the area operations, which keep the table and the room right.
  std::uint16_t offset = 0;
  std::uint16_t length = 1;
  std::optional<edat::Area> area;
  // A field of an area shows it from this byte on: the bytes before belong to no editor, are
  // kept as they are, and count among the bytes no field shows.
  std::uint16_t area_from = 0;
  // Set for a field that no other field's value decides, such as a sequence of a table: an
  // apply that would change it without the text naming it is refused, since what it held would
  // be lost without a word.
  bool changes_only_when_named = false;
  // How the JSON of a dump types the value, and what JSON value an apply takes for it.
  FieldJson json{};
};

// Whose rules a value of a field is held to: a person's edit is held to the editor's rules,
// a backup's value only to what the area's structure needs (see ConfigField::restore).
enum class ValueRules : std::uint8_t { edit, backup };

// A field that shows some records of a variable area.
ConfigField area_field(
    std::string name, edat::Area area, std::function<std::string(const ConfigImage&)> show,
    std::function<std::optional<std::string>(Configuration&, std::string_view)> apply);
// The same with apply and restore as one function told whose rules a value is held to.
ConfigField area_field(
    std::string name, edat::Area area, std::function<std::string(const ConfigImage&)> show,
    const std::function<std::optional<std::string>(Configuration&, std::string_view, ValueRules)>&
        put);

// A run of bytes in EDAT's fixed part.
struct EdatRun {
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
};

// The fields of one editor, under the name of its section in a dump.
struct ConfigSection {
  std::string_view name;
  std::vector<ConfigField> fields;
  // Bytes the editor changes that no field shows, such as those a save file carries beyond
  // what the pages show. They are the editor's all the same: the fields of every section and
  // these runs are all that the editors may change. (A byte that another editor's field shows
  // is told there, once.) A dump neither shows nor applies them, and a diff counts them among
  // the bytes of no field.
  std::vector<EdatRun> owned_unshown{};
};

// A byte that is Off at 0 and On at anything else; On writes 1 where the byte was 0, as the
// editors' toggles do. A byte of more than 1, which no toggle writes, is shown as "05 Hex" (see
// byte_field).
ConfigField on_off_field(std::string name, std::uint16_t offset);

}  // namespace qv
