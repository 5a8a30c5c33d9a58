#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Where the printer settings lie in EDAT and how they are built.
namespace qv::printer {

// The active standard sequences (variable area 9) and the user sequences (area 7) are runs of
// PrintSequences: a length byte, then that many bytes for the printer.
inline constexpr std::size_t standard_sequence_count = 29;
inline constexpr std::size_t user_sequence_count = 30;
// The listings show at most this many bytes of each sequence.
inline constexpr std::size_t listed_bytes = 8;

// The built-in printer models, in the order their tables lie in EDAT.
enum class Model : std::uint8_t {
  dumb,
  spinwriter,
  diablo,
  epson,
  prowriter,
  mpi,
  okidata_82_83,
  okidata_92_93,
  gemini,
  mannesmann,
  h25,
};
inline constexpr std::size_t model_count = 11;

// A model's table of 29 sequences, followed at once by a word with the table's size. The tables
// are fixed data of the executable: the word is trusted only as far as its own table reaches.
struct ModelTable {
  std::uint16_t table = 0;      // EDAT offset of the first length byte
  std::uint16_t size_word = 0;  // EDAT offset of the size word, right behind the table
  std::uint8_t hardware_underline = 0;
  constexpr std::uint16_t room() const { return static_cast<std::uint16_t>(size_word - table); }
};

inline constexpr std::array<ModelTable, model_count> model_tables = {{
    {0x15BC, 0x15D9, 0},  // Dumb dot matrix
    {0x15DB, 0x162E, 0},  // SPINWRITER
    {0x1630, 0x1671, 0},  // DIABLO
    {0x1673, 0x16C2, 1},  // EPSON
    {0x16C4, 0x170F, 1},  // PROWRITER
    {0x1711, 0x1738, 1},  // MPI
    {0x173A, 0x1760, 0},  // OKIDATA 82/83
    {0x1762, 0x17A2, 1},  // OKIDATA 92/93
    {0x17A4, 0x17F5, 1},  // GEMINI
    {0x17F7, 0x1848, 1},  // MANNESMANN
    {0x184A, 0x1883, 0},  // H25
}};
// The last size word's last byte.
inline constexpr std::uint16_t model_tables_last_byte = 0x1884;
static_assert(model_tables[model_count - 1].size_word + 1 == model_tables_last_byte);

constexpr const ModelTable& model_table(Model model) {
  return model_tables[static_cast<std::size_t>(model)];
}

// The printer map buffers (variable area 11): a list of buffers, each a number byte, a size
// word T and T bytes of entries (a character, a length n, n replacement bytes), closed by an end
// mark.
inline constexpr std::uint8_t map_end_mark = 0xFF;
inline constexpr std::uint16_t map_header_length = 3;
inline constexpr std::uint16_t map_entry_header_length = 2;
inline constexpr std::uint8_t map_buffer_count = 17;  // numbers 0 to 16

}  // namespace qv::printer
