/*
 * Checks how a generated demo executable is laid out: a 512-byte header whose size fields match
 * the file, then filler, with the EDAT block at a chosen index in the last 20000 bytes. Options
 * move or damage that layout, and find_signature() shows which block a search of the tail would
 * come upon first. The edge cases are a header that overlaps the tail, a second signature, and an
 * EDAT block cut off by the end of the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "demo_exe/demo_image.h"
#include "support/delivered_areas.h"

namespace qv {
namespace {

using test::DemoImage;

// The first tail index where the signature matches in full, as the program's search finds it.
std::optional<std::size_t> find_signature(std::span<const std::uint8_t> tail) {
  // Only a full match counts, so a signature cut off by the end of the tail is not found.
  auto it = std::search(tail.begin(), tail.end(), edat::signature.begin(), edat::signature.end());
  if (it == tail.end()) return std::nullopt;
  return static_cast<std::size_t>(it - tail.begin());
}

// The size as the header tells it: the word at 2 holds the bytes used in the last page, 0 meaning
// a full one, and the word at 4 counts the pages, a partial one included. For 20100 bytes these
// are 132 and 40, and 512 * 39 + 132 = 20100.
std::uint32_t image_size(const std::vector<std::uint8_t>& file) {
  const std::uint32_t last_page_bytes = test::word_at(file, 2);
  const std::uint32_t page_count = test::word_at(file, 4);
  return last_page_bytes == 0 ? 512 * page_count : 512 * (page_count - 1) + last_page_bytes;
}

TEST(DemoExeFile, HeaderSizeFieldsAgreeWithTheFileSize) {
  // 20000 is the tail alone. At 20511, 20512 and 20513 the tail starts one byte before the
  // header's end, right at it and one byte behind it. 92672 is exactly 181 pages, and 65535 pages
  // are the most a 16-bit count can hold.
  for (std::uint32_t size : {20000u, 20100u, 20511u, 20512u, 20513u, 92672u, 92772u, 92771u,
                             181u * 512u + 511u, 65535u * 512u}) {
    SCOPED_TRACE(size);
    demo::Options options;
    options.file_size = size;
    const std::vector<std::uint8_t> file = demo::make_demo_exe(options);
    // The lines below index into the file, so a wrong size must end the test here.
    ASSERT_EQ(file.size(), size);
    EXPECT_EQ(file[0], 'M');
    EXPECT_EQ(file[1], 'Z');
    EXPECT_LT(test::word_at(file, 2), 512);
    EXPECT_EQ(image_size(file), size);
  }
}

TEST(DemoExeFile, DefaultIsNotAWholeNumberOfPages) {
  // A save then pads the file to the page boundary, as a real executable's would be.
  const DemoImage image;
  EXPECT_EQ(image.file().size() % 512, 100u);
  EXPECT_EQ(test::word_at(image.file(), 2), 100);
  EXPECT_EQ(test::word_at(image.file(), 4), image.file().size() / 512 + 1);
}

TEST(DemoExeFile, SizesThatCannotBeLaidOutGiveNoFile) {
  // 19999 is one byte short of the tail, and one byte more than 65535 pages would need a page
  // count of 65536.
  for (std::uint32_t size : {0u, 512u, 19999u, 65535u * 512u + 1u}) {
    demo::Options options;
    options.file_size = size;
    EXPECT_TRUE(demo::make_demo_exe(options).empty()) << size;
  }
}

TEST(DemoExeFile, OffsetsFollowTheFileSizeAndIndex) {
  demo::Options options;
  options.file_size = 30000;
  options.edat_index = 1234;
  // The tail starts at 30000 - 20000 = 10000, and EDAT lies 1234 bytes further on.
  EXPECT_EQ(demo::tail_offset(options), 10000u);
  EXPECT_EQ(demo::edat_file_offset(options), 11234u);
  const std::vector<std::uint8_t> file = demo::make_demo_exe(options);
  EXPECT_TRUE(std::equal(edat::signature.begin(), edat::signature.end(),
                         file.begin() + demo::edat_file_offset(options)));
}

TEST(DemoExeFile, HeaderFieldsOfEdatAreInPlace) {
  demo::Options options;
  options.self_addr = 0x4321;
  options.version = {7, 12, 'b'};
  const DemoImage image(options);
  EXPECT_EQ(image.bytes(edat::signature_offset, 11),
            std::vector<std::uint8_t>(edat::signature.begin(), edat::signature.end()));
  EXPECT_EQ(image.word(edat::signature_length_offset), 11);
  EXPECT_EQ(image.word(edat::self_addr), 0x4321);
  EXPECT_EQ(image.byte(edat::version_major), 7);
  EXPECT_EQ(image.byte(edat::version_minor), 12);
  EXPECT_EQ(image.byte(edat::version_suffix), 'b');
  EXPECT_EQ(image.byte(edat::configured_flag), 0);

  // Without options the version is the program's own, not the 7, 12, 'b' set above.
  const DemoImage delivered;
  EXPECT_EQ(delivered.bytes(edat::version_major, 3),
            std::vector<std::uint8_t>(program_version.begin(), program_version.end()));
}

TEST(DemoExeFile, EdatIsTheFirstSignatureInTheTail) {
  // The filler must never hold a stray copy of the signature in front of EDAT.
  for (std::uint16_t index : {0, 1, 511, 4000, 9280, 9733}) {
    demo::Options options;
    options.edat_index = index;
    const DemoImage image(options);
    EXPECT_EQ(find_signature(image.tail()), std::optional<std::size_t>(index)) << index;
  }
}

TEST(DemoExeFile, EdatInTheFileIsTheDeliveredBlock) {
  const DemoImage image;
  // The address and version given here have to equal the defaults of demo::Options, since the
  // image is built from those.
  const std::vector<std::uint8_t> edat_block = demo::make_edat(0x7B20, {2, 3, 0});
  EXPECT_EQ(edat_block.size(), std::size_t{edat::region} + test::delivered_region_length);
  EXPECT_EQ(image.bytes(0, edat_block.size()), edat_block);
}

TEST(DemoExeFile, DefaultLeavesRoomBehindTheRegion) {
  const DemoImage image;
  const std::size_t end = image.edat_index() + edat::region + test::delivered_region_length;
  // The subtraction is unsigned: a region running past the tail would wrap to a huge number and
  // fail the upper bound below.
  EXPECT_GE(demo::tail_length - end, 300u);
  EXPECT_LE(demo::tail_length - end, 1000u);
}

TEST(DemoExeFile, GenerationIsDeterministic) {
  EXPECT_EQ(demo::make_demo_exe(), demo::make_demo_exe());
}

TEST(DemoExeFile, SecondSignatureInFrontOfEdatIsFoundFirst) {
  demo::Options options;
  options.second_signature_index = 100;
  const DemoImage image(options);
  EXPECT_EQ(find_signature(image.tail()), std::optional<std::size_t>(100));
  // The reads here start at edat_index, so this shows that EDAT itself still stands at its place
  // behind the earlier copy.
  EXPECT_EQ(image.bytes(0, 11),
            std::vector<std::uint8_t>(edat::signature.begin(), edat::signature.end()));
}

TEST(DemoExeFile, SecondSignatureBehindTheRegionLeavesEdatAlone) {
  demo::Options options;
  options.second_signature_index = 19800;
  const DemoImage image(options);
  const DemoImage plain;
  EXPECT_EQ(find_signature(image.tail()), std::optional<std::size_t>(9280));
  const auto rest = image.tail().subspan(19800);
  EXPECT_EQ(find_signature(rest), std::optional<std::size_t>(0));
  // Everything from the start of the tail to the end of the region, filler included, must be the
  // same as without the second signature.
  const std::size_t edat_end = 9280 + edat::region + test::delivered_region_length;
  EXPECT_TRUE(
      std::equal(plain.tail().begin(), plain.tail().begin() + edat_end, image.tail().begin()));
}

TEST(DemoExeFile, SecondSignatureAtTheTailsEndIsCutShort) {
  demo::Options options;
  // 19995 + 11 is 6 past the tail's end, so only the first 5 signature bytes fit, and the file
  // must not grow to take the rest.
  options.second_signature_index = 19995;
  const DemoImage image(options);
  ASSERT_EQ(image.file().size(), demo::Options{}.file_size);
  EXPECT_TRUE(std::equal(edat::signature.begin(), edat::signature.begin() + 5,
                         image.tail().begin() + 19995));
  EXPECT_EQ(find_signature(image.tail()), std::optional<std::size_t>(9280));
}

TEST(DemoExeFile, EdatNearTheTailsEndIsCutShort) {
  const std::vector<std::uint8_t> edat_block = demo::make_edat(0x7B20, {2, 3, 0});
  for (std::uint16_t index : {19000, 19995}) {
    SCOPED_TRACE(index);
    demo::Options options;
    options.edat_index = index;
    const DemoImage image(options);
    ASSERT_EQ(image.file().size(), options.file_size);
    // Index 19000 keeps the first 1000 bytes of the block and index 19995 keeps 5.
    const std::size_t kept = demo::tail_length - index;
    EXPECT_TRUE(std::equal(edat_block.begin(), edat_block.begin() + static_cast<long>(kept),
                           image.tail().begin() + index));
  }
  // With fewer than 11 bytes left even the signature is incomplete, and so not found.
  demo::Options options;
  options.edat_index = 19995;
  EXPECT_EQ(find_signature(DemoImage(options).tail()), std::nullopt);
}

TEST(DemoExeFile, EdatPastTheTailLeavesNoTrace) {
  demo::Options options;
  // 20000 is the first index behind the tail. The whole file is searched below, so a block written
  // at some other place would show too.
  options.edat_index = 20000;
  const DemoImage image(options);
  ASSERT_EQ(image.file().size(), options.file_size);
  EXPECT_EQ(find_signature(image.file()), std::nullopt);
}

TEST(DemoExeFile, HeaderOverlappingTheTailKeepsEdat) {
  demo::Options options;
  options.file_size = 20100;  // the first 412 tail bytes are header bytes
  const DemoImage image(options);
  EXPECT_EQ(image_size(image.file()), 20100u);
  // EDAT at 9280 lies well behind the 412 tail bytes that the header takes.
  EXPECT_EQ(find_signature(image.tail()), std::optional<std::size_t>(9280));
  EXPECT_EQ(image.word(edat::region_length), test::delivered_region_length);
}

}  // namespace
}  // namespace qv
