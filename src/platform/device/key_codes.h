#pragma once

#include <cstdint>

// The one-byte key codes the program gives a meaning to. A shifted special key is its code plus
// 0x40. Every part of the system that names a key takes it from here.
namespace qv::key {

inline constexpr std::uint8_t null = 0x00;
inline constexpr std::uint8_t ret = 0x0D;
inline constexpr std::uint8_t esc = 0x1B;
inline constexpr std::uint8_t del = 0x7F;
inline constexpr std::uint8_t enter = 0x8D;
inline constexpr std::uint8_t help = 0x95;
inline constexpr std::uint8_t f0 = 0x96;  // Fn is f0 + n, up to F12 at 0xA2
inline constexpr std::uint8_t ichr = 0xA3;
inline constexpr std::uint8_t insline = 0xA4;
inline constexpr std::uint8_t up = 0xA5;
inline constexpr std::uint8_t down = 0xA6;
inline constexpr std::uint8_t right = 0xA7;
inline constexpr std::uint8_t left = 0xA8;
inline constexpr std::uint8_t home = 0xA9;
inline constexpr std::uint8_t brk = 0xAA;
inline constexpr std::uint8_t keypad_minus = 0xAD;
inline constexpr std::uint8_t keypad_point = 0xAE;
inline constexpr std::uint8_t keypad_0 = 0xB0;
inline constexpr std::uint8_t shift = 0x40;

constexpr std::uint8_t shifted(std::uint8_t code) {
  return static_cast<std::uint8_t>(code + shift);
}
constexpr std::uint8_t f(int n) {
  return static_cast<std::uint8_t>(f0 + n);
}
constexpr std::uint8_t keypad(int digit) {
  return static_cast<std::uint8_t>(keypad_0 + digit);
}
// CTRL-A to CTRL-Z.
constexpr std::uint8_t ctrl(char letter) {
  return static_cast<std::uint8_t>(letter - 'A' + 1);
}

inline constexpr std::uint8_t dchr = shifted(ichr);
inline constexpr std::uint8_t delline = shifted(insline);
inline constexpr std::uint8_t s_home = shifted(home);

}  // namespace qv::key
