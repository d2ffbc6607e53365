#include "commons/utils/ZinStringsScramble.h"

#include <cstddef>
#include <mutex>

#include "rtl/Exceptions.h"

namespace zin {

namespace {

std::mutex& KeysMutex() {
  static std::mutex mutex;
  return mutex;
}

ScrambleKeys& KeysInForce() {
  static ScrambleKeys keys = kDefaultScrambleKeys;
  return keys;
}

std::uint16_t NextRegister(std::uint16_t reg, std::uint8_t scrambled, const ScrambleKeys& keys) {
  return static_cast<std::uint16_t>((static_cast<unsigned>(scrambled) + reg) * keys.multiplier +
                                    keys.increment);
}

// The message names no part of the value: it may be a scrambled password.
constexpr const char kNotScrambled[] = "The stored value is not a scrambled setting value";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  const ScrambleKeys keys = GetScrambleKeys();
  std::uint16_t reg = keys.start;
  std::string result;
  result.reserve(text.size() * 2);
  for (char ch : text) {
    const auto scrambled = static_cast<std::uint8_t>(static_cast<std::uint8_t>(ch) ^
                                                     static_cast<std::uint8_t>(reg >> 8));
    result += kHexDigits[scrambled >> 4];
    result += kHexDigits[scrambled & 0xF];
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
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) {
      throw rtl::EConvertError(kNotScrambled);
    }
    const auto scrambled = static_cast<std::uint8_t>(high * 16 + low);
    result += static_cast<char>(scrambled ^ static_cast<std::uint8_t>(reg >> 8));
    reg = NextRegister(reg, scrambled, keys);
  }
  return result;
}

}  // namespace zin
