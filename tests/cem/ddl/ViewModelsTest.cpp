// The row models and lists of the read-only views: what a new row holds, what
// Validate reports, and the list and model operations the views share with
// the tables (key look-ups, Equals, Assign and Clone).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemplotWithMapjoinsModels.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvContactCaretakersModels.h"
#include "cem/ddl/QvListCemcfModels.h"
#include "cem/ddl/QvListCemoccModels.h"
#include "cem/ddl/QvListCemplotLevelDescrsModels.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/ddl/QvListQvContactsModels.h"
#include "cem/ddl/QvListQvRolesModels.h"
#include "cem/ddl/QvMapCemeteryJoinLayersModels.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

// A business class of contact list rows, as the desktop installs one.
class TContactRow : public TDefaultQvListQvContact {
  RTL_DECLARE_CLASS(TContactRow)
};
RTL_IMPLEMENT_CLASS(TContactRow, TDefaultQvListQvContact)

TEST(ViewModelsTest, NewRowsHoldTheirViewsDefaults) {
  // The time is taken before the row is made, so its edit date can be checked to lie between this
  // moment and a later call of Now.
  const rtl::TDateTime before = rtl::Now();
  // The lists in this file are built with a null first argument and need no database. Here the row
  // class is also named explicitly; the lists below leave it to the default.
  TCemplotWithMapjoins graves(nullptr, TDefaultCemplotWithMapjoin::StaticClassInfo());
  const TCustomCemplotWithMapjoin* grave = graves.Add();
  EXPECT_EQ(grave->GetLevel2(), kZeroLevel);
  EXPECT_EQ(grave->GetLevel5(), kZeroLevel);
  EXPECT_EQ(grave->GetAttachmentsYn(), "n");
  EXPECT_EQ(grave->GetGraveLevelYn(), "n");
  EXPECT_EQ(grave->GetRecordincomplete(), "N");
  EXPECT_EQ(grave->GetUdd1(), NullDateTime);
  EXPECT_EQ(grave->GetGeoid(), 0);
  EXPECT_EQ(grave->GetQvMapId(), 0);
  EXPECT_EQ(grave->GetFileName(), "");
  EXPECT_GE(grave->GetLasteditdate(), before);
  EXPECT_LE(grave->GetLasteditdate(), rtl::Now());

  TQvListCemocc occupants(nullptr);
  const TCustomQvListCemocc* occupant = occupants.Add();
  EXPECT_EQ(occupant->GetOccveteran(), "N");
  EXPECT_EQ(occupant->GetOccleveldescription(), "Level");
  EXPECT_EQ(occupant->GetCemocclevel2Dn(), kZeroLevel);
  // Only levels 2 and below start as the zero level; level 1 starts empty.
  EXPECT_EQ(occupant->GetCemocclevel1Dn(), "");
  EXPECT_EQ(occupant->GetUdd8(), NullDateTime);

  TQvContactCaretakers caretakers(nullptr);
  EXPECT_EQ(caretakers.Add()->GetOccleveldescription(), "Level");

  TQvListCemcf cemeteries(nullptr);
  const TCustomQvListCemcf* cemetery = cemeteries.Add();
  EXPECT_EQ(cemetery->GetIsactive(), "N");
  EXPECT_EQ(cemetery->GetDateestablished(), NullDateTime);
  EXPECT_EQ(cemetery->GetNbrplots(), rtl::Currency());
  // The flag is empty on a new row; "n" appears only when the view supplies it.
  EXPECT_EQ(cemetery->GetAnyimages(), "");

  TQvListCemplotLevelDescrs descriptions(nullptr);
  EXPECT_EQ(descriptions.Add()->GetGraveValue(), kZeroLevel);

  TQvMapCemeteryJoinLayers layers(nullptr);
  EXPECT_EQ(layers.Add()->GetGraveLevelYn(), "n");
}

TEST(ViewModelsTest, ValidateReportsEveryColumnByItsViewsValidators) {
  TQvListQvRoles roles(nullptr);
  TCustomQvListQvRole* role = roles.Add();
  EXPECT_EQ(role->GetActiveYn(), "y");
  EXPECT_EQ(role->GetSystemYn(), "n");
  // The default flags "y" and "n" already pass, so only the two names and the workspace type are
  // reported, in this order.
  EXPECT_EQ(ValidateLines(*role),
            (Lines{Blank("RoleName"), Blank("RoleNameUpper"),
                   "'' is not in the list of allowed WorkspaceType values."}));
  role->SetRoleName("Owner");
  role->SetRoleNameUpper("OWNER");
  role->SetWorkspaceType("u");
  EXPECT_EQ(ValidateLines(*role), Lines{});
  // The allowed values are matched by case: "y" passed above, while "Y" is refused.
  role->SetActiveYn("Y");
  EXPECT_EQ(ValidateLines(*role), Lines{"'Y' is not in the list of allowed ActiveYn values."});

  TCemplotWithMapjoins graves(nullptr);
  TCustomCemplotWithMapjoin* grave = graves.Add();
  const Lines fresh = ValidateLines(*grave);
  // Checking the first and last message shows that validation runs from Code to Xlevel5 without
  // listing everything between.
  EXPECT_EQ(fresh.front(), Blank("Code"));
  EXPECT_EQ(fresh.back(), Blank("Xlevel5"));
  grave->SetAttachmentsYn("N");
  const Lines upper_flag = ValidateLines(*grave);
  // The row still has its blank columns, so the flag's message is searched for among the others.
  EXPECT_NE(std::find(upper_flag.begin(), upper_flag.end(),
                      "'N' is not in the list of allowed AttachmentsYn values."),
            upper_flag.end());
}

TEST(ViewModelsTest, ListsFindRowsByTheirKeyExactly) {
  TQvListCemplot graves(nullptr);
  TCustomQvListCemplot* first = graves.Add();
  first->SetLevel1("Sec A");
  TCustomQvListCemplot* second = graves.Add();
  second->SetLevel1("Sec A");
  // Both rows have the same key, and the look-up returns the one added first.
  EXPECT_EQ(graves.FindItemPK("Sec A", kZeroLevel, kZeroLevel, kZeroLevel, kZeroLevel), first);
  EXPECT_EQ(graves.FindItemPK("SEC A", kZeroLevel, kZeroLevel, kZeroLevel, kZeroLevel), nullptr);
  // Only one row goes, although both match the key. The look-up after it therefore reaches the
  // second row, which the first had hidden.
  graves.DeletePK(first);
  EXPECT_EQ(graves.Count(), 1);
  EXPECT_EQ(graves.FindItemPK(second), second);
  // Deleting a key that isn't in the list changes nothing and raises no error.
  graves.DeletePK("none", kZeroLevel, kZeroLevel, kZeroLevel, kZeroLevel);
  EXPECT_EQ(graves.Count(), 1);
}

TEST(ViewModelsTest, AssignSharesCloneCopiesAndEqualsWantsTheSameClass) {
  TQvListQvContacts plain(nullptr);
  TQvListQvContacts business(nullptr, TContactRow::StaticClassInfo());
  TCustomQvListQvContact* row = plain.Add();
  row->SetLastName("Ames");
  TCustomQvListQvContact* shared = plain.Add();
  // After Assign both rows share their data, so a first name set later on `row` shows in `shared`
  // too.
  shared->Assign(row);
  row->SetFirstName("Ann");
  EXPECT_EQ(shared->GetFirstName(), "Ann");

  TCustomQvListQvContact* copy = business.Add();
  // Clone copies the values, even into a row of another class; the later change to "Bea" doesn't
  // reach the copy.
  copy->Clone(row);
  row->SetFirstName("Bea");
  EXPECT_EQ(copy->GetFirstName(), "Ann");
  EXPECT_EQ(copy->GetLastName(), "Ames");

  TCustomQvListQvContact* twin = plain.Add();
  twin->Clone(row);
  EXPECT_TRUE(twin->Equals(row));
  // The copy still held "Ann", so it is cloned again. With all values equal, only the different
  // row class can make Equals answer false.
  copy->Clone(row);
  EXPECT_FALSE(copy->Equals(row));
}

}  // namespace
}  // namespace cem
