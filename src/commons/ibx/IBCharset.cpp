#include "commons/ibx/IBCharset.h"

#include <cstring>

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

}  // namespace

std::optional<TCharset> ConvertedCharset(std::string_view name) {
  const std::string trimmed = rtl::Trim(name);
  if (rtl::SameText(trimmed, "ISO8859_1")) return TCharset::Latin1;
  if (rtl::SameText(trimmed, "UTF8")) return TCharset::Utf8;
  return std::nullopt;
}

void AppendLatin1AsUtf8(std::string& out, std::string_view latin1) {
  if (IsAscii(latin1)) {
    out.append(latin1);
    return;
  }
  std::size_t high = 0;
  for (const char c : latin1) high += static_cast<unsigned char>(c) >> 7;
  // Sized once, the ASCII runs between the high bytes copied whole: memos
  // run to many hundred characters with an accent here and there.
  const std::size_t start = out.size();
  out.resize(start + latin1.size() + high);
  char* to = out.data() + start;
  std::size_t from = 0;
  while (from < latin1.size()) {
    std::size_t end = from;
    while (end < latin1.size() && static_cast<unsigned char>(latin1[end]) < 0x80) ++end;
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
