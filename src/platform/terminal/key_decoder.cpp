/*
 * Turns a terminal's bytes into keys, breaks and ignored sequences, one byte at a time. feed()
 * settles whatever has timed out, then hands the byte to the handler of the current state; seq_
 * gathers the open sequence, and results queue up until next() takes them. A sequence ends by a
 * match in the KeyMap, by its final byte, by a byte that cannot belong to it, or by silence. The
 * caller has to call tick() once deadline() has come, or a lone ESC stays pending until the next
 * byte.
 */
#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/device/key_codes.h"

namespace qv {

namespace {

using key::esc;
using key::shifted;

constexpr std::uint8_t ctrl_c = 0x03;  // the break, never a key

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Up to 4 decimal digits; a longer or empty field is no key parameter.
std::optional<int> parameter(std::string_view digits) {
  // An empty field reads as 0, which decode_modified() takes as modifier 1; the digit limit keeps
  // the value below 10000.
  if (digits.empty()) return 0;
  if (digits.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Returns false and changes nothing when the sequence is refused or already present, so the first
// add wins and preferred strings have to be added before fallbacks.
bool KeyMap::add(std::string_view sequence, std::uint8_t code) {
  if (code == ctrl_c || sequence.empty() || sequence.size() > max_sequence_length ||
      map_keys_.contains(sequence)) {
    return false;
  }
  for (const char c : sequence) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  const auto first = static_cast<std::uint8_t>(sequence[0]);
  if (sequence.size() == 1) {
    // Printable bytes are keys of their own; ESC and Ctrl-C have fixed meanings.
    if ((first >= 0x20 && first < 0x7F) || first == esc || first == ctrl_c) return false;
  } else {
    if (first != esc) return false;
    for (const char c : sequence.substr(1)) {
      if (c < 0x20 || c > 0x7E) return false;
    }
  }
  return entries_.emplace(std::string(sequence), code).second;
}

bool KeyMap::add_host_key(std::string_view sequence, DecodedKind kind) {
  // escape() accepts a host key as soon as its second byte is in. One that begins a longer key, as
  // ESC ? does where ESC ? p is a key, would cut that key off, so it is refused.
  if (sequence.size() != 2 || sequence[0] != static_cast<char>(esc) || sequence[1] < 0x21 ||
      sequence[1] > 0x7E || entries_.contains(sequence) || has_longer(sequence)) {
    return false;
  }
  return map_keys_.emplace(sequence, kind).second;
}

std::optional<DecodedKind> KeyMap::host_key(std::string_view sequence) const {
  const auto found = map_keys_.find(sequence);
  if (found == map_keys_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::uint8_t> KeyMap::find(std::string_view sequence) const {
  const auto found = entries_.find(sequence);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

bool KeyMap::has_longer(std::string_view prefix) const {
  // Sorted order puts the extensions of a prefix right after it, so one entry tells: for ESC ? on
  // the H19 that is ESC ? M.
  auto it = entries_.lower_bound(prefix);
  if (it != entries_.end() && it->first == prefix) ++it;
  return it != entries_.end() && it->first.starts_with(prefix);
}

KeyDecoder::KeyDecoder(KeyMap map, Millis escape_timeout)
    : map_(std::move(map)), timeout_(escape_timeout) {}

void KeyDecoder::feed(std::uint8_t byte, Millis now) {
  // Timing out first keeps a late byte from joining an old sequence: ESC, a pause, then [ gives
  // two keys, not the start of a CSI.
  tick(now);
  last_byte_ = now;
  if (byte == ctrl_c) {
    // The user's Ctrl-C gets through whatever was open, and is never a key.
    settle();
    emit(DecodedKey::brk());
    return;
  }
  handle(byte);
}

void KeyDecoder::tick(Millis now) {
  if (state_ != State::Ground && now - last_byte_ >= timeout_) settle();
}

std::optional<Millis> KeyDecoder::deadline() const {
  if (state_ == State::Ground) return std::nullopt;
  return last_byte_ + timeout_;
}

std::optional<DecodedKey> KeyDecoder::next() {
  if (out_.empty()) return std::nullopt;
  DecodedKey key = std::move(out_.front());
  out_.pop_front();
  return key;
}

void KeyDecoder::handle(std::uint8_t byte) {
  switch (state_) {
    case State::Ground:
      ground(byte);
      return;
    case State::Escape:
      escape(byte);
      return;
    case State::Csi:
      csi(byte);
      return;
    case State::CsiBracket:
      if (byte >= 0x40 && byte <= 0x7E) {
        append(byte);
        complete();
      } else {
        abandon(byte);
      }
      return;
    case State::Ss3:
      ss3(byte);
      return;
    case State::Prefix:
      prefix(byte);
      return;
    case State::String:
    case State::StringEscape:
      string(byte);
      return;
    case State::Utf8:
      utf8(byte);
      return;
  }
}

void KeyDecoder::ground(std::uint8_t byte) {
  seq_.assign(1, static_cast<char>(byte));
  truncated_ = false;
  if (byte == esc) {
    state_ = State::Escape;
    return;
  }
  if (byte >= 0x80) {
    // 0xC0, 0xC1 and 0xF5 up never start valid UTF-8. A whole character is gathered only to be
    // swallowed as one ignored item, as the map holds no such bytes.
    if (byte >= 0xC2 && byte <= 0xDF) {
      utf8_missing_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      utf8_missing_ = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      utf8_missing_ = 3;
    } else {
      swallow();  // a stray continuation byte or no UTF-8 at all
      return;
    }
    state_ = State::Utf8;
    return;
  }
  const auto code = map_.find(seq_);
  seq_.clear();
  emit(DecodedKey::key(code ? *code : byte));
}

void KeyDecoder::escape(std::uint8_t byte) {
  if (byte == esc) {
    emit(DecodedKey::key(esc));  // the second ESC opens a sequence of its own
    return;
  }
  if (byte < 0x20 || byte >= 0x7F) {
    state_ = State::Ground;
    emit(DecodedKey::key(esc));
    ground(byte);
    return;
  }
  append(byte);
  // The map goes before the introducers below, so it may claim ESC O, as the H19's IC does. Such a
  // two-byte entry hides longer ones with the same start.
  if (const auto code = map_.find(seq_)) {
    state_ = State::Ground;
    emit(DecodedKey::key(*code));
    return;
  }
  if (const auto host = map_.host_key(seq_)) {
    state_ = State::Ground;
    seq_.clear();
    emit(*host == DecodedKind::KeyMap ? DecodedKey::key_map() : DecodedKey::screenshot());
    return;
  }
  if (map_.keyboard() == HostKeyboard::Pc) {
    switch (byte) {
      case '[':
        state_ = State::Csi;
        return;
      case 'O':
        state_ = State::Ss3;
        return;
      case 'P':  // DCS
      case ']':  // OSC
      case '_':  // APC
      case '^':  // PM
        state_ = State::String;
        return;
      default:
        break;
    }
  }
  if (map_.has_longer(seq_)) {
    state_ = State::Prefix;
    return;
  }
  // Alt and a key the map does not know: the ESC and the key, as if typed one after the other.
  state_ = State::Ground;
  emit(DecodedKey::key(esc));
  ground(byte);
}

void KeyDecoder::csi(std::uint8_t byte) {
  // The Linux console sends F1 to F5 as ESC [ [ and a letter; without a state of its own the
  // second [ would count as a final byte.
  if (seq_.size() == 2 && byte == '[') {
    append(byte);
    state_ = State::CsiBracket;
    return;
  }
  if (byte >= 0x20 && byte <= 0x3F) {
    append(byte);
    // rxvt ends its shifted editing keys with "$", which is no final byte.
    if (byte <= 0x2F && !truncated_) {
      if (const auto code = map_.find(seq_)) {
        state_ = State::Ground;
        emit(DecodedKey::key(*code));
      }
    }
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    append(byte);
    complete();
    return;
  }
  abandon(byte);
}

void KeyDecoder::ss3(std::uint8_t byte) {
  if (byte >= 0x30 && byte <= 0x3F) {
    append(byte);  // Konsole puts the modifier here: SS3 2 P
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    append(byte);
    complete();
    return;
  }
  abandon(byte);
}

void KeyDecoder::prefix(std::uint8_t byte) {
  if (byte < 0x20 || byte > 0x7E) {
    // A control byte cannot continue the sequence, so what came before counts as typed: ESC ? and
    // Return give three keys.
    settle();
    handle(byte);
    return;
  }
  append(byte);
  if (const auto code = map_.find(seq_)) {
    state_ = State::Ground;
    emit(DecodedKey::key(*code));
    return;
  }
  if (!map_.has_longer(seq_)) swallow();
}

void KeyDecoder::string(std::uint8_t byte) {
  if (state_ == State::StringEscape) {
    if (byte == '\\') {
      // The ESC was held back from seq_ until the byte after it showed what it was.
      append(esc);
      append(byte);
      swallow();
      return;
    }
    // An ESC that is no string terminator ends the string and begins something new.
    swallow();
    ground(esc);
    escape(byte);
    return;
  }
  const bool osc = seq_.size() >= 2 && seq_[1] == ']';
  if (byte == 0x07 && osc) {
    append(byte);
    swallow();
  } else if (byte == esc) {
    state_ = State::StringEscape;
  } else if (byte == 0x18 || byte == 0x1A) {
    swallow();  // CAN and SUB cancel the string
  } else {
    append(byte);
  }
}

void KeyDecoder::utf8(std::uint8_t byte) {
  if (byte < 0x80 || byte > 0xBF) {
    abandon(byte);
    return;
  }
  append(byte);
  if (--utf8_missing_ == 0) swallow();
}

void KeyDecoder::append(std::uint8_t byte) {
  // Excess bytes are dropped, but the states still run to the sequence's real end; truncated_
  // keeps the shortened text from matching a key.
  if (seq_.size() < max_sequence_length) {
    seq_ += static_cast<char>(byte);
  } else {
    truncated_ = true;
  }
}

// An exact map entry wins over a derived form; what fits neither is swallowed with its bytes, so
// that a terminal's reply can still be read.
void KeyDecoder::complete() {
  if (!truncated_) {
    auto code = map_.find(seq_);
    if (!code) code = decode_modified();
    if (code) {
      state_ = State::Ground;
      seq_.clear();
      emit(DecodedKey::key(*code));
      return;
    }
  }
  swallow();
}

// The byte that broke the sequence is not lost: an ESC inside a CSI opens the next sequence.
void KeyDecoder::abandon(std::uint8_t byte) {
  swallow();
  ground(byte);
}

void KeyDecoder::swallow() {
  state_ = State::Ground;
  emit(DecodedKey::ignored(std::move(seq_)));
  seq_.clear();
  truncated_ = false;
}

// Closes the open sequence as if nothing more will come. With just an introducer after the ESC,
// the bytes become keys: ESC and [. A longer unfinished one, such as ESC [ 1 5, is swallowed
// instead of typing stray characters. The state is Ground afterwards, which prefix() relies on
// when it passes its byte on.
void KeyDecoder::settle() {
  // What the bytes after an ESC were when nothing followed them: keys typed one by one.
  const auto typed = [this] {
    // A copy, because ground() overwrites seq_ while the loop runs.
    const std::string rest = seq_.substr(1);
    state_ = State::Ground;
    seq_.clear();
    emit(DecodedKey::key(esc));
    for (const char c : rest) ground(static_cast<std::uint8_t>(c));
  };
  switch (state_) {
    case State::Ground:
      return;
    case State::Escape:
    case State::Prefix:
      typed();
      return;
    case State::Csi:
      if (seq_.size() == 2) {
        typed();
      } else if (seq_.back() == '$') {
        complete();
      } else {
        swallow();
      }
      return;
    case State::Ss3:
    case State::String:
      if (seq_.size() == 2) {
        typed();
      } else {
        swallow();
      }
      return;
    case State::StringEscape:
      append(esc);
      swallow();
      return;
    case State::CsiBracket:
    case State::Utf8:
      swallow();
      return;
  }
}

// The modified forms of the keys in the map: xterm's CSI 15;2~ and CSI 1;5A, Konsole's SS3 2P,
// rxvt's CSI 2$ (Shift), CSI 2^ (Ctrl) and CSI 2@ (Ctrl-Shift). Each is looked up as xterm writes
// it; failing that, Shift on a plain special key gives its shifted code. Other modifiers on a key
// the map does not name give nothing.
std::optional<std::uint8_t> KeyDecoder::decode_modified() const {
  const std::string_view s = seq_;
  if (s.size() < 3 || (s[1] != '[' && s[1] != 'O')) return std::nullopt;
  const bool ss3_form = s[1] == 'O';
  const char final_byte = s.back();
  std::string_view body = s.substr(2, s.size() - 3);

  std::array<int, 2> fields{};
  std::size_t field_count = 0;
  // Runs once for an empty body too, so ESC [ A has one field of 0. A third field, or a character
  // such as "?", marks a sequence that is no key.
  while (!body.empty() || field_count == 0) {
    if (field_count == fields.size()) return std::nullopt;
    const std::size_t end = body.find(';');
    const auto value = parameter(body.substr(0, end));
    if (!value) return std::nullopt;
    fields[field_count++] = *value;
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
    if (body.empty()) return std::nullopt;  // a trailing ";"
  }
  const bool no_parameters = field_count == 1 && s.size() == 3;

  std::string canonical;
  std::array<std::string, 2> bases;
  int modifier = 1;
  if (final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@') {
    if (ss3_form || no_parameters || fields[0] == 0) return std::nullopt;
    if (final_byte == '~') {
      modifier = field_count == 2 ? fields[1] : 1;
    } else {
      if (field_count != 1) return std::nullopt;
      // xterm's modifier is 1 plus Shift 1 and Ctrl 4, hence 2, 5 and 6.
      modifier = final_byte == '$' ? 2 : final_byte == '^' ? 5 : 6;
    }
    if (modifier == 0) modifier = 1;
    const std::string number = std::to_string(fields[0]);
    bases[0] = "\033[" + number + "~";
    canonical = modifier == 1 ? bases[0] : "\033[" + number + ";" + std::to_string(modifier) + "~";
  } else if (is_letter(final_byte)) {
    if (ss3_form) {
      if (field_count != 1 || no_parameters) return std::nullopt;
      modifier = fields[0];
    } else if (field_count == 2) {
      // A modified letter key has 1, 0 or nothing in front; a cursor report such as CSI 5;10R is
      // turned away here.
      if (fields[0] > 1) return std::nullopt;
      modifier = fields[1];
    } else if (!no_parameters && fields[0] > 1) {
      return std::nullopt;  // CSI 2 A is no key
    }
    if (modifier == 0) modifier = 1;
    bases[0] = std::string("\033[") + final_byte;
    // F1 may be known only as ESC O P, so CSI 1;2P has to find its base there.
    bases[1] = std::string("\033O") + final_byte;
    canonical = modifier == 1 ? bases[0] : "\033[1;" + std::to_string(modifier) + final_byte;
  } else {
    return std::nullopt;
  }

  // Take ESC [ 15;2~ when the map has just ESC [ 15~: this lookup fails, the base gives F5, and
  // Shift is added to its code. With modifier 5 the base alone would lose the Ctrl, so nothing is
  // returned.
  if (const auto code = map_.find(canonical)) return code;
  if (modifier != 1 && modifier != 2) return std::nullopt;
  for (const std::string& base : bases) {
    if (base.empty()) continue;
    const auto code = map_.find(base);
    if (!code) continue;
    if (modifier == 1) return code;
    // A base outside this range, such as the keypad's '+', gets no shifted code, and the sequence
    // ends up ignored.
    if (*code >= 0x80 && *code < 0xC0) return shifted(*code);
  }
  return std::nullopt;
}

}  // namespace qv
