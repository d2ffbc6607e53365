/*
 * Checks the SQL condition text that the static builders of TCEMSearchCriteria return, and the
 * reading of a criterion by its name. Most tests compare strings and need no database. The
 * wildcard test runs the built condition against seeded graves instead, because only the engine
 * can show that an escape matches the right rows.
 */
#include "cem/search/CEMSearchCriteria.h"

#include <gtest/gtest.h>

#include <string>

#include "GraveSeed.h"
#include "SearchTestSupport.h"
#include "cem/search/QVCSWSearchCriteria.h"
#include "commons/ddl/ZinBlankDate.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace cem {
namespace {

using C = TCEMSearchCriteria;

TEST(CEMSearchCriteriaTest, StringRangeWritesTheBoundsGiven) {
  struct Case {
    const char *begin, *end;
    int pad;
    const char* expected;
  };
  // Only the end bound is padded: with pad 5, "AB" becomes 'ABZZZ' so that longer values starting
  // with AB still fall inside, while "ABCDEF" is already longer and is not cut. Pad 0 leaves the
  // end as typed.
  const Case cases[] = {
      {"A", "C", 0, "((X >= 'A') and (X <= 'C'))"},
      {"", "C", 0, "(X <= 'C')"},
      {"A", "", 5, "(X >= 'A')"},
      {"", "", 5, ""},
      {"", "AB", 5, "(X <= 'ABZZZ')"},
      {"", "ABCDEF", 5, "(X <= 'ABCDEF')"},
      {"O'B", "", 0, "(X >= 'O''B')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.begin) + "/" + c.end);
    EXPECT_EQ(C::GetStringRangeSQL(c.begin, c.end, "X", c.pad, 'Z'), c.expected);
  }
  EXPECT_EQ(C::GetStringRangeSQL("A", "C", "", 0, 'Z'), "");
}

TEST(CEMSearchCriteriaTest, DateRangeEndsBeforeTheDayAfterAndLetsNullPassAnEndAlone) {
  const rtl::TDateTime blank = zin::GlobalBlankDate().BlankDateAsDate();
  const rtl::TDateTime begin = rtl::EncodeDate(2020, 1, 5);
  const rtl::TDateTime end = rtl::EncodeDate(2020, 12, 31);
  // The end day counts in full: 12/31/2020 turns into "before 1/1/2021", so a time of day on the
  // last day still matches.
  EXPECT_EQ(C::GetDateRangeSQL("F", begin, end), "((F >= '1/5/2020') and (F < '1/1/2021'))");
  EXPECT_EQ(C::GetDateRangeSQL("F", begin, blank), "(F >= '1/5/2020')");
  EXPECT_EQ(C::GetDateRangeSQL("F", blank, end), "((F < '1/1/2021') or (F is null))");
  EXPECT_EQ(C::GetDateRangeSQL("F", blank, blank), "");
  EXPECT_EQ(C::GetDateRangeSQL("", begin, end), "");

  // The dates follow the process format settings (never the system's).
  rtl::TFormatSettings two_digit;
  two_digit.ShortDateFormat = "MM/dd/yyyy";
  rtl::FormatSettingsGuard guard(two_digit);
  EXPECT_EQ(C::GetDateRangeSQL("F", blank, end), "((F < '01/01/2021') or (F is null))");
}

TEST(CEMSearchCriteriaTest, PatternBuildersUpperCaseAndQuoteTheValue) {
  EXPECT_EQ(C::GetLikeSQL("N", "o'neil"), " N LIKE '%O''NEIL%'");
  EXPECT_EQ(C::GetStartingWithSQL("N", "smi"), " N STARTING WITH 'SMI'");
  EXPECT_EQ(C::QualifiedFieldName("Level2", "   "), "Level2");
  EXPECT_EQ(C::QualifiedFieldName("Level2", "cemplot"), "cemplot.Level2");
}

class CEMSearchCriteriaDataTest : public SearchDatabaseTest {};

TEST_F(CEMSearchCriteriaDataTest, LikeEscapesTypedWildcards) {
  Database().RunSql(kGraveSeed);
  Database().RunSql(R"SQL(
update CEMPLOT set MEMMANUFACTURER = '50% off' where PLOT_ID = 1;
update CEMPLOT set MEMMANUFACTURER = '50 x off' where PLOT_ID = 2;
update CEMPLOT set MEMMANUFACTURER = 'a_b' where PLOT_ID = 3;
update CEMPLOT set MEMMANUFACTURER = 'axb' where PLOT_ID = 4;
update CEMPLOT set MEMMANUFACTURER = 'c\_d' where PLOT_ID = 5;
update CEMPLOT set MEMMANUFACTURER = 'c\d' where PLOT_ID = 6;
)SQL");
  OpenSearchStore();
  struct Case {
    const char* typed;
    Lines plots;
  };
  // Unescaped, "0% o" would also find '50 x off' and "a_b" would also find 'axb'. The typed text
  // c\_ must find plot 5 but not plot 6.
  const Case cases[] = {
      {"0% o", {"1"}}, {"a_b", {"3"}}, {"c\\_", {"5"}}, {"c\\d", {"6"}}, {"X OF", {"2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The builder's text starts with a blank, so it can follow "where" directly.
    EXPECT_EQ(Selected("select PLOT_ID from CEMPLOT where" +
                       C::GetLikeSQL("MEMMANUFACTURER_UPPER", c.typed) + " order by 1"),
              c.plots);
  }
  // The ESCAPE clause appears only when something was escaped; the plain value "o'neil" above gets
  // none.
  EXPECT_EQ(C::GetLikeSQL("N", "5%_\\"), " N LIKE '%5\\%\\_\\\\%' ESCAPE '\\'");
}

TEST(CEMSearchCriteriaTest, PropertyValueIsReadsPublishedTextsOnly) {
  TQVCSWSearchCriteria criteria;
  criteria.Clear();
  criteria.CemeteryCode = "Oak";
  // Starting from a leftover value shows that the output is overwritten, even for an unknown name.
  // The lookup ignores letter case.
  std::string text = "stale";
  criteria.PropertyValueIs("cemeterycode", text);
  EXPECT_EQ(text, "Oak");
  criteria.PropertyValueIs("NoSuchCriterion", text);
  EXPECT_EQ(text, "");
  // Asking for a text criterion as a date or a flag gives the blank date or false, not an error.
  rtl::TDateTime date = 0;
  criteria.PropertyValueIs("CemeteryCode", date);
  EXPECT_TRUE(C::IsBlankDate(date));
  bool flag = true;
  criteria.PropertyValueIs("CemeteryCode", flag);
  EXPECT_FALSE(flag);
}

}  // namespace
}  // namespace cem
