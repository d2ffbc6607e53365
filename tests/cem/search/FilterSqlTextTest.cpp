/*
 * Checks the SQL text built for cemetery and level ranges, user fields, date literals and sort
 * keys. Expected strings are written out in full, so blanks, letter case and the order of the
 * conditions all count. No statement is run.
 */
#include "cem/search/FilterSqlText.h"

#include <gtest/gtest.h>

#include "SearchTestSupport.h"
#include "cem/search/CEMSearchCriteria.h"
#include "rtl/FormatSettings.h"

namespace cem {
namespace {

// Slot order matters: the third begin or end value of a choice is compared with the third level
// column, Level4.
const CemeteryRangeColumns kPlotColumns{"Code", {"Level2", "Level3", "Level4", "Level5"}};

TEST(FilterSqlTextTest, CemeteryRangeTexts) {
  ScopedDomainWidths widths;
  struct Case {
    const char* name;
    CemeteryRangeChoice choice;
    const char* alias;
    std::string sql;
    bool do_join;
  };
  // Levels count only when exactly one cemetery is chosen, and do_join is true in just those
  // cases. An end of "C" is filled to 'czzz' so that longer values starting with c are included;
  // "abcd" already has four characters. The number 12 is packed to thirteen digits and gets no z.
  const Case cases[] = {
      {"one cemetery and a level range",
       {{"MAIN"}, {"A", "", "", ""}, {"C", "", "", ""}},
       "cemplot.",
       " (cemplot.Code = 'MAIN') and  (cemplot.Level2 >= 'a') and  (cemplot.Level2 <= 'czzz')",
       true},
      {"one cemetery, no levels", {{"MAIN"}, {}, {}}, "", " (Code = 'MAIN')", true},
      {"several cemeteries ignore the levels",
       {{"EAST", "MAIN"}, {"A", "", "", ""}, {}},
       "cemplot.",
       " (cemplot.Code in ('EAST','MAIN'))",
       false},
      {"no cemetery", {{}, {"A", "", "", ""}, {}}, "cemplot.", "", false},
      {"quotes are doubled", {{"O'K", "EAST"}, {}, {}}, "", " (Code in ('O''K','EAST'))", false},
      {"begin values are trimmed and lower-cased; long ends stay",
       {{"O'K"}, {" B ", "", "", ""}, {"", "", "abcd", ""}},
       "",
       " (Code = 'O''K') and  (Level2 >= 'b') and  (Level4 <= 'abcd')",
       true},
      {"numbers compare packed, wide enough without z",
       {{"MAIN"}, {}, {"", "12", "", ""}},
       "",
       " (Code = 'MAIN') and  (Level3 <= '0000000000012')",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as the opposite of the expected value, so a call that leaves it unset fails.
    bool do_join = !c.do_join;
    EXPECT_EQ(CemeteryRangeSQL(c.choice, c.alias, kPlotColumns, do_join), c.sql);
    EXPECT_EQ(do_join, c.do_join);
  }
}

TEST(FilterSqlTextTest, UserFieldTexts) {
  const rtl::TDateTime jan1 = rtl::EncodeDate(2000, 1, 1);
  const rtl::TDateTime blank = TCEMSearchCriteria::BlankDate();
  // The flag true asks for an exact match with the value's case kept; false gives the lower-cased
  // prefix match. UDN3 holds only blanks and UDD2 has no dates, so neither adds a condition. The
  // table name comes without a dot, unlike the alias of CemeteryRangeSQL.
  EXPECT_EQ(UserFieldSQL("cemplot",
                         {{"UDA1", "Granite", true}, {"UDN2", "12", false}, {"UDN3", "  ", false}},
                         {{"UDD1", jan1, blank}, {"UDD2", blank, blank}}),
            " cemplot.UDA1 = 'Granite' and  Lower(cemplot.UDN2) STARTING WITH '12' and "
            "cemplot.UDD1 >= '01/01/2000'");
  // Typed values compare lower-cased by prefix; quotes are doubled; no table
  // gives bare columns; an end date alone is one comparison.
  EXPECT_EQ(UserFieldSQL("", {{"UDA2", " O'Gran ", false}}, {{"UDD3", blank, jan1 + 30}}),
            " Lower(UDA2) STARTING WITH 'o''gran' and UDD3 <= '01/31/2000'");
  // An exact match on an empty value is dropped too, rather than searching for empty fields.
  EXPECT_EQ(UserFieldSQL("cemplot", {{"UDA1", "", true}}, {{"UDD1", blank, blank}}), "");
}

TEST(FilterSqlTextTest, DateLiteralsIgnoreTheDisplayFormat) {
  rtl::TFormatSettings day_first;
  // Shown in this format the date would read 3.12.50, but the literal must stay month first with a
  // four-digit year. GetDateRangeSQL, by contrast, follows the format settings.
  day_first.ShortDateFormat = "d.M.yy";
  day_first.DateSeparator = '.';
  rtl::FormatSettingsGuard guard(day_first);
  EXPECT_EQ(SqlDateMDY(rtl::EncodeDate(1950, 12, 3)), "'12/03/1950'");
}

TEST(FilterSqlTextTest, DescendingReversesEveryColumnOfAKey) {
  struct Case {
    const char* key;
    bool descending;
    const char* text;
  };
  // In SQL a single desc at the end would turn only the last column, so each column gets its own.
  // It goes before the comma, and a trailing comma in the key is kept.
  constexpr Case kCases[] = {
      {"Level1UnP, Level2UnP, Level3UnP", false, "Level1UnP, Level2UnP, Level3UnP"},
      {"Level1UnP, Level2UnP, Level3UnP", true, "Level1UnP desc, Level2UnP desc, Level3UnP desc"},
      {"LAST_NAME, FIRST_NAME,", false, "LAST_NAME, FIRST_NAME,"},
      {"LAST_NAME, FIRST_NAME,", true, "LAST_NAME desc, FIRST_NAME desc,"},
      {"statusname", true, "statusname desc"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(SortKeyText(c.key, c.descending), c.text);
  }
}

}  // namespace
}  // namespace cem
