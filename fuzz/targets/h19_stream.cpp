// Any bytes as the program's output stream into the virtual H19 terminal.
#include <cstddef>
#include <cstdint>
#include <span>

#include "harness/program_driver.h"
#include "platform/terminal/virtual_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  // The display memory's planes are left out: with them every scroll and line insertion moves
  // pixels cell by cell, which makes each input a hundred times slower without reaching any
  // more of the parser.
  VirtualTerminal terminal(nullptr);
  terminal.feed(std::span(data, size));
  if (terminal.cursor_row() < 1 || terminal.cursor_row() > VirtualTerminal::rows ||
      terminal.cursor_column() < 1 || terminal.cursor_column() > VirtualTerminal::columns) {
    fuzz::fail("cursor off the screen");
  }
  (void)terminal.screen_text();
  for (int row = 1; row <= VirtualTerminal::rows; ++row) {
    if (terminal.row_text(row).size() != VirtualTerminal::columns) fuzz::fail("short row");
    (void)terminal.row_attributes(row);
  }
  (void)terminal.take_changed_rows();
  return 0;
}
