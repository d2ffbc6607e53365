// The questions a new occupant's entries raise before it is made: a death
// before the birth, an interment number or a death certificate number that
// another occupant, stored or unsaved, already holds.
#include "cem/rules/CEMOccupantChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/TableModels.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"

namespace cem {
namespace {

// Seeds one stored occupant and checks which questions NewOccupantQuestions raises for a second
// one that is still being entered. Each test fills in the entries of occupant_ and compares the
// returned texts, whose order counts: dates first, then interment number, then death certificate
// number. The last test calls DeathCertNbrInUse directly, with a further occupant that sits only
// in the store's cache. The seed has to be stored and the store opened before an entry is checked.
class CEMOccupantChecksTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "update QV_OPTIONS set INTERMENT_FORMAT = '#', INTERMENT_USE = 'g', "
        "NEXT_INTERMENT_NUMBER = 1;"
        "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('OAK', 'Oak', 'OAK');"
        "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, INTERMENT, OCCDEATHCERTNBR) "
        "values ('OAK', 1, 1, 'A-7', 'DC-100');");
    OpenStore();
    // The new occupant shares the cemetery OAK with the stored one, but its id and level of -1
    // match no stored key, so the stored occupant is never mistaken for the one being entered.
    occupant_ = zin::ItemAs<TCEMoc>(scratch_.Add());
    occupant_->SetOcccemcode("OAK");
    occupant_->SetOccidnbr(-1);
    occupant_->SetOcclevel(-1);
  }

  std::vector<std::string> Questions() { return NewOccupantQuestions(Store(), *occupant_); }

  // A new occupant outside the store's caches, as the entry form checks it.
  TCemocc scratch_{nullptr, TCEMoc::StaticClassInfo()};
  TCEMoc* occupant_ = nullptr;
};

TEST_F(CEMOccupantChecksTest, PlausibleEntriesRaiseNoQuestion) {
  occupant_->SetOccdob(rtl::EncodeDate(1930, 5, 1));
  occupant_->SetOccdod(rtl::EncodeDate(2026, 12, 1));
  // A-8 and DC-101 each differ from the stored A-7 and DC-100 in the last digit only, which is
  // enough to count as free.
  occupant_->SetIntermentNumberStr("A-8");
  occupant_->SetOccdeathcertnbr("DC-101");
  EXPECT_EQ(Questions(), std::vector<std::string>{});
  occupant_->SetOccdob(zin::kBlankDate);
  occupant_->SetIntermentNumberStr("");
  occupant_->SetOccdeathcertnbr("");
  EXPECT_EQ(Questions(), std::vector<std::string>{}) << "blank entries are not asked about";
}

TEST_F(CEMOccupantChecksTest, DeathBeforeBirthAndNumbersInUseAreAskedInOrder) {
  occupant_->SetOccdob(rtl::EncodeDate(1950, 3, 2));
  occupant_->SetOccdod(rtl::EncodeDate(1940, 1, 1));
  // Case does not matter for either number, nor do blanks around the certificate number: a-7 meets
  // the stored A-7, and " dc-100 " meets DC-100. The questions quote the user's own letters, the
  // certificate number without its blanks.
  occupant_->SetIntermentNumberStr("a-7");
  occupant_->SetOccdeathcertnbr(" dc-100 ");
  const std::vector<std::string> questions = Questions();
  // An ASSERT, because the lines below index three elements.
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0],
            "The date of death (1/1/1940) is before the date of birth (3/2/1950). Do you want to "
            "keep these dates?");
  EXPECT_EQ(
      questions[1],
      "The interment number a-7 is already used by another occupant. Do you want to keep it?");
  EXPECT_EQ(questions[2],
            "The death certificate number dc-100 is already recorded for another occupant. Do you "
            "want to keep it?");
}

TEST_F(CEMOccupantChecksTest, ACertificateOfAnUnsavedOccupantCountsButNotTheOccupantItself) {
  // This row is added to the cache and never saved, so DC-200 can be found only by looking at the
  // cached rows as well as the stored ones.
  TCustomCemocc* unsaved = CemoccCache(Store())->Add();
  unsaved->SetOcccemcode("OAK");
  unsaved->SetOccidnbr(2);
  unsaved->SetOcclevel(1);
  unsaved->SetOccdeathcertnbr("DC-200");
  EXPECT_TRUE(DeathCertNbrInUse(Store(), "DC-200", "OAK", -1, -1));
  // The last two arguments name the occupant to leave out. With 2 and 1 the only holder of DC-200
  // is the one asking, so the number is not in use.
  EXPECT_FALSE(DeathCertNbrInUse(Store(), "DC-200", "OAK", 2, 1));
  EXPECT_FALSE(DeathCertNbrInUse(Store(), "DC-100", "OAK", 1, 1)) << "the stored occupant itself";
}

}  // namespace
}  // namespace cem
