/*
 * Cuts SQL scripts into statements line by line and checks the count stored as a tag line at the
 * end of a script file. A caller feeds AddLine until it returns true, reads Kind and Text, then
 * calls Clear, or StartLoopBody after a loop query, before the next line. Most parsing tests are
 * tables run through Split or ScanScriptStatements. Tag lines are checked first as plain text and
 * then in a temporary file.
 */
#include "commons/ibexpress/SqlScriptParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"

namespace zin {
namespace {

struct Ended {
  TSqlStatementKind kind;
  std::string text;
  // Lets EXPECT_EQ compare whole vectors of statements, kind and text together.
  bool operator==(const Ended&) const = default;
};

// One parser takes the lines in turn. Text still open after the last line is dropped, because a
// statement is stored only when AddLine returns true.
std::vector<Ended> Split(const std::vector<std::string>& lines, char separator = '#') {
  SqlScriptParser parser;
  parser.SetSeparator(separator);
  std::vector<Ended> statements;
  for (const std::string& line : lines) {
    if (parser.AddLine(line)) {
      statements.push_back({parser.Kind(), parser.Text()});
      // Kind and Text have to be read before this call makes the parser ready for the next
      // statement.
      parser.Clear();
    }
  }
  return statements;
}

constexpr auto kPlain = TSqlStatementKind::Plain;
constexpr auto kLoop = TSqlStatementKind::LoopQuery;

TEST(SqlScriptParserTest, SplitsLinesIntoStatements) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Ended> statements;
  };
  // In the third case the first line loses its trailing blanks, CR LF joins the two lines, and the
  // second loses the blanks after '#'. The '#' itself turns into a blank, so with the one before
  // it the text ends in two.
  const Case cases[] = {
      {"lines joined with CR LF, separator becomes a blank",
       {"select 1", "  from rdb$database#"},
       {{kPlain, "select 1\r\n  from rdb$database "}}},
      {"trailing blanks after the separator still end it",
       {"delete from t#   \t"},
       {{kPlain, "delete from t "}}},
      {"lines are right-trimmed, leading blanks kept",
       {"  update t   ", "set a = 1 #  "},
       {{kPlain, "  update t\r\nset a = 1  "}}},
      {"empty lines add nothing and never end a statement",
       {"", "insert into t", "   ", "values (1)#", ""},
       {{kPlain, "insert into t\r\nvalues (1) "}}},
      {"a separator inside a line has no effect",
       {"select '#' from t", "where a = 1#"},
       {{kPlain, "select '#' from t\r\nwhere a = 1 "}}},
      {"a line of only the separator is an empty statement", {"#"}, {{kPlain, " "}}},
      {"text after the last separator never ends",
       {"delete from a#", "delete from b"},
       {{kPlain, "delete from a "}}},
      {"the loop prefix as first character makes a loop query",
       {"?select id", "from t#"},
       {{kLoop, "select id\r\nfrom t "}}},
      {"a prefix after leading blanks is plain text",
       {" ?select id from t#"},
       {{kPlain, " ?select id from t "}}},
      {"only the first non-empty line decides the kind",
       {"", "select a", "?b#"},
       {{kPlain, "select a\r\n?b "}}},
      {"comments travel inside the statement",
       {"-- drop the rows", "delete from t#"},
       {{kPlain, "-- drop the rows\r\ndelete from t "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Split(c.lines), c.statements);
  }
}

TEST(SqlScriptParserTest, LoopBodyFirstLineIsNeverALoopQuery) {
  SqlScriptParser parser;
  ASSERT_TRUE(parser.AddLine("?select 1 from rdb$database#"));
  EXPECT_EQ(parser.Kind(), kLoop);
  // Empties the text and makes the next statement plain whatever its first character is, so the
  // '?' below stays in the text instead of being taken off as the loop prefix.
  parser.StartLoopBody();
  EXPECT_EQ(parser.Text(), "");
  ASSERT_TRUE(parser.AddLine("?weird but plain#"));
  EXPECT_EQ(parser.Kind(), kPlain);
  EXPECT_EQ(parser.Text(), "?weird but plain ");
}

// With '^' in force a '#' at the end of a line is ordinary text and is kept as it stands.
TEST(SqlScriptParserTest, OtherSeparatorEndsStatements) {
  EXPECT_EQ(Split({"create procedure p as begin", "  exit;#", "end^"}, '^'),
            (std::vector<Ended>{{kPlain, "create procedure p as begin\r\n  exit;#\r\nend "}}));
}

// SetTermSeparator does not check the statement: it gives the first character of the third word,
// such as 'g' for "SET GENERATOR g TO 0". Its answer means something only when IsSetTermStatement
// is true. Tabs and line breaks separate words as blanks do.
TEST(SqlScriptParserTest, RecognisesSetTermStatements) {
  struct Case {
    const char* text;
    bool is_set_term;
    std::optional<char> separator;
  };
  const Case cases[] = {
      {"SET TERM ^  ", true, '^'},
      {"set   term ;; ", true, ';'},
      {"  Set\tTerm # ", true, '#'},
      {"SET\r\nTERM !", true, '!'},
      {"SET TERM  ", true, std::nullopt},
      {"SET TERMINATOR ^", false, '^'},
      {"SET GENERATOR g TO 0", false, 'g'},
      {"UPDATE t SET TERM = 1", false, 'S'},
      {"", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsSetTermStatement(c.text), c.is_set_term);
    EXPECT_EQ(SetTermSeparator(c.text), c.separator);
  }
}

TEST(SqlScriptParserTest, CountsStatementsAndFindsWhereAnUnterminatedLastStatementStarts) {
  struct Case {
    const char* name;
    std::string script;
    int line;   // 0: every statement ends
    int count;  // statements that end and hold SQL
    // Separator in force at the open statement, compared only when line is not 0.
    char separator = '#';
  };
  const Case cases[] = {
      {"all ended", "delete from a#\r\ndelete from b#\r\n", 0, 2},
      {"last statement open", "delete from a#\r\n\r\n-- why\r\ndelete\r\n from b\r\n", 4, 1},
      {"without a final line break", "delete from a#\r\ndelete from b", 2, 1},
      {"ended by semicolons", "create table T (A integer);\r\ninsert into T values (1);\r\n", 1, 0},
      {"trailing comments and tag line",
       "delete from a#\r\n-- done\r\n/* x\r\n*/\r\n" + FormatTagLine(1) + "\r\n", 0, 1},
      {"empty", "", 0, 0},
      {"comments and bare separators only", "-- nothing here#\r\n/* or here */\r\n#\r\n", 0, 0},
      {"loop query without its statement", "delete from a#\r\n?select 1\r\n from b#\r\n", 2, 1},
      {"loop query with its statement", "?select 1 from b#\r\nupdate c set d = 1#\r\n", 0, 1},
      {"loop body open", "?select 1 from b#\r\nupdate c set d = 1\r\n", 2, 0},
      {"after SET TERM",
       "SET TERM ^ #\r\ncreate procedure p as begin exit; end^\r\ndelete from a#\r\n", 3, 2, '^'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream script(c.script);
    const TScriptStatements scanned = ScanScriptStatements(script, '#');
    EXPECT_EQ(scanned.count, c.count);
    const auto& found = scanned.unterminated;
    if (c.line == 0) {
      EXPECT_FALSE(found.has_value());
    } else {
      // An assertion, because the lines below read through the optional.
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(found->line, c.line);
      EXPECT_EQ(found->separator, c.separator);
    }
  }
}

// The numbers stand for %loopvar%, %reccount% and %maxid% in that order. Repeated placeholders are
// each replaced, and the names are case-sensitive.
TEST(SqlScriptParserTest, ReplacesLoopPlaceholdersInOrder) {
  EXPECT_EQ(ReplaceLoopPlaceholders(
                "update t set a = %loopvar% where id <= %loopvar% and %reccount% > %maxid%", 250,
                1000, 7),
            "update t set a = 250 where id <= 250 and 1000 > 7");
  EXPECT_EQ(ReplaceLoopPlaceholders("select %LOOPVAR% from t", 1, 2, 3), "select %LOOPVAR% from t");
  EXPECT_EQ(ReplaceLoopPlaceholders("%maxid%", 0, 0, 0), "0");
}

TEST(SqlScriptParserTest, LoopProgressText) {
  struct Case {
    std::int32_t loop_var, rec_count, max_id;
    const char* text;
  };
  // The divisor is max_id when it is not 0, otherwise rec_count: 50 of 200 gives 25%. A rec_count
  // of 0 gives the bare loop value, even with a max_id. Halves round to the even number, so 1.5
  // and 2.5 both give 2% and 3.5 gives 4%. Results stop at 100%, and the last case would overflow
  // 32 bits if multiplied by 100 first.
  const Case cases[] = {
      {250, 1000, 0, "25%"},      {250, 0, 0, "250"},      {250, 0, 500, "250"},
      {50, 1000, 200, "25%"},     {15, 1000, 0, "2%"},     {25, 1000, 0, "2%"},
      {35, 1000, 0, "4%"},        {2000, 1000, 0, "100%"}, {1, 3, 0, "33%"},
      {2147483647, 1, 0, "100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loop_var << "/" << c.rec_count << "/" << c.max_id);
    EXPECT_EQ(LoopProgressText(c.loop_var, c.rec_count, c.max_id), c.text);
  }
}

TEST(SqlScriptParserTest, TagLineRoundTripsAndRejectsBadLines) {
  for (std::int32_t count : {1, 5, 12, 65536, 1511507937, 2147483647}) {
    SCOPED_TRACE(count);
    const std::string line = FormatTagLine(count);
    EXPECT_EQ(line.rfind("--++ZINSCMLC+" + std::to_string(count) + "-", 0), 0u);
    EXPECT_EQ(ParseTagLine(line), count);
    // Blanks around the line and a CR left over from a CR LF ending are accepted.
    EXPECT_EQ(ParseTagLine("  " + line + " \r"), count);
  }
  const std::string good = FormatTagLine(12);
  // The prefix is 13 characters long and starts with hyphens itself, so the search begins behind
  // it and finds the hyphen between count and check value.
  const std::string check = good.substr(good.find('-', 13) + 1);
  // Adding one and wrapping at 65536 gives a number that always differs from the right check
  // value.
  const std::string wrong_check = std::to_string((std::stoi(check) + 1) % 65536);
  // Bad lines give 0 rather than an exception, so 0 also stands for "no tag line".
  const char* bad[] = {"--++ZINSCMLC+12",
                       "--++ZINSCMLC+-5",
                       "--++ZINSCMLC+0-0",
                       "--++ZINSCMLC+x-1",
                       "--++ZINSCMLD+12-",
                       "-- ZINSCMLC+12-1",
                       ""};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ParseTagLine(line), 0);
  }
  EXPECT_EQ(ParseTagLine("--++ZINSCMLC+12-" + wrong_check), 0);
  EXPECT_EQ(ParseTagLine("--++ZINSCMLC+12-" + check + "x"), 0);
  // The check value of 0 is 0, so "+0-0" above has a matching check and still yields 0.
  EXPECT_EQ(TagLineCheckValue(0), 0);
}

// Gives each test its own path from process id and test name, so test processes running side by
// side do not share a file. SetUp does not create the file, which the missing-file test relies on.
class SqlScriptParserFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() /
             ("tagline-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sql"))
                .string();
  }
  // Removing a path that does not exist is no error, so tests that leave no file pass here too.
  void TearDown() override { std::filesystem::remove(path_); }
  // Binary mode keeps CR LF as written. The temporary stream closes at the end of the statement,
  // so the text is in the file before the next call, and a second Write replaces the first.
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Read() {
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::string path_;
};

TEST_F(SqlScriptParserFileTest, AppendedTagLineIsReadBack) {
  Write("delete from t#\r\n");
  EXPECT_EQ(ReadTagLineCount(path_), 0);
  AppendTagLine(path_, 12);
  // A line break goes in front of the tag although the text already ends with one, hence the empty
  // line.
  EXPECT_EQ(Read(), "delete from t#\r\n\r\n" + FormatTagLine(12) + "\r\n");
  EXPECT_EQ(ReadTagLineCount(path_), 12);
}

TEST_F(SqlScriptParserFileTest, NothingIsAppendedForCountZero) {
  Write("no statement");
  AppendTagLine(path_, 0);
  EXPECT_EQ(Read(), "no statement");
}

// The same tag counts only once a line break follows it; a bare LF is enough.
TEST_F(SqlScriptParserFileTest, TagLineWithoutLineBreakIsNotRead) {
  Write("delete from t#\n" + FormatTagLine(3));
  EXPECT_EQ(ReadTagLineCount(path_), 0);
  Write("delete from t#\n" + FormatTagLine(3) + "\n");
  EXPECT_EQ(ReadTagLineCount(path_), 3);
}

TEST_F(SqlScriptParserFileTest, MissingFileRaisesUnableToFind) {
  // Caught by hand instead of with EXPECT_THROW, because the message has to name the path.
  try {
    ReadTagLineCount(path_);
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Unable to find \"" + path_ + "\"");
  }
  AppendTagLine(path_, 5);  // never raises, never creates the file
  EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
}  // namespace zin
