/*
 * Checks the SQL text that is composed for finders, foreign keys, paging and named filters,
 * without running any of it. Results are lists of lines compared exactly, so blanks and line
 * breaks count as much as the words. Most paging tests build their request from one shared edge
 * key and differ in page kind, clause text and order. A table without a key covers the cases where
 * predicate and key order fall away.
 */
#include "commons/ddl/TableSql.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvOptionsModels.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// One occupant's key in the table's key order. It serves both as a primary key to look up and as
// the row at the edge of the current page.
const ColumnValue kEdge[] = {ColumnValue(std::string("A")), ColumnValue(std::int32_t{7}),
                             ColumnValue(std::int32_t{2})};
constexpr const char* kAscending =
    "        CEMOCC.OCCCEMCODE , CEMOCC.OCCIDNBR , CEMOCC.OCCLEVEL  ";
// The word desc stands after each column because in SQL it applies only to the column it follows.
constexpr const char* kDescending =
    "        CEMOCC.OCCCEMCODE desc , CEMOCC.OCCIDNBR desc , CEMOCC.OCCLEVEL desc  ";
// Compares whole keys column by column. After ('A', 7, 2), the row ('A', 7, 3) passes by the third
// part and ('A', 8, 1) by the second, while ('A', 6, 9) passes by none.
constexpr const char* kNextPlain =
    "((OCCCEMCODE > 'A') or (OCCCEMCODE = 'A' and OCCIDNBR > 7) or "
    "(OCCCEMCODE = 'A' and OCCIDNBR = 7 and OCCLEVEL > 2))";

// where_or_sql is a bare condition in the plain form and a text starting at "from" in the SQL
// form. The edge key is set for all kinds, though first and last pages put no predicate in their
// text.
PageRequest Request(PageKind kind, bool sql_form, std::string_view where_or_sql,
                    std::string_view order = {}) {
  PageRequest request;
  request.kind = kind;
  request.sql_form = sql_form;
  request.page_size = 20;
  request.where_or_sql = where_or_sql;
  request.order_clause = order;
  request.edge_key = kEdge;
  return request;
}

TEST(TableSqlTest, FixedFindersWriteTheirLines) {
  EXPECT_EQ(TableSql::All(kCemoccTable), (Lines{"select *", "  from CEMOCC"}));
  // The value's type decides its literal: the text is quoted, the numbers are not.
  EXPECT_EQ(TableSql::PK(kCemoccTable, kEdge),
            (Lines{"       select *", "         from CEMOCC", " where OCCCEMCODE = 'A'",
                   "   and OCCIDNBR = 7", "   and OCCLEVEL = 2"}));
  EXPECT_EQ(TableSql::Filter(kCemoccTable, "OCCLEVEL = 0 or OCCLEVEL = 1"),
            (Lines{"       select *", "         from CEMOCC",
                   "        where OCCLEVEL = 0 or OCCLEVEL = 1"}));
  EXPECT_EQ(TableSql::Sql(kCemoccTable, "from CEMOCC join CEMPLOT on 1 = 1"),
            (Lines{"       select CEMOCC.* ", "from CEMOCC join CEMPLOT on 1 = 1"}));
}

TEST(TableSqlTest, ForeignKeysWriteOneLinePerColumnWithItsLiteral) {
  // Column positions and values run in parallel, so both arrays must list the columns in the same
  // order.
  const int code_deednbr[] = {kCemplotTable.IndexOf("CODE"), kCemplotTable.IndexOf("DEEDNBR")};
  const ColumnValue values[] = {ColumnValue(std::string("A")), ColumnValue(std::string("12"))};
  EXPECT_EQ(TableSql::ForeignKey(kCemplotTable, code_deednbr, values),
            (Lines{"       select *", "         from CEMPLOT", " where CODE = 'A'",
                   "   and DEEDNBR = '12'"}));
  const int relation[] = {kCemoccTable.IndexOf("OCCRELATIONTOOWNER")};
  const ColumnValue widow[] = {ColumnValue(std::string("Son's widow"))};
  EXPECT_EQ(TableSql::ForeignKey(kCemoccTable, relation, widow).back(),
            " where OCCRELATIONTOOWNER = 'Son''s widow'");
}

// An empty condition leaves out the where line altogether.
TEST(TableSqlTest, FirstPageWithoutClausesIsFourLines) {
  EXPECT_EQ(
      TableSql::Page(kCemoccTable, Request(PageKind::kFirst, false, "")),
      (Lines{"       select first 20 *", "         from CEMOCC", "        order by ", kAscending}));
}

TEST(TableSqlTest, PlainPagesPlaceWhereAndKeyOrder) {
  struct Case {
    const char* name;
    PageKind kind;
    const char* where;
    Lines lines;
  };
  // The last page reads in descending order, so its first 20 rows are the table's final ones; the
  // prior page does so too, which puts the rows nearest the edge first. Next and prior pages need
  // the key predicate, either in place of %s or joined with "and". In the joined form the caller's
  // text gets its own parentheses: "and" binds tighter than "or", so without them rows with
  // OCCLEVEL = 0 would pass whatever their key.
  const Case cases[] = {
      {"last page, where used as given",
       PageKind::kLast,
       "OCCLEVEL = 0",
       {"       select first 20 *", "         from CEMOCC", "      where (OCCLEVEL = 0)",
        "        order by ", kDescending}},
      {"next page, no where",
       PageKind::kNext,
       "",
       {"       select first 20 *", "         from CEMOCC",
        std::string("      where (") + kNextPlain + ")", "        order by ", kAscending}},
      {"next page, template",
       PageKind::kNext,
       "OCCCEMCODE = 'A' and %s",
       {"       select first 20 *", "         from CEMOCC",
        std::string("      where (OCCCEMCODE = 'A' and ") + kNextPlain + ")", "        order by ",
        kAscending}},
      // A where clause without a place for the predicate still gets it.
      {"next page, where without %s",
       PageKind::kNext,
       "OCCLEVEL = 0 or OCCLEVEL = 1",
       {"       select first 20 *", "         from CEMOCC",
        std::string("      where ((OCCLEVEL = 0 or OCCLEVEL = 1) and ") + kNextPlain + ")",
        "        order by ", kAscending}},
      {"prior page, descending",
       PageKind::kPrior,
       "",
       {"       select first 20 *", "         from CEMOCC",
        "      where (((OCCCEMCODE < 'A') or (OCCCEMCODE = 'A' and OCCIDNBR < 7) or "
        "(OCCCEMCODE = 'A' and OCCIDNBR = 7 and OCCLEVEL < 2)))",
        "        order by ", kDescending}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TableSql::Page(kCemoccTable, Request(c.kind, false, c.where)), c.lines);
  }
}

TEST(TableSqlTest, SqlPagesUseTheCallersTextAndQualifiedNames) {
  // A first page has no predicate to insert, so the %s stays in the text untouched.
  EXPECT_EQ(TableSql::Page(kCemoccTable, Request(PageKind::kFirst, true, "from CEMOCC where %s")),
            (Lines{"       select first 20 CEMOCC.*", "from CEMOCC where %s", "        order by ",
                   kAscending}));
  EXPECT_EQ(TableSql::Page(kCemoccTable, Request(PageKind::kNext, true, "from CEMOCC where %s"))[1],
            "from CEMOCC where ((CEMOCC.OCCCEMCODE > 'A') or (CEMOCC.OCCCEMCODE = 'A' and "
            "CEMOCC.OCCIDNBR > 7) or (CEMOCC.OCCCEMCODE = 'A' and CEMOCC.OCCIDNBR = 7 and "
            "CEMOCC.OCCLEVEL > 2))");
}

TEST(TableSqlTest, TableWithoutKeyHasNoKeyLinesNoPredicateAndNoKeyOrder) {
  EXPECT_EQ(TableSql::PK(kQvOptionsTable, {}),
            (Lines{"       select *", "         from QV_OPTIONS"}));
  struct Case {
    const char* name;
    PageKind kind;
    bool sql_form;
    const char* where_or_sql;
    const char* order;
    Lines lines;
  };
  // Next and prior pages run the text through the template even with no predicate to add: %s
  // becomes nothing, and '10%%' comes out as '10%'. First and last pages do not, so the '%s' in
  // the final case survives. With no key to reverse, the last page keeps the caller's order as
  // given.
  const Case cases[] = {
      {"first page, no clauses: a line of blanks and no order by",
       PageKind::kFirst,
       false,
       "",
       "",
       {"       select first 20 *", "         from QV_OPTIONS", "        "}},
      {"last page, the order clause alone and not reversed",
       PageKind::kLast,
       false,
       "CITY = 'X'",
       "ORGANIZATION_NAME",
       {"       select first 20 *", "         from QV_OPTIONS", "      where (CITY = 'X')",
        "        order by ", "        ORGANIZATION_NAME"}},
      {"next page without where: no where line",
       PageKind::kNext,
       false,
       "",
       "",
       {"       select first 20 *", "         from QV_OPTIONS", "        "}},
      {"prior page, the template filled with an empty predicate",
       PageKind::kPrior,
       false,
       "CITY = 'X' %s",
       "CITY",
       {"       select first 20 *", "         from QV_OPTIONS", "      where (CITY = 'X' )",
        "        order by ", "        CITY"}},
      {"next page, a where text without %s as it is",
       PageKind::kNext,
       false,
       "CITY like '10%%'",
       "",
       {"       select first 20 *", "         from QV_OPTIONS", "      where (CITY like '10%')",
        "        "}},
      {"SQL next page, the text filled with an empty predicate",
       PageKind::kNext,
       true,
       "from QV_OPTIONS where 1 = 1 %s",
       "",
       {"       select first 20 QV_OPTIONS.*", "from QV_OPTIONS where 1 = 1 ", "        "}},
      {"SQL first page, the text as it is",
       PageKind::kFirst,
       true,
       "from QV_OPTIONS where CITY like '%s'",
       "CITY",
       {"       select first 20 QV_OPTIONS.*", "from QV_OPTIONS where CITY like '%s'",
        "        order by ", "        CITY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled in here instead of through Request, which would add an occupant's edge key to a table
    // that has none.
    PageRequest request;
    request.kind = c.kind;
    request.sql_form = c.sql_form;
    request.page_size = 20;
    request.where_or_sql = c.where_or_sql;
    request.order_clause = c.order;
    EXPECT_EQ(TableSql::Page(kQvOptionsTable, request), c.lines);
  }
}

TEST(TableSqlTest, PageTemplatesThatDoNotFitRaiseBeforeAnyQuery) {
  // One text argument is supplied, so a second %s finds none, %d does not accept text, and a
  // literal percent sign has to be doubled.
  const char* const bad[] = {"%s and %s", "OCCLEVEL > %d", "50% and %s"};
  for (const char* where : bad) {
    SCOPED_TRACE(where);
    EXPECT_THROW(TableSql::Page(kCemoccTable, Request(PageKind::kNext, false, where)),
                 rtl::EConvertError);
    EXPECT_THROW(TableSql::Page(kCemoccTable, Request(PageKind::kPrior, true, where)),
                 rtl::EConvertError);
  }
  // The SQL forms have no where clause of their own to join the predicate to.
  EXPECT_THROW(TableSql::Page(kCemoccTable, Request(PageKind::kNext, true, "from CEMOCC")),
               rtl::EConvertError);
}

TEST(TableSqlTest, OrderClauseGetsTheKeyAsTieBreakUnlessItSortsByTheKey) {
  struct Case {
    const char* order;
    bool tie_break;
  };
  // Only the full key, with all its columns qualified by the table name, counts as sorting by the
  // key; letter case, blanks and desc make no difference. Unqualified names or two of the three
  // columns still get the key appended. Without it, rows with equal sort values would have no
  // fixed order between pages.
  const Case cases[] = {
      {"cemocc.occcemcode , CEMOCC.OCCIDNBR desc, CEMOCC.OCCLEVEL", false},
      {"OCCCEMCODE, OCCIDNBR, OCCLEVEL", true},
      {"CEMOCC.OCCLNAME", true},
      {"CEMOCC.OCCCEMCODE, CEMOCC.OCCIDNBR", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    const Lines lines = TableSql::Page(kCemoccTable, Request(PageKind::kFirst, false, "", c.order));
    // With no where line, the order clause is the fourth line, and a tie-break would be the fifth.
    EXPECT_EQ(lines[3], std::string("        ") + c.order);
    if (c.tie_break) {
      // Stops the test before lines[4] is read from a list that is too short.
      ASSERT_EQ(lines.size(), 5u);
      EXPECT_EQ(lines[4], "        , CEMOCC.OCCCEMCODE , CEMOCC.OCCIDNBR , CEMOCC.OCCLEVEL  ");
    } else {
      EXPECT_EQ(lines.size(), 4u);
    }
  }
}

TEST(TableSqlTest, NamedFilterFillsItsTemplateWithLiterals) {
  // Asserted, not merely expected, because both filters are indexed below.
  ASSERT_EQ(kCemoccTable.filters.size(), 2u);
  const NamedFilter& by_code = kCemoccTable.filters[0];
  const ColumnValue args[] = {ColumnValue(std::string("A")), ColumnValue(std::int32_t{7})};
  EXPECT_EQ(TableSql::NamedFilter(by_code, args),
            (Lines{" select cemocc.*    from cemocc   where cemocc.occcemcode = 'A' and         "
                   "cemocc.occidnbr = 7 "}));
  // Dates count days from 30 December 1899, so 42067 is 4 March 2015, and 14.5 / 24 adds the time
  // 14:30. The literal keeps the date alone.
  const ColumnValue when[] = {ColumnValue(42067.0 + 14.5 / 24.0)};
  EXPECT_EQ(TableSql::NamedFilter(kCemoccTable.filters[1], when),
            (Lines{" select cemocc.*    from cemocc   where cemocc.lasteditdate >= '3/4/2015' "}));
  // The filter by code needs two values and gets one, which raises an assertion instead of
  // producing incomplete SQL.
  EXPECT_THROW(TableSql::NamedFilter(by_code, when), rtl::EAssertionFailed);
}

}  // namespace
}  // namespace cem
