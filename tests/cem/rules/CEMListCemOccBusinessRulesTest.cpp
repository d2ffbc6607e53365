// The occupant list's rows.
#include "cem/rules/CEMListCemOccBusinessRules.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

// 03/04/2001 in the process's short date format.
std::string BurialText() { return zin::DateToTextBlank(rtl::EncodeDate(2001, 3, 4)); }

// Occupant 10 (OAK 5 level 2) is Dr John Smith Jr, a veteran (lower-case
// flag) at Oakwood/a/3 with a padded level description and interment number
// and two web links; occupant 11 has the texts that read as empty. Grave
// Oakwood/a/3 holds occupancy 5.
constexpr const char* kOccupantListSeed = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', 'Oakwood Cemetery', 'Oakwood', 'Sec', 'Row');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID)
  values ('OAK', 'Oakwood', 'a', '0000000000003', '0000000000000', '0000000000000', 5, 1);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, SUFFIX, OCCTITLE, OCCVETERAN,
                    OCCLEVELDESCRIPTION, INTERMENT, OCCDATEOFBURIAL, OCCDOB, CEMOCCLEVEL1_DN,
                    CEMOCCLEVEL2_DN, CEMOCCLEVEL3_DN, CEMOCCLEVEL4_DN, CEMOCCLEVEL5_DN, OCCUPANT_ID)
  values ('OAK', 5, 2, 'Smith', 'John', 'Jr', 'Dr', 'y', '007', '0042', '2001-03-04', '0100-01-01',
          'Oakwood', 'a', '0000000000003', '0000000000000', '0000000000000', 10);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCVETERAN, OCCLEVELDESCRIPTION, INTERMENT, OCCUPANT_ID)
  values ('ELM', 6, 1, 'Lee', 'N', 'n/a', '000', 11);
insert into QV_OCCUPANT_LINKS (LINK_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (3, 'OAK', 5, 2);
insert into QV_OCCUPANT_LINKS (LINK_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (2, 'OAK', 5, 2);
insert into QV_OCCUPANT_LINKS (LINK_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (1, 'OAK', 5, 1);
)SQL";

// Fixture whose store opens over the two seeded occupants. SetUp runs the base set-up first, then
// the seed, then the row class registration, and opens the store last, so the tests find both the
// rows and the class in place.
class CEMListCemOccBusinessRulesTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kOccupantListSeed);
    UseViewEntryClass("QvListCemoccEntryClass", TCEMListCemocc::StaticClassInfo());
    OpenStore();
  }
};

TEST_F(CEMListCemOccBusinessRulesTest, RowsShowTheirDisplayTexts) {
  const TCEMListCemocc* row = TCEMListCemocc::FindByID(Store(), 10);
  ASSERT_NE(row, nullptr);
  // The sort name puts the title between the last and first names and the suffix at the end; the
  // mail name below leads with the title and has no comma.
  EXPECT_EQ(row->GetSortName(), "Smith, Dr John Jr");
  EXPECT_EQ(row->GetSortNameUpper(), "SMITH, DR JOHN JR");
  EXPECT_EQ(row->GetMailName(), "Dr John Smith Jr");
  // The display form upper-cases 'a', cuts 0000000000003 to 3 and drops the all-zero levels 4 and
  // 5. The NoUnp form joins the five stored texts unchanged, padding included.
  EXPECT_EQ(row->GetOccLocation(), "Oakwood-A-3");
  EXPECT_EQ(row->GetOccLocationNoUnp(), "Oakwood-a-0000000000003-0000000000000-0000000000000");
  EXPECT_EQ(row->GetLevelStr(), "2");
  EXPECT_EQ(row->GetOccdateofburialStr(), BurialText());
  // The stored birth date 0100-01-01 reads as no date at all, while the burial date above is
  // shown.
  EXPECT_EQ(row->GetOccDobStr(), "");
  EXPECT_EQ(row->GetOccLevelDescr(), "7");
  EXPECT_EQ(row->GetIntermentNumberStr(), "42");
  EXPECT_EQ(row->GetOccCemCfName(), "Oakwood Cemetery");
  EXPECT_EQ(row->GetVetYesNo(), "Yes");

  const TCEMListCemocc* other = TCEMListCemocc::FindByID(Store(), 11);
  ASSERT_NE(other, nullptr);
  // 'n/a' reads as empty here, although StripLeadingZerosOfNumber keeps a text that has other
  // characters than digits, as '0A7' shows in the last test.
  EXPECT_EQ(other->GetOccLevelDescr(), "");
  EXPECT_EQ(other->GetIntermentNumberStr(), "");
  // The seed has no CEMCF row for ELM, so the cemetery name is empty rather than an error.
  EXPECT_EQ(other->GetOccCemCfName(), "");
  EXPECT_EQ(other->GetVetYesNo(), "No");
  EXPECT_EQ(TCEMListCemocc::FindByID(Store(), 99), nullptr);
}

TEST_F(CEMListCemOccBusinessRulesTest, RowsReachTheirGravesOccupantAndLinks) {
  const TCEMListCemocc* row = TCEMListCemocc::FindByID(Store(), 10);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->GetCemPlot(), nullptr);
  // The grave is the one that shares cemetery OAK and occupancy number 5 with the occupant.
  ASSERT_EQ(row->GetCemPlot()->Count(), 1);
  EXPECT_EQ(row->GetCemPlot()->GetItem(0)->GetPlotId(), 1);
  EXPECT_EQ(row->GetCemPlot(), row->GetCemPlot());  // kept
  ASSERT_NE(row->GetCemOc(), nullptr);
  EXPECT_EQ(row->GetCemOc()->GetOccupantId(), 10);
  TQvOccupantLinks* links = row->GetQvOccupantLinks();
  // Three links are seeded for occupancy 5, but link 1 belongs to level 1 and this occupant is at
  // level 2. The other two were inserted as 3 then 2 and must come back in id order.
  ASSERT_EQ(links->Count(), 2);
  EXPECT_EQ(links->GetItem(0)->GetLinkId(), 2);
  EXPECT_EQ(links->GetItem(1)->GetLinkId(), 3);
}

TEST(StripLeadingZerosOfNumberTest, OnlyAllDigitTextsLoseTheirZeros) {
  EXPECT_EQ(StripLeadingZerosOfNumber("007"), "7");
  // A text of zeros alone loses them all and becomes empty, not "0"; the interment number '000'
  // above relies on this.
  EXPECT_EQ(StripLeadingZerosOfNumber("000"), "");
  EXPECT_EQ(StripLeadingZerosOfNumber("0A7"), "0A7");
  EXPECT_EQ(StripLeadingZerosOfNumber(""), "");
}

}  // namespace
}  // namespace cem
