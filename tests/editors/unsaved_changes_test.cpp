// Every way an editor changes the configuration must mark it changed, or the user's work is
// thrown away without a word: leaving the main menu asks first only then, and the end of the
// input ends with status 3 only then. One row for each change path of each editor, typed into the
// whole program as a key script would type it; and rows that change nothing and must ask
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/key_script.h"
#include "platform/device/key_codes.h"
#include "shell/program.h"
#include "support/program_texts.h"
#include "support/scenario.h"
#include "support/text.h"

namespace qv {
namespace {

using test::Scenario;
using Bytes = std::vector<std::uint8_t>;

struct DriveFile {
  const char* name;
  Bytes bytes;
};

struct Row {
  const char* name;
  // The keys, in the notation of a --keys script, from the main menu: the change itself, then
  // from wherever it leaves the program back to the main menu.
  const char* change;
  const char* back = "";
  // Keys that make what the change works on (a large font to delete), typed in an earlier run
  // and saved there with F12.
  const char* before = "";
  std::vector<DriveFile> files = {};
  bool changes = true;
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

Bytes filled(std::size_t length, std::uint8_t byte) {
  return Bytes(length, byte);
}

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes text(std::string_view characters) {
  return {characters.begin(), characters.end()};
}

// An ALTCHAR file: an empty keyboard map, then one glyph record whose code stands 0x20 below
// its character.
Bytes altchar_file(std::uint8_t code) {
  return joined({{0xFF, 0xFF, code}, filled(9, 0x3C)});
}

// A status command's record without its number: the overlay, its LF, no entries.
Bytes status_body(std::string_view overlay) {
  Bytes body = joined({text(overlay), {0x0A}});
  body.resize(131, 0x00);
  return body;
}

const std::vector<Row>& change_rows() {
  static const std::vector<Row> rows = {
      // Flags: a flag of the pages, the whole block from a file.
      {.name = "FlagFlipped",
       .change = "F0 F0 F3",
       .back = "RETURN RETURN RETURN RETURN RETURN RETURN"},
      {.name = "FlagsRestored",
       .change = R"(F0 F2 "R.SAV" CR)",
       .back = "RETURN",
       .files = {{"R.SAV", filled(60, 0x01)}}},

      // Colours: a pair of either screen, and the two switches both ways.
      {.name = "ColourPairChosen", .change = R"(F1 F3 "07")", .back = "RETURN"},
      {.name = "EntryColoursKept", .change = "F1 F8"},
      {.name = "EntryColoursGivenUp", .change = "F1 y", .back = "RETURN", .before = "F1 F8"},
      {.name = "SecondScreenColoursSeparated", .change = "F1 F9 y", .back = "RETURN"},
      {.name = "SecondScreenPairChosen",
       .change = R"(F1 F9 F0 "4")",
       .back = "RETURN",
       .before = "F1 F9 y RETURN"},
      {.name = "SecondScreenColoursSharedAgain",
       .change = "F1 F9 F8",
       .back = "RETURN",
       .before = "F1 F9 y RETURN"},

      // Display: a value of a layout.
      {.name = "DisplayValueStored", .change = R"(F2 F0 F1 "5" CR)", .back = "RETURN RETURN"},

      // Keyboard: the four tables (a number changed, a key added, a key deleted), the user keys
      // and their values, the six files.
      {.name = "CommandKeyRenumbered", .change = R"(F3 F5 F0 "12" CR)", .back = "RETURN"},
      {.name = "EscCommandKeyRenumbered", .change = R"(F3 F6 F0 "2" CR)", .back = "RETURN"},
      {.name = "ScreenKeyRenumbered", .change = R"(F3 F7 ^C "7" CR)", .back = "RETURN"},
      {.name = "EscScreenKeyRenumbered", .change = R"(F3 F8 Up "1" CR)", .back = "RETURN"},
      {.name = "CommandKeyAdded", .change = R"(F3 F5 F9 "300" CR)", .back = "RETURN"},
      {.name = "EscScreenKeyDeleted", .change = R"(F3 F8 DELETE "-" CR)", .back = "RETURN"},
      {.name = "UserKeyAdded", .change = "F3 F9 F5 RETURN", .back = "RETURN"},
      {.name = "UserKeyDeleted", .change = "F3 F9 F1 F0", .back = "RETURN"},
      {.name = "UserKeyValueChanged", .change = R"(F3 F9 F0 F2 "abc" RETURN)", .back = "RETURN"},
      {.name = "UserKeyValueDeleted",
       .change = "F3 F9 F0 F1",
       .back = "RETURN",
       .before = R"(F3 F9 F0 F2 "abc" RETURN RETURN)"},
      {.name = "CommandKeysRestored",
       .change = R"(F3 F10 F6 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", {0x96, 0x01, 0x00, 0x00}}}},
      {.name = "EscCommandKeysRestored",
       .change = R"(F3 F10 F7 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", {0x96, 0x01, 0x00, 0x00}}}},
      {.name = "ScreenKeysRestored",
       .change = R"(F3 F10 F8 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", {0x96, 0x01, 0x00, 0x00}}}},
      {.name = "EscScreenKeysRestored",
       .change = R"(F3 F10 F9 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", {0x96, 0x01, 0x00, 0x00}}}},
      {.name = "UserKeySettingsRestored",
       .change = R"(F3 F10 F10 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", {0x00, 0x01, 'z', 0xFF}}}},
      {.name = "UserKeyListRestored",
       .change = R"(F3 F10 F11 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", joined({{0x97, 0x97}, filled(58, 0x00)})}}},

      // Fonts: the standard font's replacements, the auxiliary buffers, ALTCHAR files into
      // either, the special, large and small fonts, the attribute table, the six files.
      {.name = "StandardReplacementAdded", .change = "F4 F1 A x RETURN y", .back = "RETURN"},
      {.name = "StandardReplacementChanged", .change = "F4 F1 TAB n x RETURN y", .back = "RETURN"},
      {.name = "StandardReplacementDeleted", .change = "F4 F1 TAB y", .back = "RETURN"},
      {.name = "AltcharReplacesAStandardReplacement",
       .change = "F4 F2 CR",
       .back = "RETURN",
       .files = {{"ALTCHAR.CHR", altchar_file(0xE9)}}},
      {.name = "AltcharAddsAStandardReplacement",
       .change = "F4 F2 CR",
       .back = "RETURN",
       .files = {{"ALTCHAR.CHR", altchar_file(0x21)}}},
      {.name = "SpecialFontChanged",
       .change = "F4 F4 F0 x RETURN y",
       .back = "RETURN RETURN RETURN"},
      {.name = "AuxiliaryBufferCreated",
       .change = R"(F4 F6 "3" CR A x RETURN y)",
       .back = "RETURN"},
      {.name = "AuxiliaryRecordAdded",
       .change = R"(F4 F6 "3" CR B x RETURN y)",
       .back = "RETURN",
       .before = R"(F4 F6 "3" CR A x RETURN y RETURN)"},
      {.name = "AuxiliaryRecordChanged",
       .change = R"(F4 F6 "3" CR A n x RETURN y)",
       .back = "RETURN",
       .before = R"(F4 F6 "3" CR A x RETURN y RETURN)"},
      {.name = "AuxiliaryRecordDeleted",
       .change = R"(F4 F6 "3" CR A y)",
       .back = "RETURN",
       .before = R"(F4 F6 "3" CR A x RETURN y RETURN)"},
      {.name = "AltcharMakesAnAuxiliaryBuffer",
       .change = R"(F4 F7 "7" CR CR x)",
       .back = "RETURN",
       .files = {{"ALTCHAR.CHR", altchar_file(0x21)}}},
      {.name = "AltcharReplacesAnAuxiliaryRecord",
       .change = R"(F4 F7 "3" CR CR x)",
       .back = "RETURN",
       .before = R"(F4 F6 "3" CR A x RETURN y RETURN)",
       .files = {{"ALTCHAR.CHR", altchar_file(0x21)}}},
      {.name = "LargeFontAdded", .change = "F4 F8 A x RETURN y", .back = "RETURN"},
      {.name = "LargeFontChanged",
       .change = "F4 F8 A n x RETURN y",
       .back = "RETURN",
       .before = "F4 F8 A x RETURN y RETURN"},
      {.name = "LargeFontDeleted",
       .change = "F4 F8 A y",
       .back = "RETURN",
       .before = "F4 F8 A x RETURN y RETURN"},
      {.name = "SmallFontsChanged",
       .change = "F4 F9 x RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN "
                 "RETURN RETURN RETURN RETURN RETURN RETURN y",
       .back = "RETURN"},
      {.name = "AttributeTableChanged",
       .change = R"(F4 F10 F4 "200" CR F6 "5" CR)",
       .back = "RETURN RETURN"},
      {.name = "FontReplacementsRestored",
       .change = R"(F4 F11 F6 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", joined({{0x00, 0x41}, filled(9, 0x18), {0x00}})}}},
      {.name = "AuxiliaryBufferRestored",
       .change = R"(F4 F11 F7 "5" CR "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", joined({{0x50}, filled(9, 0x18)})}}},
      {.name = "SpecialFontsRestored",
       .change = R"(F4 F11 F8 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", filled(135, 0xFF)}}},
      {.name = "SmallFontsRestored",
       .change = R"(F4 F11 F9 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", filled(80, 0x0F)}}},
      {.name = "LargeFontsRestored",
       .change = R"(F4 F11 F10 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", joined({{0x41}, filled(18, 0x5A), {0x00}})}}},
      {.name = "AttributeTableRestored",
       .change = R"(F4 F11 F11 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", filled(256, 0x04)}}},

      // Commands: both ways to add one, and every change of the change menu.
      {.name = "CommandRenamed", .change = R"(F5 F2 "QUIT" CR F0 "QUITS" CR)", .back = "RETURN"},
      {.name = "CommandRenumbered", .change = R"(F5 F2 "DOWN" CR F1 "7" CR)", .back = "RETURN"},
      {.name = "CommandRenamedAndRenumbered",
       .change = R"(F5 F2 "SPLITE" CR F2 "SPLIT EVEN LONGER" CR "9" CR)",
       .back = "RETURN"},
      {.name = "CommandDeleted", .change = R"(F5 F2 "CALL" CR F3)", .back = "RETURN"},
      {.name = "CommandAddedAtTheFindPrompt",
       .change = R"(F5 F2 "NEWONE" CR "1800" CR)",
       .back = "RETURN"},
      {.name = "CommandAddedByTheChangeMenu",
       .change = R"(F5 F2 "QUIT" CR F4 "1801" CR)",
       .back = "RETURN"},
      {.name = "CommandsRestored",
       .change = R"(F5 F4 "R.SAV" CR)",
       .back = "RETURN",
       .files = {{"R.SAV", {'Z', 'Z', 0x00, 0x01, 0x00, 0x00}}}},

      // Disk: the default name, a drive, both paths.
      {.name = "DefaultFileNameChanged", .change = R"(F6 F0 "b:report.txt" CR)", .back = "RETURN"},
      {.name = "ValidDriveSwitched", .change = "F6 F1 b", .back = "RETURN RETURN"},
      {.name = "HelpPathChanged", .change = R"(F6 F2 y "h" CR)", .back = "RETURN"},
      {.name = "MacroPathChanged", .change = R"(F6 F3 y "m" CR)", .back = "RETURN"},

      // Numeric: a field of each kind of page, both files.
      {.name = "CharacterParameterChanged",
       .change = R"(F7 F0 F0 ESC "41")",
       .back = "RETURN RETURN RETURN RETURN"},
      {.name = "ByteParameterChanged",
       .change = R"(F7 F1 F1 "5" CR)",
       .back = "RETURN RETURN RETURN RETURN"},
      {.name = "WordParameterChanged",
       .change = R"(F7 F2 F1 "5" CR)",
       .back = "RETURN RETURN RETURN"},
      {.name = "BytesAndCharactersRestored",
       .change = R"(F7 F4 "R.SAV" CR)",
       .back = "RETURN",
       .files = {{"R.SAV", filled(75, 0x80)}}},
      {.name = "WordParametersRestored",
       .change = R"(F7 F6 "R.SAV" CR)",
       .back = "RETURN",
       .files = {{"R.SAV", filled(21, 0x30)}}},

      // Printer: a standard sequence grown and one retyped in its length, a user sequence, a
      // printer type, every change of a map buffer, the four files.
      {.name = "StandardSequenceChanged",
       .change = R"(F8 F0 "5" CR F1 "abc" CR)",
       .back = "RETURN RETURN"},
      {.name = "StandardSequenceRetypedInItsLength",
       .change = R"(F8 F0 "0" CR F1 x CR)",
       .back = "RETURN RETURN",
       .before = "F8 F6 F3 RETURN RETURN"},
      {.name = "UserSequenceChanged", .change = R"(F8 F2 "0" CR "12345" CR)", .back = "RETURN"},
      {.name = "PrinterTypeSet", .change = "F8 F6 F3", .back = "RETURN RETURN"},
      {.name = "MapBufferCreatedWithAnEntry",
       .change = R"(F8 F4 "12" CR A "x" CR)",
       .back = "RETURN"},
      {.name = "MapBufferCreatedEmpty", .change = R"(F8 F4 "4" CR ^C)", .back = "RETURN"},
      {.name = "MapEntryAdded",
       .change = R"(F8 F4 "12" CR B "y" CR)",
       .back = "RETURN",
       .before = R"(F8 F4 "12" CR A "x" CR RETURN)"},
      {.name = "MapEntryChanged",
       .change = R"(F8 F4 "12" CR A "z" CR)",
       .back = "RETURN",
       .before = R"(F8 F4 "12" CR A "x" CR RETURN)"},
      {.name = "MapEntryRemoved",
       .change = R"(F8 F4 "12" CR A CR)",
       .back = "RETURN",
       .before = R"(F8 F4 "12" CR A "x" CR RETURN)"},
      {.name = "StandardSequencesRestored",
       .change = R"(F8 F7 F1 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", [] {
                    Bytes alternating(57);
                    for (std::size_t i = 0; i < alternating.size(); ++i) {
                      alternating[i] = static_cast<std::uint8_t>(i % 2);
                    }
                    return alternating;
                  }()}}},
      {.name = "UserSequencesRestored",
       .change = R"(F8 F7 F3 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", {3, 1, 2, 3, 0, 1, 4}}}},
      {.name = "MapBuffersRestored",
       .change = R"(F8 F7 F5 "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", {0x02, 0x03, 0x00, 'q', 0x01, 'Q', 0xFF}}}},
      {.name = "MapBufferRestored",
       .change = R"(F8 F7 F7 "5" CR "R.SAV" CR)",
       .back = "RETURN RETURN",
       .files = {{"R.SAV", {'a', 0x01, 'A'}}}},

      // Autoexec: the macro built in, changed and taken out, the external search both ways.
      {.name = "InternalAutoexecBuilt",
       .change = "F9 F0 CR",
       .back = "RETURN",
       .files = {{"AUTOEXEC.MAC", filled(30, 'm')}}},
      {.name = "InternalAutoexecChanged",
       .change = R"(F9 F1 "SHORT.MAC" CR)",
       .back = "RETURN",
       .before = "F9 F0 CR RETURN",
       .files = {{"AUTOEXEC.MAC", filled(30, 'm')}, {"SHORT.MAC", filled(10, 's')}}},
      {.name = "InternalAutoexecRemoved",
       .change = "F9 F0",
       .back = "RETURN",
       .before = "F9 F0 CR RETURN",
       .files = {{"AUTOEXEC.MAC", filled(30, 'm')}}},
      {.name = "ExternalAutoexecInhibited", .change = "F9 F1", .back = "RETURN"},
      {.name = "ExternalAutoexecSearchedAgain",
       .change = "F9 F2",
       .back = "RETURN",
       .before = "F9 F0 CR F2 RETURN",
       .files = {{"AUTOEXEC.MAC", filled(30, 'm')}}},

      // Status: a command created, its overlay edited, an entry added, changed and deleted,
      // one command and the whole table from files.
      {.name = "StatusCommandCreated", .change = R"(F10 F2 "5" CR y n n)", .back = "RETURN"},
      {.name = "StatusOverlayEdited",
       .change = R"(F10 F2 "1" CR y A RETURN)",
       .back = "RETURN n RETURN"},
      {.name = "StatusEntryAdded",
       .change = R"(F10 F2 "1" CR n RETURN y F3 "13" CR "7" CR)",
       .back = "RETURN n RETURN"},
      {.name = "StatusEntryChanged",
       .change = R"(F10 F2 "1" CR n F1 n F8 "20" CR "200" CR)",
       .back = "RETURN n RETURN"},
      {.name = "StatusEntryDeleted",
       .change = R"(F10 F2 "1" CR n F0 y)",
       .back = "RETURN n RETURN"},
      {.name = "StatusCommandRestored",
       .change = R"(F10 F4 "1" CR "R.SAV" CR)",
       .back = "RETURN",
       .files = {{"R.SAV", status_body("ONE")}}},
      {.name = "StatusCommandsRestored",
       .change = R"(F10 F6 "R.SAV" CR)",
       .back = "RETURN",
       .files = {{"R.SAV", joined({{7}, status_body("SEVEN"), {0xFF}})}}},
  };
  return rows;
}

std::vector<Row> without_change(std::vector<Row> rows) {
  for (Row& row : rows) row.changes = false;
  return rows;
}

// Entries cancelled or refused, files saved, and screens only looked at: none of them changes the
// configuration, so none may ask.
const std::vector<Row>& no_change_rows() {
  static const std::vector<Row> rows = without_change({
      {.name = "FlagPagesLookedAt",
       .change = "F0 F0 RETURN RETURN RETURN RETURN RETURN",
       .back = "RETURN"},
      {.name = "FlagsSaved", .change = R"(F0 F1 "S.SAV" CR)", .back = "RETURN"},
      {.name = "ChangeSavedWithF12",
       .change = "F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN F12"},
      {.name = "ColourPairRefused", .change = R"(F1 F0 "0")", .back = "RETURN"},
      {.name = "EntryColoursQuestionDeclined", .change = "F1 n", .before = "F1 F8"},
      {.name = "DisplayValueRefused", .change = R"(F2 F0 F1 "x" CR)", .back = "RETURN RETURN"},
      {.name = "KeyNumberAborted", .change = "F3 F5 F0 CR", .back = "RETURN"},
      {.name = "TextKeyRefused", .change = "F3 F7 x", .back = "RETURN"},
      {.name = "UserKeyNotSet", .change = "F3 F9 ~ n", .back = "RETURN"},
      {.name = "KeysSaved", .change = R"(F3 F10 F0 "S.SAV" CR)", .back = "RETURN RETURN"},
      {.name = "LargeFontDeclined", .change = "F4 F8 A x RETURN n", .back = "RETURN"},
      {.name = "SmallFontsUntouched",
       .change = "F4 F9 RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN RETURN "
                 "RETURN RETURN RETURN RETURN RETURN RETURN",
       .back = "RETURN"},
      {.name = "AltcharFileMissing", .change = R"(F4 F2 "NONE.CHR" CR)", .back = "RETURN"},
      {.name = "FontTablesSaved", .change = R"(F4 F11 F0 "S.SAV" CR)", .back = "RETURN RETURN"},
      {.name = "CommandsListed", .change = "F5 F0 P x", .back = "RETURN"},
      {.name = "NewCommandNumberRefused", .change = R"(F5 F2 "NEWONE" CR CR)", .back = "RETURN"},
      {.name = "RenameCancelled", .change = R"(F5 F2 "QUIT" CR F0 CR)", .back = "RETURN"},
      {.name = "LowerCaseNameRefused",
       .change = R"(F5 F2 "QUIT" CR F0 "quit" CR)",
       .back = "RETURN"},
      {.name = "CommandsSaved", .change = R"(F5 F3 "S.SAV" CR)", .back = "RETURN"},
      {.name = "PathChangeDeclined", .change = "F6 F2 n", .back = "RETURN"},
      {.name = "EmptyDefaultName", .change = "F6 F0 CR", .back = "RETURN"},
      {.name = "ByteParameterOutOfRange",
       .change = R"(F7 F1 F1 "256" CR)",
       .back = "RETURN RETURN RETURN RETURN"},
      {.name = "CharacterEntryBrokenOff",
       .change = "F7 F0 F4 ^C",
       .back = "RETURN RETURN RETURN RETURN"},
      {.name = "MapBufferNumberRefused", .change = R"(F8 F4 "17" CR)", .back = "RETURN"},
      {.name = "SequenceEditCancelled", .change = R"(F8 F2 "0" CR "XY" ^C)", .back = "RETURN"},
      {.name = "PrinterFilesSaved", .change = R"(F8 F7 F0 "S.SAV" CR)", .back = "RETURN RETURN"},
      {.name = "AutoexecFileMissing", .change = R"(F9 F0 "NONE.MAC" CR)", .back = "RETURN"},
      {.name = "StatusNumberRefused", .change = R"(F10 F2 "101" CR)", .back = "RETURN"},
      {.name = "StatusCreationDeclined", .change = R"(F10 F2 "5" CR n)", .back = "RETURN"},
      {.name = "StatusEntryOutOfRange",
       .change = R"(F10 F2 "1" CR n F2 n F2 "96" CR)",
       .back = "RETURN n RETURN"},
      {.name = "StatusCommandsSaved", .change = R"(F10 F5 "S.SAV" CR)", .back = "RETURN"},
  });
  return rows;
}

// Types a row's keys; a fault in them is the row's own.
void type(Scenario& s, std::string_view script) {
  const auto parsed = parse_key_script(script);
  if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
    ADD_FAILURE() << format_key_script_error("the row's keys", *error);
    return;
  }
  for (const ScriptKey& typed : std::get<std::vector<ScriptKey>>(parsed)) {
    if (typed.is_break) {
      s.ctrl_c();
    } else {
      s.key(typed.code);
    }
  }
}

// The row's files on the drive, and the QV.EXE its earlier keys saved.
void prepare(Scenario& s, const Row& row) {
  for (const DriveFile& file : row.files) s.write_file(file.name, file.bytes);
  if (std::string_view(row.before).empty()) return;
  Scenario earlier;
  for (const DriveFile& file : row.files) earlier.write_file(file.name, file.bytes);
  earlier.start();
  type(earlier, row.before);
  earlier.key(key::f(12)).key(key::ret);
  ASSERT_EQ(earlier.run(), exit_status::normal) << "the earlier keys: " << row.before;
  ASSERT_NE(earlier.read_file("QV.EXE"), earlier.original()) << "the earlier keys saved nothing";
  s.write_file("QV.EXE", earlier.read_file("QV.EXE"));
}

bool shows_main_menu(const VirtualTerminal& screen) {
  return test::contains(screen.screen_text(), "Quorvel Version 2.03 Configuration");
}

class UnsavedChanges : public testing::TestWithParam<Row> {};

// The change, back to the main menu, RETURN: a change is asked about on a cleared screen, and
// nothing else is.
TEST_P(UnsavedChanges, ExitQuestion) {
  const Row& row = GetParam();
  Scenario s;
  ASSERT_NO_FATAL_FAILURE(prepare(s, row));
  s.start();
  type(s, row.change);
  type(s, row.back);
  const std::size_t leaving = s.device().keys_left();
  s.key(key::ret);
  const int status = s.run();

  ASSERT_GT(s.device().screens_kept(), leaving) << "the program ended before the keys did";
  ASSERT_TRUE(shows_main_menu(s.at_key(leaving))) << "the keys back did not reach the main menu:\n"
                                                  << s.text_at_key(leaving);
  if (row.changes) {
    ASSERT_GT(s.device().screens_kept(), leaving + 1) << "RETURN left without a question";
    EXPECT_EQ(s.at_key(leaving + 1).row_trimmed(1), test::exit_question);
    EXPECT_EQ(status, exit_status::changes_lost);
  } else {
    EXPECT_EQ(status, exit_status::normal);
    EXPECT_FALSE(test::contains(s.device().output_text(), test::exit_question));
  }
}

// The input ends right after the change, wherever it leaves the program: status 3 and QV.EXE as
// it was after a change, status 0 without one.
TEST_P(UnsavedChanges, EndOfInputStatus) {
  const Row& row = GetParam();
  Scenario s;
  ASSERT_NO_FATAL_FAILURE(prepare(s, row));
  const Bytes loaded = s.read_file("QV.EXE");
  s.start();
  type(s, row.change);
  const int status = s.run();
  if (row.changes) {
    EXPECT_EQ(status, exit_status::changes_lost);
    EXPECT_EQ(s.read_file("QV.EXE"), loaded) << "the change was written";
  } else {
    EXPECT_EQ(status, exit_status::normal);
  }
}

std::string row_name(const testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Change, UnsavedChanges, testing::ValuesIn(change_rows()), row_name);
INSTANTIATE_TEST_SUITE_P(NoChange, UnsavedChanges, testing::ValuesIn(no_change_rows()), row_name);

}  // namespace
}  // namespace qv
