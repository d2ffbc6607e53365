// Keeps passwords written into SQL text out of traces, logs and stored copies.
//
// `MaskPasswordLiterals` rewrites a copy of the text for showing or storing;
// the text sent to the server is never masked. It understands just enough of
// the SQL lexis (quoted strings, "--" and "/* */" comments, words) that a
// PASSWORD inside a string or a comment masks nothing. No state; any thread.
#pragma once

#include <string>
#include <string_view>

namespace ibx {

inline constexpr std::string_view kMaskedPassword = "***";

// The text with every quoted literal that directly follows the word PASSWORD
// (any case; blanks and comments may stand between them) replaced by the same
// quotes around "***", as in CREATE USER, ALTER USER and the ON EXTERNAL
// clause. A literal without its closing quote is masked to the end of the text.
// Everything else, including the line breaks, stays as it was.
std::string MaskPasswordLiterals(std::string_view sql);

}  // namespace ibx
