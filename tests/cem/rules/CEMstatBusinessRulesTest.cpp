// Grave statuses: the flag rules, the map colour, the hosted-service status
// code and its lookups, and the finders.
#include "cem/rules/CEMstatBusinessRules.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/QvOstrelStatusCodesModels.h"
#include "cem/ddl/QvOstrelStatusCodesStore.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "cem/rules/RulesTestSupport.h"
#include "cem/rules/qvComboOstrelStatusCodes.h"

namespace cem {
namespace {

// Checks grave status rows, first without a database and then through the store. The plain tests
// cover how flags, colour and description differ between the stored text and the value callers
// see. In the store tests a status holds just the id of its hosted-service code; reading the text
// turns the id into a code and setting the text turns the code into an id. The lookups consult
// cached rows as well as the database, which decides how exactly a name has to match.
class CEMstatBusinessRulesTest : public UserOnlyStoreTest {
 protected:
  TCEMStt& NewStatus() { return *static_cast<TCEMStt*>(list_.Add()); }
  TCemstat list_{nullptr, TCEMStt::StaticClassInfo()};
};

TEST_F(CEMstatBusinessRulesTest, ExportFlagIsTheLowerCaseLetterOnly) {
  TCEMStt& status = NewStatus();
  EXPECT_EQ(status.GetSelectedForExportYn(), "n");
  // An upper-case Y counts as no here, unlike the owner flags tested next, which take y and yes in
  // any case.
  status.SetSelectedForExportYn("Y");
  EXPECT_FALSE(status.GetSelectedForExport());
  status.SetSelectedForExportYn("y");
  EXPECT_TRUE(status.GetSelectedForExport());
  status.SetSelectedForExport(false);
  EXPECT_EQ(status.GetSelectedForExportYn(), "n");
}

TEST_F(CEMstatBusinessRulesTest, OwnerFlagsReadYesInAnyCaseAndWriteLowerCase) {
  struct Case {
    const char* stored;
    bool value;
  };
  // Anything other than y or yes, the empty text included, reads as no.
  constexpr Case kCases[] = {{"y", true},  {"Y", true}, {"yes", true}, {"YES", true},
                             {"n", false}, {"", false}, {"x", false}};
  TCEMStt& status = NewStatus();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored);
    status.SetGravesMustHaveOwneryn(c.stored);
    status.SetGravesCannotHaveOwneryn(c.stored);
    EXPECT_EQ(status.GetGravesMustHaveOwnerynBool(), c.value);
    EXPECT_EQ(status.GetGravesCannotHaveOwnerynBool(), c.value);
  }
  status.SetGravesMustHaveOwnerynBool(true);
  EXPECT_EQ(status.GetGravesMustHaveOwneryn(), "y");
}

TEST_F(CEMstatBusinessRulesTest, MapColourReadsRedFirstAndWritesItBack) {
  TCEMStt& status = NewStatus();
  EXPECT_EQ(status.GetGisExportColor(), "FF0000");
  // The stored text is in the order red, green, blue while the colour value has red lowest, so
  // FF0000 becomes 0x0000FF.
  const zin::TColor red = status.GetGISColorToExport();
  EXPECT_EQ(red, 0x0000FFu) << "a colour value holds red in its low byte";
  // Green sits in the middle byte in both orders and would not reveal a missing swap; writing red
  // back does.
  status.SetGISColorToExport(0x00FF00u);
  EXPECT_EQ(status.GetGisExportColor(), "00FF00");
  status.SetGISColorToExport(red);
  EXPECT_EQ(status.GetGisExportColor(), "FF0000");
}

TEST_F(CEMstatBusinessRulesTest, DescriptionStoresNotApplicableForEmpty) {
  TCEMStt& status = NewStatus();
  // The placeholder n/a is for storage; the text getter turns it back into an empty text.
  status.SetStatusDEscStr("");
  EXPECT_EQ(status.GetStatusdesc(), "n/a");
  EXPECT_EQ(status.GetStatusDEscStr(), "");
  EXPECT_EQ(status.GetOstrelStatusCode(), "") << "no hosted-service code";
}

// Status 4 starts on service code 7, and code 8 is there to switch to. The seed bypasses the rule
// classes, so it has to fill STATUSNAME_UPPER itself for FindByName to work.
class CEMstatBusinessRulesStoreTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into QV_OSTREL_STATUS_CODES (QV_OSTREL_STATUS_CODES_ID, STATUS_CODE) values (7, "
        "'Interred');"
        "insert into QV_OSTREL_STATUS_CODES (QV_OSTREL_STATUS_CODES_ID, STATUS_CODE) values (8, "
        "'Reserved');"
        "insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER, QV_OSTREL_STATUS_CODES_ID)"
        " values (4, 'Occupied', 'OCCUPIED', 7);");
  }
};

TEST_F(CEMstatBusinessRulesStoreTest, HostedServiceCodeTranslatesThroughItsKey) {
  OpenStore();
  TCEMStt* status = TCEMStt::FindByPK(Store(), 4);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetOstrelStatusCode(), "Interred");
  status->SetOstrelStatusCode("Reserved");
  EXPECT_EQ(status->GetQvOstrelStatusCodesId(), 8);
  // An empty text takes the code away by setting the id to NULL, not to 0.
  status->SetOstrelStatusCode("");
  EXPECT_EQ(status->GetQvOstrelStatusCodesId(), NullInteger);

  EXPECT_EQ(TQvComboOstrelStatusCodes::FindOstrelIdByStatusCode(Store(), "reserved"), NullInteger)
      << "the code compares exactly";
  EXPECT_EQ(TQvComboOstrelStatusCodes::FindOstrelStatusCodeById(Store(), 99), NullString)
      << "the NULL string, not an empty text";
  rtl::TStringList items, keys;
  TQvComboOstrelStatusCodes::FillLists(&items, &keys);
  // The second call shows that the lists are refilled and not appended to: two entries remain, not
  // four. Both lists run in parallel, so the key 8 stands at the position of Reserved.
  TQvComboOstrelStatusCodes::FillLists(&items, &keys);
  EXPECT_EQ(items.ToVector(), (std::vector<std::string>{"Interred", "Reserved"}));
  EXPECT_EQ(keys.ToVector(), (std::vector<std::string>{"7", "8"}));
}

TEST_F(CEMstatBusinessRulesStoreTest, LookupFindsACachedCodeWithoutTheDatabase) {
  TStorage& store = OpenStore();
  // This row exists in the cache alone and was not saved, so finding it in both directions proves
  // that the lookups see cached rows.
  TCustomQvOstrelStatusCode* cached = QvOstrelStatusCodesCache(store)->Add();
  cached->SetQvOstrelStatusCodesId(-4);
  cached->SetStatusCode("Pending");
  EXPECT_EQ(TQvComboOstrelStatusCodes::FindOstrelIdByStatusCode(Store(), "Pending"), -4);
  EXPECT_EQ(TQvComboOstrelStatusCodes::FindOstrelStatusCodeById(Store(), -4), "Pending");
}

TEST_F(CEMstatBusinessRulesStoreTest, FindByNameMatchesTheCacheExactlyAndTheDatabaseByUpperCase) {
  OpenStore();
  // Nothing is cached yet, so the name is raised to upper case and matched in the database against
  // OCCUPIED.
  TCEMStt* by_query = TCEMStt::FindByName(Store(), "occupied");
  ASSERT_NE(by_query, nullptr) << "the database compares the upper-case name";
  EXPECT_EQ(by_query->GetStatuscode(), 4);
  TCEMStt* cached = TCEMStt::FindByName(Store(), "Occupied");
  ASSERT_NE(cached, nullptr) << "now in the working cache";
  EXPECT_EQ(cached->GetStatuscode(), 4);
  // The cached name differs in case and does not match, yet the database comparison still leads to
  // status 4.
  EXPECT_EQ(TCEMStt::FindByName(Store(), "occupied")->GetStatuscode(), 4);
  // A name found in neither place gives a null pointer, which callers have to check for.
  EXPECT_EQ(TCEMStt::FindByName(Store(), "Vacant"), nullptr);
}

}  // namespace
}  // namespace cem
