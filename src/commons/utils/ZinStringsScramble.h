// Reversible scrambling of option values that must not stand in a file as
// typed (the report e-mail password).
//
// This is obfuscation, not encryption: anyone with the keys can read the
// value back. The three integer keys are a process-wide setting that starts
// with the built-in values and may be replaced once at start-up, before any
// value is scrambled; values stored under one set of keys can only be read
// back under the same keys. Safe to call from any thread.
//
// Scheme: the UTF-8 bytes of the value pass through an auto-keyed XOR stream
// over a 16-bit key register. The register starts at `start`; each byte b is
// written as c = b XOR (register >> 8), and the register then becomes
// (c + register) * `multiplier` + `increment`, modulo 2^16. The result is
// written as upper-case hexadecimal (two digits per byte), so that it stands
// safely in an INI file. Unscrambling runs the same register over the bytes c.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zin {

struct ScrambleKeys {
  std::uint16_t start;
  std::uint16_t multiplier;
  std::uint16_t increment;

  bool operator==(const ScrambleKeys&) const = default;
};

// The built-in keys, used until SetScrambleKeys replaces them.
inline constexpr ScrambleKeys kDefaultScrambleKeys{40961, 28411, 13757};

// The keys now in force.
ScrambleKeys GetScrambleKeys();
// Replaces the keys for the whole process.
void SetScrambleKeys(const ScrambleKeys& keys);

// The scrambled form of an option value (upper-case hexadecimal; empty for
// the empty text).
std::string ScrambleSetting(std::string_view text);
// The value that ScrambleSetting scrambled. Raises rtl::EConvertError when
// text is not an even number of hexadecimal digits.
std::string UnscrambleSetting(std::string_view text);

}  // namespace zin
