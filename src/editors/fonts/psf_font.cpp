/*
 * Reads a PSF console font from the bytes of a file and picks out its printable ASCII glyphs.
 * read_psf_font recognizes the version, turns either header into one Layout and checks it against
 * the file size; by_position and take slice the bytes by that Layout without checks of their own,
 * so those checks must come first. Glyphs are then assigned by position, or by the Unicode table
 * behind the glyph data. Whatever is wrong comes back as a text instead of a font.
 */
#include "editors/fonts/psf_font.h"

namespace qv::fonts {

namespace {

constexpr std::uint8_t psf1_magic[] = {0x36, 0x04};
constexpr std::uint8_t psf2_magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t psf1_header = 4;
constexpr std::size_t psf2_header = 32;
constexpr std::uint8_t psf1_mode_512 = 0x01;
constexpr std::uint8_t psf1_mode_table = 0x02 | 0x04;  // a table, with sequences or without
constexpr std::uint32_t psf2_flag_table = 0x01;
// Far more than any console font has, so that a header cannot make a walk run long.
constexpr std::uint32_t most_glyphs = 65536;
// With both limits a glyph has at most 64 * 8 = 512 bytes and all glyphs together 65536 * 512 =
// 33554432, so the products below fit in 32 bits.
constexpr std::uint32_t largest_side = 64;

// Reads little-endian: the bytes 20 00 00 00 give 32. The caller makes sure that four bytes lie at
// `at`.
std::uint32_t word32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
         std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// The glyphs in one place, and the table of the characters each shows.
struct Layout {
  std::size_t count = 0;
  std::size_t glyph_bytes = 0;
  // This is also the length of the header; the Unicode table starts count * glyph_bytes later.
  std::size_t glyphs_at = 0;
  std::size_t row_bytes = 0;
};

void by_position(PsfFont& font, std::span<const std::uint8_t> bytes, const Layout& layout) {
  // The glyph number is taken as the character code: 'A' in a version 1 font of 16 rows starts at
  // 4 + 65 * 16 = 1044. A font with too few glyphs leaves the remaining slots empty.
  for (std::size_t code = printable_first; code <= printable_last && code < layout.count; ++code) {
    const auto first =
        bytes.begin() + static_cast<long>(layout.glyphs_at + code * layout.glyph_bytes);
    font.printable[code - printable_first] =
        std::vector<std::uint8_t>(first, first + static_cast<long>(layout.glyph_bytes));
  }
}

void take(PsfFont& font, std::span<const std::uint8_t> bytes, const Layout& layout,
          std::size_t glyph, std::uint32_t character) {
  if (character < printable_first || character > printable_last) return;
  // The range test above keeps the index inside the array; 0x41 is slot 33.
  auto& slot = font.printable[character - printable_first];
  if (slot) return;  // the first glyph that says it shows the character
  const auto first =
      bytes.begin() + static_cast<long>(layout.glyphs_at + glyph * layout.glyph_bytes);
  slot = std::vector<std::uint8_t>(first, first + static_cast<long>(layout.glyph_bytes));
}

// Version 1: for each glyph, 16-bit characters up to FFFF; from FFFE on, sequences of several
// characters, which stand for no single character and are skipped.
std::optional<std::string> read_psf1_table(PsfFont& font, std::span<const std::uint8_t> bytes,
                                           const Layout& layout) {
  std::size_t at = layout.glyphs_at + layout.count * layout.glyph_bytes;
  for (std::size_t glyph = 0; glyph < layout.count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      // `at` starts inside the file or at its end and moves only over bytes already checked, so
      // the subtraction does not wrap.
      if (bytes.size() - at < 2) return std::string("its Unicode table is cut short");
      const std::uint32_t value = std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8;
      at += 2;
      // FFFF ends the entry of this glyph, not the whole table.
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) in_sequences = true;
      if (!in_sequences) take(font, bytes, layout, glyph, value);
    }
  }
  return std::nullopt;
}

// Version 2: UTF-8 characters up to an FF byte; sequences after an FE byte, skipped alike. A
// character whose encoding is broken is skipped, not guessed at.
std::optional<std::string> read_psf2_table(PsfFont& font, std::span<const std::uint8_t> bytes,
                                           const Layout& layout) {
  std::size_t at = layout.glyphs_at + layout.count * layout.glyph_bytes;
  for (std::size_t glyph = 0; glyph < layout.count; ++glyph) {
    bool in_sequences = false;
    for (;;) {
      if (at >= bytes.size()) return std::string("its Unicode table is cut short");
      const std::uint8_t lead = bytes[at];
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        in_sequences = true;
        ++at;
        continue;
      }
      // The lead byte tells the length: C3 gives 2, E2 gives 3 and F0 gives 4. A stray
      // continuation byte such as 80 counts as 1 and is skipped alone. FE and FF do not occur in
      // UTF-8, which lets them serve as marks above.
      const std::size_t length = lead < 0x80           ? 1
                                 : (lead >> 5) == 0x6  ? 2
                                 : (lead >> 4) == 0xE  ? 3
                                 : (lead >> 3) == 0x1E ? 4
                                                       : 1;
      if (bytes.size() - at < length) return std::string("its Unicode table is cut short");
      // Only one-byte characters are printable ASCII; longer ones need no decoding here.
      if (length == 1 && lead < 0x80 && !in_sequences) take(font, bytes, layout, glyph, lead);
      at += length;
    }
  }
  return std::nullopt;
}

}  // namespace

std::variant<PsfFont, std::string> read_psf_font(std::span<const std::uint8_t> bytes) {
  PsfFont font;
  Layout layout;
  bool table = false;
  // The size is tested before the bytes are read, so input too short for either header ends in the
  // refusal below.
  if (bytes.size() >= psf1_header && bytes[0] == psf1_magic[0] && bytes[1] == psf1_magic[1]) {
    font.version = 1;
    const std::uint8_t mode = bytes[2];
    font.width = 8;
    font.height = bytes[3];
    layout.count = (mode & psf1_mode_512) != 0 ? 512 : 256;
    layout.glyph_bytes = font.height;
    layout.glyphs_at = psf1_header;
    table = (mode & psf1_mode_table) != 0;
  } else if (bytes.size() >= psf2_header && bytes[0] == psf2_magic[0] &&
             bytes[1] == psf2_magic[1] && bytes[2] == psf2_magic[2] && bytes[3] == psf2_magic[3]) {
    font.version = 2;
    const std::uint32_t header = word32(bytes, 8);
    const std::uint32_t flags = word32(bytes, 12);
    const std::uint32_t count = word32(bytes, 16);
    const std::uint32_t glyph_bytes = word32(bytes, 20);
    const std::uint32_t height = word32(bytes, 24);
    const std::uint32_t width = word32(bytes, 28);
    if (count == 0 || count > most_glyphs || height == 0 || height > largest_side || width == 0 ||
        width > largest_side) {
      return std::string("its header gives " + std::to_string(count) + " glyphs of " +
                         std::to_string(width) + " x " + std::to_string(height) +
                         " pixels, which no console font has");
    }
    // Rows are padded to whole bytes: 12 pixels take 2 bytes, so 22 rows need 44.
    if (glyph_bytes != height * ((width + 7) / 8)) {
      return std::string("its header gives glyphs of " + std::to_string(glyph_bytes) +
                         " bytes, not the " + std::to_string(height * ((width + 7) / 8)) +
                         " their size needs");
    }
    // A header longer than the file would make the subtraction of glyphs_at below wrap.
    if (header < psf2_header || header > bytes.size()) {
      return std::string("its header says it is " + std::to_string(header) + " bytes long");
    }
    font.width = width;
    font.height = height;
    layout.count = count;
    layout.glyph_bytes = glyph_bytes;
    layout.glyphs_at = header;
    table = (flags & psf2_flag_table) != 0;
  } else {
    return std::string("it is no console font (PSF version 1 or 2)");
  }
  // Only version 1 can get here with 0 rows, and the division below needs glyph_bytes above 0.
  if (font.height == 0) return std::string("its glyphs have no rows");
  // Whole glyphs are counted: 256 glyphs of 16 rows behind a version 1 header need 4100 bytes.
  // With 4099 the quotient is 255 and the font is refused.
  if ((bytes.size() - layout.glyphs_at) / layout.glyph_bytes < layout.count) {
    return std::string("it holds fewer than the " + std::to_string(layout.count) +
                       " glyphs its header gives");
  }
  font.unicode_table = table;
  // Fonts of other widths return before their table is read, so a table cut short is not reported
  // for them.
  if (font.width != 8) return font;
  if (!table) {
    by_position(font, bytes, layout);
    return font;
  }
  const auto fault = font.version == 1 ? read_psf1_table(font, bytes, layout)
                                       : read_psf2_table(font, bytes, layout);
  if (fault) return *fault;
  return font;
}

}  // namespace qv::fonts
