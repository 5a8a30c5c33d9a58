#include "platform/terminal/host_text.h"

#include <algorithm>
#include <array>

#include "platform/terminal/ram_font.h"

namespace qv {
namespace {

constexpr std::array<GraphicsChar, graphics_count> kGraphics{{
    {U'\u2588', "0a~", '#'},  // ^ the lit pixel of the bitmap editor: a full block
    {U'\u25E5', "", '\\'},    // _ triangle, upper-right half
    {U'\u2502', "x", '|'},    // ` vertical line
    {U'\u2500', "q", '-'},    // a horizontal line
    {U'\u253C', "n", '+'},    // b cross
    {U'\u2510', "k", '+'},    // c corner top-right
    {U'\u2518', "j", '+'},    // d corner bottom-right
    {U'\u2514', "m", '+'},    // e corner bottom-left
    {U'\u250C', "l", '+'},    // f corner top-left
    {U'\u00B1', "g", '+'},    // g plus/minus
    {U'\u2192', "+", '>'},    // h right arrow: the cursor marker
    {U'\u2592', "a", ':'},    // i stipple
    {U'\u00F7', "", '/'},     // j division sign
    {U'\u2193', ".", 'v'},    // k down arrow
    {U'\u2597', "", '.'},     // l quadrant lower-right
    {U'\u2596', "", '.'},     // m quadrant lower-left
    {U'\u2598', "", '\''},    // n quadrant upper-left
    {U'\u259D', "", '\''},    // o quadrant upper-right
    {U'\u2580', "", '"'},     // p upper half block
    {U'\u2590', "", ']'},     // q right half block
    {U'\u25E4', "", '/'},     // r triangle, upper-left half
    {U'\u252C', "w", '+'},    // s T pointing down
    {U'\u2524', "u", '+'},    // t T pointing left
    {U'\u2534', "v", '+'},    // u T pointing up
    {U'\u251C', "t", '+'},    // v T pointing right
    {U'\u2573', "", 'X'},     // w diagonal cross
    {U'\u2571', "", '/'},     // x diagonal up
    {U'\u2572', "", '\\'},    // y diagonal down
    {U'\u2594', "o", '-'},    // z line along the top
    {U'\u2581', "s", '_'},    // { line along the bottom
    {U'\u258F', "", '|'},     // | line along the left
    {U'\u2595', "", '|'},     // } line along the right
    {U'\u00B6', "", 'P'},     // ~ pilcrow
}};

}  // namespace

const GraphicsChar& graphics_char(std::uint8_t ch) {
  return kGraphics[static_cast<std::size_t>(std::clamp<int>(ch, graphics_first, graphics_last) -
                                            graphics_first)];
}

void append_code(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::vector<char32_t> legend_codes(const std::string& line, bool utf8) {
  std::vector<char32_t> codes;
  for (std::size_t i = 0; i < line.size();) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x80) {
      codes.push_back(byte < 0x20 || byte == 0x7F ? U' ' : byte);
      ++i;
      continue;
    }
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t code = byte & (0x3F >> extra);
    std::size_t k = 1;
    for (; extra > 0 && i + k < line.size(); --extra, ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      if ((next & 0xC0) != 0x80) break;
      code = (code << 6) | (next & 0x3F);
    }
    const bool whole = extra == 0 && byte >= 0xC0;
    codes.push_back(utf8 && whole ? code : U'?');
    i += k;
  }
  return codes;
}

}  // namespace qv
