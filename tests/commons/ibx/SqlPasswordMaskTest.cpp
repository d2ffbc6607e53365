#include "commons/ibx/SqlPasswordMask.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ibx {
namespace {

TEST(SqlPasswordMaskTest, MasksOnlyLiteralsThatFollowThePasswordWord) {
  struct Case {
    std::string_view sql, masked;
  };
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
      // Left alone: the word inside a literal or comment, other words, other values.
      {"insert into t (name) values ('password ''x''')",
       "insert into t (name) values ('password ''x''')"},
      {"-- password 'x'\r\nselect 1 from d", "-- password 'x'\r\nselect 1 from d"},
      {"update t set password = 'x', old_password 'y'",
       "update t set password = 'x', old_password 'y'"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(MaskPasswordLiterals(c.sql), c.masked);
  }
}

}  // namespace
}  // namespace ibx
