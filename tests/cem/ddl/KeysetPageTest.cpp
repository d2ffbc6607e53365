/*
 * Checks the SQL text that pages through a table by its key, and the helpers for templates and
 * literals beside it. KeyOrder gives the sort list and Predicate the condition for rows beyond an
 * edge key, both built from a table descriptor's key columns. FormatPercentS puts one piece of SQL
 * into a template, and SqlLiteral writes a column value as its kind needs. The tests compare whole
 * strings and open no database, so a changed blank or bracket fails them.
 */
#include "commons/ddl/KeysetPage.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// The values stand in the order of CEMOCC's key columns and in their kinds, text and then two
// 32-bit integers, because Predicate refuses an edge of other kinds.
std::vector<ColumnValue> OccKey(std::string code, std::int32_t number, std::int32_t level) {
  return {ColumnValue(std::move(code)), ColumnValue(number), ColumnValue(level)};
}

TEST(KeysetPageTest, KeyOrderQualifiesEachColumnAndEndsInTwoBlanks) {
  EXPECT_EQ(KeysetPage::KeyOrder(kCemoccTable, false),
            "CEMOCC.OCCCEMCODE , CEMOCC.OCCIDNBR , CEMOCC.OCCLEVEL  ");
  EXPECT_EQ(KeysetPage::KeyOrder(kCemoccTable, true),
            "CEMOCC.OCCCEMCODE desc , CEMOCC.OCCIDNBR desc , CEMOCC.OCCLEVEL desc  ");
  EXPECT_EQ(KeysetPage::KeyOrder(kQvOccupantLinksTable, true), "QV_OCCUPANT_LINKS.LINK_ID desc  ");
}

TEST(KeysetPageTest, PredicateFollowsTheKeyColumnByColumn) {
  const auto edge = OccKey("A", 7, 2);
  // The third argument picks > or <, the fourth puts the table name before the columns. Past the
  // edge ('A', 7, 2), a row ('A', 7, 3) meets the last branch and ('A', 8, 0) the middle one.
  EXPECT_EQ(KeysetPage::Predicate(kCemoccTable, edge, true, false),
            "((OCCCEMCODE > 'A') or (OCCCEMCODE = 'A' and OCCIDNBR > 7) or "
            "(OCCCEMCODE = 'A' and OCCIDNBR = 7 and OCCLEVEL > 2))");
  EXPECT_EQ(KeysetPage::Predicate(kCemoccTable, edge, false, true),
            "((CEMOCC.OCCCEMCODE < 'A') or (CEMOCC.OCCCEMCODE = 'A' and CEMOCC.OCCIDNBR < 7) or "
            "(CEMOCC.OCCCEMCODE = 'A' and CEMOCC.OCCIDNBR = 7 and CEMOCC.OCCLEVEL < 2))");
  const ColumnValue link[] = {ColumnValue(std::int32_t{12})};
  EXPECT_EQ(KeysetPage::Predicate(kQvOccupantLinksTable, link, false, false), "((LINK_ID < 12))");
}

TEST(KeysetPageTest, PredicateQuotesTextValues) {
  EXPECT_EQ(KeysetPage::Predicate(kCemoccTable, OccKey("O'B", -1, 0), true, false),
            "((OCCCEMCODE > 'O''B') or (OCCCEMCODE = 'O''B' and OCCIDNBR > -1) or "
            "(OCCCEMCODE = 'O''B' and OCCIDNBR = -1 and OCCLEVEL > 0))");
}

TEST(KeysetPageTest, PredicateRefusesAnEdgeThatIsNotAKey) {
  const ColumnValue too_short[] = {ColumnValue(std::string("A"))};
  EXPECT_THROW(KeysetPage::Predicate(kCemoccTable, too_short, true, false), rtl::EAssertionFailed);
  // The count is right here, but the first value is an integer where OCCCEMCODE holds text, so the
  // length check alone would not catch it.
  const ColumnValue wrong_kinds[] = {ColumnValue(std::int32_t{1}), ColumnValue(std::int32_t{7}),
                                     ColumnValue(std::int32_t{2})};
  EXPECT_THROW(KeysetPage::Predicate(kCemoccTable, wrong_kinds, true, false),
               rtl::EAssertionFailed);
}

TEST(KeysetPageTest, FormatPercentSFillsOnePlaceholderAndUndoublesPercent) {
  struct Case {
    const char* text;
    const char* filled;
  };
  const Case cases[] = {
      {"%s", "P"},
      {"OCCCEMCODE = 'A' and %s", "OCCCEMCODE = 'A' and P"},
      {"LNAME like 'S%%' and %s", "LNAME like 'S%' and P"},
      {"%s%%", "P%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(zin::FormatPercentS(c.text, "P"), c.filled);
  }
  // The argument is inserted as it is, never read as a template.
  EXPECT_EQ(zin::FormatPercentS("x %s", "%s %d %"), "x %s %d %");
}

TEST(KeysetPageTest, FormatPercentSRefusesOtherTemplates) {
  // A lone percent sign, a second placeholder and an upper-case S are all refused, as is a
  // template with no placeholder.
  const char* const bad[] = {"no placeholder", "%s and %s", "%d", "50% and %s", "%s %", "%S"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(zin::FormatPercentS(text, "P"), rtl::EConvertError);
  }
  EXPECT_EQ(zin::CountPercentS("a %% b"), 0);
  EXPECT_EQ(zin::CountPercentS("%s %s"), 2);
}

TEST(KeysetPageTest, SqlLiteralUsesEachKindsWriter) {
  EXPECT_EQ(SqlLiteral(ColumnValue(std::string("Son's widow")), ColumnKind::kText),
            "'Son''s widow'");
  EXPECT_EQ(SqlLiteral(ColumnValue(std::int16_t{-3}), ColumnKind::kInt16), "-3");
  EXPECT_EQ(SqlLiteral(ColumnValue(std::int64_t{3000000000}), ColumnKind::kInt64), "3000000000");
  EXPECT_EQ(SqlLiteral(ColumnValue(2.5), ColumnKind::kDouble), "2.5");
  // 4 March 2015 14:30: a date literal drops the time of day, a timestamp keeps it.
  const double stamp = 42067.0 + 14.5 / 24.0;
  // Day 42067 is 4 March 2015, and 14.5 / 24 is the fraction of a day at 14:30.
  EXPECT_EQ(SqlLiteral(ColumnValue(stamp), ColumnKind::kDate), "'3/4/2015'");
  EXPECT_EQ(SqlLiteral(ColumnValue(stamp), ColumnKind::kTimestamp), "'2015-03-04 14:30:00'");
}

}  // namespace
}  // namespace cem
