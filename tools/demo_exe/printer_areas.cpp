#include "demo_exe/edat_contents.h"

namespace qv::demo {

// Thirty user print sequences, all empty: a length byte 0 each.
Bytes user_print_sequences_area() {
  return Bytes(30, 0x00);
}

// No printer map buffer yet: only the end mark of the buffer list.
Bytes printer_maps_area() {
  return Bytes{0xFF};
}

}  // namespace qv::demo
