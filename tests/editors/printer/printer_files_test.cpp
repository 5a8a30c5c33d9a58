/*
 * Drives the printer editor with scripted keys: its sequence and map areas are saved to disk files
 * and restored from them, with failures of both, input that ends early and a QV.EXE with almost no
 * room left. A test queues keys and marks, then run() plays them; a mark keeps the screen as it
 * stands at that point of the script, so the checks follow the run. Edits reach QV.EXE only when
 * the script saves on its way out, and saved_region is then compared with the original region plus
 * the areas expected to differ.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "image/area_table.h"
#include "image/flag_block.h"
#include "printer_fixture.h"
#include "shell/program.h"
#include "support/image_fixture.h"

namespace qv::printer_test {
namespace {

// Compared with the whole screen through text_at, so a match also proves that no message stands
// above the menu. After a failure the same text follows the message and two blank lines.
const char* const files_menu =
    "F0    Save Standard Sequences In Disk File\n"
    "F1    Restore Standard Sequences From Disk File\n"
    "F2    Save User Sequences In Disk File\n"
    "F3    Restore User Sequences From Disk File\n"
    "F4    Save All Printer Map Sequences In Disk File\n"
    "F5    Restore All Printer Map Sequences From Disk File\n"
    "F6    Save A Printer Map Sequence Buffer In Disk File\n"
    "F7    Restore A Printer Map Sequence Buffer From Disk File\n"
    "\n"
    "RETURN  Return To Printer Menu";

// A default-constructed directory_iterator is the end, so the distance is the number of entries in
// the scenario's folder.
std::size_t files_in(const Scenario& s) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(s.folder()),
                                                std::filesystem::directory_iterator()));
}

TEST(PrinterFiles, AFreshConfigurationSavesAsDelivered) {
  Scenario s;
  to_printer_menu(s).key(key::f(7));
  s.mark("menu");
  s.key(key::f(0));
  s.mark("standard");
  s.key(key::ret).key(key::f(2));
  s.mark("user");
  s.key(key::ret).key(key::f(4));
  s.mark("maps");
  s.key(key::ret);
  s.mark("after");
  // Three RETURNs lead out of the files menu, the printer menu and the main menu.
  s.key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("menu"), files_menu);
  // Below the menu.
  EXPECT_EQ(s.at("standard").row_trimmed(1), "F0    Save Standard Sequences In Disk File");
  EXPECT_EQ(s.at("standard").row_trimmed(14),
            "Enter File Name For Saving Standard Print Sequences:");
  EXPECT_EQ(s.at("standard").row_trimmed(15), "<A:QVSPRINT.SAV>");
  EXPECT_EQ(s.at("user").row_trimmed(15), "<A:QVUPRINT.SAV>");
  EXPECT_EQ(s.at("maps").row_trimmed(14), "Enter File Name For Saving Printer Map Sequences:");
  EXPECT_EQ(s.at("maps").row_trimmed(15), "<A:QVPMAP.SAV>");
  EXPECT_EQ(s.text_at("after"), files_menu);
  // A sequence is stored as a length byte and its bytes, so 29 empty ones are 29 zeros. The map
  // area without buffers is its end mark 0xFF alone.
  EXPECT_EQ(s.read_file("QVSPRINT.SAV"), Bytes(29, 0x00));
  EXPECT_EQ(s.read_file("QVUPRINT.SAV"), Bytes(30, 0x00));
  EXPECT_EQ(s.read_file("QVPMAP.SAV"), Bytes{0xFF});
  // Writing these files changes nothing in the configuration, so the program ends without asking.
  EXPECT_FALSE(contains(s.device().output_text(), exit_question));
}

TEST(PrinterFiles, RestoringWholeAreasResizesThemAndMovesTheRest) {
  Scenario s;
  Bytes standard(57);
  // The bytes 0, 1, 0, 1 ... 0 still parse as 29 sequences: the first is empty, and the 28 after
  // it have length 1 and the single byte 0, which makes 1 + 28 * 2 = 57 bytes.
  for (std::size_t i = 0; i < standard.size(); ++i) standard[i] = static_cast<std::uint8_t>(i % 2);
  const Bytes user = sequences({{1, 2, 3}, {}, {4}});
  // Buffer 2, size word 3 with the low byte first, one entry giving 'q' the one-byte sequence 'Q',
  // then the end mark.
  const Bytes maps = {0x02, 0x03, 0x00, 'q', 0x01, 'Q', 0xFF};
  s.write_file("QVSPRINT.SAV", standard);
  s.write_file("U.SAV", user);
  s.write_file("M.SAV", maps);
  to_printer_menu(s).key(key::f(7)).key(key::f(1));
  s.mark("standard_prompt");
  // RETURN alone takes the offered name QVSPRINT.SAV; a typed name without an extension, such as
  // U, gets .SAV.
  s.key(key::ret).key(key::f(3));
  s.mark("user_prompt");
  s.keys("U\r").key(key::f(5));
  s.mark("maps_prompt");
  s.keys("M\r").key(key::f(3));
  s.mark("user_again");
  s.ctrl_c();
  s.mark("after_ctrl_c");
  s.key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("standard_prompt").row_trimmed(14),
            "Enter File Name For Restoring Standard Print Sequences:");
  EXPECT_EQ(s.at("user_prompt").row_trimmed(14),
            "Enter File Name For Restoring User Print Swquences:");
  EXPECT_EQ(s.at("maps_prompt").row_trimmed(14),
            "Enter File Name For Restoring Printer Map Swquences:");
  // The name used last is offered next; a Ctrl-C there changes nothing and says nothing.
  EXPECT_EQ(s.at("user_again").row_trimmed(15), "<A:U.SAV>");
  EXPECT_EQ(s.text_at("after_ctrl_c"), files_menu);

  const SavedRegion expected =
      with_area(with_area(with_area(original_region(s), user_area, user), standard_area, standard),
                maps_area, maps);
  EXPECT_EQ(saved_region(s), expected);
  EXPECT_EQ(saved_region(s).lengths[standard_area], 57);
}

TEST(PrinterFiles, OneBufferFilesAreNamedByTheirNumber) {
  Scenario s;
  to_printer_menu(s);
  // After Esc the two digits 08 become the single byte 0x08, while '_' is taken as typed (0x5F),
  // so this entry holds two bytes.
  s.key(key::f(4)).keys("12\r").key('A').key(key::esc).keys("08_\r");
  s.key(key::f(4)).keys("3\r").key('B').keys("b\r");
  s.key(key::f(7)).key(key::f(6));
  s.mark("number");
  s.keys("12\r");
  s.mark("name_12");
  // Only the base name is typed. The buffer number becomes the extension, giving MAPS.12, and the
  // base is kept for the next offer, MAPS.3.
  s.keys("MAPS\r").key(key::f(6)).keys("3\r");
  s.mark("name_3");
  s.key(key::ret).key(key::f(6)).keys("4\r");
  s.mark("absent");
  // RETURN with no number backs out to the menu without a message.
  s.key(key::f(6)).key(key::ret);
  s.mark("empty");
  s.key(key::f(7)).keys("17\r");
  s.mark("refused");
  s.key(key::ret).key(key::ret).key(key::ret).key(key::ret);
  // The two buffers made here were never saved to QV.EXE, and the exit status reports that.
  EXPECT_EQ(s.run(), exit_status::changes_lost);
  EXPECT_EQ(s.at("number").row_trimmed(14), "Enter A Printer Map Buffer Number (0-16):");
  EXPECT_EQ(s.at("name_12").row_trimmed(16),
            "Enter A File Name For Saving This Printer Map Buffer:");
  EXPECT_EQ(s.at("name_12").row_trimmed(17), "<A:QVPMAP.12>");
  EXPECT_EQ(s.at("name_3").row_trimmed(17), "<A:MAPS.3>");
  EXPECT_EQ(s.text_at("absent"),
            "\n\nPrinter Map Sequence 4 Is Empty\n\n\n" + std::string(files_menu));
  EXPECT_EQ(s.text_at("empty"), files_menu);
  EXPECT_EQ(s.at("refused").row_trimmed(1), "Invalid Value");
  // A one-buffer file holds the entries alone: no buffer number, no size word and no end mark.
  EXPECT_EQ(s.read_file("MAPS.12"), (Bytes{'A', 2, 0x08, 0x5F}));
  EXPECT_EQ(s.read_file("MAPS.3"), (Bytes{'B', 1, 'b'}));
  // MAPS.12 and MAPS.3 are two of the three, so neither the absent buffer 4 nor the empty answer
  // left a file behind.
  EXPECT_EQ(files_in(s), 3u);
}

TEST(PrinterFiles, RestoringABufferThatIsNotThereCreatesIt) {
  Scenario s;
  const Bytes entries = {'a', 1, 'A', 'b', 0, 'c', 1, 'C'};
  s.write_file("QVPMAP.5", entries);
  s.write_file("TWO.7", {'z', 0});
  to_printer_menu(s).key(key::f(7)).key(key::f(7)).keys("5\r");
  s.mark("created");
  s.key(key::ret);
  // An existing buffer's entries are replaced, its size word set to the file's length.
  s.key(key::f(4)).keys("7\r").key('q').keys("1234\r");
  // Buffer 7 holds six bytes by now ('q', length 4, "1234"); TWO.7 brings two, so the area has to
  // shrink here.
  s.key(key::f(7)).key(key::f(7)).keys("7\r").keys("TWO\r");
  s.key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("created").row_trimmed(16), "New Printer Map Buffer Created");
  EXPECT_EQ(s.at("created").row_trimmed(20),
            "Enter A file Name For Restoring This Printer Map Buffer:");
  EXPECT_EQ(s.at("created").row_trimmed(21), "<A:QVPMAP.5>");
  // The file has no header, so number and size come from the restore: buffer 5, then 3 + 2 + 3 = 8
  // bytes of entries as the word 8, 0.
  Bytes area = {5, 8, 0};
  area.insert(area.end(), entries.begin(), entries.end());
  area.insert(area.end(), {7, 2, 0, 'z', 0, 0xFF});
  EXPECT_EQ(saved_region(s), with_area(original_region(s), maps_area, area));
}

TEST(PrinterFiles, FailuresAreReported) {
  Scenario s;
  s.write_file("SHORT.SAV", Bytes(10, 0x00));
  // The file exists with 10 bytes but its read delivers only 4, which is reported differently from
  // a file that cannot be found.
  s.faults().read_short("SHORT.SAV", 4);
  to_printer_menu(s).key(key::f(7)).key(key::f(1)).keys("NONE\r");
  s.mark("missing");
  s.key(key::f(3)).keys("SHORT\r");
  s.mark("shortened");
  s.key(key::f(7)).keys("2\r").keys("NONE\r");
  s.mark("buffer_missing");
  s.key(key::ret);
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("missing"),
            "Error Restoring Standard Print Sequences\n\n\n" + std::string(files_menu));
  // The message is exactly 40 characters long, and all of them must be in reverse video.
  EXPECT_EQ(s.at("missing").row_attributes(1).substr(0, 40), std::string(40, 'r'));
  EXPECT_EQ(s.at("shortened").row_trimmed(1),
            "Possibly Fatal Error Restoring User Print Sequences");
  EXPECT_EQ(s.at("buffer_missing").row_trimmed(1), "Error Restoring Print Map Sequences");
  // The file is read whole before the area is touched: nothing was lost. The buffer made for
  // the restore stays, empty.
  EXPECT_EQ(saved_region(s), with_area(original_region(s), maps_area, Bytes{2, 0, 0, 0xFF}));

  // A failed save.
  Scenario t;
  t.faults().fail_writes(true);
  to_printer_menu(t).key(key::f(7)).key(key::f(0)).key(key::ret);
  t.mark("failed");
  t.key(key::f(4)).key(key::ret);
  t.mark("failed_maps");
  t.key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(t.run(), exit_status::normal);
  EXPECT_EQ(t.text_at("failed"),
            "Error Saving Standard Print Sequences\n\n\n" + std::string(files_menu));
  EXPECT_EQ(t.at("failed_maps").row_trimmed(1), "Error Saving Print Map Sequences");
}

// A whole area's failure goes to the error line at once, with no clear of its own before the
// error line's; a buffer's failed save clears first.
TEST(PrinterFiles, AWholeAreasFailureIsToldWithTheErrorLinesClearAlone) {
  Scenario s;
  s.faults().fail_writes(true);
  to_printer_menu(s).key(key::f(7)).key(key::f(0)).key(key::ret).key(key::f(1)).keys("NONE\r");
  // Buffer 0 is made by a restore that then fails, so that there is one to save.
  s.key(key::f(7)).keys("0\r").keys("NONE\r").key(key::f(6)).keys("0\r").keys("\r");
  // The script stops inside the editor, so the end of input closes the program and the exit status
  // is not checked.
  s.run();
  // The raw output is searched because a second clear leaves no trace on the finished screen.
  const std::string out = s.device().output_text();
  // Bell, clear screen, reverse video on. The literal is split because E is a hex digit and would
  // otherwise be read as part of the \x1b escape.
  const std::string error_line =
      "\a\x1b"
      "E\x1bp";
  EXPECT_TRUE(contains(out, "<A:QVSPRINT.SAV> " + error_line + "Error Saving Standard Print"));
  // This shows that the message was really written; without it the EXPECT_FALSE below would also
  // pass if the restore had reported nothing.
  EXPECT_TRUE(contains(out, error_line + "Error Restoring Standard Print"));
  EXPECT_FALSE(contains(out,
                        "\x1b"
                        "E" +
                            error_line + "Error Restoring Standard Print"));
  EXPECT_TRUE(contains(out,
                       "<A:QVPMAP.0> \x1b"
                       "E" +
                           error_line + "Error Saving Print Map"));
}

}  // namespace
}  // namespace qv::printer_test

namespace qv::printer_test {
namespace {

// Input that ends inside any prompt of the editor unwinds it, refusals and all.
TEST(PrinterEditor, TheEndOfInputLeavesEveryPrompt) {
  // Each script stops at a different depth. For example, 99 lies beyond the 29 standard sequences
  // and is refused first, and the last one stops at the file name, after its buffer was made.
  const std::vector<std::vector<std::uint8_t>> scripts = {
      {key::f(0), '9', '9', key::ret},
      {key::f(0), '3', key::ret},
      {key::f(1)},
      {key::f(2), '3', '0', key::ret},
      {key::f(2), '0', key::ret, 'a'},
      {key::f(3)},
      {key::f(4), '1', key::ret},
      {key::f(5)},
      {key::f(6)},
      {key::f(7), key::f(6)},
      {key::f(7), key::f(7), '2', key::ret},
  };
  for (const auto& keys : scripts) {
    Scenario s;
    to_printer_menu(s);
    for (const std::uint8_t code : keys) s.key(code);
    s.run();
    // A prompt that asked again whenever input had ended would read on and on; the limit leaves a
    // few reads for the nested menus to unwind. int{} prints the key code as a number, not as a
    // character.
    EXPECT_LT(s.device().reads_after_end(), 10) << int{keys[0]} << " " << keys.size();
  }
}

}  // namespace
}  // namespace qv::printer_test

namespace qv::printer_test {
namespace {

// The most bytes area 7 can grow by in the delivered executable.
std::uint16_t room_for_user_area() {
  const Configuration config = test::load_image();
  const TargetAddr at = area_start(config.image, edat::Area::user_print_sequences);
  // Counts up from 0 until one byte more is refused, so the result is the last size that fitted,
  // or 0 if not even one byte does.
  std::uint16_t room = 0;
  while (can_insert(config.image, static_cast<std::uint16_t>(room + 1), at)) ++room;
  return room;
}

// With the executable all but full, every growth is refused with the common message and changes
// nothing; shrinking still works.
TEST(PrinterEditor, ChangesThatDoNotFitChangeNothing) {
  Scenario s;
  // User sequences that leave four bytes of room: 30 empty ones and a filler behind them.
  const std::uint16_t room = room_for_user_area();
  // The file replaces the 30 delivered bytes, so the area grows by room - 4. With a room of 100 it
  // would be 126 bytes long, 96 more than before.
  Bytes user(30 + room - 4, 0x00);
  s.write_file("FULL.SAV", user);
  to_printer_menu(s).key(key::f(7)).key(key::f(3)).keys("FULL\r").key(key::ret);
  s.key(key::f(6)).key(key::f(3)).mark("epson").key(key::ret);        // 50 bytes more
  // The header takes 3 of the 4 free bytes. The entry 'A', 2, 'x', 'y' needs 4 and only 1 is left.
  s.key(key::f(4)).keys("5\r").mark("buffer").key('A').keys("xy\r");  // 3, then 4 more
  // The three bytes of "abc" would have fitted into the original 4; they are refused only because
  // the buffer header was added first, so the order of these steps matters.
  s.key(key::f(2)).keys("0\r").keys("abc\r").mark("sequence");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const std::string no_room = "Not Enough Room In QV.EXE For This Change";
  EXPECT_EQ(s.at("epson").row_trimmed(1), no_room);
  EXPECT_EQ(s.at("epson").row_trimmed(3), "F0    Change Printer To Dumb Dot Matrix");
  EXPECT_EQ(s.at("buffer").row_trimmed(1), "New Map Buffer Being Created");
  EXPECT_EQ(s.at("sequence").row_trimmed(1), no_room);
  EXPECT_EQ(s.at("sequence").row_trimmed(3), "F0    Change Standard Print Sequence");
  // The buffer's header fitted, its entry did not.
  EXPECT_EQ(saved_region(s), with_area(with_area(original_region(s), user_area, user), maps_area,
                                       Bytes{5, 0, 0, 0xFF}));
  // The refused printer change must not be half done: this flag lies outside the compared areas
  // and has to keep its value too.
  EXPECT_EQ(saved_byte(s, flags::hardware_underline_offset), 0);
}

}  // namespace
}  // namespace qv::printer_test
