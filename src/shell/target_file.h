#pragma once

#include <cstdint>
#include <memory>

#include "platform/os/fcb.h"
#include "platform/os/file_system.h"

namespace qv {

struct Session;

// The executable being configured: QV.EXE or, after "^" at the drive prompt, QVDEMO.EXE.
struct TargetFile {
  Fcb target_fcb{0, FcbName::from("QV      EXE")};
  Fcb demo_fcb{0, FcbName::from("QVDEMO  EXE")};
  bool demo = false;  // current_fcb is demo_fcb
  std::unique_ptr<OpenFile> file;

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
bool check_version(const Session& session);
// Checks that the area table describes the region as the variable-area rules require.
bool check_area_table(const Session& session);
bool save_target(Session& session);

inline constexpr const char* incorrect_version_message = "\aIncorrect Version Of Quorvel\r\n$";
inline constexpr const char* damaged_area_table_message = "\aInvalid Area Table In QV.EXE\r\n$";
inline constexpr const char* error_writing_message = "\a Error Writing QV.EXE \r\n$";

}  // namespace qv
