#include <cstddef>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"

namespace qv::demo {
namespace {

constexpr std::size_t inhibit_external_autoexec = 0xCDB;
constexpr std::size_t autoexec_prefix_length = 52;

}  // namespace

// The word processor looks for an external AUTOEXEC.MAC.
void write_autoexec_switch(std::span<std::uint8_t> edat) {
  put_byte(edat, inhibit_external_autoexec, 0);
}

// The zero prefix alone: no internal autoexec macro.
Bytes autoexec_area() {
  return Bytes(autoexec_prefix_length, 0x00);
}

}  // namespace qv::demo
