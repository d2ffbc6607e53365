/*
 * The text is walked one UTF-8 sequence at a time: ASCII by arithmetic, characters up to U+00FF by
 * code point, and longer ones through rtl::AnsiUpperCase. A byte that starts no complete sequence
 * is copied alone and the walk resumes at the next byte.
 */
#include "cem/rules/DatabaseUpperCase.h"

#include "rtl/SysUtils.h"

namespace cem {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that starts with `lead`; 1 for a byte
// that begins none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

std::string DatabaseUpperCase(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      result.push_back(lead >= 'a' && lead <= 'z' ? static_cast<char>(lead - 'a' + 'A')
                                                  : static_cast<char>(lead));
      ++i;
      continue;
    }
    std::size_t length = SequenceLength(lead);
    // A sequence cut off by the end of the text falls back to one byte, which also keeps the loop
    // below inside the text.
    if (i + length > text.size()) length = 1;
    for (std::size_t k = 1; k < length; ++k) {
      if (!IsContinuation(text[i + k])) length = 1;
    }
    if (length == 1) {
      result.push_back(text[i]);
    } else if (lead == 0xC2 || lead == 0xC3) {
      unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      // The bytes C3 A9 (é) give code 0xE9, which becomes 0xC9 and is written back as C3 89.
      if (code >= 0xE0 && code <= 0xFE && code != 0xF7) code -= 0x20;
      result.push_back(static_cast<char>(0xC0 | (code >> 6)));
      result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      result += rtl::AnsiUpperCase(text.substr(i, length));
    }
    i += length;
  }
  return result;
}

}  // namespace cem
