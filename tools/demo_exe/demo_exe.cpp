#include "demo_exe/demo_exe.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "demo_exe/edat_writer.h"
#include "demo_exe/filler.h"
#include "image/edat_map.h"

namespace qv::demo {
namespace {

constexpr std::uint32_t page_length = 512;

// An MZ header that agrees with the file size; the other fields are those of a small-model
// program without relocations, and the rest of the 512 bytes is zero.
void write_mz_header(std::span<std::uint8_t> header, std::uint32_t file_size) {
  std::fill(header.begin(), header.end(), 0);
  const std::uint32_t last_page_bytes = file_size % page_length;
  const std::uint32_t page_count = (file_size + page_length - 1) / page_length;
  put_byte(header, 0x00, 'M');
  put_byte(header, 0x01, 'Z');
  put_word(header, 0x02, static_cast<std::uint16_t>(last_page_bytes));
  put_word(header, 0x04, static_cast<std::uint16_t>(page_count));
  put_word(header, 0x06, 0);                   // relocation entries
  put_word(header, 0x08, header_length / 16);  // header size in paragraphs
  put_word(header, 0x0A, 0x0100);              // extra paragraphs needed
  put_word(header, 0x0C, 0xFFFF);              // extra paragraphs wanted
  put_word(header, 0x0E, 0x0F00);              // SS
  put_word(header, 0x10, 0x0800);              // SP
  put_word(header, 0x12, 0);                   // checksum
  put_word(header, 0x14, 0x0000);              // IP
  put_word(header, 0x16, 0x0000);              // CS
  put_word(header, 0x18, 0x001C);              // relocation table offset
  put_word(header, 0x1A, 0);                   // overlay number
}

// Copies bytes to tail index `index`, dropping whatever would lie beyond the tail.
void place(std::span<std::uint8_t> tail, std::size_t index, std::span<const std::uint8_t> bytes) {
  if (index >= tail.size()) return;
  const std::size_t count = std::min(bytes.size(), tail.size() - index);
  std::copy_n(bytes.begin(), count, tail.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

std::uint32_t tail_offset(const Options& options) {
  return options.file_size - tail_length;
}

std::uint32_t edat_file_offset(const Options& options) {
  return tail_offset(options) + options.edat_index;
}

std::vector<std::uint8_t> make_demo_exe(const Options& options) {
  if (options.file_size < tail_length || options.file_size > max_file_size) return {};
  std::vector<std::uint8_t> file(options.file_size);
  fill_with_filler(file, 0, program_seed);

  std::span<std::uint8_t> tail = std::span(file).subspan(tail_offset(options));
  place(tail, options.edat_index, make_edat(options.self_addr, options.version));
  if (options.second_signature_index) {
    place(tail, *options.second_signature_index, edat::signature);
  }
  // Last, so that a tail which overlaps the header cannot spoil the size fields.
  write_mz_header(std::span(file).first(header_length),
                  options.image_size.value_or(options.file_size));
  return file;
}

}  // namespace qv::demo
