/*
 * Takes the status command area apart into fixed-length records and checks their overlay texts and
 * entries. entries_of and overlay_of decode one record, and marker_length gives the width of an
 * entry's field, so that the entries can be laid over the text and compared with its X runs.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "demo_exe/demo_image.h"

namespace qv {
namespace {

// Byte 0 is the record's number, 1 to 100 hold the overlay, 101 to 130 the entries and 131 is
// zero.
constexpr std::size_t record_length = 132;

struct Entry {
  std::uint8_t type, position, variable;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> entries_of(std::span<const std::uint8_t> record) {
  std::vector<Entry> entries;
  // Room for ten entries, the last at 128; a type of 0 ends the list sooner.
  for (std::size_t at = 101; at + 3 <= 131 && record[at] != 0; at += 3) {
    entries.push_back({record[at], record[at + 1], record[at + 2]});
  }
  return entries;
}

std::string overlay_of(std::span<const std::uint8_t> record) {
  std::string overlay;
  // A line feed ends a shorter overlay; without one the text runs to its full 100 characters.
  for (std::size_t i = 1; i <= 100 && record[i] != 0x0A; ++i) {
    overlay.push_back(static_cast<char>(record[i]));
  }
  return overlay;
}

std::size_t marker_length(std::uint8_t type) {
  static constexpr std::size_t lengths[] = {0, 3, 3, 5, 5, 5, 3, 3, 5, 1};
  // Types outside the table get length 0, which keeps the index within its ten elements.
  return type < 10 ? lengths[type] : 0;
}

TEST(DemoExeStatusCommands, FiveRecordsAndTheClosingMark) {
  const test::DemoImage image;
  const auto area = image.area(edat::Area::status_commands);
  // Five records of 132 bytes and the closing mark make 661. The subspans below depend on this
  // size.
  ASSERT_EQ(area.size(), 661u);
  EXPECT_EQ(area.back(), 0xFF);
  const std::vector<std::size_t> entry_counts = {0, 4, 7, 4, 5};
  for (std::size_t n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    const auto record = area.subspan(n * record_length, record_length);
    EXPECT_EQ(record[0], n);
    EXPECT_EQ(entries_of(record).size(), entry_counts[n]);
    EXPECT_EQ(record[131], 0);
  }
}

TEST(DemoExeStatusCommands, RecordZeroFillsAllHundredCharacters) {
  const test::DemoImage image;
  const auto record = image.area(edat::Area::status_commands).first(record_length);
  const std::string overlay = overlay_of(record);
  EXPECT_EQ(overlay.size(), 100u);
  EXPECT_EQ(overlay.find('\0'), std::string::npos);
}

TEST(DemoExeStatusCommands, EveryMarkerCoversTheXsOfItsOverlay) {
  const test::DemoImage image;
  const auto area = image.area(edat::Area::status_commands);
  // Record 0 has no entries to lay over its text, so the check starts at 1.
  for (std::size_t n = 1; n < 5; ++n) {
    const auto record = area.subspan(n * record_length, record_length);
    const std::string overlay = overlay_of(record);
    std::string covered(overlay.size(), ' ');
    for (const Entry& entry : entries_of(record)) {
      ASSERT_GE(entry.type, 1);
      ASSERT_LE(entry.type, 9);
      // This must stop the test, because the loop below writes to covered at these positions.
      ASSERT_LE(entry.position + marker_length(entry.type), overlay.size());
      for (std::size_t i = 0; i < marker_length(entry.type); ++i) {
        // Entry {4, 13, 1} of record 1 has a five-character field and covers columns 13 to 17,
        // just behind "Left Margin: ".
        covered[entry.position + i] = 'X';
      }
    }
    // Each run of X is the field of exactly one entry, and nothing else is covered.
    std::string xs(overlay.size(), ' ');
    for (std::size_t i = 0; i < overlay.size(); ++i) xs[i] = overlay[i] == 'X' ? 'X' : ' ';
    EXPECT_EQ(covered, xs) << "status command " << n;
  }
}

TEST(DemoExeStatusCommands, DeliveredEntriesOfRecordsOneAndFour) {
  const test::DemoImage image;
  const auto area = image.area(edat::Area::status_commands);
  EXPECT_EQ(overlay_of(area.subspan(record_length, record_length)),
            "Left Margin: XXXXX   Right Margin: XXXXX   INDENT: XXXXX   JUSTIFY: XXX");
  EXPECT_EQ(entries_of(area.subspan(record_length, record_length)),
            (std::vector<Entry>{{4, 13, 1}, {4, 35, 2}, {4, 51, 3}, {6, 68, 33}}));
  EXPECT_EQ(entries_of(area.subspan(4 * record_length, record_length)),
            (std::vector<Entry>{{1, 7, 25}, {1, 21, 31}, {1, 33, 21}, {1, 54, 27}, {1, 72, 22}}));
}

}  // namespace
}  // namespace qv
