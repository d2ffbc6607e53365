// The character sets this layer converts in the client.
//
// Texts cross the access layer as UTF-8. A connection on a database's own
// single-byte character set (ISO8859_1) receives the stored bytes with no
// transliteration by the server, which is much the cheaper road, and this
// layer converts them here: to UTF-8 on read, from UTF-8 on write, refusing a
// text that the character set cannot hold (never replacing a character).
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/ByteWords.h"

namespace ibx {

// The server's ids of the character sets this layer deals with.
enum class TCharset : unsigned { None = 0, Octets = 1, UnicodeFss = 3, Utf8 = 4, Latin1 = 21 };

// The charset this layer converts for `name` (any case), or nullopt for a
// charset it leaves to the server.
std::optional<TCharset> ConvertedCharset(std::string_view name);

// Whether every byte of `text` is below 0x80 (the same text in ISO 8859-1
// and in UTF-8), looked at eight bytes at a time: most texts of a fetched row
// are plain ASCII and need no conversion at all.
inline bool IsAscii(std::string_view text) {
  std::size_t i = 0;
  std::uint64_t bits = 0;
  for (; i + 8 <= text.size(); i += 8) bits |= rtl::words::At(text, i);
  for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
  return (bits & rtl::words::kHighBits) == 0;
}

// The UTF-8 form of ISO 8859-1 text.
std::string Latin1ToUtf8(std::string text);
// Appends the UTF-8 form of ISO 8859-1 text to `out`.
void AppendLatin1AsUtf8(std::string& out, std::string_view latin1);

// The ISO 8859-1 form of UTF-8 text, or nullopt when it holds a character
// beyond U+00FF or is no valid UTF-8.
std::optional<std::string> Utf8ToLatin1(std::string_view text);

// The 0-based position, in characters, of the first character of `utf8` that
// `charset` cannot hold; nullopt when it holds them all. Only Latin1 refuses
// anything.
std::optional<std::size_t> FirstUnheldCharacter(std::string_view utf8, TCharset charset);

}  // namespace ibx
