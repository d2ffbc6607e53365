/*
 * Checks which literals in SQL text are masked as passwords, by running a table of statements
 * through one function. A literal is masked when the word password, in any letter case, comes
 * before it with only blanks and comments between; its delimiters stay and its contents become
 * three asterisks. Text inside other literals is left alone, except in the statement text of
 * EXECUTE STATEMENT, which is searched in turn at each level of nesting.
 */
#include "commons/ibx/SqlPasswordMask.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ibx {
namespace {

TEST(SqlPasswordMaskTest, MasksOnlyLiteralsThatFollowThePasswordWord) {
  struct Case {
    std::string_view sql, masked;
  };
  // An unclosed literal is masked to the end of its text and then closed. That also explains the
  // concatenated case: the piece ' password ''' holds an opened but empty literal, so it becomes '
  // password ''***''' while :p stays as it is. The search inside literals stops with its
  // statement, so after the semicolon an ordinary insert keeps its 'password ''x''' value.
  constexpr Case kCases[] = {
      {"create user JO password 'Secr3t'", "create user JO password '***'"},
      {"ALTER USER jo SET PASSWORD 'it''s' firstname 'Jo'",
       "ALTER USER jo SET PASSWORD '***' firstname 'Jo'"},
      {"alter user jo\r\n  Password\r\n  -- new one\r\n  /* x */ 'a'\r\n",
       "alter user jo\r\n  Password\r\n  -- new one\r\n  /* x */ '***'\r\n"},
      {"create user jo password \"dq\"", "create user jo password \"***\""},
      {"alter user jo password 'open", "alter user jo password '***'"},
      {"execute statement 's' on external 'db' as user 'u' password 'p'",
       "execute statement 's' on external 'db' as user 'u' password '***'"},
      // The server's q'...' literals, with every kind of delimiter.
      {"create user JO password q'{it's}'", "create user JO password q'{***}'"},
      {"create user JO password Q'(a)b)'", "create user JO password Q'(***)'"},
      {"create user JO password q'[x]' firstname 'Jo'",
       "create user JO password q'[***]' firstname 'Jo'"},
      {"create user JO password q'<x>'", "create user JO password q'<***>'"},
      {"create user JO password q'!x'y!' firstname 'J'",
       "create user JO password q'!***!' firstname 'J'"},
      {"create user JO password q'#x", "create user JO password q'#***#'"},
      // Inside the statement text of EXECUTE STATEMENT, in each literal form.
      {"execute statement 'create user JO password ''S3cr''' ;",
       "execute statement 'create user JO password ''***''' ;"},
      {"EXECUTE STATEMENT q'{alter user JO password 'S3cr'}';",
       "EXECUTE STATEMENT q'{alter user JO password '***'}';"},
      {"execute statement ('alter user ' || :u || ' password ''' || :p || '''')",
       "execute statement ('alter user ' || :u || ' password ''***''' || :p || '''')"},
      {"execute statement 'execute statement ''create user JO password ''''S'''''''",
       "execute statement 'execute statement ''create user JO password ''''***'''''''"},
      // Left alone: the word inside a literal or comment, other words, other values.
      {"insert into t (name) values ('password ''x''')",
       "insert into t (name) values ('password ''x''')"},
      {"-- password 'x'\r\nselect 1 from d", "-- password 'x'\r\nselect 1 from d"},
      {"update t set password = 'x', old_password 'y'",
       "update t set password = 'x', old_password 'y'"},
      {"insert into t values (q'{password 'x'}')", "insert into t values (q'{password 'x'}')"},
      {"execute statement 'select 1 from d' into :x; insert into t values ('password ''x''')",
       "execute statement 'select 1 from d' into :x; insert into t values ('password ''x''')"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    // All cases share one assertion, so the trace tells which statement failed.
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(MaskPasswordLiterals(c.sql), c.masked);
  }
}

}  // namespace
}  // namespace ibx
