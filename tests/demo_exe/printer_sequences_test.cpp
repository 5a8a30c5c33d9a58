#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "demo_exe/demo_image.h"

namespace qv {
namespace {

// Bytes taken by `count` PrintSequences from the start, or more than the span when they do
// not fit.
std::size_t sequences_size(std::span<const std::uint8_t> bytes, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (at >= bytes.size()) return bytes.size() + 1;
    at += 1 + bytes[at];
  }
  return at;
}

struct ModelPlace {
  const char* name;
  std::uint16_t table;
  std::uint16_t size_word;
  std::uint16_t size;
};

constexpr ModelPlace model_places[] = {
    {"Dumb", 0x15bc, 0x15d9, 29},          {"SPINWRITER", 0x15db, 0x162e, 83},
    {"DIABLO", 0x1630, 0x1671, 65},        {"EPSON", 0x1673, 0x16c2, 79},
    {"PROWRITER", 0x16c4, 0x170f, 75},     {"MPI", 0x1711, 0x1738, 39},
    {"OKIDATA 82/83", 0x173a, 0x1760, 38}, {"OKIDATA 92/93", 0x1762, 0x17a2, 64},
    {"GEMINI", 0x17a4, 0x17f5, 81},        {"MANNESMANN", 0x17f7, 0x1848, 81},
    {"H25", 0x184a, 0x1883, 57},
};

TEST(DemoExePrinterModels, ElevenTablesWithTheirSizeWordsEndAt0x1884) {
  const test::DemoImage image;
  std::uint16_t expected_table = 0x15bc;
  for (const ModelPlace& model : model_places) {
    SCOPED_TRACE(model.name);
    EXPECT_EQ(model.table, expected_table);  // back to back
    EXPECT_EQ(image.word(model.size_word), model.size);
    // The 29 sequences take exactly the bytes up to the size word.
    const std::vector<std::uint8_t> table = image.bytes(model.table, model.size + 2u);
    EXPECT_EQ(sequences_size(table, 29), model.size);
    expected_table = static_cast<std::uint16_t>(model.size_word + 2);
  }
  EXPECT_EQ(expected_table - 1, 0x1884);  // the last size word's high byte
  EXPECT_EQ(expected_table - 0x15bc, 713);
}

TEST(DemoExePrinterModels, SampleSequences) {
  const test::DemoImage image;
  // EPSON sequence 0 starts the table: 1B 53 30.
  EXPECT_EQ(image.bytes(0x1673, 4), (std::vector<std::uint8_t>{3, 0x1B, 0x53, 0x30}));
  // H25's last sequence is 1B 31 31 6D, just in front of its size word.
  EXPECT_EQ(image.bytes(0x1883 - 5, 5), (std::vector<std::uint8_t>{4, 0x1B, 0x31, 0x31, 0x6D}));
  // The dumb printer's table is 29 empty sequences.
  EXPECT_EQ(image.bytes(0x15bc, 29), std::vector<std::uint8_t>(29, 0));
}

TEST(DemoExePrintSequenceAreas, DeliveredAsEmptySequences) {
  const test::DemoImage image;
  const auto standard = image.area(edat::Area::standard_print_sequences);
  const auto user = image.area(edat::Area::user_print_sequences);
  EXPECT_EQ(std::vector<std::uint8_t>(standard.begin(), standard.end()),
            std::vector<std::uint8_t>(29, 0));
  EXPECT_EQ(std::vector<std::uint8_t>(user.begin(), user.end()), std::vector<std::uint8_t>(30, 0));
  // "Hardware Underline On Printer" suits the dumb printer.
  EXPECT_EQ(image.byte(0x67), 0);
}

}  // namespace
}  // namespace qv
