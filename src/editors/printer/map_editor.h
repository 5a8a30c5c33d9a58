#pragma once

#include <cstdint>

namespace qv {
struct Session;
}

namespace qv::printer {

// The printer map buffers: one character mapped, remapped or unmapped; the entry counts of all
// buffers and the characters of one.
class MapEditor {
 public:
  explicit MapEditor(Session& session) : session_(session) {}

  void change();   // printer menu F4
  void display();  // printer menu F5

 private:
  void add_mapping(std::uint8_t number, std::uint8_t character);
  void change_mapping(std::uint8_t number, std::uint8_t character);
  // The replacement typed in the byte-string editor: true when the work string holds one; false
  // when the edit was cancelled or came out empty (the character is then unmapped), the screen
  // cleared.
  bool edit_replacement(std::uint8_t number, std::uint8_t character, int help_row);
  void unmap(std::uint8_t number, std::uint8_t character);

  Session& session_;
};

}  // namespace qv::printer
