#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "console/console.h"
#include "image/config_image.h"
#include "platform/os/fcb.h"
#include "platform/os/file_system.h"

namespace qv {

// Why a restore failed, and what the region holds then.
enum class RestoreCode : std::uint8_t {
  not_opened = 0,      // unchanged
  read_failed = 1,     // its old length again, some bytes overwritten by what was read
  read_shortened = 2,  // its old length, but its first bytes are not its old bytes
  wrong_length = 3,    // unchanged
  no_room = 4,         // unchanged: the file would not fit into the executable
};

// Lengths a file given to an "any length" restore may have; another length is refused as the
// wrong length before anything is read.
struct LengthRule {
  std::uint16_t multiple_of = 1;
  std::uint16_t maximum = 0xFFFF;
  bool accepts(std::uint32_t length) const {
    return length <= maximum && multiple_of != 0 && length % multiple_of == 0;
  }
};

struct RestoreResult {
  bool ok = false;
  std::uint16_t length = 0;  // the region's length after an ok restore
  RestoreCode code = RestoreCode::not_opened;
};

// Copies one region of EDAT to a small file and back. A save file is exactly the bytes of the
// region, nothing else. One file control block serves every save and restore: a drive typed in
// any prompt becomes the default of every later one.
class RegionFiles {
 public:
  // The executable open for editing, which no save may write over; empty while none is open.
  RegionFiles(Console& console, FileSystem& files, Configuration& config,
              const std::unique_ptr<OpenFile>& executable)
      : console_(console), files_(files), config_(config), executable_(executable) {}

  // The prompt's default and the typed name, into save_fcb. False when cancelled.
  bool ask_file_name();

  // Writes length bytes at region into a file the user names. Ok also when the user cancels.
  // Fails, writing nothing, when the name is the open executable, the kept backup or a read-only
  // file.
  bool save_region(FcbName& default_name, TargetAddr region, std::uint16_t length);

  // Reads a file into the region, first giving the region the file's length. An expected
  // length of 0 accepts any file length; otherwise the region keeps its size.
  RestoreResult restore_region(FcbName& default_name, TargetAddr region,
                               std::uint16_t expected_length, std::uint16_t current_length,
                               LengthRule rule = {});

  Fcb save_fcb;
  // Where the old executable is kept, once a backup is wanted: that name, and any other name of
  // a file there, is the backup's alone, whether the first save has made it yet or not.
  std::optional<Fcb> kept_backup;
  // The backups are numbered: every numbered name of kept_backup's is the backups' alone.
  bool kept_backup_numbered = false;

 private:
  bool names_kept_backup(const Fcb& fcb);

  Console& console_;
  FileSystem& files_;
  Configuration& config_;
  const std::unique_ptr<OpenFile>& executable_;
};

// The TargetAddr of the field at an EDAT offset, for regions of the fixed part.
inline TargetAddr edat_addr(const ConfigImage& image, std::uint16_t offset) {
  return image.index_to_target(image.edat_field(offset));
}

}  // namespace qv
