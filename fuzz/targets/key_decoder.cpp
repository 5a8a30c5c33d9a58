// Any bytes from the host keyboard, at any pace, into the key decoder.
// Input: the keyboard (PC or H19) by the first byte's low bit, then pairs of a pause in
// milliseconds and a byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "harness/inputs.h"
#include "harness/program_driver.h"
#include "platform/terminal/host_key_tables.h"
#include "platform/terminal/key_decoder.h"

namespace {

void drain(qv::KeyDecoder& decoder) {
  while (const auto key = decoder.next()) {
    if (key->kind == qv::DecodedKind::Key && key->code == 0x03) qv::fuzz::fail("code 3 as a key");
    if (key->bytes.size() > qv::max_sequence_length) qv::fuzz::fail("kept a sequence too long");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  fuzz::InputReader input(data, size);
  const bool h19 = (input.byte() & 1) != 0;
  const auto none = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  KeyDecoder decoder(h19 ? h19_key_map() : pc_key_map(none));
  Millis now{0};
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    now += Millis{input.byte()};
    if (const auto due = decoder.deadline(); due && *due <= now) decoder.tick(now);
    decoder.feed(input.byte(), now);
    drain(decoder);
  }
  now += Millis{1000};
  decoder.tick(now);
  drain(decoder);
  if (decoder.deadline()) fuzz::fail("a sequence stays open after the timeout");
  return 0;
}
