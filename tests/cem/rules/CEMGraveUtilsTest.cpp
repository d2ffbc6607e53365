// Grave addresses: level and number packing with the domain widths, the
// location texts, splitting a typed location against the cemetery setups,
// and the occupant levels of a grave.
#include "cem/rules/CEMGraveUtils.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/rules/RulesTestSupport.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

using U = TCEMGraveUtils;

// Exercises the static helpers that turn grave addresses between stored and display form. Packing
// pads numbers with zeros to a width taken from the domain sizes, so this fixture sets those sizes
// itself and the tests on it need no database. Splitting a typed location, showing only named
// levels and finding occupant levels depend on stored rows, so those tests use a second fixture
// with two cemetery setups and open the store first.
class CEMGraveUtilsTest : public ::testing::Test {
 protected:
  // In force for as long as the fixture lives. Levels are 6 wide here but 13 in the store tests
  // below, so the expected texts differ: "000012" here, "0000000000012" there.
  ScopedDomainSizes sizes_{{"TQvPlotLevelDomain", 6}, {"TVx4Alpha16Domain", 16}};
};

TEST_F(CEMGraveUtilsTest, LevelsPackToTheLevelWidthAndUnpackForDisplay) {
  struct Case {
    const char* value;
    const char* packed;
  };
  // Blanks around the value are trimmed first. Digits are padded with zeros on the left, and too
  // many digits lose the leading ones: 1234567 becomes 234567. Anything else, such as B7 or -5, is
  // not padded, only put into lower case.
  constexpr Case kPack[] = {{" 12 ", "000012"}, {"B7", "b7"},    {"", "000000"},
                            {"0", "000000"},    {"-5", "-5"},    {"1234567", "234567"},
                            {"   ", "000000"},  {" A12 ", "a12"}};
  for (const Case& c : kPack) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(U::PackCemLevel(c.value), c.packed);
  }
  EXPECT_EQ(U::BlankCemLevel(), "000000");
  // Here the packed field holds the expected display text. Zeros alone mean an unused level and
  // give an empty text, and so does "n/a".
  constexpr Case kUnpack[] = {
      {"000012", "12"}, {"000000", ""}, {"b7", "b7"}, {"n/a", ""}, {"-1", "-1"}};
  for (const Case& c : kUnpack) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(U::UnPackCemLevel(c.value), c.packed);
  }
  EXPECT_EQ(U::UnPackCemLevelUpper("b7"), "B7");
}

TEST_F(CEMGraveUtilsTest, DeedNumbersPadToTheDeedWidthWithoutTrimming) {
  EXPECT_EQ(U::PackDeedOrCertNbr("12"), "0000000000000012");
  EXPECT_EQ(U::PackDeedOrCertNbr(" 12"), " 12") << "a blank makes the number a text";
  EXPECT_EQ(U::UnpackDeedOrCertNbr("0000000000000012"), "12");
  // Unlike a level, a deed number of "n/a" is kept as it stands.
  EXPECT_EQ(U::UnpackDeedOrCertNbr("n/a"), "n/a");
}

TEST(CEMGraveUtilsNoCatalogueTest, PackingFailsWhileTheDomainWidthsAreUnknown) {
  // An empty set of sizes leaves both widths unknown. Packing must then fail, since a number
  // padded to a wrong width would not match the stored text.
  ScopedDomainSizes none{};
  EXPECT_THROW(U::PackCemLevel("12"), rtl::EAssertionFailed);
  EXPECT_THROW(U::PackDeedOrCertNbr("12"), rtl::EAssertionFailed);
  try {
    U::BlankCemLevel();
    FAIL() << "no error";
  } catch (const rtl::EAssertionFailed& e) {
    // The message has to name the domain whose width could not be found.
    EXPECT_NE(std::string(e.what()).find("TQvPlotLevelDomain"), std::string::npos) << e.what();
  }
}

TEST_F(CEMGraveUtilsTest, LocationTextsJoinTheLevels) {
  EXPECT_EQ(U::GetPackedLocation("Oak", "00000a", "000002", "", "000003"),
            "Oak-00000a-000002-000003")
      << "an empty level 4 moves level 5 up";
  EXPECT_EQ(U::GetPackedLocation("Oak", "1", "2", "3", "4"), "Oak-1-2-3-4");
  // A level of zeros is left out together with its dash, and so is one holding a single null
  // character. The remaining levels are shown in upper case and without padding.
  EXPECT_EQ(U::GetUnPackedLocationOptional("Oak", "a", "000000", "000012", std::string(1, '\0')),
            "Oak-A-12");
  // The dash separates levels in a location text, so a level such as "2-3" would read as two
  // levels.
  EXPECT_TRUE(U::GraveLevelsHaveDash("a", "2-3", "", ""));
  EXPECT_FALSE(U::GraveLevelsHaveDash("a", "2", "3", "4"));
}

class CEMGraveUtilsStoreTest : public RulesStoreTest {
 protected:
  // Leaves the store closed, so that a test can add rows of its own before it calls OpenStore. OAK
  // names three levels and PIN only two, which decides how many levels a location shows.
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)"
        " values ('OAK', 'Oakwood', 'Oakwood', 'Section', 'Lot', '', '');"
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)"
        " values ('PIN', 'Pine Hill', 'Pine', 'Row', '', '', '');");
  }
};

TEST_F(CEMGraveUtilsStoreTest, UnpackedLocationShowsTheLevelsTheSetupNames) {
  OpenStore();
  const std::string blank = U::BlankCemLevel();
  EXPECT_EQ(U::GetUnPackedLocation(Store(), "Oakwood", U::PackCemLevel("a"), blank,
                                   U::PackCemLevel("7"), U::PackCemLevel("9")),
            "Oakwood-A-")
      << "levels 4 and 5 are not named; blank level 3 leaves its dash";
  // One dash follows for each named level after the first, even when all are blank: Section and
  // Lot give two.
  EXPECT_EQ(U::BlankCemLocation(Store(), "Oakwood"), "Oakwood--");
  EXPECT_EQ(U::GetUnPackedLocation(Store(), "Nowhere", blank, blank, blank, blank), "");
  EXPECT_EQ(U::CemAbbrForLevel1(Store(), "Pine"), "PIN");
  EXPECT_EQ(U::CemAbbrForLevel1(Store(), "pine"), "") << "the level-1 name compares exactly";
}

TEST_F(CEMGraveUtilsStoreTest, LocationsNeedNoSetupClassInstalled) {
  TStorage& store = OpenStore();
  // The store is closed while the entry class for the setups is exchanged, then opened again. The
  // helpers must work from the setup rows alone, whichever class the store makes of them.
  store.Close();
  store.SetEntryClass(kCemcfTable, TDefaultCemcf::StaticClassInfo());
  store.Open();
  EXPECT_EQ(U::GetUnPackedLocation(Store(), "Pine", U::PackCemLevel("3"), "", "", ""), "Pine-3");
  EXPECT_EQ(U::CemAbbrForLevel1(Store(), "Oakwood"), "OAK");
}

TEST_F(CEMGraveUtilsStoreTest, TypedLocationsSplitAfterTheMatchingCemetery) {
  OpenStore();
  struct Case {
    const char* location;
    TCemLevels levels;
  };
  // "oakwood" matches a setup without regard to case and takes its spelling. No setup matches X,
  // so the text is simply split at the dashes and the sixth part, 5, is dropped. In "Pine-3--5"
  // the empty part between two dashes keeps its place as level 3.
  const Case kCases[] = {
      {"oakwood-A-12", {"Oakwood", "A", "12", "", ""}},
      {"X-1-2-3-4-5", {"X", "1", "2", "3", "4"}},
      {"   ", {}},
      {"Pine-3--5", {"Pine", "3", "", "5", ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.location);
    EXPECT_EQ(U::GetCemLevels(c.location), c.levels);
  }
  // Packing leaves level 1 as the setup spells it, puts level 2 into lower case, pads 12 to 13
  // digits and fills the two missing levels with the blank level.
  const TCemLevels packed = U::GetPackedCemLevels("Oakwood-A-12");
  EXPECT_EQ(packed,
            (TCemLevels{"Oakwood", "a", "0000000000012", U::BlankCemLevel(), U::BlankCemLevel()}));
}

TEST_F(CEMGraveUtilsStoreTest, OccupantLevelsOfAGraveAreDistinctInFirstSeenOrder) {
  // The first three rows lie in the same grave, with levels 1, 1 and 2. The fourth has level 5 but
  // lies in section b, so a 5 in the result would mean that the address was not compared in full.
  Database().RunSql(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN,"
      " CEMOCCLEVEL3_DN, CEMOCCLEVEL4_DN, CEMOCCLEVEL5_DN) values"
      " ('OAK', 1, 1, 'Oakwood', 'a', '0000000000012', '0000000000000', '0000000000000');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN,"
      " CEMOCCLEVEL3_DN, CEMOCCLEVEL4_DN, CEMOCCLEVEL5_DN) values"
      " ('OAK', 2, 1, 'Oakwood', 'a', '0000000000012', '0000000000000', '0000000000000');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN,"
      " CEMOCCLEVEL3_DN, CEMOCCLEVEL4_DN, CEMOCCLEVEL5_DN) values"
      " ('OAK', 1, 2, 'Oakwood', 'a', '0000000000012', '0000000000000', '0000000000000');"
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, CEMOCCLEVEL1_DN, CEMOCCLEVEL2_DN,"
      " CEMOCCLEVEL3_DN, CEMOCCLEVEL4_DN, CEMOCCLEVEL5_DN) values"
      " ('OAK', 3, 5, 'Oakwood', 'b', '0000000000012', '0000000000000', '0000000000000');");
  OpenStore();
  // Starts with an entry that must be gone afterwards, which shows that the call replaces the list
  // and does not add to it.
  rtl::TStringList levels{"stale"};
  // The address is passed in display form, and it finds the rows stored as 'a' and
  // '0000000000012', with the empty levels matching the stored zeros.
  U::OccLevelsForGrave(Store(), "Oakwood", "A", "12", "", "", levels);
  EXPECT_EQ(levels.ToVector(), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace cem
