/*
 * Checks that DatabaseUpperCase capitalizes text just as the database fills its upper-case
 * columns. Search conditions compare text raised in code with those columns, so one letter treated
 * differently would make a search miss its rows. The first test uses a fixed table, the second
 * lets the database produce the copies.
 */
#include "cem/rules/DatabaseUpperCase.h"

#include <gtest/gtest.h>

#include <string>

#include "GraveSeed.h"
#include "SearchTestSupport.h"
#include "cem/search/CEMSearchCriteria.h"

namespace cem {
namespace {

TEST(DatabaseUpperCaseTest, LeavesLettersWhoseCapitalTheCharacterSetCannotHold) {
  struct Case {
    const char* text;
    const char* upper;
  };
  // The capitals of ÿ and µ are U+0178 and U+039C, above U+00FF, so both letters stay. The sign ÷
  // is no letter, yet taking 0x20 from it, as é to É does, would give ×. The last literal is split
  // because "\xFFb" would read b as another hex digit.
  const Case cases[] = {
      {"smith", "SMITH"},
      {"\xC3\xBF", "\xC3\xBF"},                  // ÿ
      {"\xC2\xB5", "\xC2\xB5"},                  // µ
      {"\xC3\x9F", "\xC3\x9F"},                  // ß
      {"\xC3\xB7", "\xC3\xB7"},                  // ÷
      {"\xC3\xA9\xC3\xBE", "\xC3\x89\xC3\x9E"},  // éþ
      {"\xC5\x93", "\xC5\x92"},                  // œ, beyond the set
      {"a\xFF"
       "b",
       "A\xFF"
       "B"},  // no UTF-8: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DatabaseUpperCase(c.text), c.upper);
  }
}

class DatabaseUpperCaseDataTest : public SearchDatabaseTest {};

// The maker holds every small letter of the character set: the search text
// must come out as the stored upper-case copy does.
TEST_F(DatabaseUpperCaseDataTest, SearchingWithYDiaeresisOrMicroFindsTheUpperCopy) {
  Database().RunSql(kGraveSeed);
  std::string letters;
  // Builds two-byte UTF-8 by hand: 0xDF gives C3 9F, which is ß.
  for (unsigned code = 0xDF; code <= 0xFF; ++code) {
    letters.push_back(static_cast<char>(0xC0 | (code >> 6)));
    letters.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  // Each letter takes two bytes, so the cut must be even: 38 bytes are 19 letters, ß to ñ. The
  // other 14, ò to ÿ, go to plot 8, which is why ÿ finds only that plot.
  const std::string maker = "\xC2\xB5" + letters.substr(0, 38);
  const std::string maker2 = "\xC2\xB5" + letters.substr(38);
  Database().RunSql("update CEMPLOT set MEMMANUFACTURER = '" + maker + "' where PLOT_ID = 7;\n" +
                    "update CEMPLOT set MEMMANUFACTURER = '" + maker2 + "' where PLOT_ID = 8;\n");
  OpenSearchStore();
  EXPECT_EQ(Selected("select MEMMANUFACTURER_UPPER from CEMPLOT where PLOT_ID in (7, 8) order by "
                     "PLOT_ID"),
            (Lines{DatabaseUpperCase(maker), DatabaseUpperCase(maker2)}));
  EXPECT_EQ(Selected("select PLOT_ID from CEMPLOT where" +
                     TCEMSearchCriteria::GetStartingWithSQL("MEMMANUFACTURER_UPPER", maker2)),
            Lines{"8"});
  EXPECT_EQ(Selected("select PLOT_ID from CEMPLOT where" +
                     TCEMSearchCriteria::GetLikeSQL("MEMMANUFACTURER_UPPER", "\xC3\xBF")),
            Lines{"8"});
}

}  // namespace
}  // namespace cem
