#include "commons/ibx/IBCharset.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "rtl/ByteWords.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

// Decodes the UTF-8 sequence at `pos`, advancing it; nullopt for an invalid
// sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms hide a character behind a longer sequence.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || code > 0x10FFFF) return std::nullopt;
  pos += static_cast<std::size_t>(extra) + 1;
  return code;
}

// The bytes of `text` at 0x80 and above, eight at a time.
std::size_t HighBytes(std::string_view text) {
  std::size_t count = 0, i = 0;
  for (; i + 8 <= text.size(); i += 8) count += rtl::words::HighBytesIn(rtl::words::At(text, i));
  if (i < text.size()) count += rtl::words::HighBytesIn(rtl::words::TailAt(text, i, 'a'));
  return count;
}

// The place of the first byte at 0x80 or above from `from` on, or the size
// of `text`; whole words are passed over eight bytes at a time.
std::size_t NextHighByte(std::string_view text, std::size_t from) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; from + 8 <= text.size(); from += 8) {
      const std::uint64_t high = rtl::words::At(text, from) & rtl::words::kHighBits;
      if (high != 0) return from + static_cast<std::size_t>(std::countr_zero(high)) / 8;
    }
  }
  while (from < text.size() && static_cast<unsigned char>(text[from]) < 0x80) ++from;
  return from;
}

}  // namespace

std::optional<TCharset> ConvertedCharset(std::string_view name) {
  const std::string trimmed = rtl::Trim(name);
  if (rtl::SameText(trimmed, "ISO8859_1")) return TCharset::Latin1;
  if (rtl::SameText(trimmed, "UTF8")) return TCharset::Utf8;
  return std::nullopt;
}

void AppendLatin1AsUtf8(std::string& out, std::string_view latin1) {
  // Most texts are plain ASCII, which one pass of ORs shows.
  if (IsAscii(latin1)) {
    out.append(latin1);
    return;
  }
  const std::size_t high = HighBytes(latin1);
  // Sized once, the ASCII runs between the high bytes copied whole: memos
  // run to many hundred characters with an accent here and there.
  const std::size_t start = out.size();
  out.resize(start + latin1.size() + high);
  char* to = out.data() + start;
  std::size_t from = 0;
  while (from < latin1.size()) {
    const std::size_t end = NextHighByte(latin1, from);
    std::memcpy(to, latin1.data() + from, end - from);
    to += end - from;
    if (end == latin1.size()) break;
    const auto byte = static_cast<unsigned char>(latin1[end]);
    *to++ = static_cast<char>(0xC0 | (byte >> 6));
    *to++ = static_cast<char>(0x80 | (byte & 0x3F));
    from = end + 1;
  }
}

std::string Latin1ToUtf8(std::string text) {
  if (IsAscii(text)) return text;
  std::string utf8;
  AppendLatin1AsUtf8(utf8, text);
  return utf8;
}

std::optional<std::string> Utf8ToLatin1(std::string_view text) {
  std::string latin1;
  latin1.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      latin1 += text[pos++];
      continue;
    }
    const std::optional<char32_t> code = NextCodePoint(text, pos);
    if (!code || *code > 0xFF) return std::nullopt;
    latin1 += static_cast<char>(*code);
  }
  return latin1;
}

std::optional<std::size_t> FirstUnheldCharacter(std::string_view utf8, TCharset charset) {
  if (charset != TCharset::Latin1) return std::nullopt;
  std::size_t pos = 0;
  std::size_t index = 0;
  while (pos < utf8.size()) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      ++pos;
    } else {
      const std::optional<char32_t> code = NextCodePoint(utf8, pos);
      if (!code || *code > 0xFF) return index;
    }
    ++index;
  }
  return std::nullopt;
}

}  // namespace ibx
