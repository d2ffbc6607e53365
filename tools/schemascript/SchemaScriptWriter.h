// The cemetery schema as the desktop's schema manager runs it.
//
// The build writes the schema as a script in isql's syntax (statements end
// with the terminator, ";" until a SET TERM changes it; quoted text and
// comments never end one). The schema manager's script interpreter reads
// another dialect: a statement ends with the line whose last character is
// "#", every statement is one revision, and a run may resume at any
// statement, so a SET TERM earlier in the file would not be seen.
// `InterpreterScriptFromIsql` rewrites the one into the other: the same
// statements in the same order, each ending in "#", with no SET TERM, and
// without what only isql understands (its session settings and COMMIT, since
// the schema manager commits after every statement).
//
// Plain functions without state; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zin {

// One statement of an isql script: its text from its first character that is
// no blank or comment up to its terminator (excluded), and the line it starts
// on (from 1).
struct IsqlStatement {
  std::string text;
  int line = 0;
};

// The statements of an isql script in order, SET TERM statements applied and
// left out. Raises rtl::Exception when the script ends inside quoted text, a
// comment or a statement without its terminator, or a SET TERM names no
// terminator.
std::vector<IsqlStatement> SplitIsqlScript(std::string_view script);

// The script for the interpreter, beginning with `header` (comment lines, may
// be empty). Raises rtl::Exception, naming the statement's line, for a
// statement that only isql can run (INPUT, CONNECT, CREATE DATABASE,
// ROLLBACK, ...) and for one the interpreter would read differently (a line
// inside it that ends in "#").
std::string InterpreterScriptFromIsql(std::string_view isql_script, std::string_view header);

}  // namespace zin
