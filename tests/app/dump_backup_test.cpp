// A dump is a backup: whatever the dump of a file that loads writes, --apply puts back onto any
// other copy, of any shape the generator makes and whatever restores left in it, so that the
// copy then has exactly that configuration. Only room stops it, and then nothing is written.
// The JSON of the dump does the same, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/config_text.h"
#include "demo_exe/demo_exe.h"
#include "editors/editor_list.h"
#include "editors/fonts/font_layout.h"
#include "editors/keyboard/user_keys.h"
#include "image/area_table.h"
#include "platform/os/host_file_system.h"
#include "program_folder.h"
#include "shell/target_file.h"
#include "support/editor_ownership.h"
#include "support/field_bytes.h"
#include "support/image_fixture.h"
#include "support/text.h"

namespace qv {
namespace {

class DumpBackup : public test::ProgramFolder {
 protected:
  // A file of the folder and its dump, as text and as JSON.
  struct Copy {
    std::string name;
    std::string dump;
    std::string json;
  };

  Copy made(const std::string& name, const std::string& bytes) {
    write(name, bytes);
    const auto dump = qvconfig({"--dump", name});
    EXPECT_EQ(dump.status, 0) << name << ": " << dump.err;
    const auto json = qvconfig({"--dump=json", name});
    EXPECT_EQ(json.status, 0) << name << ": " << json.err;
    return {name, dump.out, json.out};
  }

  // The JSON of A's dump onto another fresh copy of B ends as its text did: the same status,
  // the same bytes.
  void expect_json_restores_as_text(const Copy& a, const std::string& b_bytes, int text_status,
                                    const std::string& text_result) {
    write("JSON.EXE", b_bytes);
    write("dump.json", a.json);
    const auto applied = qvconfig({"--apply", "dump.json", "JSON.EXE"});
    EXPECT_EQ(applied.status, text_status) << applied.err;
    EXPECT_TRUE(read("JSON.EXE") == text_result) << "the JSON gives other bytes than the text";
  }

  // The dump of A applied onto a fresh copy of B: taken, and B's dump is then A's, byte for byte
  // (a dump does not name its file); or refused for want of room, and B not written.
  void expect_restores(const Copy& a, const Copy& b, const std::string& b_bytes) {
    SCOPED_TRACE(a.name + " onto " + b.name);
    write("TARGET.EXE", b_bytes);
    write("dump.txt", a.dump);
    const auto applied = qvconfig({"--apply", "dump.txt", "TARGET.EXE"});
    expect_json_restores_as_text(a, b_bytes, applied.status, read("TARGET.EXE"));
    if (applied.status != 0 && test::contains(applied.err, "Not Enough Room In QV.EXE")) {
      EXPECT_EQ(read("TARGET.EXE"), b_bytes) << "a refusal writes nothing";
      ++refused_for_room;
      return;
    }
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(qvconfig({"--dump", "TARGET.EXE"}).out, a.dump);
  }

  // The image a file of the folder loads as.
  ConfigImage image_of(const std::string& name) {
    ConfigImage image;
    const auto opened = HostFileSystem::open_path(folder / name);
    EXPECT_TRUE(opened && !read_image(*opened, image)) << name;
    return image;
  }

  int refused_for_room = 0;
};

// The areas whose records the editors show (the two unused ones belong to no field), and for
// each the bytes a hostile restore may leave: random bytes, and the delivered records with a few
// bytes turned.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> hostile_files() {
  const demo::Options delivered;
  const std::vector<std::uint8_t> original = demo::make_demo_exe(delivered);
  std::mt19937 random(19);
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  for (std::size_t a = 0; a < edat::areas; ++a) {
    const auto area = static_cast<edat::Area>(a);
    if (area == edat::Area::unused_8 || area == edat::Area::unused_15) continue;
    for (int kind = 0; kind < 3; ++kind) {
      Configuration config = test::load_image(delivered);
      const auto old = area_bytes(std::as_const(config.image), area);
      std::vector<std::uint8_t> bytes(old.begin(), old.end());
      if (kind == 0) {
        bytes.resize(1 + random() % 300);
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
      } else {
        for (int k = 0; k < 3 * kind && !bytes.empty(); ++k) {
          bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
      }
      if (!replace_area(config, area, bytes)) continue;
      files.emplace_back("A" + std::to_string(a) + "K" + std::to_string(kind) + ".EXE",
                         test::saved_file(config, original));
    }
  }
  // The two tables of EDAT's fixed part that a restore fills with whatever its file holds: the
  // font attribute table and the user key list.
  for (const auto& [name, offset, length] :
       {std::tuple{"ATTRIB.EXE", fonts::attribute_table_offset, fonts::attribute_entries},
        std::tuple{"USERKEYS.EXE", keyboard::user_key_list_offset,
                   std::size_t{keyboard::user_key_list_length}}}) {
    Configuration config = test::load_image(delivered);
    for (std::size_t k = 0; k < length; ++k) {
      config.image.set_byte(static_cast<std::uint16_t>(offset + k),
                            static_cast<std::uint8_t>(random()));
    }
    files.emplace_back(name, test::saved_file(config, original));
  }
  // A macro larger than some copies have room for.
  Configuration config = test::load_image(delivered);
  EXPECT_TRUE(replace_area(config, edat::Area::autoexec, std::vector<std::uint8_t>(6000, 'M')));
  files.emplace_back("BIG.EXE", test::saved_file(config, original));
  return files;
}

TEST_F(DumpBackup, TheDumpOfEveryShapeAndEveryRestoredAreaAppliesOntoEveryOtherCopy) {
  // The shapes of file the generator makes that load: the delivered one, the smallest and a
  // large file, EDAT at another address, and EDAT at the end of the tail, with no room behind
  // its region.
  const std::vector<std::pair<std::string, std::vector<std::string>>> shapes = {
      {"DELIVER.EXE", {}},
      {"SMALL.EXE", {"--size", "20000"}},
      {"LARGE.EXE", {"--size", "400000"}},
      {"ADDRESS.EXE", {"--self-addr", "0x0100"}},
      {"HIGH.EXE", {"--self-addr", "0xC000"}},
      {"FULL.EXE", {"--edat-index", "9733"}},
      {"HEADER.EXE", {"--image-size", "90000"}},
  };
  std::vector<Copy> copies;
  std::vector<std::string> bytes_of;
  for (const auto& [name, options] : shapes) {
    std::vector<std::string> args = {MAKE_DEMO_EXE};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(name);
    const auto generated = test::run_process(args, "", folder);
    ASSERT_EQ(generated.status, 0) << generated.err;
    bytes_of.push_back(read(name));
    copies.push_back(made(name, bytes_of.back()));
  }
  const std::size_t shape_count = copies.size();
  for (const auto& [name, bytes] : hostile_files()) {
    bytes_of.emplace_back(bytes.begin(), bytes.end());
    copies.push_back(made(name, bytes_of.back()));
  }
  ASSERT_GT(copies.size(), shape_count + 30);

  // Every shape onto every copy, and every restored file onto every shape and onto the next
  // restored file (whose area differs).
  for (std::size_t a = 0; a < copies.size(); ++a) {
    for (std::size_t b = 0; b < copies.size(); ++b) {
      const bool next = b == (a + 1 < copies.size() ? a + 1 : shape_count);
      if (a == b || (a >= shape_count && b >= shape_count && !next)) continue;
      expect_restores(copies[a], copies[b], bytes_of[b]);
    }
  }
  // The copy without room behind its region cannot take every larger configuration, and says so.
  EXPECT_GT(refused_for_room, 0);
}

// Copies whose bytes of EDAT's fixed part hold random bytes, as a restore of another copy's
// save files or a change outside the program leaves them: one for each editor's own bytes, and
// two with every editor's.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> random_fixed_parts() {
  const std::vector<std::uint8_t> original = demo::make_demo_exe();
  const std::span<const EditorEntry> editors = editor_list();
  std::mt19937 random(1019);
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  const auto randomised = [&](const test::EditorOwnership& owned, const std::string& name) {
    Configuration config = test::load_image();
    for (std::size_t offset = 0; offset < owned.fixed.size(); ++offset) {
      if (!owned.fixed[offset]) continue;
      config.image.set_byte(static_cast<std::uint16_t>(offset),
                            static_cast<std::uint8_t>(random()));
    }
    files.emplace_back(name, test::saved_file(config, original));
  };
  for (std::size_t e = 0; e < editors.size(); ++e) {
    const test::EditorOwnership owned = test::ownership_of(editors[e]);
    if (std::find(owned.fixed.begin(), owned.fixed.end(), true) == owned.fixed.end()) continue;
    randomised(owned, "FIXED" + std::to_string(e) + ".EXE");
  }
  for (const char* name : {"ALL1.EXE", "ALL2.EXE"}) randomised(test::ownership_of(editors), name);
  return files;
}

// Every such copy's dump onto the delivered file and onto every other copy: taken, the copies
// then dump the same, and every byte of the fixed part that a field shows is the one the dump
// came from (a flag of 05 and one of 01 would both show On if the dump said it in the editor's
// words alone).
TEST_F(DumpBackup, TheDumpOfAnyFixedPartAppliesOntoEveryOtherCopyAndLosesNoByte) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  std::vector<Copy> copies = {made("DELIVER.EXE", original)};
  std::vector<std::string> bytes_of = {original};
  for (const auto& [name, bytes] : random_fixed_parts()) {
    bytes_of.emplace_back(bytes.begin(), bytes.end());
    copies.push_back(made(name, bytes_of.back()));
  }
  ASSERT_GT(copies.size(), 8U);
  for (std::size_t a = 0; a < copies.size(); ++a) {
    const ConfigImage source = image_of(copies[a].name);
    for (std::size_t b = 0; b < copies.size(); ++b) {
      if (a == b) continue;
      expect_restores(copies[a], copies[b], bytes_of[b]);
      const auto lost = test::lost_field_byte(sections, source, image_of("TARGET.EXE"));
      EXPECT_EQ(lost, std::nullopt)
          << copies[a].name << " onto " << copies[b].name << ": EDAT byte " << lost.value_or(0);
    }
  }
  EXPECT_EQ(refused_for_room, 0);
}

// Where the line is drawn in the fixed part: a value only a dump of a copy restored from
// elsewhere writes is taken in a whole dump, and refused in an edit as the editor refuses it.
TEST_F(DumpBackup, AWholeDumpTakesTheFixedPartsStoredBytesThatAnEditIsRefused) {
  struct Case {
    std::string section;
    std::string delivered;
    std::string stored;
    std::string refusal;
  };
  std::string stored_drives = "03 00 00 01";
  for (int d = 4; d < 26; ++d) stored_drives += " 00";
  const std::vector<Case> cases = {
      {"flags", "Tab Character Display = Off", "Tab Character Display = 05 Hex",
       "expected On or Off"},
      {"colours", "Display Color = White on Blue", "Display Color = Black on White",
       "expected a pair this entry takes"},
      {"colours", "Display Color = White on Blue", "Display Color = F1 Hex",
       "expected a foreground and a background colour"},
      {"display", "Main Screen First Line Number = 17", "Main Screen First Line Number = DA Hex",
       "expected a number 1 to 25"},
      {"display", "Main Screen Number of Display Lines = 9",
       "Main Screen Number of Display Lines = 00 Hex", "expected a number 1 to 25"},
      {"disk", "Default File Name = None", "Default File Name = \"re<CR>ort  .<TAB>x \"",
       "expected a name as the editor shows it"},
      {"disk", "Valid Disk Drives = A,B,C", "Valid Disk Drives = " + stored_drives,
       "expected None, or drive letters A to Z"},
      {"disk", "HELP Default Path = \"C:\\QV\\HELP\\\"", "HELP Default Path = \"C:<LF>\"",
       "expected a path of at most 64 printable characters"},
      {"autoexec", "Inhibit External Autoexec = Off", "Inhibit External Autoexec = FF Hex",
       "expected On or Off"},
  };
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  std::vector<test::RefusedText> edits;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::size_t at = dump.find("\n" + c.delivered + "\n");
    ASSERT_NE(at, std::string::npos);
    std::string whole = dump;
    whole.replace(at + 1, c.delivered.size(), c.stored);
    write("QV.EXE", original);
    write("whole.txt", whole);
    const auto applied = qvconfig({"--apply", "whole.txt", "QV.EXE"});
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(qvconfig({"--dump", "QV.EXE"}).out, whole);
    edits.push_back({"[" + c.section + "]\n" + c.stored + "\n", "bad.txt:2: " + c.refusal});
  }
  write("QV.EXE", original);
  test::expect_refused(applying_to({"QV.EXE"}), edits);
}

}  // namespace
}  // namespace qv
