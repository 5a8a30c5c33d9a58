/*
 * Turns the print sequences of the built-in printer models from hexadecimal text into the binary
 * tables that EDAT holds. Each model becomes one table of length-prefixed sequences, built by
 * model_table through append_sequence. write_printer_models lays the tables into EDAT one after
 * another, each followed by its size, so a table's place depends on the lengths of all tables
 * before it. standard_print_sequences_area returns the first model's table once more, as the
 * active sequences, and so relies on the order of the models.
 */
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"

namespace qv::demo {
namespace {

// Also the smallest size of a table in bytes, since even an empty sequence takes its length byte.
constexpr std::size_t standard_sequences = 29;
// The built-in tables lie back to back from here, each followed by its size word.
constexpr std::size_t model_tables_offset = 0x15BC;

// One built-in printer model: its 29 standard print sequences in sequence-number order, each
// given as the hexadecimal bytes sent to the printer ("" sends nothing).
struct PrinterModel {
  std::string_view name;
  // Extra entries do not compile, but missing ones at the end silently become empty sequences. An
  // entry left out in the middle moves all later ones down by one number, so keep the ""
  // placeholders.
  std::array<std::string_view, standard_sequences> sequences;
};

// In the order they lie in EDAT, which is also the order of the printer-type menu. Each row
// holds the sequences from the number in its comment on.
// clang-format off
constexpr PrinterModel printer_models[] = {
    {"Dumb dot matrix", {
        /*  0 */ "", "", "", "",
        /*  4 */ "", "", "",
        /*  7 */ "", "", "", "",
        /* 11 */ "", "", "", "",
        /* 15 */ "", "",
        /* 17 */ "", "", "", "",
        /* 21 */ "", "", "", "",
        /* 25 */ "", "", "", ""
    }},
    {"SPINWRITER", {
        /*  0 */ "1B 5D 54 1B 39 1B 3D", "1B 5D 54 0A 1B 3D",
        /*  2 */ "1B 5D 54 0A 1B 3D", "1B 5D 54 1B 39 1B 3D",
        /*  4 */ "08", "08 5F", "08 2D",
        /*  7 */ "1B 5D 57", "1B 5D 55", "1B 5D 4C", "1B 5D 4A",
        /* 11 */ "1B 5D 41", "1B 5D 4F", "1B 5D 40", "1B 3D",
        /* 15 */ "", "",
        /* 17 */ "", "", "", "",
        /* 21 */ "", "", "", "",
        /* 25 */ "", "", "", ""
    }},
    {"DIABLO", {
        /*  0 */ "1B 44", "1B 55", "1B 55", "1B 44",
        /*  4 */ "08", "08 5F", "08 2D",
        /*  7 */ "1B 1E 09", "1B 1E 07", "1B 1F 0D", "1B 1F 0B",
        /* 11 */ "1B 1F 02", "1B 1E 01", "1B 1F 01", "1B 53",
        /* 15 */ "", "",
        /* 17 */ "", "", "", "",
        /* 21 */ "", "", "", "",
        /* 25 */ "", "", "", ""
    }},
    {"EPSON", {
        /*  0 */ "1B 53 30", "1B 54", "1B 53 31", "1B 54",
        /*  4 */ "", "", "",
        /*  7 */ "1B 32", "1B 30", "1B 50", "1B 4D",
        /* 11 */ "", "", "", "1B 40",
        /* 15 */ "1B 2D 31", "1B 2D 30",
        /* 17 */ "0F", "12", "0E", "14",
        /* 21 */ "1B 45", "1B 46", "1B 47", "1B 48",
        /* 25 */ "1B 34", "1B 35", "1B 25 01 00", "1B 25 00 00"
    }},
    {"PROWRITER", {
        /*  0 */ "1B 73 31", "1B 73 30", "1B 73 32", "1B 73 30",
        /*  4 */ "", "", "",
        /*  7 */ "1B 41", "1B 42", "1B 4E", "1B 45",
        /* 11 */ "", "", "", "",
        /* 15 */ "1B 58", "1B 59",
        /* 17 */ "1B 51", "1B 4E", "0E", "0F",
        /* 21 */ "1B 21", "1B 22", "1B 50", "1B 4E",
        /* 25 */ "1B 26", "1B 24", "1B 23", "1B 24"
    }},
    {"MPI", {
        /*  0 */ "", "", "", "",
        /*  4 */ "", "", "",
        /*  7 */ "1B 14", "1B 13", "", "",
        /* 11 */ "", "", "", "",
        /* 15 */ "0E", "0F",
        /* 17 */ "", "", "1B 0E", "1B 0F",
        /* 21 */ "", "", "", "",
        /* 25 */ "", "", "", ""
    }},
    {"OKIDATA 82/83", {
        /*  0 */ "", "", "", "",
        /*  4 */ "", "", "",
        /*  7 */ "1B 36", "1B 38", "1E", "",
        /* 11 */ "", "", "", "",
        /* 15 */ "", "",
        /* 17 */ "1D", "1E", "1F", "1E",
        /* 21 */ "", "", "", "",
        /* 25 */ "", "", "", ""
    }},
    {"OKIDATA 92/93", {
        /*  0 */ "1B 4A", "1B 4B", "1B 4C", "1B 4D",
        /*  4 */ "", "", "",
        /*  7 */ "1B 36", "1B 38", "1E", "1C",
        /* 11 */ "", "", "", "18",
        /* 15 */ "1B 43", "1B 44",
        /* 17 */ "1D", "1E", "1F", "1E",
        /* 21 */ "1B 54", "1B 49", "1B 48", "1B 49",
        /* 25 */ "", "", "1B 31", "1B 30"
    }},
    {"GEMINI", {
        /*  0 */ "1B 53 00", "1B 54", "1B 53 01", "1B 54",
        /*  4 */ "", "", "",
        /*  7 */ "1B 32", "1B 30", "1B 42 01", "1B 42 02",
        /* 11 */ "", "", "", "1B 40",
        /* 15 */ "1B 2D 01", "1B 2D 00",
        /* 17 */ "1B 0F", "12", "1B 0E", "14",
        /* 21 */ "1B 45", "1B 46", "1B 47", "1B 48",
        /* 25 */ "1B 34", "1B 35", "1B 24 01", "1B 24 00"
    }},
    {"MANNESMANN", {
        /*  0 */ "1B 5B 30 7A", "1B 5B 32 7A", "1B 5B 31 7A", "1B 5B 32 7A",
        /*  4 */ "", "", "",
        /*  7 */ "1B 5B 33 7A", "1B 5B 34 7A", "1B 5B 34 77", "1B 5B 35 77",
        /* 11 */ "", "", "", "1B 5B 36 7E",
        /* 15 */ "1B 5B 34 6D", "1B 5B 30 6D",
        /* 17 */ "", "", "", "",
        /* 21 */ "1B 5B 3D 7A", "1B 5B 3E 7A", "", "",
        /* 25 */ "", "", "", ""
    }},
    {"H25", {
        /*  0 */ "14", "0A", "0A", "14",
        /*  4 */ "", "", "",
        /*  7 */ "1B 5B 31 78", "1B 5B 32 78", "1B 5B 31 77", "1B 5B 32 77",
        /* 11 */ "", "", "", "",
        /* 15 */ "", "",
        /* 17 */ "", "", "", "",
        /* 21 */ "", "", "", "",
        /* 25 */ "", "", "1B 31 30 6D", "1B 31 31 6D"
    }},
};
// clang-format on

std::uint8_t hex_digit(char c) {
  // Takes 0 to 9 and capital A to F, without a check: 'B' gives 11. A small letter would give a
  // wrong value, so the tables above must use capitals.
  return static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10);
}

// A PrintSequence: its length byte, then its bytes.
void append_sequence(Bytes& table, std::string_view hex) {
  Bytes bytes;
  // Each step covers two digits and the one space after them, so exactly one separator is allowed.
  // "1B 2D 31" is read at 0, 3 and 6 and gives the three bytes 1B, 2D, 31. Comparing i + 1 with
  // the size keeps the empty text out of the loop without an unsigned underflow.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 3) {
    bytes.push_back(static_cast<std::uint8_t>(hex_digit(hex[i]) << 4 | hex_digit(hex[i + 1])));
  }
  // The length must come first and fit in one byte. "1B 2D 31" is stored as 03 1B 2D 31, and "" as
  // a single 00.
  table.push_back(static_cast<std::uint8_t>(bytes.size()));
  table.insert(table.end(), bytes.begin(), bytes.end());
}

Bytes model_table(const PrinterModel& model) {
  Bytes table;
  // The sequences carry no number of their own; a sequence's number is its place in the table, so
  // this order must be kept.
  for (std::string_view sequence : model.sequences) append_sequence(table, sequence);
  return table;
}

}  // namespace

void write_printer_models(std::span<std::uint8_t> edat) {
  // Traced for the first two models: the first table is 29 zero bytes from 0x15BC, its size word
  // lies at 0x15D9, and the second table starts at 0x15DB. That one has 54 sequence bytes plus 29
  // length bytes, so its size word, 83, lies at 0x162E and the third table starts at 0x1630.
  std::size_t offset = model_tables_offset;
  for (const PrinterModel& model : printer_models) {
    Bytes table = model_table(model);
    put_bytes(edat, offset, table);
    offset += table.size();
    // The size counts the table with its length bytes but not this word itself, which is why
    // offset moves on by two more.
    put_word(edat, offset, static_cast<std::uint16_t>(table.size()));
    offset += 2;
  }
}

// As delivered the active sequences are those of the dumb printer: 29 empty sequences.
Bytes standard_print_sequences_area() {
  // The model with the empty sequences must stay first in the list; another one in its place would
  // become the active printer here.
  return model_table(printer_models[0]);
}

}  // namespace qv::demo
