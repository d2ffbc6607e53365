/*
 * Pins down, character by character, the SQL text that KeysetPage and ViewSql build for database
 * views; no statement is run. A page starts from the key of a known row: Predicate turns the key
 * into a chain of comparisons, OrderText ends the sorting with the same key columns, and Page
 * joins both with the row limit and the caller's filter or SQL text. The tests follow that path
 * from the parts to whole statements and end with templates that cannot take the chain. Since the
 * comparisons are exact, a changed blank, letter case or line division fails them too.
 */
#include "commons/ddl/ViewSql.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CemcfWithGisMapModels.h"
#include "cem/ddl/CemoccWithAlertsModels.h"
#include "cem/ddl/CemplotWithGeoidModels.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvListCemoccModels.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/ddl/QvListQvContactPlotsModels.h"
#include "cem/ddl/QvListQvContactsModels.h"
#include "cem/ddl/QvListQvServiceItemsModels.h"
#include "commons/ddl/KeysetPage.h"
#include "commons/ddl/ViewFinders.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

// A five-part grave key in the order LEVEL1 to LEVEL5. The parts are all texts, so a part such as
// "1" must appear in the SQL as '1' with quotes, not as a number.
std::vector<ColumnValue> Levels(const char* l1, const char* l2, const char* l3, const char* l4,
                                const char* l5) {
  return {ColumnValue(std::string(l1)), ColumnValue(std::string(l2)), ColumnValue(std::string(l3)),
          ColumnValue(std::string(l4)), ColumnValue(std::string(l5))};
}

// A key of a single integer column, which is written without quotes. The service item case uses it
// as well, because its key has the same shape.
std::vector<ColumnValue> ContactKey(std::int32_t id) { return {ColumnValue(id)}; }

// The normalised form of the plot view's key: lower case and no blank after a comma. It serves
// both as a whole order text and as the tail behind a caller's clause.
constexpr const char* kPlotKeyAscending =
    "qv_list_cemplot.level1,qv_list_cemplot.level2,qv_list_cemplot.level3,"
    "qv_list_cemplot.level4,qv_list_cemplot.level5";

// A view's key order and key-set chain are written as a table's (KeysetPage.h).
TEST(ViewSqlTest, KeyOrderTextsNameTheQualifiedKeyWithTwoTrailingBlanks) {
  // Here the column names keep their capitals and are separated by a blank on both sides of the
  // comma, unlike the lower-case, blank-free result of OrderText.
  EXPECT_EQ(KeysetPage::KeyOrder(kQvListCemoccTable, false),
            "QV_LIST_CEMOCC.OCCCEMCODE , QV_LIST_CEMOCC.OCCIDNBR , QV_LIST_CEMOCC.OCCLEVEL  ");
  // In SQL desc belongs to the one column before it, so a descending key has to repeat it after
  // each of the three columns.
  EXPECT_EQ(KeysetPage::KeyOrder(kQvListCemoccTable, true),
            "QV_LIST_CEMOCC.OCCCEMCODE desc , QV_LIST_CEMOCC.OCCIDNBR desc , "
            "QV_LIST_CEMOCC.OCCLEVEL desc  ");
  // A key of one column has no separator but still gets the two blanks at the end.
  EXPECT_EQ(KeysetPage::KeyOrder(kCemcfWithGisMapTable, true), "CEMCF_WITH_GIS_MAP.CODE desc  ");
}

// OrderText lowers the case, drops blanks around commas and a redundant asc, then adds the view's
// key so that rows with equal sort values keep a fixed order. "Name" on the CEMCF view becomes
// "name,cemcf_with_gis_map.code". The added columns turn descending together with the clause.
TEST(ViewSqlTest, OrderTextAppendsTheTieBreakOfTheClausesDirectionAndNormalises) {
  struct Case {
    const TableDescriptor* view;
    const char* order_clause;
    // A std::string because one expected text is joined at run time from a prefix and
    // kPlotKeyAscending.
    std::string order_text;
  };
  // The first row shows that an empty clause yields the key alone, without a leading comma. In the
  // alerts row the clause names occcemcode and occidnbr without the view's name; that does not
  // count as sorting by the key, so the qualified columns are still added.
  const Case cases[] = {
      {&kQvListCemplotTable, "", kPlotKeyAscending},
      {&kQvListCemplotTable, "OWNERNAMES_UPPER DESC ",
       "ownernames_upper desc,qv_list_cemplot.level1 desc,qv_list_cemplot.level2 desc,"
       "qv_list_cemplot.level3 desc,qv_list_cemplot.level4 desc,qv_list_cemplot.level5 desc"},
      // Without a blank after it, desc does not make the clause descending.
      {&kQvListCemplotTable, "name desc", std::string("name desc,") + kPlotKeyAscending},
      // A clause that already sorts by the key, in any letter case, gets no second copy.
      {&kQvListCemplotTable,
       "QV_LIST_CEMPLOT.LEVEL1, qv_list_cemplot.level2 , Qv_List_Cemplot.Level3, "
       "QV_LIST_CEMPLOT.LEVEL4, QV_LIST_CEMPLOT.LEVEL5",
       kPlotKeyAscending},
      {&kCemoccWithAlertsTable, "occcemcode, occidnbr, occLevelDescription",
       "occcemcode,occidnbr,occleveldescription,cemocc_with_alerts.occcemcode,"
       "cemocc_with_alerts.occidnbr,cemocc_with_alerts.occlevel"},
      {&kCemcfWithGisMapTable, "Name", "name,cemcf_with_gis_map.code"},
      {&kQvListQvContactsTable, "LAST_NAME_UPPER ASC, FIRST_NAME_UPPER",
       "last_name_upper,first_name_upper,qv_list_qv_contacts.contact_id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order_clause);
    EXPECT_EQ(ViewSql::OrderText(*c.view, c.order_clause), c.order_text);
  }
}

// A key of n columns gives n alternatives: each fixes the earlier columns with = and compares the
// next one strictly. Five levels thus make 1+2+3+4+5 = 15 comparisons. Because the last comparison
// is strict as well, the row that holds the key itself is not on the page that follows it.
TEST(ViewSqlTest, ChainsCompareTheKeyColumnsInKeyOrder) {
  // The first flag chooses > or <, the second puts the view's name before each column. The
  // apostrophe in O'K is doubled in every place where the value occurs, or it would end the SQL
  // literal early.
  EXPECT_EQ(
      KeysetPage::Predicate(kQvListCemplotTable, Levels("O'K", "B", "C", "D", "E"), true, false),
      "((LEVEL1 > 'O''K') or (LEVEL1 = 'O''K' and LEVEL2 > 'B')"
      " or (LEVEL1 = 'O''K' and LEVEL2 = 'B' and LEVEL3 > 'C')"
      " or (LEVEL1 = 'O''K' and LEVEL2 = 'B' and LEVEL3 = 'C' and LEVEL4 > 'D')"
      " or (LEVEL1 = 'O''K' and LEVEL2 = 'B' and LEVEL3 = 'C' and LEVEL4 = 'D'"
      " and LEVEL5 > 'E'))");
  // A mixed key: the text is quoted and the two integers are bare. Going backwards, a row (A1, 12,
  // 1) matches the third alternative because 1 < 2, while (A1, 12, 2) matches none.
  const std::vector<ColumnValue> occupant{ColumnValue(std::string("A1")), ColumnValue(12),
                                          ColumnValue(2)};
  EXPECT_EQ(KeysetPage::Predicate(kQvListCemoccTable, occupant, false, false),
            "((OCCCEMCODE < 'A1') or (OCCCEMCODE = 'A1' and OCCIDNBR < 12)"
            " or (OCCCEMCODE = 'A1' and OCCIDNBR = 12 and OCCLEVEL < 2))");
  // With one column there is no "or", but both the outer parentheses and those of the single
  // alternative stay.
  EXPECT_EQ(KeysetPage::Predicate(kQvListQvContactsTable, ContactKey(1234), true, true),
            "((QV_LIST_QV_CONTACTS.CONTACT_ID > 1234))");
}

// Each case compares a whole statement as a list of lines, so the indentation and the places where
// lines break are part of the contract.
TEST(ViewSqlTest, StatementsHaveTheirLines) {
  struct Case {
    // Shown by the trace when a case fails; it has no part in the comparison.
    const char* name;
    Lines lines;
    Lines expected;
  };
  // The deed number is passed as the text "7" and must come out as '7', while the contact id 12
  // stays a bare number. The type of the value decides this, not its look.
  const std::vector<ColumnValue> contact_plot{ColumnValue(12), ColumnValue(std::string("A")),
                                              ColumnValue(std::string("7"))};
  const std::vector<ColumnValue> contact = ContactKey(1234);
  const std::vector<ColumnValue> service_item = ContactKey(12);
  const std::vector<ColumnValue> grave = Levels("S", "1", "2", "3", "4");
  // A request holds the page kind, whether the text is the caller's own SQL, the row limit, the
  // filter or SQL text, the order clause and, for next and prior pages, the key. In "DECEASED =
  // 'N' and %s" the %s becomes ((CONTACT_ID > 1234)) and the where line adds one more pair of
  // parentheses. Columns are qualified when the caller supplies the from part, because a join may
  // hold the same column names twice.
  const Case cases[] = {
      {"all rows", ViewSql::All(kCemplotWithGeoidTable), {"select *", "  from CEMPLOT_WITH_GEOID"}},
      {"by key, the deed number as a text",
       ViewSql::PK(kQvListQvContactPlotsTable, contact_plot),
       {"select *", "  from QV_LIST_QV_CONTACT_PLOTS", " where CONTACT_ID = 12",
        "   and DEEDCEMCODE = 'A'", "   and DEEDNBR = '7'"}},
      {"caller's SQL text",
       ViewSql::Sql(kCemplotWithGeoidTable, "from CEMPLOT_WITH_GEOID "),
       {"       select CEMPLOT_WITH_GEOID.* ", "from CEMPLOT_WITH_GEOID "}},
      {"next page after a contact",
       ViewSql::Page(kQvListQvContactsTable,
                     ViewPageRequest(PageKind::kNext, false, 50, "", "", contact)),
       {"       select first 50 *", "         from QV_LIST_QV_CONTACTS",
        "      where (((CONTACT_ID > 1234)))", "        order by ",
        "        qv_list_qv_contacts.contact_id"}},
      {"next page in a where template",
       ViewSql::Page(kQvListQvContactsTable, ViewPageRequest(PageKind::kNext, false, 50,
                                                             "DECEASED = 'N' and %s", "", contact)),
       {"       select first 50 *", "         from QV_LIST_QV_CONTACTS",
        "      where (DECEASED = 'N' and ((CONTACT_ID > 1234)))", "        order by ",
        "        qv_list_qv_contacts.contact_id"}},
      {"a template's doubled percent sign is one",
       ViewSql::Page(kQvListQvContactsTable,
                     ViewPageRequest(PageKind::kPrior, false, 5, "LAST_NAME like 'A%%' and %s",
                                     "last_name desc ", contact)),
       {"       select first 5 *", "         from QV_LIST_QV_CONTACTS",
        "      where (LAST_NAME like 'A%' and ((CONTACT_ID < 1234)))", "        order by ",
        "        last_name desc,qv_list_qv_contacts.contact_id desc"}},
      {"a template without a place for the chain still gets it",
       ViewSql::Page(
           kQvListQvServiceItemsTable,
           ViewPageRequest(PageKind::kNext, false, 10, "ACTIVE_YN = 'y'", "", service_item)),
       {"       select first 10 *", "         from QV_LIST_QV_SERVICE_ITEMS",
        "      where ((ACTIVE_YN = 'y') and ((QV_SERVICE_ITEM_ID > 12)))", "        order by ",
        "        qv_list_qv_service_items.qv_service_item_id"}},
      {"a first page's filter is used unformatted; the page size as given",
       ViewSql::Page(kQvListQvContactsTable,
                     ViewPageRequest(PageKind::kFirst, false, 0, "LAST_NAME like 'A%'", "")),
       {"       select first 0 *", "         from QV_LIST_QV_CONTACTS",
        "      where (LAST_NAME like 'A%')", "        order by ",
        "        qv_list_qv_contacts.contact_id"}},
      {"a last page without a filter",
       ViewSql::Page(kCemcfWithGisMapTable, ViewPageRequest(PageKind::kLast, false, -1, "",
                                                            "CEMCF_WITH_GIS_MAP.CODE DESC  ")),
       {"       select first -1 *", "         from CEMCF_WITH_GIS_MAP", "        order by ",
        "        cemcf_with_gis_map.code desc"}},
      {"first page over the caller's join",
       ViewSql::Page(kQvListQvContactsTable,
                     ViewPageRequest(PageKind::kFirst, true, 2147483647,
                                     "From qv_list_qv_contacts join X on 1 = 1", "")),
       {"       select first 2147483647 QV_LIST_QV_CONTACTS.*",
        "From qv_list_qv_contacts join X on 1 = 1", "        order by ",
        "        qv_list_qv_contacts.contact_id"}},
      {"next page over the caller's text, columns qualified",
       ViewSql::Page(kCemplotWithGeoidTable,
                     ViewPageRequest(PageKind::kNext, true, 3,
                                     "from CEMPLOT_WITH_GEOID where CODE = 'X' and %s", "", grave)),
       {"       select first 3 CEMPLOT_WITH_GEOID.*",
        "from CEMPLOT_WITH_GEOID where CODE = 'X' and ((CEMPLOT_WITH_GEOID.LEVEL1 > 'S')"
        " or (CEMPLOT_WITH_GEOID.LEVEL1 = 'S' and CEMPLOT_WITH_GEOID.LEVEL2 > '1')"
        " or (CEMPLOT_WITH_GEOID.LEVEL1 = 'S' and CEMPLOT_WITH_GEOID.LEVEL2 = '1'"
        " and CEMPLOT_WITH_GEOID.LEVEL3 > '2')"
        " or (CEMPLOT_WITH_GEOID.LEVEL1 = 'S' and CEMPLOT_WITH_GEOID.LEVEL2 = '1'"
        " and CEMPLOT_WITH_GEOID.LEVEL3 = '2' and CEMPLOT_WITH_GEOID.LEVEL4 > '3')"
        " or (CEMPLOT_WITH_GEOID.LEVEL1 = 'S' and CEMPLOT_WITH_GEOID.LEVEL2 = '1'"
        " and CEMPLOT_WITH_GEOID.LEVEL3 = '2' and CEMPLOT_WITH_GEOID.LEVEL4 = '3'"
        " and CEMPLOT_WITH_GEOID.LEVEL5 > '4'))",
        "        order by ",
        "        cemplot_with_geoid.level1,cemplot_with_geoid.level2,cemplot_with_geoid.level3,"
        "cemplot_with_geoid.level4,cemplot_with_geoid.level5"}},
  };
  // The checks do not abort, so one wrong statement leaves the remaining cases to run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lines, c.expected);
  }
}

// Next and prior pages treat the caller's text as a format with the chain as its one argument. A
// where filter without a %s can be joined to the chain by "and", but a text whose format does not
// match that argument raises an error while the statement is being built.
TEST(ViewSqlTest, TemplatesThatDoNotFitRaiseConversionErrors) {
  const std::vector<ColumnValue> contact = ContactKey(1);
  // The first asks for a number where the chain is a text, the second wants two arguments and gets
  // one, and the third has a single percent sign before the apostrophe, which is no valid
  // conversion. The same 'A%' is accepted on a first page, where no formatting takes place.
  const char* const bad_templates[] = {"ID = %d and %s", "%s or %s", "LAST_NAME like 'A%' and %s"};
  for (const char* where : bad_templates) {
    SCOPED_TRACE(where);
    // EXPECT_THROW also fails on an exception of another type, so the conversion error must reach
    // the caller as it is.
    EXPECT_THROW(ViewSql::Page(kQvListQvContactsTable,
                               ViewPageRequest(PageKind::kNext, false, 5, where, "", contact)),
                 rtl::EConvertError);
  }
  // The SQL-text pages have nowhere else to put the chain.
  EXPECT_THROW(ViewSql::Page(kQvListQvContactsTable,
                             ViewPageRequest(PageKind::kNext, true, 5, "from QV_LIST_QV_CONTACTS",
                                             "", contact)),
               rtl::EConvertError);
}

}  // namespace
}  // namespace cem
