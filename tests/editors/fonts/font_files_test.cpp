/*
 * Drives the font files menu of the whole program with scripted keys and checks the saved files,
 * the screens and the raw terminal output. A scenario first gets its files, areas and faults, then
 * its keys with marks between them, and then run() plays the session. Only after that are the
 * marked screens and the files read. Restores are checked by saving the configuration and reading
 * the areas out of QV.EXE, and refusals by their text and, in most tests, by what QV.EXE still
 * holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "editors/fonts/font_fixture.h"
#include "platform/device/key_codes.h"
#include "shell/program.h"

namespace qv {
namespace {

using namespace test::fonts;
using test::Scenario;

// Offsets within EDAT, not positions in QV.EXE: edat_run takes them together with the length, 80
// bytes for this table and 256 for the attribute table.
constexpr std::uint16_t small_font = 0x12B0;
constexpr std::uint16_t attribute_table = 0x0A80;

// The keys from the main menu into the font files menu.
Scenario& files_menu(Scenario& s) {
  // This also starts the session, so each test prepares its files, areas and faults before calling
  // it.
  s.start().key(key::f(4)).key(key::f(11));
  return s;
}

// Leaves the files menu and the font menu, saves, ends.
void save_from_files_menu(Scenario& s) {
  // This RETURN only goes back to the font menu; the first key of save_and_leave then leaves that
  // one.
  s.key(key::ret);
  save_and_leave(s);
}

// Builds one auxiliary buffer as the area stores it: number, record count, then the 10-byte
// records. buffer_of(3, {0x41}) gives 3, 1, 0x41 and nine rows, 12 bytes in all. The 0xFF that
// closes the area is left to the caller, so that several buffers can be joined first.
Bytes buffer_of(std::uint8_t number, std::initializer_list<std::uint8_t> codes) {
  Bytes b{number, static_cast<std::uint8_t>(codes.size())};
  for (const std::uint8_t c : codes) {
    // The code is repeated in the first two rows, so records of different codes also differ in
    // their glyphs and a mix-up shows in the comparison.
    const Bytes r = record(c, glyph_of({c, c}));
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

TEST(FontFiles, SavesEachTableAsItsRegion) {
  Scenario s;
  // A bare RETURN at a file prompt accepts the name in the angle brackets. Each restore key is six
  // above its save key: F0 saves the replacements and F6 restores them.
  files_menu(s).mark("files menu").key(key::f(0)).mark("save prompt").keys("\r");
  s.key(key::f(4)).keys("\r").key(key::f(3)).keys("\r");
  s.key(key::f(2)).keys("\r").key(key::f(5)).keys("\r").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("files menu").row_trimmed(1),
            "F0    Save Font Replacements        F6    Restore Font "
            "Replacements");
  EXPECT_EQ(s.at("files menu").row_trimmed(8), "RETURN  Return To Main Menu");
  EXPECT_EQ(s.at("save prompt").row_trimmed(12),
            "Enter File Name For Saving Font Replacements: <A:QVFONTR.SAV>");
  EXPECT_EQ(s.read_file("QVFONTR.SAV"), area_of(s, s.original(), edat::Area::font_replacements));
  // A large font list without entries still has its closing 0, so the file is one byte long. An
  // empty auxiliary buffer, in contrast, saves an empty file.
  EXPECT_EQ(s.read_file("QVLFONT.SAV"), Bytes{0});
  EXPECT_EQ(s.read_file("QVSFONT.SAV"), edat_run(s, s.original(), small_font, 80));
  EXPECT_EQ(s.read_file("QVFONTSP.SAV"), edat_run(s, s.original(), 0x1493, 135));
  EXPECT_EQ(s.read_file("QVFONTAT.SAV"), edat_run(s, s.original(), attribute_table, 256));
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(FontFiles, RestoresAreasAsTheFilesHoldThem) {
  Scenario s;
  // A large font record takes 19 bytes: the 10 from record() are padded with nine of 0x5A. With
  // the closing 0 the area is 20 bytes, which the restore of a lone 0 must shrink to one.
  Bytes large = record(0x41, Glyph{});
  large.resize(19, 0x5A);
  large.push_back(0);
  set_area(s, edat::Area::large_fonts, large);
  s.write_file("QVLFONT.SAV", {0});
  // A replacement list has one byte ahead of its first record and a 0 behind its last, so this
  // file is 1 + 10 + 1 = 12 bytes.
  Bytes replacements{0};
  const Bytes a = record(0x41, glyph_of({1, 2, 3}));
  replacements.insert(replacements.end(), a.begin(), a.end());
  replacements.push_back(0);
  s.write_file("QVFONTR.SAV", replacements);
  Bytes table(256, 4);
  s.write_file("QVFONTAT.SAV", table);
  files_menu(s).key(key::f(10)).keys("\r").key(key::f(6)).keys("\r").key(key::f(11)).keys("\r");
  save_from_files_menu(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const Bytes saved = s.read_file("QV.EXE");
  EXPECT_EQ(area_of(s, saved, edat::Area::large_fonts), Bytes{0});
  EXPECT_EQ(area_of(s, saved, edat::Area::font_replacements), replacements);
  // The attribute table is read at its fixed offset, so this also shows that resizing the two
  // areas did not shift it.
  EXPECT_EQ(edat_run(s, saved, attribute_table, 256), table);
}

TEST(FontFiles, FixedTablesRefuseFilesOfAnotherLength) {
  Scenario s;
  // The tables are 80 and 135 bytes long, so one file is a byte short and the other a byte too
  // long.
  s.write_file("QVSFONT.SAV", Bytes(79, 0x0F));
  s.write_file("QVFONTSP.SAV", Bytes(136, 0xFF));
  files_menu(s).key(key::f(9)).keys("\r").mark("small refused").key(key::f(8)).keys("\r");
  s.mark("special refused").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("small refused").row_trimmed(1), "Error Restoring Small Font Table");
  EXPECT_EQ(s.at("small refused").row_attributes(1)[0], 'r');
  EXPECT_EQ(s.at("special refused").row_trimmed(1), "Error Restoring Special Fonts");
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(FontFiles, AReadCutShortGivesThePossiblyFatalText) {
  Scenario s;
  s.write_file("QVFONTR.SAV", Bytes(22, 0));
  s.faults().read_short("QVFONTR.SAV", 5);
  files_menu(s).key(key::f(6)).keys("\r").mark("refused");
  s.key(key::ret).key(key::ret).key(key::ret).keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("refused").row_trimmed(1), "Possibly Fatla Error Restoring Font Replacements");
  // The session ends without the save key, so this compares what is on disk, not what the cut read
  // left in memory.
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::font_replacements),
            area_of(s, s.original(), edat::Area::font_replacements));
}

// A failed save of a whole table writes its words after a clear, without a bell or reverse; a
// buffer's goes to the error line.
TEST(FontFiles, AFailedSaveOfATableIsPlainAndOfABufferOnTheErrorLine) {
  Scenario s;
  // Buffer 3 has to exist, or F1 would stop at its number and never reach the failing write.
  Bytes buffers = buffer_of(3, {0x41});
  buffers.push_back(0xFF);
  set_area(s, edat::Area::auxiliary_fonts, buffers);
  s.faults().fail_writes(true);
  files_menu(s).key(key::f(2)).keys("\r").mark("special").key(key::f(4)).keys("\r");
  s.mark("large").key(key::f(1)).keys("3\r").keys("\r").mark("buffer");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("special").row_trimmed(1), "Error Saving Special Fonts");
  EXPECT_EQ(s.at("special").row_attributes(1)[0], ' ');
  EXPECT_EQ(s.at("large").row_trimmed(1), "Error Saving Large Font Table");
  EXPECT_EQ(s.at("buffer").row_trimmed(1), "Error Saving Font Table");
  EXPECT_EQ(s.at("buffer").row_attributes(1)[0], 'r');
  const std::string out = s.device().output_text();
  // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
  // and E is one. The raw output is searched since a marked screen shows neither the clear nor a
  // missing bell.
  EXPECT_TRUE(contains(out,
                       "<A:QVFONTSP.SAV> \x1b"
                       "EError Saving Special Fonts\r\n\n"));
  EXPECT_TRUE(contains(out,
                       "<A:QVLFONT.SAV> \x1b"
                       "EError Saving Large Font Table\r\n\n"));
  // Here the bell and ESC p, which turns reverse on, come before the words. The p is no hex digit,
  // so it needs no split.
  EXPECT_TRUE(contains(out,
                       "<A:QVFONTA.3> \x1b"
                       "E\a\x1b"
                       "E\x1bpError Saving Font Table"));
}

// A file the executable has no room for is refused with the common words, as in every editor.
TEST(FontFiles, ARestoreThatDoesNotFitSaysSo) {
  Scenario s;
  // 70000 is more than a 16-bit length can hold. Cut to 16 bits it would read 4464, which might
  // seem to fit.
  s.write_file("QVLFONT.SAV", Bytes(70000, 0));
  s.write_file("QVFONTR.SAV", Bytes(70000, 0));
  files_menu(s).key(key::f(10)).keys("\r").mark("large").key(key::f(6)).keys("\r");
  s.mark("replacements").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("large").row_trimmed(1), "Not Enough Room In QV.EXE For This Change");
  EXPECT_EQ(s.at("replacements").row_trimmed(1), "Not Enough Room In QV.EXE For This Change");
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(FontFiles, BufferFilesAreNamedByTheBufferNumber) {
  Scenario s;
  Bytes buffers = buffer_of(3, {0x41, 0x42});
  const Bytes twelve = buffer_of(12, {});
  buffers.insert(buffers.end(), twelve.begin(), twelve.end());
  buffers.push_back(0xFF);
  set_area(s, edat::Area::auxiliary_fonts, buffers);
  files_menu(s).key(key::f(1)).keys("3\r").keys("\r");
  // The name typed for buffer 12 stays as the proposal for the next save, while the extension
  // follows the buffer number: the prompt for buffer 3 then offers MYFONT.3. The order of these
  // saves therefore matters.
  s.key(key::f(1)).keys("12\r").keys("MYFONT\r").key(key::f(1)).keys("3\r").keys("\r");
  // A missing or invalid number is refused before the file prompt, so no file name follows these
  // three entries.
  s.key(key::f(1)).keys("5\r").mark("missing").key(key::f(1)).keys("17\r").mark("17 refused");
  s.key(key::f(1)).keys("0\r").mark("0 refused").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const std::string out = s.device().output_text();
  EXPECT_TRUE(contains(out, "\r\n\nEnter A Font Buffer Number (1-16): "));
  EXPECT_TRUE(contains(out, "Enter File Name For Saving Auxiliary Font Buffer: <A:QVFONTA.3> "));
  EXPECT_TRUE(contains(out, "Enter File Name For Saving Auxiliary Font Buffer: <A:QVFONTA.12> "));
  EXPECT_TRUE(contains(out, "Enter File Name For Saving Auxiliary Font Buffer: <A:MYFONT.3> "));
  // Skips the number and the count and takes two records of 10 bytes: a buffer file holds records
  // only.
  Bytes records(buffers.begin() + 2, buffers.begin() + 22);
  EXPECT_EQ(s.read_file("QVFONTA.3"), records);
  EXPECT_EQ(s.read_file("MYFONT.12"), Bytes{}) << "an empty buffer saves an empty file";
  EXPECT_EQ(s.read_file("MYFONT.3"), records);
  EXPECT_EQ(s.at("missing").row_trimmed(1), "Font Table Number 5 Does Not Exist");
  EXPECT_EQ(s.at("missing").row_attributes(1)[0], 'r');
  EXPECT_EQ(s.at("17 refused").row_trimmed(1), "Invalid Value");
  EXPECT_EQ(s.at("0 refused").row_trimmed(1), "Invalid Value");
  EXPECT_FALSE(s.file_exists("QVFONTA.17"));
  EXPECT_FALSE(s.file_exists("QVFONTA.0"));
}

TEST(FontFiles, BufferRestoreCreatesTheBufferAndSetsItsCount) {
  Scenario s;
  set_area(s, edat::Area::auxiliary_fonts, [] {
    Bytes b = buffer_of(3, {0x41});
    b.push_back(0xFF);
    return b;
  }());
  Bytes file;
  // Five bare records, 50 bytes: the restore has to work out the count 5 from the length.
  for (const std::uint8_t c : {0x50, 0x51, 0x52, 0x53, 0x54}) {
    const Bytes r = record(c, glyph_of({c}));
    file.insert(file.end(), r.begin(), r.end());
  }
  s.write_file("QVFONTA.9", file);
  s.write_file("SHORT.3", Bytes(file.begin(), file.begin() + 20));
  // Buffer 9 is not in the area and must be created, while buffer 3 exists and has its one record
  // replaced by two. SHORT is typed without an extension and finds SHORT.3.
  files_menu(s).key(key::f(7)).keys("9\r").keys("\r").key(key::f(7)).keys("3\r").keys("SHORT\r");
  save_from_files_menu(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_TRUE(contains(s.device().output_text(), "\r\n\nCreating New Font Buffer\r\n\n"));
  // First and last find agree only if the text appears once, so restoring the existing buffer 3
  // did not announce a new one.
  EXPECT_EQ(s.device().output_text().find("Creating"), s.device().output_text().rfind("Creating"));
  Bytes expected{3, 2};
  expected.insert(expected.end(), file.begin(), file.begin() + 20);
  expected.insert(expected.end(), {9, 5});
  expected.insert(expected.end(), file.begin(), file.end());
  expected.push_back(0xFF);
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::auxiliary_fonts), expected);
}

// A buffer holds whole 10-byte records, at most 255 of them: any other file is refused before it
// is read, and no buffer is created for it.
TEST(FontFiles, BufferRestoreRefusesFilesThatDoNotFitABuffer) {
  // 55 is no multiple of 10, 2560 would be 256 records, one more than the count byte can hold, and
  // 9 is less than one record.
  for (const std::size_t length : {std::size_t{55}, std::size_t{2560}, std::size_t{9}}) {
    demo::Options room;
    room.edat_index = 6000;
    Scenario s(room);
    s.write_file("QVFONTA.4", Bytes(length, 0x20));
    files_menu(s).key(key::f(7)).keys("4\r").keys("\r").mark("refused");
    s.key(key::ret).key(key::ret);
    EXPECT_EQ(s.run(), exit_status::normal) << length << ": nothing was changed";
    EXPECT_EQ(s.at("refused").row_trimmed(1), "Error Restoring Font Table") << length;
    EXPECT_EQ(s.read_file("QV.EXE"), s.original());
  }
  // The full file runs with the same options as the refused ones, so its acceptance rests on the
  // file and not on the room.
  demo::Options room;
  room.edat_index = 6000;
  Scenario s(room);
  Bytes full;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int k = 1; k <= 255; ++k) {
    const Bytes r = record(static_cast<std::uint8_t>(k), Glyph{});
    full.insert(full.end(), r.begin(), r.end());
  }
  s.write_file("QVFONTA.4", full);
  files_menu(s).key(key::f(7)).keys("4\r").keys("\r");
  save_from_files_menu(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  Bytes expected{4, 255};
  expected.insert(expected.end(), full.begin(), full.end());
  expected.push_back(0xFF);
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::auxiliary_fonts), expected);
}

// The refusal gives the image back byte for byte: a save after it writes exactly what a save
// without it writes. Taking the created buffer out again would leave the growth's traces in the
// header's size fields and behind the region.
TEST(FontFiles, ARefusedBufferFileLeavesNothingForASaveToWrite) {
  // The yardstick is a file that went through a save, not the original, so anything an ordinary
  // save changes is the same on both sides.
  Scenario plain;
  plain.start().key(key::f(12)).key(key::ret);
  ASSERT_EQ(plain.run(), exit_status::normal);
  Scenario s;
  s.write_file("QVFONTA.4", Bytes(55, 0x20));
  files_menu(s).key(key::f(7)).keys("4\r").keys("\r");
  save_from_files_menu(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.read_file("QV.EXE"), plain.read_file("QV.EXE"));
}

// What a restore may bring: a list without its closing 0, a count beyond the area. The displays
// and editors show what is sound and never read past the area.
TEST(FontFiles, MalformedAreasAreShownAsFarAsTheyAreSound) {
  Scenario s;
  // display_at needs the display planes kept at the marks; tests that read only text rows do
  // without this.
  s.device().keep_displays(true);
  Bytes open{0};
  const Bytes a = record(0x41, glyph_of({7, 7, 7}));
  open.insert(open.end(), a.begin(), a.end());
  // Three bytes of a record for 0x42, with neither its other seven bytes nor a closing 0 behind
  // them.
  open.insert(open.end(), {0x42, 1, 2});
  s.write_file("OPEN.SAV", open);
  set_area(s, edat::Area::auxiliary_fonts, [] {
    // The count claims 200 records, 2000 bytes, but a single record follows and no 0xFF closes the
    // area. The display must report 1.
    Bytes b{3, 200};
    const Bytes r = record(0x43, glyph_of({5, 5}));
    b.insert(b.end(), r.begin(), r.end());
    return b;
  }());
  // Four bytes of a 19-byte record, so no large font is counted.
  s.write_file("LARGE.SAV", {0x41, 1, 2, 3});
  files_menu(s).key(key::f(6)).keys("OPEN.SAV\r").key(key::f(10)).keys("LARGE.SAV\r");
  s.key(key::ret).key(key::f(0)).mark("table").keys("x").key(key::f(5)).keys("3\r").mark("buffer");
  // B is 0x42, the code of the cut record, so this adds a glyph just where the list breaks off.
  s.keys("x").key(key::f(3)).mark("large").key(key::f(1)).keys("B").keys("x").key(key::ret);
  s.keys("y").mark("added");
  s.key(key::f(8)).keys("A").keys("x").key(key::ret).keys("n");
  s.key(key::ret).key(key::ret).keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("table").row_trimmed(19), "Push Any Key To Continue");
  EXPECT_EQ(cell_glyph(s.display_at("table"), 4, 2), glyph_of({7, 7, 7}));
  EXPECT_TRUE(caret_in(s.display_at("table"), 5, 2));
  EXPECT_FALSE(caret_in(s.display_at("table"), 5, 4)) << "the cut record is no record";
  EXPECT_EQ(s.at("buffer").row_trimmed(17), "1 Replacement Fonts Found In Font Buffer Number 3");
  EXPECT_EQ(cell_glyph(s.display_at("buffer"), 4, 6), glyph_of({5, 5}));
  EXPECT_EQ(s.at("large").row_trimmed(1), "0 Large Fonts Found");
  EXPECT_EQ(s.at("added").row_trimmed(1), "Replacement Font Added");
}

}  // namespace
}  // namespace qv
