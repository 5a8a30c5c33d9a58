/*
 * Inflates gzip data in memory through zlib, one chunk of 16384 bytes at a time, and gives a
 * reason instead of data when it fails.
 */
#include "platform/os/gzip_data.h"

#include <zlib.h>

#include <array>

namespace qv {

bool has_gzip_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

std::variant<std::vector<std::uint8_t>, std::string> gunzip(std::span<const std::uint8_t> bytes,
                                                            std::size_t limit) {
  z_stream stream{};
  // 16 + the largest window: gzip framing, not zlib's.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::string("cannot be unpacked");
  std::vector<std::uint8_t> out;
  std::array<std::uint8_t, 16384> chunk{};
  // zlib reads the input only; its interface just lacks the const.
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string failure;
  for (;;) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t made = chunk.size() - stream.avail_out;
    // Checked before the append, so out never passes limit and the subtraction cannot wrap. With a
    // limit of 20000, a full first chunk leaves 3616 and a second full one fails.
    if (made > limit - out.size()) {
      failure = "unpacks to more than " + std::to_string(limit) + " bytes";
      break;
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<long>(made));
    if (status == Z_STREAM_END) {
      // A further member, as gzip itself writes when files are joined.
      if (stream.avail_in == 0) break;
      // The reset keeps the gzip framing and the place in the input, so the next round starts on
      // the following member's header.
      if (inflateReset(&stream) != Z_OK) {
        failure = "is damaged";
        break;
      }
      continue;
    }
    // Each round has fresh output space, so no progress with no input left means the end mark
    // never came; empty input ends here too.
    if (status == Z_BUF_ERROR && stream.avail_in == 0) {
      failure = "is cut short";
      break;
    }
    if (status != Z_OK) {
      failure = "is damaged";
      break;
    }
  }
  inflateEnd(&stream);
  if (!failure.empty()) return failure;
  return out;
}

}  // namespace qv
