/*
 * Checks the conversion of an isql script into the form the script interpreter reads.
 * SplitIsqlScript cuts the text into statements with their line numbers; InterpreterScriptFromIsql
 * drops isql's own settings and commits, ends each remaining statement with # and refuses scripts
 * it cannot carry over. The last test lets the interpreter itself count the statements of a
 * converted script.
 */
#include "SchemaScriptWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commons/ibexpress/IbxSqlScriptInterpreter.h"
#include "commons/utils/PlatformSandbox.h"
#include "rtl/Exceptions.h"

namespace zin {
namespace {

std::vector<std::string> StatementTexts(const std::vector<IsqlStatement>& statements) {
  std::vector<std::string> texts;
  for (const IsqlStatement& statement : statements) texts.push_back(statement.text);
  return texts;
}

// The message of the error the call raises; empty when it raises none.
template <typename Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const rtl::Exception& e) {
    return e.what();
  }
  return "";
}

TEST(SchemaScriptWriterTest, SplitsWhereIsqlEndsAStatement) {
  struct Case {
    const char* script;
    std::vector<std::string> statements;
  };
  // A semicolon inside a string, a quoted name or a comment does not end a statement, and the
  // empty statement between two semicolons is dropped. SET TERM takes effect but is not returned,
  // and a terminator may have several characters, like !!.
  const Case cases[] = {
      {"insert into t values ('a;b');\n-- a comment; not a statement\nselect 1 from d;",
       {"insert into t values ('a;b')", "select 1 from d"}},
      {"insert into t values ('it''s; fine'); /* ; */ delete from t;",
       {"insert into t values ('it''s; fine')", "delete from t"}},
      {"create table \"a;b\" (x integer);;", {"create table \"a;b\" (x integer)"}},
      {"SET TERM ^ ;\ncreate procedure p as\nbegin\n  exit;\nend^\nSET TERM ; ^\ncommit;",
       {"create procedure p as\nbegin\n  exit;\nend", "commit"}},
      {"set term !! ;\nselect 1 from d!!\nset term ; !!\nselect 2 from d;",
       {"select 1 from d", "select 2 from d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(StatementTexts(SplitIsqlScript(c.script)), c.statements);
  }
  const auto lines =
      SplitIsqlScript("-- head\n\nselect 1\n  from d;\n/* two\nlines */ select 2 from d;");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].line, 3);
  EXPECT_EQ(lines[1].line, 6);
}

TEST(SchemaScriptWriterTest, RefusesWhatIsqlCouldNotRunAndWhatTheInterpreterWouldMisread) {
  struct Case {
    const char* script;
    const char* error;
  };
  // In the last two cases a # ends a line of a comment within the statement, where the interpreter
  // would take it for the separator and cut the statement short.
  const Case cases[] = {
      {"select 1 from d;\ninsert into t values ('x);", "inside quoted text opened at line 2"},
      {"select 1 /* from d;", "inside a comment opened at line 1"},
      {"select 1 from d;\n\nselect 2 from d", "inside the statement at line 3"},
      {"set term ;\nselect 1 from d;", "the statement at line 1 sets no terminator"},
      {"select 1 from d;\ninput 'more.sql';", "the statement at line 2 is a command"},
      {"create database 'x.fdb';", "the statement at line 1 is a command"},
      {"rollback;", "the statement at line 1 is a command"},
      {"select 1 from d;\nselect 2 /* two #\n */ from d;",
       "the statement at line 2 cannot be written"},
      {"select 1 from d;\nselect 3\n-- a note #\nfrom d;",
       "the statement at line 2 cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // ErrorOf gives an empty text when nothing is raised, and no fragment is found in that, so a
    // script that is accepted fails its case too.
    EXPECT_NE(ErrorOf([&] { InterpreterScriptFromIsql(c.script, ""); }).find(c.error),
              std::string::npos)
        << ErrorOf([&] { InterpreterScriptFromIsql(c.script, ""); });
  }
}

// The interpreter of the schema manager reads one revision per kept
// statement, with no SET TERM (a resumed run would never see one) and no
// isql setting or COMMIT left.
TEST(SchemaScriptWriterTest, WritesOneInterpreterStatementPerStatementIsqlRuns) {
  const std::string script = InterpreterScriptFromIsql(
      "SET BAIL ON;\nSET AUTODDL ON;\ncreate table t (x integer);\n"
      "SET TERM ^ ;\ncreate trigger t_bi for t before insert as\nbegin\n  new.x = 1;\nend^\n"
      "SET TERM ; ^\ninsert into t values (2);\ncommit;\ncommit work;\n",
      "-- head\n");
  // Three of the nine statements remain. The semicolons in the trigger body stay as they are,
  // since only # separates now.
  EXPECT_EQ(script,
            "-- head\n"
            "\ncreate table t (x integer)#\n"
            "\ncreate trigger t_bi for t before insert as\nbegin\n  new.x = 1;\nend#\n"
            "\ninsert into t values (2)#\n");

  testing::ScratchFolder folder;
  const std::string path = folder.Path() + "/cem.sql";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // counted. Binary mode keeps the line ends as written.
  std::ofstream(path, std::ios::binary) << script;
  TIbxSqlScriptInterpreter interpreter;
  interpreter.SetFileName(path);
  EXPECT_EQ(interpreter.HighestStatementNumber(), 3);
}

}  // namespace
}  // namespace zin
