#include "commons/utils/ZinStringsUrl.h"

#include <array>
#include <cstddef>

#include "commons/utils/ZinStringsLists.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

bool IsUrlSafe(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '@':
    case '_':
      return true;
    default:
      return false;
  }
}

[[noreturn]] void RaiseNotInteger(std::string_view text) {
  rtl::RaiseNotValid(text, "integer value");
}

// Values of the system colours by index, as a light desktop scheme shows them
// (RRGGBB). There is no system palette to ask here.
constexpr std::array<std::uint32_t, 31> kSystemColorsRgb = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 desktop background
    0x99B4D1,  // 2 active caption
    0xBFCDDB,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xF4F7FC,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0x0078D7,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3-D dark shadow
    0xE3E3E3,  // 22 3-D light
    0x000000,  // 23 info text
    0xFFFFE1,  // 24 info background
    0x000000,  // 25 (unused)
    0x0066CC,  // 26 hot light
    0xB9D1EA,  // 27 gradient active caption
    0xD7E4F2,  // 28 gradient inactive caption
    0x3399FF,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

}  // namespace

std::string UrlEncode(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUrlSafe(c)) {
      result += ch;
    } else if (c == ' ') {
      result += '+';
    } else {
      result += '%';
      rtl::AppendHexByte(result, c, true);
    }
  }
  return result;
}

std::string UrlDecode(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i++];
    if (c == '+') {
      result += ' ';
    } else if (c != '%') {
      result += c;
    } else if (i < text.size() && text[i] == '%') {
      result += '%';
      ++i;
    } else {
      const std::string_view digits = text.substr(i, 2);
      const int byte = rtl::HexByteValue(digits);
      if (byte < 0) RaiseNotInteger("%" + std::string(digits));
      result += static_cast<char>(byte);
      i += 2;
    }
  }
  return result;
}

std::string UrlEncodeList(const rtl::TStringList& list) {
  rtl::TStringList encoded;
  for (int i = 0; i < list.Count(); ++i) encoded.Add(UrlEncode(list[i]));
  return JoinStrings(encoded, "&");
}

void UrlDecodeList(std::string_view text, rtl::TStringList& list) {
  SplitQuoted(text, "&", list);
  for (int i = 0; i < list.Count(); ++i) list.SetStrings(i, UrlDecode(list[i]));
}

TColor HexToColor(std::string_view text) {
  if (text.size() != 6) RaiseNotInteger(text);
  TColor color = 0;
  // RRGGBB is read as the number BBGGRR: red lands in the low byte.
  for (int pair = 2; pair >= 0; --pair) {
    const int byte = rtl::HexByteValue(text.substr(static_cast<std::size_t>(pair * 2), 2));
    if (byte < 0) RaiseNotInteger(text);
    color = (color << 8) | static_cast<TColor>(byte);
  }
  return color;
}

std::string ColorToHex(TColor color) {
  std::uint32_t rgb = 0;
  if ((color & kSystemColorFlag) != 0) {
    const std::size_t index = color & 0xFF;
    rgb = index < kSystemColorsRgb.size() ? kSystemColorsRgb[index] : 0;
  } else {
    rgb = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  }
  std::string result;
  for (int shift = 16; shift >= 0; shift -= 8) {
    rtl::AppendHexByte(result, static_cast<unsigned char>((rgb >> shift) & 0xFF));
  }
  return result;
}

}  // namespace zin
