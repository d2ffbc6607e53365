#include "commons/ibx/IBCharset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "IBTestDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"

namespace ibx {
namespace {

using testing::IBDatabaseFixture;

TEST(IBCharsetTest, ConvertsBetweenUtf8AndLatin1AndFindsWhatLatin1CannotHold) {
  struct Case {
    std::string utf8;
    std::optional<std::string> latin1;
    std::optional<std::size_t> unheld;  // 0-based character
  };
  const Case kCases[] = {
      {"", std::string(), std::nullopt},
      {"plain", std::string("plain"), std::nullopt},
      {"é ß ñ ÿ", std::string("\xE9 \xDF \xF1 \xFF"), std::nullopt},
      {"ab\xE6\x9D\xB1", std::nullopt, 2},     // a CJK letter
      {"é\xF0\x9F\x98\x80", std::nullopt, 1},  // beyond the basic plane
      {"x\xC3", std::nullopt, 1},              // cut short
      {"\xC1\xA9", std::nullopt, 0},           // an overlong form of ')'
      {"\xE9", std::nullopt, 0},               // a Latin-1 byte, no UTF-8
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1);
    EXPECT_EQ(FirstUnheldCharacter(c.utf8, TCharset::Latin1), c.unheld);
    EXPECT_EQ(FirstUnheldCharacter(c.utf8, TCharset::Utf8), std::nullopt);
    if (c.latin1) {
      EXPECT_EQ(Latin1ToUtf8(*c.latin1), c.utf8);
    }
  }
}

// Texts are looked at eight bytes at a time: non-ASCII bytes at any places,
// in one word or two, in a whole word or in the bytes after the last, are
// converted, and the converted text is appended after what the buffer held.
TEST(IBCharsetTest, AppendsLatin1WithTheHighBytesAnywhere) {
  for (std::size_t length = 1; length <= 19; ++length) {
    for (std::size_t first = 0; first <= length; ++first) {
      for (std::size_t second = first; second <= length; ++second) {
        std::string latin1(length, 'a');
        if (first < length) latin1[first] = '\xE9';
        if (second < length) latin1[second] = '\xFF';
        std::string utf8;
        for (const char c : latin1)
          utf8 += c == '\xE9' ? "é" : c == '\xFF' ? "ÿ" : std::string(1, c);
        SCOPED_TRACE(::testing::Message()
                     << "length " << length << ", high bytes at " << first << " and " << second);
        EXPECT_EQ(IsAscii(latin1), first == length);
        std::string out = "held:";
        AppendLatin1AsUtf8(out, latin1);
        EXPECT_EQ(out, "held:" + utf8);
      }
    }
    // Every byte high: each word counts all of its eight.
    std::string utf8;
    for (std::size_t i = 0; i < length; ++i) utf8 += "ü";
    std::string out = "held:";
    AppendLatin1AsUtf8(out, std::string(length, '\xFC'));
    EXPECT_EQ(out, "held:" + utf8) << "length " << length << ", every byte high";
  }
}

class IBCharsetDatabaseTest : public IBDatabaseFixture {
 protected:
  // Reconnects on the database's own character set.
  void ReopenOnDatabaseCharset() {
    db_.Close();
    db_.SetUseDatabaseCharset(true);
    db_.Open();
  }
};

TEST_F(IBCharsetDatabaseTest, OwnCharsetRoundTripsLatin1LettersThroughEveryTextKind) {
  Exec({"create table t (id integer, s varchar(40), c char(6), memo blob sub_type 1)"});
  ReopenOnDatabaseCharset();
  EXPECT_EQ(db_.CharacterSet(), "ISO8859_1");
  EXPECT_EQ(db_.ClientCharset(), TCharset::Latin1);
  EXPECT_EQ(Scalar("select trim(c.rdb$character_set_name) from mon$attachments a"
                   " join rdb$character_sets c on c.rdb$character_set_id = a.mon$character_set_id"
                   " where a.mon$attachment_id = current_connection"),
            "ISO8859_1");

  const std::string text = "Zoë Núñez-Weiß é";
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t values (1, :s, :c, :memo)");
  insert.ParamByName("s").SetAsString(text);
  insert.ParamByName("c").SetAsString("ñé");
  insert.ParamByName("memo").SetAsString(text);
  insert.ExecQuery();
  // Literals in the statement's text take the same road.
  insert.SetSQLText("insert into t values (2, 'Señor Müß', 'ß', 'café')");
  insert.ExecQuery();
  default_transaction_.Commit();

  // One byte a character in the database: no double encoding on the way in.
  EXPECT_EQ(Scalar("select octet_length(s) from t where id = 1"), std::to_string(16));
  EXPECT_EQ(Scalar("select octet_length(s) from t where s = 'Señor Müß'"), std::to_string(9));
  TIBQuery query(&db_);
  query.SetSQLText("select s, c, memo from t order by id");
  query.Open();
  EXPECT_EQ(query.FieldByName("s").AsString(), text);
  EXPECT_EQ(query.FieldByName("c").AsString(), "ñé    ");
  EXPECT_EQ(query.FieldByName("memo").AsString(), text);
  query.Next();
  EXPECT_EQ(query.FieldByName("s").AsString(), "Señor Müß");
  EXPECT_EQ(query.FieldByName("memo").AsString(), "café");
}

TEST_F(IBCharsetDatabaseTest, OwnCharsetRefusesTextItCannotHold) {
  Exec({"create table t (id integer, s varchar(40))"});
  ReopenOnDatabaseCharset();
  TIBSQL insert(&db_);
  insert.SetSQLText("insert into t values (1, :name)");
  insert.ParamByName("name").SetAsString("Tōkyō 東");
  try {
    insert.ExecQuery();
    FAIL() << "a CJK letter was stored";
  } catch (const EIBClientError& error) {
    EXPECT_NE(error.Message().find("Parameter NAME"), std::string::npos) << error.Message();
    EXPECT_NE(error.Message().find("ISO8859_1"), std::string::npos) << error.Message();
  }
  insert.SetSQLText("insert into t values (2, '東')");
  EXPECT_THROW(insert.ExecQuery(), EIBClientError);
  default_transaction_.Commit();
  EXPECT_EQ(Scalar("select count(*) from t"), "0");
}

TEST_F(IBCharsetDatabaseTest, CharsetParameterStillChoosesTheConnection) {
  db_.Close();
  db_.SetUseDatabaseCharset(true);
  db_.Params().Add("lc_ctype=UTF8");
  db_.Open();
  EXPECT_EQ(db_.CharacterSet(), "UTF8");
  EXPECT_EQ(db_.ClientCharset(), TCharset::Utf8);
  Exec({"create table t (s varchar(10))", "insert into t values ('ñ')"});
  EXPECT_EQ(Scalar("select s from t"), "ñ");
}

}  // namespace
}  // namespace ibx
