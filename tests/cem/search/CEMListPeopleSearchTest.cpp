/*
 * Checks paging through the occupant and contact lists when the sort column holds NULL. In SQL a
 * comparison with NULL is not true, so a page condition made only of equal and greater would lose
 * such rows. The walks page through a search in one direction and collect the row keys, which are
 * then compared with one plain SELECT in the same order. A second test goes back to a saved row
 * that holds NULL.
 */
#include "cem/search/CEMListPeopleSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "SearchTestSupport.h"
#include "cem/ddl/QvListCemoccModels.h"
#include "cem/ddl/QvListQvContactsModels.h"
#include "commons/ddl/ZinCustomModels.h"

namespace cem {
namespace {

using testsupport::Lines;

// Rows shown on a page; the searches ask for 16. The 50 occupants without a number fill more than
// three pages. The 15 contacts without a city fill the first page exactly, so the step to the
// second page goes from NULL to ''.
constexpr int kShown = 15;

// 100 occupants, every other one without an interment number, and 100
// contacts, 15 of them without a city and 5 with an empty one (NULL sorts
// before '').
constexpr const char* kPeopleSeed = R"SQL(
set term ^ ;
execute block as
declare i integer = 1;
begin
  while (i <= 100) do
  begin
    insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCUPANT_ID, OCCLNAME, INTERMENT)
      values ('OAK', :i, 1, :i, 'Name' || :i,
              iif(mod(:i, 2) = 0, null, lpad(cast(mod(:i * 7, 23) as varchar(10)), 10, '0')));
    insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, CITY)
      values (:i, 'Name' || :i,
              decode(mod(:i, 20), 0, null, 1, null, 2, null, 3, '',
                     'City ' || mod(:i * 11, 17)));
    i = i + 1;
  end
end^
set term ; ^
)SQL";

// One sort order in the forms it is needed in: property names the sort value in the model, field
// is the column the search sorts by, sql_order is the full ORDER BY for the comparison, and key
// gives the text by which a row is recognized.
struct PeopleOrder {
  const char* property;
  const char* field;
  const char* sql_order;
  std::function<std::string(const zin::TCustomModel&)> key;
};

// The cast is unchecked, so the row has to come from the occupant search. OCCIDNBR alone is enough
// as a key because the seed numbers the occupants 1 to 100.
std::string OccupantKey(const zin::TCustomModel& row) {
  return std::to_string(static_cast<const TCustomQvListCemocc&>(row).GetOccidnbr());
}

std::string ContactKey(const zin::TCustomModel& row) {
  return std::to_string(static_cast<const TCustomQvListQvContact&>(row).GetContactId());
}

class CEMListPeopleSearchTest : public SearchDatabaseTest {
 protected:
  // Pages forward from the first page as the people forms do: one row more
  // than shown, the extra row tells whether the end was reached.
  Lines WalkForward(KeyedListSearch& search, const PeopleOrder& order) {
    Lines seen;
    // Filter reads the first page, so the page size has to be set before it.
    search.SetNumRecordsOnPage(kShown + 1);
    search.Filter("", order.field);
    // The limit ends a walk that goes in circles. 100 rows need seven pages: six of 15 and one of
    // 10.
    for (int pages = 0; pages < 50; ++pages) {
      const zin::TCustomModels& page = *search.Item();
      for (int i = 0; i < std::min(page.Count(), kShown); ++i)
        seen.push_back(order.key(*page.Items(i)));
      if (page.Count() <= kShown) return seen;
      // The boundary is the last shown row, index 14, so the extra row at index 15 comes back as
      // the first row of the next page.
      search.NextPage(*page.Items(kShown - 1), order.property, order.field);
    }
    ADD_FAILURE() << "paging never reached the end";
    return seen;
  }
  // Pages backward from the last page; the extra row comes first.
  Lines WalkBackward(KeyedListSearch& search, const PeopleOrder& order) {
    Lines seen;
    search.SetNumRecordsOnPage(kShown + 1);
    search.Filter("", order.field);
    search.LastPage(order.field);
    for (int pages = 0; pages < 50; ++pages) {
      const zin::TCustomModels& page = *search.Item();
      // With 16 rows, index 0 is the extra one and belongs to the page before.
      const int first_shown = page.Count() > kShown ? 1 : 0;
      Lines shown;
      for (int i = first_shown; i < page.Count(); ++i) shown.push_back(order.key(*page.Items(i)));
      // Rows within a page are already ascending, so whole pages go in front and nothing is
      // reversed.
      seen.insert(seen.begin(), shown.begin(), shown.end());
      if (page.Count() <= kShown) return seen;
      search.PriorPage(*page.Items(first_shown), order.property, order.field);
    }
    ADD_FAILURE() << "paging never reached the start";
    return seen;
  }
};

TEST_F(CEMListPeopleSearchTest, PagingShowsEveryRowWhoseSortValueIsNull) {
  Database().RunSql(kPeopleSeed);
  OpenSearchStore();
  struct Case {
    // A factory, because the two walks each start with a fresh search.
    std::function<std::unique_ptr<KeyedListSearch>()> make;
    PeopleOrder order;
    const char* view;
    const char* key_column;
  };
  const Case cases[] = {
      {[] { return std::make_unique<TCEMListCemOccSearch>(); },
       {"IntermentUpper", "qv_list_cemocc.interment_upper",
        "INTERMENT_UPPER, OCCCEMCODE, OCCIDNBR, OCCLEVEL", OccupantKey},
       "qv_list_cemocc",
       "OCCIDNBR"},
      {[] { return std::make_unique<TCEMListQvContactSearch>(); },
       {"CityUpper", "qv_list_qv_contacts.city_upper", "CITY_UPPER, CONTACT_ID", ContactKey},
       "qv_list_qv_contacts",
       "CONTACT_ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order.field);
    // The key columns in the ORDER BY settle the order among equal and NULL values; without them
    // the server could return those rows in any order.
    const Lines expected = Selected(std::string("select ") + c.key_column + " from " + c.view +
                                    " order by " + c.order.sql_order);
    ASSERT_EQ(expected.size(), 100u);
    EXPECT_EQ(WalkForward(*c.make(), c.order), expected);
    EXPECT_EQ(WalkBackward(*c.make(), c.order), expected);
  }
}

// A form comes back to its saved page by the page's first row; a row holding
// NULL brings back the page that starts with it.
TEST_F(CEMListPeopleSearchTest, AKeyedPageStartsAtARowHoldingNull) {
  Database().RunSql(kPeopleSeed);
  OpenSearchStore();
  const PeopleOrder order{"IntermentUpper", "qv_list_cemocc.interment_upper", "", OccupantKey};
  TCEMListCemOccSearch search;
  search.SetNumRecordsOnPage(kShown + 1);
  search.Filter("", order.field);
  // The first page holds only occupants without an interment number.
  const zin::TCustomModels& first = *search.Item();
  ASSERT_EQ(first.Count(), kShown + 1);
  // Five rows with the same NULL come before this one, so only the key can tell where the page has
  // to start.
  const zin::TCustomModel& start = *first.Items(5);
  // KeyedPage replaces the page that start points into, so the row is copied into a list of its
  // own class first.
  auto saved = std::make_unique<zin::TCustomModels>(nullptr, start.ClassType());
  saved->Add()->Assign(&start);
  const std::string key = OccupantKey(start);
  search.KeyedPage(*saved->Items(0), order.property, order.field);
  ASSERT_EQ(search.Item()->Count(), kShown + 1);
  EXPECT_EQ(OccupantKey(*search.Item()->Items(0)), key);
  EXPECT_TRUE(search.PriorExists(*search.Item()->Items(0), order.property, order.field));
}

}  // namespace
}  // namespace cem
