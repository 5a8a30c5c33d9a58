/*
 * These tests compare, byte for byte, what save_file and restore_file write to the screen around
 * the name prompt, and which message a failure gets. The fixture's helpers clear the output, queue
 * a RETURN and run one operation on files held in memory, with a layer that can make writes fail
 * or reads stop early. A test varies the texts or the file and builds the expected output from the
 * prompt, the clear sequence and the error line.
 */
#include "console/save_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/common_texts.h"
#include "image/area_table.h"
#include "platform/os/pause.h"
#include "support/faulty_file_system.h"
#include "support/image_fixture.h"
#include "support/memory_file_system.h"
#include "support/scripted_device.h"

namespace qv {
namespace {

using edat::Area;
using Bytes = std::vector<std::uint8_t>;

// Each text ends at its "$", which is not shown. The two settings for how a failure is shown keep
// their defaults here, and tests that need another way set them on a copy.
constexpr SaveFileTexts texts{.save_prompt = "Save: $",
                              .save_failed = "Not saved\r\n$",
                              .restore_prompt = "Restore: $",
                              .restore_failed = "Not restored\r\n$",
                              .restore_fatal = "Fatal\r\n$"};

// What the name prompt writes for the file TEST.SAV, after the entry's own prompt.
const std::string asked = "<A:TEST.SAV> ";
// The literal is split because a hex escape takes in every hex digit that follows: written
// together, the E would become part of the number.
const std::string clear =
    "\x1b"
    "E";

// The error line's bytes for a message: the bell, a clear, the message up to its "$" in
// reverse, a new line.
std::string error_line(std::string_view message) {
  // Without a "$", find returns npos and substr takes the whole message, so both forms can be
  // passed. A CR LF inside the message stays within the reverse part, ahead of the closing
  // sequence and its own new line.
  return "\a" + clear + "\x1bp" + std::string(message.substr(0, message.find('$'))) + "\x1bq\r\n";
}

// The default name must match TEST.SAV in the helpers and the expected prompt, since the only key
// they queue is RETURN.
class SaveFilesTest : public ::testing::Test {
 protected:
  SaveFilesTest() { console.install_break_handler(); }

  // The entry's output for one name entry (RETURN keeps the default).
  std::string output_of_save(const SaveFileTexts& t) {
    device.clear_output();
    device.key(0x0D);
    save_file(console, regions, name, flags(), 60, t);
    return device.output_text();
  }
  // The area's start and length are read from the image on each call, so the helper stays correct
  // after a restore has resized the area. The 0 means that no fixed length is required.
  RestoreResult restore_area_from(const Bytes& file, const SaveFileTexts& t) {
    memory.put("TEST.SAV", file);
    device.clear_output();
    device.key(0x0D);
    return restore_file(console, regions, name,
                        area_start(config.image, Area::user_print_sequences), 0,
                        area_length(config.image, Area::user_print_sequences), t);
  }
  TargetAddr flags() const { return edat_addr(config.image, 0x3D); }

  test::MemoryFileSystem memory;
  test::FaultyFileSystem files{memory};
  test::ScriptedDevice device;
  NoPause pauser;
  Console console{device, device.display(), pauser};
  Configuration config = test::load_image();
  std::unique_ptr<OpenFile> executable;
  RegionFiles regions{console, files, config, executable};
  FcbName name = FcbName::from("TEST    SAV");
};

// The clear comes after the name has been entered, on success too, so a failure's bytes have to be
// told apart from it.
TEST_F(SaveFilesTest, ASaveClearsTheScreenAndWritesTheRegion) {
  EXPECT_EQ(output_of_save(texts), "Save: " + asked + clear);
  const auto region = config.image.edat_span(0x3D, 60);
  EXPECT_EQ(*memory.find("TEST.SAV"), Bytes(region.begin(), region.end()));
}

// The editors' programs tell a failure in one of three ways, down to the bytes.
TEST_F(SaveFilesTest, EachWayOfTellingAFailureWritesItsOwnBytes) {
  struct Case {
    FailureShown shown;
    std::string after_prompt;
  };
  // With after_clear the screen is cleared twice, once before the bell and once inside the error
  // line. With error_line only the second clear remains, and plain has neither bell nor reverse.
  const Case cases[] = {
      {FailureShown::after_clear, clear + error_line("Not saved\r\n")},
      {FailureShown::error_line, error_line("Not saved\r\n")},
      {FailureShown::plain, clear + "Not saved\r\n"},
  };
  files.fail_writes(true);
  for (const Case& c : cases) {
    SaveFileTexts t = texts;
    t.save_shown = c.shown;
    EXPECT_EQ(output_of_save(t), "Save: " + asked + c.after_prompt) << int(c.shown);
  }
  // Writes work again here, so the restore fails only because 70000 bytes do not fit.
  files.fail_writes(false);
  SaveFileTexts t = texts;
  t.restore_shown = FailureShown::error_line;
  restore_area_from(Bytes(70000, 1), t);
  EXPECT_EQ(device.output_text(), "Restore: " + asked + error_line(no_room_message));
}

TEST_F(SaveFilesTest, AnAreaTakesTheFilesLength) {
  const RestoreResult result = restore_area_from(Bytes(45, 7), texts);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.length, 45);
  EXPECT_EQ(area_length(config.image, Area::user_print_sequences), 45);
  EXPECT_EQ(device.output_text(), "Restore: " + asked + clear);
}

// Which message a failed restore gets, by the way it failed.
TEST_F(SaveFilesTest, AFailedRestoreIsToldWhyAsFarAsTheEditorSays) {
  struct Case {
    const char* what;
    Bytes file;
    std::size_t read_limit;  // 0: the file reads whole
    std::string_view fatal;
    std::string_view told;
  };
  // The area is 30 bytes long. A 45-byte file cut short gets the ordinary message, while a 10-byte
  // one gets the fatal text, or the ordinary one if that text is empty. A file that is too big
  // gets the no-room message even though a fatal text is given.
  const Case cases[] = {
      {"too big for the executable", Bytes(70000, 1), 0, texts.restore_fatal, no_room_message},
      {"a longer file read short", Bytes(45, 1), 5, texts.restore_fatal, "Not restored\r\n"},
      {"a shorter file read short", Bytes(10, 1), 5, texts.restore_fatal, "Fatal\r\n"},
      {"the same, without a fatal text", Bytes(10, 1), 5, {}, "Not restored\r\n"},
  };
  for (const Case& c : cases) {
    if (c.read_limit != 0) files.read_short("TEST.SAV", c.read_limit);
    SaveFileTexts t = texts;
    t.restore_fatal = c.fatal;
    EXPECT_FALSE(restore_area_from(c.file, t).ok) << c.what;
    EXPECT_EQ(device.output_text(), "Restore: " + asked + clear + error_line(c.told)) << c.what;
    // The limit must be lifted before the next pass, because a case with read_limit 0 sets none of
    // its own.
    files.end_short_reads();
  }
  // A fixed region of 60 bytes refuses a 59-byte file with the ordinary message, although these
  // texts include a fatal one.
  memory.put("TEST.SAV", Bytes(59, 1));
  device.clear_output();
  device.key(0x0D);
  EXPECT_FALSE(restore_file(console, regions, name, flags(), 60, 60, texts).ok);
  EXPECT_EQ(device.output_text(), "Restore: " + asked + clear + error_line("Not restored\r\n"));
}

}  // namespace
}  // namespace qv
