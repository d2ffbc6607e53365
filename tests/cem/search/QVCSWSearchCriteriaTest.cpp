/*
 * Checks the where text that the cemetery search criteria build, first as exact strings without a
 * database, then by running it on the seeded cemeteries and comparing the codes that come back.
 * One criteria object serves a whole test, so Clear stands between settings that must not mix.
 * Codes added explicitly form an alternative beside the other conditions, and Assign carries them
 * over to a copy.
 */
#include "cem/search/QVCSWSearchCriteria.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SearchSeed.h"
#include "SearchTestSupport.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using testsupport::Lines;

TEST(QVCSWSearchCriteriaTest, ClearedCriteriaAndExplicitCodes) {
  TQVCSWSearchCriteria criteria;
  criteria.Clear();
  EXPECT_EQ(criteria.GetWhere(""), "Code is not null");
  criteria.AddCemToWhereClause("A");
  criteria.AddCemToWhereClause("B");
  EXPECT_EQ(criteria.GetWhere("c"), " ( Code is not null ) or  (c.Code in ('A','B')) ");
  TQVCSWSearchCriteria copy;
  copy.Assign(&criteria);
  EXPECT_EQ(copy.CemCodeList().Count(), 2);
}

class QVCSWSearchCriteriaDatabaseTest : public SearchDatabaseTest {};

TEST_F(QVCSWSearchCriteriaDatabaseTest, ConditionsSelectTheirCemeteriesAndExplicitOnesStay) {
  Database().RunSql(kSearchSeed);
  OpenSearchStore();
  TQVCSWSearchCriteria criteria;
  const auto codes = [&](const std::string& alias) {
    return Selected("select CODE from qv_list_cemcf " + alias + " where " +
                    criteria.GetWhere(alias) + " order by 1");
  };
  criteria.Clear();
  EXPECT_EQ(codes(""), (Lines{"OAK", "PIN", "STM"}));
  // The apostrophe would end the SQL literal early if it went into the text as it is.
  criteria.CemeteryCode = "mary's";
  EXPECT_EQ(codes("c"), (Lines{"STM"}));
  criteria.Clear();
  criteria.Status = TStatusType::stActive;
  EXPECT_EQ(codes(""), (Lines{"OAK", "PIN"}));
  criteria.Status = TStatusType::stInactive;
  EXPECT_EQ(codes("c"), (Lines{"STM"}));
  criteria.Clear();
  // Both conditions hold together: the list admits OAK and STM, the active status OAK and PIN,
  // which leaves OAK.
  criteria.CemeteryList = "'OAK','STM'";
  criteria.Status = TStatusType::stActive;
  EXPECT_EQ(codes(""), (Lines{"OAK"}));
  // An explicit cemetery shows whatever the other criteria say, and they
  // still filter the rest.
  criteria.AddCemToWhereClause("PIN");
  EXPECT_EQ(codes("c"), (Lines{"OAK", "PIN"}));
}

}  // namespace
}  // namespace cem
