#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace qv {

// What the keyboard side of a console can deliver. A break is the user's Ctrl-C; it is never a
// key. End means the input is exhausted for good (end of a pipe, end of a key script).
enum class InputKind : std::uint8_t { Key, Break, End };

struct InputEvent {
  InputKind kind = InputKind::End;
  std::uint8_t code = 0;  // the key code, for InputKind::Key

  static InputEvent key(std::uint8_t c) { return {InputKind::Key, c}; }
  static InputEvent brk() { return {InputKind::Break, 0}; }
  static InputEvent end() { return {InputKind::End, 0}; }
};

// A console as the program sees it: a byte sink that speaks the H19 protocol and a keyboard that
// delivers one byte per key. Backends translate to and from the real host; the toolkit above
// never knows which one it has.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // One byte of the program's output stream, unchanged. Backends may buffer until wait_input.
  virtual void put_byte(std::uint8_t byte) = 0;
  // A run of bytes of the output stream, as put_byte would take them one by one.
  virtual void put_bytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) put_byte(byte);
  }

  // Something already typed ahead, without waiting; nothing when the keyboard is idle.
  virtual std::optional<InputEvent> poll_input() = 0;

  // Blocks until a key, a break or the end of input. Flushes pending output first.
  virtual InputEvent wait_input() = 0;

  virtual void flush_output() = 0;
};

}  // namespace qv
