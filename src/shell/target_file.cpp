#include "shell/target_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/area_table.h"
#include "image/edat_map.h"
#include "platform/os/numbered_backup.h"
#include "shell/banner.h"
#include "shell/session.h"

namespace qv {

namespace {

constexpr std::uint8_t caret = '^';

std::string drive_prompt(bool demo, char letter) {
  std::string text =
      demo ? "Enter Drive Containing QVDEMO.EXE <X> " : "Enter Drive Containing QV.EXE <X> : ";
  text[text.find("<X>") + 1] = letter;
  return text + "$";
}

// The first place in the tail where the signature lies whole, by the C library's search, four
// times as fast as a skip loop of our own: every load of a batch searches its file's tail.
std::optional<std::uint16_t> find_edat(const ConfigImage& image) {
  const void* found = ::memmem(image.tail_image.data(), tail_length, edat::signature.data(),
                               edat::signature.size());
  if (found == nullptr) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<const std::uint8_t*>(found) -
                                    image.tail_image.data());
}

// Keeps the executable as it was loaded under the backup name.
bool make_backup(FileSystem& files, TargetFile& target) {
  const std::uint8_t drive = target.current_fcb().drive;
  FcbName made;
  const BackupResult result =
      target.numbered_backup
          ? keep_numbered_backup(files, *target.file, drive, backup_name(target), made)
          : keep_backup(files, *target.file, drive, backup_name(target));
  if (result == BackupResult::failed || result == BackupResult::none_free) return false;
  target.backup = result == BackupResult::made ? BackupState::made : BackupState::existing_kept;
  return true;
}

// Why a save must not go on when another program has been at the file since it was loaded.
std::optional<SaveResult> change_found(FileSystem& files, const OpenFile& file) {
  switch (files.change_since_read(file)) {
    case FileChange::none:
      return std::nullopt;
    case FileChange::replaced:
      return SaveResult::replaced;
    case FileChange::rewritten:
      return SaveResult::rewritten;
  }
  return SaveResult::failed;
}

void fail_with(Console& console, std::string text) {
  text.insert(text.begin(), static_cast<char>(BEL));
  text += "\r\n$";
  console.put_text(text);
}

}  // namespace

namespace {

constexpr std::size_t copy_chunk = 64 * 1024;

// In a file so short that the tail overlaps the header, the tail wins. The middle is copied from
// file to file a piece at a time, so memory does not grow with the file.
}  // namespace

bool write_executable(OpenFile& old, const ConfigImage& image, FileWriter& out) {
  const std::uint32_t tail_at = image.tail_offset;
  const std::size_t head = std::min<std::size_t>(header_length, tail_at);
  // The image is left as it is while the new file is written.
  if (!out.write_kept(std::span(image.header_image).first(head))) return false;
  if (const auto whole = old.whole_content(); !whole.empty() && whole.size() >= tail_at) {
    return out.write_kept(whole.subspan(head, tail_at - head)) &&
           out.write_kept(std::span(image.tail_image).first(image.write_length));
  }
  // Not cleared first: every byte of it is read into before it is written out.
  const std::size_t room = std::min<std::size_t>(copy_chunk, tail_at);
  const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(room);
  for (std::uint32_t at = static_cast<std::uint32_t>(head); at < tail_at;) {
    const auto piece =
        std::span(chunk.get(), room).first(std::min<std::size_t>(room, tail_at - at));
    if (old.read(at, piece) != piece.size() || !out.write(piece)) return false;
    at += static_cast<std::uint32_t>(piece.size());
  }
  return out.write_kept(std::span(image.tail_image).first(image.write_length));
}

LoadStatus load_target(Session& session) {
  Console& console = session.console;
  TargetFile& target = session.target;
  ConfigImage& image = session.config.image;

  console.put_text(banner_text());

  const std::uint8_t current = session.files.current_drive();
  char letter = static_cast<char>('A' + current);
  target.target_fcb.drive = target.demo_fcb.drive = static_cast<std::uint8_t>(current + 1);

  console.put_text(drive_prompt(false, letter));
  for (;;) {
    const InputEvent event = console.read_key_unhandled();
    if (event.kind == InputKind::Break) {
      console.put_text("^C\r\n$");
      return LoadStatus::interrupted;
    }
    if (event.kind == InputKind::End) {
      console.put_text("\r\n$");
      return LoadStatus::input_ended;
    }
    if (event.code == key::ret) break;
    if (event.code == caret) {
      target.demo = true;
      console.put_char('\r');
      console.put_text(drive_prompt(true, static_cast<char>('A' + current)));
      continue;
    }
    // Any other key names the drive; the letter is not tested beyond this.
    letter = static_cast<char>(event.code & 0xDF);
    const auto drive = static_cast<std::uint8_t>(letter - 0x41 + 1);
    target.target_fcb.drive = target.demo_fcb.drive = drive;
    break;
  }
  console.new_line();

  target.file = session.files.open(target.current_fcb().drive, target.current_fcb().name);
  if (!target.file) {
    fail_with(console, std::string(1, letter) + ":QV.EXE Not Found");
    return LoadStatus::failed;
  }

  if (const auto failure = read_image(*target.file, image)) {
    fail_with(console, std::string(*failure));
    return LoadStatus::failed;
  }
  // A save file under the backup's name would replace the only copy of the older state, or
  // stand in for it when the first save finds a file of that name there already.
  if (target.backup != BackupState::not_wanted) {
    session.region_files.kept_backup = Fcb{target.current_fcb().drive, backup_name(target)};
    session.region_files.kept_backup_numbered = target.numbered_backup;
  }
  return LoadStatus::ok;
}

std::optional<std::string_view> read_image(OpenFile& file, ConfigImage& image) {
  image.file_size = file.size();
  if (image.file_size > max_executable_size) return "QV.EXE Is Larger Than Any Executable Can Be";
  if (file.read(0, image.header_image) != header_length || image.file_size < tail_length) {
    return "Error Reading QV.EXE";
  }
  image.tail_offset = image.file_size - tail_length;
  const auto tail = std::span(image.tail_image).first(tail_length);
  if (file.read(image.tail_offset, tail) != tail_length) return "Error Reading QV.EXE";

  // EDAT must lie in the tail with its fixed part and area table whole: a signature found close
  // to the tail's end is no EDAT of this system.
  const auto found = find_edat(image);
  if (!found || *found + std::size_t{edat::region} > tail_length) {
    return "Incorrect Version of Quorvel";
  }
  image.edat_index = *found;
  image.target_delta = static_cast<std::uint16_t>(image.word(edat::self_addr) - image.edat_index);
  image.set_byte(edat::configured_flag, 1);
  // A save pads the file to a whole page, unless that would carry EDAT out of the tail the next
  // load reads.
  image.write_length = write_length_for(image.file_size);
  if (!next_load_finds_edat(image, image.write_length)) image.write_length = tail_length;
  return std::nullopt;
}

bool image_version_matches(const ConfigImage& image) {
  return image.byte(edat::version_major) == program_version[0] &&
         image.byte(edat::version_minor) == program_version[1] &&
         image.byte(edat::version_suffix) == program_version[2];
}

bool write_image(FileSystem& files, OpenFile& file, const ConfigImage& image) {
  return files.replace_contents(
      file, [&file, &image](FileWriter& out) { return write_executable(file, image, out); });
}

bool check_version(const Session& session) {
  return image_version_matches(session.config.image);
}

bool check_area_table(const Session& session) {
  return area_table_is_sound(session.config.image, tail_length);
}

SaveResult save_target(Session& session) {
  TargetFile& target = session.target;
  const ConfigImage& image = session.config.image;
  if (!target.file) return SaveResult::failed;
  // Asked before the backup too: the backup is the file as this run loaded it, and a save the
  // user declines leaves nothing behind.
  if (const auto found = change_found(session.files, *target.file)) return *found;
  if (target.backup == BackupState::pending && !make_backup(session.files, target)) {
    return SaveResult::failed;
  }
  if (!write_image(session.files, *target.file, image)) {
    // The name may have changed while the new file was written.
    return change_found(session.files, *target.file).value_or(SaveResult::failed);
  }
  session.config.config_modified = false;
  ++session.target.saves;
  return SaveResult::saved;
}

BackupResult keep_backup(FileSystem& files, OpenFile& loaded, std::uint8_t drive,
                         const FcbName& name) {
  // An existing backup is never replaced: it may be the only copy of an older state.
  if (files.open(drive, name) || files.is_same_file(loaded, drive, name)) {
    return BackupResult::existing_kept;
  }
  std::vector<std::uint8_t> bytes(loaded.size());
  if (loaded.read(0, bytes) != bytes.size()) return BackupResult::failed;
  if (!files.write_file(drive, name, bytes)) return BackupResult::failed;
  return BackupResult::made;
}

std::optional<FcbName> next_numbered_backup(FileSystem& files, std::uint8_t drive,
                                            const FcbName& base) {
  // One past the highest, not the first gap: a gap left by a removed backup would otherwise
  // take the newest state under an older state's number.
  for (int number = last_backup_number; number >= 1; --number) {
    if (files.open(drive, numbered_backup_name(base, number))) {
      if (number == last_backup_number) return std::nullopt;
      return numbered_backup_name(base, number + 1);
    }
  }
  return numbered_backup_name(base, 1);
}

BackupResult keep_numbered_backup(FileSystem& files, OpenFile& loaded, std::uint8_t drive,
                                  const FcbName& base, FcbName& made) {
  const auto name = next_numbered_backup(files, drive, base);
  if (!name) return BackupResult::none_free;
  made = *name;
  return keep_backup(files, loaded, drive, *name);
}

FcbName backup_name(const TargetFile& target) {
  return FcbName::from(target.demo ? "QVDEMO  BAK" : "QV      BAK");
}

}  // namespace qv
