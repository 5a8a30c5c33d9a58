#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A point in time, in milliseconds from whatever fixed point the caller counts from.
using Millis = std::chrono::milliseconds;

enum class DecodedKind : std::uint8_t {
  Key,      // a key code of the program
  Break,    // Ctrl-C: never a key
  Ignored,  // host input that means no key: a reply to a query, an unknown sequence, non-ASCII text
  KeyMap,   // the host's own key that shows the key map; no key of the program
  Screenshot,  // the host's own key that takes a picture of the screen; no key of the program
};

struct DecodedKey {
  DecodedKind kind = DecodedKind::Ignored;
  std::uint8_t code = 0;  // for Key
  std::string bytes;      // for Ignored: what was swallowed (at most max_sequence_length bytes)

  static DecodedKey key(std::uint8_t c) { return {DecodedKind::Key, c, {}}; }
  static DecodedKey brk() { return {DecodedKind::Break, 0, {}}; }
  static DecodedKey ignored(std::string b) { return {DecodedKind::Ignored, 0, std::move(b)}; }
  static DecodedKey key_map() { return {DecodedKind::KeyMap, 0, {}}; }
  static DecodedKey screenshot() { return {DecodedKind::Screenshot, 0, {}}; }
  bool operator==(const DecodedKey&) const = default;
};

// Which keyboard the host bytes come from. A PC keyboard behind an xterm-like terminal sends
// ECMA-48 sequences (CSI, SS3, and replies in DCS, OSC, APC and PM strings); a real H19 keyboard
// sends ESC and one or two characters.
enum class HostKeyboard : std::uint8_t { Pc, H19 };

// The longest host sequence the decoder keeps; anything longer is swallowed whole.
inline constexpr std::size_t max_sequence_length = 64;

// Host key sequences and the key codes they stand for.
class KeyMap {
 public:
  explicit KeyMap(HostKeyboard keyboard) : keyboard_(keyboard) {}

  HostKeyboard keyboard() const { return keyboard_; }

  // The first code given for a sequence stays. Refused (false): a sequence no key can send
  // (empty, too long, bytes from 0x80 up, a lone ESC, printable single bytes, control bytes after
  // an ESC), byte 0x03 alone, and the code 0x03, which is the break and never a key.
  bool add(std::string_view sequence, std::uint8_t code);

  // The host's key for the key map: ESC and one printable character (Alt and the character),
  // which no key of the map may send. Refused (false) otherwise.
  bool add_map_key(std::string_view sequence) {
    return add_host_key(sequence, DecodedKind::KeyMap);
  }
  // The host's key for a screenshot, on the same terms.
  bool add_screenshot_key(std::string_view sequence) {
    return add_host_key(sequence, DecodedKind::Screenshot);
  }

  std::optional<std::uint8_t> find(std::string_view sequence) const;
  bool is_map_key(std::string_view sequence) const {
    return host_key(sequence) == DecodedKind::KeyMap;
  }
  // What a host key of the map's own means; nothing for any other sequence.
  std::optional<DecodedKind> host_key(std::string_view sequence) const;
  // Whether some sequence of the map is longer than `prefix` and begins with it.
  bool has_longer(std::string_view prefix) const;
  std::size_t size() const { return entries_.size(); }

 private:
  HostKeyboard keyboard_;
  std::map<std::string, std::uint8_t, std::less<>> entries_;
  bool add_host_key(std::string_view sequence, DecodedKind kind);

  std::map<std::string, DecodedKind, std::less<>> map_keys_;
};

// Turns the bytes a host terminal sends for key presses into the program's key codes. It does no
// I/O: the caller feeds bytes as they arrive and calls tick() when deadline() has passed, which is
// how a lone ESC is told from the start of a sequence. Bytes from 0x80 up are never keys by
// themselves (a UTF-8 character is swallowed whole), and byte 0x03 is always the break.
class KeyDecoder {
 public:
  static constexpr Millis default_escape_timeout{25};

  explicit KeyDecoder(KeyMap map, Millis escape_timeout = default_escape_timeout);

  void feed(std::uint8_t byte, Millis now);
  // Settles an unfinished sequence once no byte has come for the timeout.
  void tick(Millis now);
  // When tick() has work to do; nothing while no sequence is open.
  std::optional<Millis> deadline() const;

  std::optional<DecodedKey> next();

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,        // ESC seen
    Csi,           // ESC [
    CsiBracket,    // ESC [ [, the Linux console's F1 to F5
    Ss3,           // ESC O
    Prefix,        // the start of a longer sequence of the map
    String,        // DCS, OSC, APC or PM, up to ST
    StringEscape,  // an ESC inside a string: ST or the end of the string
    Utf8,          // inside a multi-byte character
  };

  void handle(std::uint8_t byte);
  void ground(std::uint8_t byte);
  void escape(std::uint8_t byte);
  void csi(std::uint8_t byte);
  void ss3(std::uint8_t byte);
  void prefix(std::uint8_t byte);
  void string(std::uint8_t byte);
  void utf8(std::uint8_t byte);

  void append(std::uint8_t byte);
  void complete();                  // the sequence in seq_ is whole
  void abandon(std::uint8_t byte);  // seq_ is cut off by `byte`, which starts afresh
  void settle();                    // as if the timeout had passed
  void swallow();                   // seq_ means nothing
  void emit(DecodedKey key) { out_.push_back(std::move(key)); }
  std::optional<std::uint8_t> decode_modified() const;

  KeyMap map_;
  Millis timeout_;
  State state_ = State::Ground;
  std::string seq_;
  bool truncated_ = false;
  int utf8_missing_ = 0;
  Millis last_byte_{0};
  std::deque<DecodedKey> out_;
};

}  // namespace qv
