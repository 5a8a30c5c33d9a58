// Any bytes as a console font to import, gzipped or not, read and laid over the delivered fonts
// in each place an import may go.
// Input: the place (standard, a buffer, large) in the first byte, then the font file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editors/fonts/font_import.h"
#include "editors/fonts/psf_font.h"
#include "harness/inputs.h"
#include "platform/os/gzip_data.h"
#include "support/image_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  using namespace qv::fuzz;
  static const Configuration delivered = test::load_image();
  InputReader input(data, size);
  const std::uint8_t place = input.byte();
  std::vector<std::uint8_t> bytes = input.rest();
  if (has_gzip_signature(bytes)) {
    auto unpacked = gunzip(bytes, std::size_t{1} << 20);
    if (!std::holds_alternative<std::vector<std::uint8_t>>(unpacked)) return 0;
    bytes = std::move(std::get<std::vector<std::uint8_t>>(unpacked));
  }
  const auto font = fonts::read_psf_font(bytes);
  const auto* read = std::get_if<fonts::PsfFont>(&font);
  if (read == nullptr) return 0;
  const fonts::ImportTarget target =
      place % 3 == 0   ? fonts::ImportTarget{fonts::SheetFont::standard, 0}
      : place % 3 == 1 ? fonts::ImportTarget{fonts::SheetFont::large, 0}
                       : fonts::ImportTarget{fonts::SheetFont::buffer,
                                             static_cast<std::uint8_t>(1 + place / 3 % 16)};
  (void)fonts::imported_field_values(delivered.image, *read, target);
  return 0;
}
