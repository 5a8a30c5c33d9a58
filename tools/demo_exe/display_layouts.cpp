#include <array>
#include <cstddef>
#include <cstdint>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"

namespace qv::demo {
namespace {

constexpr std::size_t display_layouts_offset = 0x3EA;
constexpr std::uint8_t off = 0xFF;

// Screen line n (1 to 25) as a layout stores it.
constexpr std::uint8_t line(int n) {
  return static_cast<std::uint8_t>((n - 1) * 9);
}

struct Layout {
  std::uint8_t reserved[2];  // the word processor's own; the editor leaves them alone
  std::uint8_t first_line;
  std::uint8_t line_count;
  std::uint8_t separator1_line;
  std::uint8_t error_line;
  std::uint8_t command_line;
  std::uint8_t separator2_line;
  std::uint8_t status_line;
  std::uint8_t separator3_line;
};

// Every layout keeps the single lines of the main screen on lines 12 to 16: error line,
// command line, second separator, status line, first separator. The main screen's text fills
// lines 17 to 25; SPLIT shows lines 1 to 10 above a third separator on line 11 and the main
// window below, and SPLIT1 gives its first screen all of lines 1 to 11.
constexpr std::array<Layout, 5> delivered_layouts = {{
    // Main screen: 03 03 90 09 87 63 6C 75 7E FF.
    {{3, 3}, line(17), 9, line(16), line(12), line(13), line(14), line(15), off},
    // SPLIT screen 1 and 2.
    {{3, 3}, line(1), 10, off, line(12), line(13), line(14), line(15), line(11)},
    {{3, 3}, line(17), 9, line(16), line(12), line(13), line(14), line(15), off},
    // SPLIT1 screen 1 and 2.
    {{3, 3}, line(1), 11, off, line(12), line(13), line(14), line(15), off},
    {{3, 3}, line(17), 9, line(16), line(12), line(13), line(14), line(15), off},
}};

}  // namespace

void write_display_layouts(std::span<std::uint8_t> edat) {
  std::size_t offset = display_layouts_offset;
  for (const Layout& layout : delivered_layouts) {
    const std::array<std::uint8_t, 10> record = {
        layout.reserved[0],     layout.reserved[1],    layout.first_line,   layout.line_count,
        layout.separator1_line, layout.error_line,     layout.command_line, layout.separator2_line,
        layout.status_line,     layout.separator3_line};
    put_bytes(edat, offset, record);
    offset += record.size();
  }
}

}  // namespace qv::demo
