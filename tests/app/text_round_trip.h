#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "program_folder.h"

namespace qv::test {

// The fields a diff names, taken whole out of a dump: each "[section]" line of the diff, and for
// each field the diff shows ("-Name = ...", "+Name = ..." or " Name =" over lines that differ),
// that field's lines in the dump, its "|" lines included.
std::string fields_named_by(std::string_view diff, std::string_view dump);

// What the text of the configuration must keep for one editor action, done by a key script
// on a fresh QV.EXE:
// - the diff of the original and the edited file is `diff` exactly (after the "---"/"+++"
//   lines), but for the "@@" lines of its lists and the unchanged records around each change;
// - that diff applied to the original gives the editor's bytes;
// - applying the changed fields, as the edited file's dump writes them, to the original gives
//   the editor's bytes, and the two then have no difference;
// - applying the whole dump of the edited file to the original gives the editor's bytes as well;
// - the edited file's dump applied to itself changes no byte.
class TextRoundTrip : public ProgramFolder {
 protected:
  void check_action(const std::string& keys, const std::string& diff);
};

}  // namespace qv::test
