// The contact tables as the data store makes their rows: flags checked in
// the letter case of their domain, blank levels, and the dates' precision. A
// new row's defaults and Validate lines are in NewRowDefaultsTest.cpp.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvCaretakersModels.h"
#include "cem/ddl/QvContactRolesModels.h"
#include "cem/ddl/QvContactServiceItemsModels.h"
#include "cem/ddl/QvContactsContactsModels.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/ddl/QvRelationshipsModels.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/QvServiceItemsModels.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem::contact_tables_test {
namespace {

using ContactTablesTest = TracingStoreTest;

// The two tables take opposite letter cases: Deceased refuses 'y', while ActiveYn accepts 'y' and
// refuses 'Y'. A check that ignored case would let both wrong values through.
TEST_F(ContactTablesTest, FlagsAreCheckedExactlyInTheLetterCaseOfTheirDomain) {
  OpenStore();
  TQvContacts contacts(nullptr);
  TCustomQvContact* contact = contacts.Add();
  contact->SetDeceased("y");
  TQvRoles roles(nullptr);
  TCustomQvRole* role = roles.Add();
  role->SetRoleName("Owner");
  role->SetRoleNameUpper("OWNER");
  role->SetActiveYn("Y");
  role->SetWorkspaceType("u");

  rtl::TStringList results;
  contact->Validate(&results);
  // Only this line is looked for, since a contact with nothing else set may bring further lines.
  // The role below is filled in, so its whole list can be compared.
  EXPECT_NE(results.IndexOf("'y' is not in the list of allowed Deceased values."), -1);
  EXPECT_FALSE(role->Validate(&results));
  // The list still held the contact's lines before this call, so the exact match also shows that
  // Validate empties the list it is given.
  EXPECT_EQ(results.ToVector(), Lines{"'Y' is not in the list of allowed ActiveYn values."});
  role->SetActiveYn("y");
  role->SetWorkspaceType("O");
  role->Validate(&results);
  EXPECT_EQ(results.ToVector(), Lines{"'O' is not in the list of allowed WorkspaceType values."});
  role->SetWorkspaceType("s");
  EXPECT_TRUE(role->Validate(&results));
}

TEST_F(ContactTablesTest, NullLevelsOfAContactServiceItemCountAsBlank) {
  OpenStore();
  TQvContactServiceItems items(nullptr);
  TCustomQvContactServiceItem* item = items.Add();
  item->SetLevel1("A");
  item->SetLevel2(NullString);
  item->SetLevel3("  ");
  rtl::TStringList results;
  item->Validate(&results);
  const Lines lines = results.ToVector();
  // Null in Level2 and two spaces in Level3 give the same kind of line, in column order; the
  // filled Level1 gives none. Lines after the first two are not compared.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), BlankLines({"Level2", "Level3"}));
}

TEST_F(ContactTablesTest, DatesKeepWholeDaysAndStampsKeepTheirTime) {
  OpenStore();
  TQvContacts contacts(nullptr);
  TCustomQvContact* contact = contacts.Add();
  // 45000.75 is day 45000 at 18:00. The date setter cuts the fraction off and does not round,
  // which would give 45001. Quarters and halves are exact in binary, so plain equality is enough.
  contact->SetBirthDate(45000.75);
  contact->SetLasteditdate(45000.75);
  EXPECT_EQ(contact->GetBirthDate(), 45000.0);
  EXPECT_EQ(contact->GetLasteditdate(), 45000.75);
  TQvContactsDeeds deeds(nullptr);
  TCustomQvContactsDeed* deed = deeds.Add();
  deed->SetPaymentDate(45001.5);
  EXPECT_EQ(deed->GetPaymentDate(), 45001.0);
}

}  // namespace
}  // namespace cem::contact_tables_test
