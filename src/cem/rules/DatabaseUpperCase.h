// Upper-casing of search text as the database upper-cases its stored copies.
//
// The *_UPPER columns are filled by triggers with UPPER() in the database's
// character set, ISO8859_1. There a letter whose capital lies outside the
// set (ÿ, whose capital is Ÿ, and µ, whose capital is Greek Μ) stays as it
// is, and so must the text a search compares with those copies: a general
// Unicode upper-case would both miss the stored rows and send a character
// the connection cannot transliterate. Pure function; any thread.
#pragma once

#include <string>
#include <string_view>

namespace cem {

// The UTF-8 text upper-cased as UPPER() does in ISO8859_1: a to z and the
// accented small letters of U+00E0 to U+00FE (but ÷) become capitals; ß, ÿ,
// µ and the other characters of U+0000 to U+00FF stay. A character beyond
// U+00FF (which the database cannot hold) gets its Unicode capital; bytes
// that are no valid UTF-8 are kept as they are.
std::string DatabaseUpperCase(std::string_view text);

}  // namespace cem
