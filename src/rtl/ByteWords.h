// Texts looked at eight bytes at a time, in one 64-bit word, for the loops
// that run over every byte of every row read or written (character set
// conversion, script literals). Only the standard library; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rtl::words {

// One bit in every byte: the lowest, the highest.
inline constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The eight bytes of `text` from `at` on, in the machine's byte order.
inline std::uint64_t At(std::string_view text, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// The bytes of `text` from `at` to its end (fewer than eight), the rest of
// the word filled with `fill`.
inline std::uint64_t TailAt(std::string_view text, std::size_t at, char fill) {
  std::uint64_t word = kLowBits * static_cast<unsigned char>(fill);
  std::memcpy(&word, text.data() + at, text.size() - at);
  return word;
}

// Whether any byte of `word` is below `n` (at most 0x80).
constexpr bool AnyByteBelow(std::uint64_t word, std::uint64_t n) {
  return ((word - kLowBits * n) & ~word & kHighBits) != 0;
}

// Whether any byte of `word` is `c`: a byte of word ^ (c in every byte) below 1.
constexpr bool AnyByteIs(std::uint64_t word, char c) {
  return AnyByteBelow(word ^ (kLowBits * static_cast<unsigned char>(c)), 1);
}

// How many bytes of `word` are at 0x80 or above: each high bit moved to its
// byte's lowest, the multiply sums the eight lanes into the top byte. (A
// population count would be a library call on the baseline instruction set.)
constexpr std::size_t HighBytesIn(std::uint64_t word) {
  return static_cast<std::size_t>((((word & kHighBits) >> 7) * kLowBits) >> 56);
}

}  // namespace rtl::words
