#pragma once

#include <cstdint>
#include <optional>

#include "image/edat_map.h"
#include "platform/os/fcb.h"

namespace qv {
struct Session;
struct SaveFileTexts;
}  // namespace qv

namespace qv::printer {

// The printer settings' save files: each sequence area whole, all map buffers whole, or one map
// buffer's entries.
class PrinterFiles {
 public:
  explicit PrinterFiles(Session& session);

  void menu();  // printer menu F7

 private:
  void save_area(edat::Area area, FcbName& name, const SaveFileTexts& texts);
  void restore_area(edat::Area area, FcbName& name, const SaveFileTexts& texts);
  void save_buffer();
  void restore_buffer();
  // The buffer number for a one-buffer file, with the name's extension set to it; nothing when
  // the user gave none (after the message, if it was no number from 0 to 16).
  std::optional<std::uint8_t> read_buffer_number();

  Session& session_;
  // The last name used for each kind of file, offered by the next operation of that kind.
  FcbName standard_name_;
  FcbName user_name_;
  FcbName maps_name_;
  FcbName buffer_name_;
};

}  // namespace qv::printer
