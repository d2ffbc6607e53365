// Keeps passwords written into SQL text out of traces, logs and stored copies.
//
// `MaskPasswordLiterals` rewrites a copy of the text for showing or storing;
// the text sent to the server is never masked. It understands just enough of
// the SQL lexis (quoted strings in both of the server's forms, "--" and
// "/* */" comments, words) that a PASSWORD inside a data string or a comment
// masks nothing, while the statement text given to EXECUTE STATEMENT, itself
// a string, is masked as the statement it is. No state; any thread.
#pragma once

#include <string>
#include <string_view>

namespace ibx {

inline constexpr std::string_view kMaskedPassword = "***";

// The text with every literal that directly follows the word PASSWORD (any
// case; blanks and comments may stand between them) replaced by the same
// delimiters around "***", as in CREATE USER, ALTER USER and the ON EXTERNAL
// clause; literals are 'text', "text" and q'<d>text<d>' with any delimiter
// d ((, [, { and < closed by ), ], } and >). A literal without its closing
// is masked to the end of the text. The literals of the statement text after
// EXECUTE STATEMENT (also joined with "||", in brackets, beside :parameters)
// are masked inside as statements of their own. Everything else, including
// the line breaks, stays as it was.
std::string MaskPasswordLiterals(std::string_view sql);

}  // namespace ibx
