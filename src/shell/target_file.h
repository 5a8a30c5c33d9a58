#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "image/config_image.h"
#include "platform/os/fcb.h"
#include "platform/os/file_system.h"

namespace qv {

struct Session;

// What became of the copy of the executable kept before the first save (--backup).
enum class BackupState : std::uint8_t {
  not_wanted,
  pending,        // wanted, and nothing saved yet
  made,           // QV.BAK holds the executable as it was loaded
  existing_kept,  // QV.BAK was there already; it is left as it was and no new copy made
};

// The executable being configured: QV.EXE or, after "^" at the drive prompt, QVDEMO.EXE.
struct TargetFile {
  Fcb target_fcb{0, FcbName::from("QV      EXE")};
  Fcb demo_fcb{0, FcbName::from("QVDEMO  EXE")};
  bool demo = false;  // current_fcb is demo_fcb
  std::unique_ptr<OpenFile> file;
  BackupState backup = BackupState::not_wanted;
  bool numbered_backup = false;  // --backup=numbered: QV.BK1, QV.BK2, ... in place of QV.BAK
  int saves = 0;                 // how often the run has written the configuration

  Fcb& current_fcb() { return demo ? demo_fcb : target_fcb; }
};

// How a load ended. Every failure has already written its message.
enum class LoadStatus : std::uint8_t {
  ok,
  failed,       // not found, not readable, not this system's executable
  interrupted,  // Ctrl-C at the drive prompt
  input_ended,  // nothing more was typed at the drive prompt
};

LoadStatus load_target(Session& session);
// Reads the header and the tail of an opened executable and finds EDAT in it; the failure's
// message text when it is not one the program can edit.
std::optional<std::string_view> read_image(OpenFile& file, ConfigImage& image);
bool image_version_matches(const ConfigImage& image);
// The new file's content: the header, the old file's bytes between header and tail, then
// write_length bytes of tail. False when a piece could not be read or written.
bool write_executable(OpenFile& old, const ConfigImage& image, FileWriter& out);
// Replaces the file with the image's header and tail around its own unchanged middle, whole or
// not at all.
bool write_image(FileSystem& files, OpenFile& file, const ConfigImage& image);
bool check_version(const Session& session);
// Checks that the area table describes the region as the variable-area rules require.
bool check_area_table(const Session& session);
enum class SaveResult : std::uint8_t {
  saved,
  failed,
  replaced,   // another program saved the file since it was loaded; nothing written
  rewritten,  // another program wrote over the loaded file itself; nothing written
};
// Writes the configuration back, unless the file changed since it was loaded (or since the user
// agreed to replace what was there then). When a backup is pending it is made first, from the
// file as loaded, and a backup that cannot be written stops the save.
SaveResult save_target(Session& session);
enum class BackupResult : std::uint8_t {
  made,
  existing_kept,
  failed,
  none_free,  // a numbered backup was wanted and the last number is taken
};
// Writes the loaded file's bytes, whole, under the name on the drive, unless a file of that name
// is there already (or is the loaded file itself): that one is left as it was.
BackupResult keep_backup(FileSystem& files, OpenFile& loaded, std::uint8_t drive,
                         const FcbName& name);
// Writes the loaded file's bytes, whole, under the numbered backup name one past the highest
// of base's numbered backups on the drive (as made tells), so that the newest state always has
// the highest number, and no existing backup is replaced.
BackupResult keep_numbered_backup(FileSystem& files, OpenFile& loaded, std::uint8_t drive,
                                  const FcbName& base, FcbName& made);
// The numbered backup name the next save would take beside base's; nothing when all are taken.
std::optional<FcbName> next_numbered_backup(FileSystem& files, std::uint8_t drive,
                                            const FcbName& base);
// The backup's name beside the executable: QV.BAK, or QVDEMO.BAK for QVDEMO.EXE. Numbered
// backups take their names from it (numbered_backup_name).
FcbName backup_name(const TargetFile& target);

inline constexpr const char* incorrect_version_message = "\aIncorrect Version Of Quorvel\r\n$";
inline constexpr const char* damaged_area_table_message = "\aInvalid Area Table In QV.EXE\r\n$";
inline constexpr const char* error_writing_message = "\a Error Writing QV.EXE \r\n$";
inline constexpr const char* changed_on_disk_question =
    "\aQV.EXE Was Saved By Another Program Since It Was Loaded\r\n"
    "Replace It With This Configuration?\r\n$";
inline constexpr const char* rewritten_message =
    "\a QV.EXE Was Written Over By Another Program, Not Saved \r\n$";

}  // namespace qv
