/*
 * Turns a text into hexadecimal digits and back by XORing each byte with the high half of a 16-bit
 * register. Both directions advance the register from the scrambled byte, which keeps them in
 * step. The keys sit behind one mutex, and each conversion works on its own copy.
 */
#include "commons/utils/ZinStringsScramble.h"

#include <cstddef>
#include <mutex>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

std::mutex& KeysMutex() {
  static std::mutex mutex;
  return mutex;
}

// Use the returned reference only while holding KeysMutex.
ScrambleKeys& KeysInForce() {
  static ScrambleKeys keys = kDefaultScrambleKeys;
  return keys;
}

// The unsigned arithmetic may wrap at 2^32 without harm, since only the low 16 bits are kept.
std::uint16_t NextRegister(std::uint16_t reg, std::uint8_t scrambled, const ScrambleKeys& keys) {
  return static_cast<std::uint16_t>((static_cast<unsigned>(scrambled) + reg) * keys.multiplier +
                                    keys.increment);
}

// The message names no part of the value: it may be a scrambled password.
constexpr const char kNotScrambled[] = "The stored value is not a scrambled setting value";

}  // namespace

ScrambleKeys GetScrambleKeys() {
  std::lock_guard<std::mutex> lock(KeysMutex());
  return KeysInForce();
}

void SetScrambleKeys(const ScrambleKeys& keys) {
  std::lock_guard<std::mutex> lock(KeysMutex());
  KeysInForce() = keys;
}

std::string ScrambleSetting(std::string_view text) {
  const ScrambleKeys keys = GetScrambleKeys();
  std::uint16_t reg = keys.start;
  std::string result;
  result.reserve(text.size() * 2);
  for (char ch : text) {
    // With register 40961 (0xA001), "A" gives 0x41 XOR 0xA0 = 0xE1; the register becomes 3923
    // (0x0F53), so a second "A" gives 0x4E.
    const auto scrambled = static_cast<std::uint8_t>(static_cast<std::uint8_t>(ch) ^
                                                     static_cast<std::uint8_t>(reg >> 8));
    rtl::AppendHexByte(result, scrambled);
    reg = NextRegister(reg, scrambled, keys);
  }
  return result;
}

std::string UnscrambleSetting(std::string_view text) {
  if (text.size() % 2 != 0) {
    throw rtl::EConvertError(kNotScrambled);
  }
  const ScrambleKeys keys = GetScrambleKeys();
  std::uint16_t reg = keys.start;
  std::string result;
  result.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int byte = rtl::HexByteValue(text.substr(i, 2));
    if (byte < 0) {
      throw rtl::EConvertError(kNotScrambled);
    }
    const auto scrambled = static_cast<std::uint8_t>(byte);
    result += static_cast<char>(scrambled ^ static_cast<std::uint8_t>(reg >> 8));
    // Passes the byte as read, not the decoded one; otherwise the register would leave the
    // sequence used for scrambling.
    reg = NextRegister(reg, scrambled, keys);
  }
  return result;
}

}  // namespace zin
