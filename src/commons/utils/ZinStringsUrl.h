// URL query forms and colour texts of the ZinStrings unit.
//
// URL encoding works on the bytes of the UTF-8 text: a character above code
// 127 is written as the "%xx" forms of its UTF-8 bytes, and decoding gives
// those bytes back, so a UTF-8 text round-trips. Colours are 32-bit values
// with red in the low byte, then green, then blue; a value with the top bit
// set names a system colour by the index in its low byte. Stateless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/StringList.h"

namespace zin {

using TColor = std::uint32_t;

// Flag bit of a system colour; its index is the low byte.
inline constexpr TColor kSystemColorFlag = 0x80000000u;

// Letters, digits and ! $ ' ( ) * - . @ _ are copied; a blank becomes "+";
// every other byte becomes "%" and two lower-case hexadecimal digits.
std::string UrlEncode(std::string_view text);
// "+" gives a blank, "%%" one "%", "%XY" the byte of hexadecimal XY; other
// characters are copied. Raises rtl::EConvertError for a "%" followed neither
// by "%" nor by two hexadecimal digits.
std::string UrlDecode(std::string_view text);
// The UrlEncode of each line, joined by "&" as JoinStrings joins.
std::string UrlEncodeList(const rtl::TStringList& list);
// Clears list, splits text at "&" as SplitQuoted does, and decodes each item.
// Raises like UrlDecode.
void UrlDecodeList(std::string_view text, rtl::TStringList& list);

// The colour of six hexadecimal digits RRGGBB. Raises rtl::EConvertError
// "'<text>' is not a valid integer value" for any other text.
TColor HexToColor(std::string_view text);
// RRGGBB in upper-case hexadecimal; a system colour is first replaced by its
// value in the built-in light scheme (an unknown index gives black).
std::string ColorToHex(TColor color);

}  // namespace zin
