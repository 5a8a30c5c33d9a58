#include "console/region_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "image/area_table.h"
#include "platform/os/numbered_backup.h"

namespace qv {

namespace {
constexpr std::uint8_t file_name_capacity = 20;
constexpr std::uint8_t parse_options = parse_keep_drive | parse_keep_name | parse_keep_extension;

std::string up_to_blank(std::string_view part) {
  const auto blank = part.find(' ');
  return std::string(part.substr(0, blank));
}
}  // namespace

bool RegionFiles::ask_file_name() {
  const std::uint8_t drive = save_fcb.drive;
  const char letter = drive == 0 ? static_cast<char>('A' + files_.current_drive())
                                 : static_cast<char>(0x40 + drive);
  std::string prompt = "<";
  prompt += letter;
  prompt += ':';
  prompt += up_to_blank(save_fcb.name.name_part());
  prompt += '.';
  prompt += up_to_blank(save_fcb.name.ext_part());
  prompt += "> ";
  // Written as bytes: a name may hold a "$", which would end a text.
  console_.put_bytes(
      std::span(reinterpret_cast<const std::uint8_t*>(prompt.data()), prompt.size()));

  LineBuffer line;
  line.capacity = file_name_capacity;
  if (!console_.read_line(line)) return false;
  std::string text(line.text());
  text += ';';
  parse_file_name(text, save_fcb, parse_options);
  return true;
}

bool RegionFiles::save_region(FcbName& default_name, TargetAddr region, std::uint16_t length) {
  save_fcb.name = default_name;
  if (!ask_file_name()) {
    save_fcb.name = default_name;
    return true;
  }
  const auto bytes = config_.image.target_span(region, length);
  if (bytes.size() != length) return false;
  if (executable_ && files_.is_same_file(*executable_, save_fcb.drive, save_fcb.name)) {
    return false;
  }
  if (names_kept_backup(save_fcb)) return false;
  if (!files_.write_file(save_fcb.drive, save_fcb.name, bytes)) return false;
  default_name = save_fcb.name;
  return true;
}

bool RegionFiles::names_kept_backup(const Fcb& fcb) {
  if (!kept_backup) return false;
  const auto drive_of = [this](std::uint8_t drive) {
    return drive == 0 ? static_cast<std::uint8_t>(files_.current_drive() + 1) : drive;
  };
  const bool same_drive = drive_of(fcb.drive) == drive_of(kept_backup->drive);
  if (!kept_backup_numbered) {
    // Before the first save there is no file to compare with, only the name.
    if (fcb.name == kept_backup->name && same_drive) return true;
    const auto kept = files_.open(kept_backup->drive, kept_backup->name);
    return kept && files_.is_same_file(*kept, fcb.drive, fcb.name);
  }
  // Every older state is kept, and the next save's backup takes a number not yet made.
  if (same_drive && backup_number_of(kept_backup->name, fcb.name)) return true;
  for (int number = 1; number <= last_backup_number; ++number) {
    const auto kept =
        files_.open(kept_backup->drive, numbered_backup_name(kept_backup->name, number));
    if (kept && files_.is_same_file(*kept, fcb.drive, fcb.name)) return true;
  }
  return false;
}

RestoreResult RegionFiles::restore_region(FcbName& default_name, TargetAddr region,
                                          std::uint16_t expected_length,
                                          std::uint16_t current_length, LengthRule rule) {
  save_fcb.name = default_name;
  if (!ask_file_name()) {
    save_fcb.name = default_name;
    return {true, current_length, RestoreCode::not_opened};
  }
  auto file = files_.open(save_fcb.drive, save_fcb.name);
  if (!file) return {false, 0, RestoreCode::not_opened};

  // A file too long for 16 bits would otherwise be taken for its low 16 bits only.
  const std::uint32_t size = file->size();
  if (expected_length != 0 && size != expected_length) {
    return {false, 0, RestoreCode::wrong_length};
  }
  if (size > 0xFFFF) return {false, 0, RestoreCode::no_room};
  if (!rule.accepts(size)) return {false, 0, RestoreCode::wrong_length};
  const auto file_length = static_cast<std::uint16_t>(size);
  if (file_length > current_length &&
      !can_insert(config_.image, static_cast<std::uint16_t>(file_length - current_length),
                  region)) {
    return {false, 0, RestoreCode::no_room};
  }

  // The file is read whole before the region is touched, so a read that breaks off leaves the
  // region as it was, length and bytes.
  std::vector<std::uint8_t> bytes(file_length);
  const std::size_t got = file->read(0, bytes);
  config_.config_modified = true;
  if (got != file_length) {
    return {false, 0,
            file_length < current_length ? RestoreCode::read_shortened : RestoreCode::read_failed};
  }
  if (file_length == current_length) {
    // A region of fixed size may lie outside the variable areas; nothing moves for it.
    const auto into = config_.image.target_span(region, file_length);
    if (into.size() != file_length) return {false, 0, RestoreCode::no_room};
    std::copy(bytes.begin(), bytes.end(), into.begin());
  } else if (!replace_bytes(config_, current_length, region, file_length, bytes)) {
    return {false, 0, RestoreCode::no_room};
  }
  default_name = save_fcb.name;
  return {true, file_length, RestoreCode::not_opened};
}

}  // namespace qv
