// The cemetery setup: converted properties, the address and level-name
// forms, the established date and its estimated flag, the finders over the
// working cache and the database, image folders, and a round trip.
#include "cem/rules/CEMcfBusinessRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/UserOnlyStoreTest.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMimgspBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace cem {
namespace {

// Tests the cemetery setup row at two levels. The first fixture adds rows to a list of its own and
// checks how the properties convert between stored values and the texts or flags shown. The second
// opens a store on a database, for the finders, the image folder and a saved row. Several checks
// depend on the order of calls, because a row found once stays in the working cache and is then
// matched by other rules than the query uses.
class CEMcfBusinessRulesTest : public UserOnlyStoreTest {
 protected:
  TCEMSetup& NewSetup() { return *static_cast<TCEMSetup*>(list_.Add()); }
  // The class info makes the list create TCEMSetup rows, which the unchecked cast in NewSetup
  // relies on.
  TCemcf list_{nullptr, TCEMSetup::StaticClassInfo()};
};

TEST_F(CEMcfBusinessRulesTest, PublishesColumnsAndOwnPropertiesInDeclarationOrder) {
  const rtl::ClassInfo& info = TCEMSetup::StaticClassInfo();
  ASSERT_GE(info.PropCount(), 10);
  EXPECT_EQ(info.Properties()[0].Name(), "Code");
  // Positions are pinned here, so a property put ahead of this one, or after the last one, makes
  // the test fail.
  EXPECT_EQ(info.Properties()[10].Name(), "DateEstablishedString");
  EXPECT_EQ(info.Properties()[info.PropCount() - 1].Name(), "AddressNumberNoCode");
  EXPECT_NE(info.FindProp("OstrellaIDInt"), nullptr);
}

TEST_F(CEMcfBusinessRulesTest, UsedLevelCountIsTheLastNamedLevel) {
  TCEMSetup& setup = NewSetup();
  setup.SetLevel1name("Oak");
  setup.SetLevel2name("Section");
  setup.SetLevel3name("Lot");
  EXPECT_EQ(setup.UsedLevelCount(), 3);
  EXPECT_EQ(setup.GetAddressNumbering(), "Oak, Section, Lot");
  // This form leaves out the first level's name, and the rest keep their order.
  EXPECT_EQ(setup.GetAddressNumberNoCode(), "Section, Lot");
  setup.SetLevel4name("Row");
  EXPECT_EQ(setup.GetAddressNumbering(), "Oak, Section, Lot, Row");
  // Blanking levels two to four leaves only the first and fifth named. The count is still 5,
  // because it is the position of the last name and not the number of names.
  setup.SetLevel2name("");
  setup.SetLevel3name("");
  setup.SetLevel4name("");
  setup.SetLevel5name("Grave");
  EXPECT_EQ(setup.UsedLevelCount(), 5);
}

TEST_F(CEMcfBusinessRulesTest, AddressTextsStoreNotApplicableForEmpty) {
  TCEMSetup& setup = NewSetup();
  // The text setters store "n/a" for an empty text and the text getters turn it back into empty,
  // so the raw column and its Str form differ on purpose.
  setup.SetCityStr("");
  setup.SetStateprovStr("");
  setup.SetZipcodeStr("");
  EXPECT_EQ(setup.GetCity(), "n/a");
  EXPECT_EQ(setup.GetZipcode(), "n/a");
  EXPECT_EQ(setup.GetZipcodeStr(), "");
  EXPECT_EQ(setup.GetCitySTZip(), "") << "city, state and zip all n/a";
  setup.SetCityStr("Springfield");
  setup.SetStateprovStr("IL");
  // The raw setter is used here, so the blanks and the dangling dash are stripped by the getter: "
  // 62701- " reads as "62701".
  setup.SetZipcode(" 62701- ");
  EXPECT_EQ(setup.GetZipcodeStr(), "62701");
  EXPECT_EQ(setup.GetCitySTZip(), "Springfield, IL 62701");
  // The line break is removed with nothing put in its place, so "one" and "said" run together, and
  // double quotes become single ones.
  setup.SetNotes("line one\r\nsaid \"hi\"");
  EXPECT_EQ(setup.GetNotesStrNOCR(), "line onesaid 'hi'");
}

TEST_F(CEMcfBusinessRulesTest, FlagsAndNullIntegersConvert) {
  TCEMSetup& setup = NewSetup();
  EXPECT_TRUE(setup.GetAllowAddGravesYnBool()) << "new cemeteries allow adding graves";
  setup.SetAllowAddGravesYnBool(false);
  EXPECT_EQ(setup.GetAllowaddgravesyn(), "n");
  // The flags do not share one rule: this one takes "YES" as yes, while the reserved-graves flag
  // below takes only "y". The letters written differ too, 'n' for the first flag and 'Y' for the
  // active one.
  setup.SetAlloweditgravesyn("YES");
  EXPECT_TRUE(setup.GetAllowEditGravesYnBool());
  setup.SetShowreservedgravesyn("Y");
  EXPECT_FALSE(setup.GetShowReservedGravesBool()) << "only the lower-case y";
  setup.SetActiveCem(true);
  EXPECT_EQ(setup.GetIsactive(), "Y");

  // Zero stands for no number: it is stored as NullInteger and read back as 0.
  setup.SetOstrellaIDInt(0);
  EXPECT_EQ(setup.GetOstrellaid(), NullInteger);
  EXPECT_EQ(setup.GetOstrellaIDInt(), 0);
  setup.SetNextIntermentNumberInt(12);
  EXPECT_EQ(setup.GetNextIntermentNumber(), 12);
}

TEST_F(CEMcfBusinessRulesTest, BlankingTheEstablishedDateClearsItsEstimatedFlag) {
  TCEMSetup& setup = NewSetup();
  auto publisher = std::make_unique<zin::TZINUIPublisher>();
  setup.SetPublisher(publisher.get());
  setup.SetDateestablished(rtl::EncodeDate(1901, 5, 1));
  setup.SetDateEstabEst(true);
  // Going through the text setter must have two effects: the date becomes BlankDate(), and the
  // estimated flag set just before is dropped, since there is no date left to estimate.
  setup.SetDateEstablishedString("");
  EXPECT_EQ(setup.GetDateestablished(), BlankDate())
      << "an empty text stores the blank date, not 12/30/1899";
  EXPECT_FALSE(setup.GetDateEstabEst());
  EXPECT_EQ(setup.GetDateEstablishedString(), "");
  setup.SetDateestablished(0);
  EXPECT_EQ(setup.GetDateEstablishedString(), "") << "0 reads as no date too";
  setup.SetDateEstablishedString("5/1/1901");
  EXPECT_EQ(setup.GetDateEstablishedString(), "5/1/1901");
  // Only an empty text blanks the date; any other text that is no date raises.
  EXPECT_THROW(setup.SetDateEstablishedString("spring"), rtl::EConvertError);

  // The flag is set while the row can still be written. Blanking the date of a read-only row then
  // skips the step that clears the flag.
  setup.SetDateEstabEst(true);
  setup.SetModelReadonly(true);
  setup.SetDateestablished(BlankDate());
  EXPECT_TRUE(setup.GetDateEstabEst()) << "a read-only row keeps its flag";
}

TEST_F(CEMcfBusinessRulesTest, NumberTextsReadEmptyForZero) {
  TCEMSetup& setup = NewSetup();
  EXPECT_EQ(setup.GetAcreageString(), "");
  setup.SetAcreageString("12.5");
  EXPECT_EQ(setup.GetAcreageString(), "12.5");
  // Zero reads as an empty text, but the acreage setter does not take that text back: it raises.
  EXPECT_THROW(setup.SetAcreageString(""), rtl::EConvertError);
  // The plot count is more lenient than the acreage: the currency sign and thousands comma are
  // dropped, giving 1200, and a text without a number raises nothing and reads as empty.
  setup.SetNbrplotsStr("$1,200");
  EXPECT_EQ(setup.GetNbrplotsStr(), "1200");
  setup.SetNbrplotsStr("many");
  EXPECT_EQ(setup.GetNbrplotsStr(), "");
  setup.SetShowssn("");
  setup.SetPrimarycontact(-3);
  // Besides blank texts this mends a negative contact number: -3 becomes 0, and the blank flag
  // becomes "N".
  setup.SwapBlankWithNA();
  EXPECT_EQ(setup.GetShowssn(), "N");
  EXPECT_EQ(setup.GetPrimarycontact(), 0);
}

class CEMcfBusinessRulesStoreTest : public RulesStoreTest {};

TEST_F(CEMcfBusinessRulesStoreTest, FindersLookInTheWorkingCacheFirst) {
  Database().RunSql(
      "insert into CEMCF (CODE, NAME, NAME_UPPER, LEVEL1NAME, ISPRIMARYCEMETERY) values"
      " ('OAK', 'Oak Hill', 'OAK HILL', 'Oak', 'N');"
      "insert into CEMCF (CODE, NAME, NAME_UPPER, LEVEL1NAME, ISPRIMARYCEMETERY) values"
      " ('PIN', 'Pine', 'PINE', 'Pine', 'Y');");
  TStorage& store = OpenStore();
  // This row is never saved, so a finder that returns it must have looked in the cache. Its
  // upper-case name is padded to show that the stored side is trimmed as well.
  TCEMSetup* added = static_cast<TCEMSetup*>(CemcfCache(store)->Add());
  added->SetCode("NEW");
  added->SetName("New Ground");
  added->SetNameUpper(" NEW GROUND ");
  added->SetLevel1name("Newg");

  EXPECT_EQ(TCEMSetup::FindByPK("NEW"), added);
  EXPECT_EQ(TCEMSetup::FindByName(Store(), "new ground "), added)
      << "cache compares trimmed, upper-cased";
  EXPECT_EQ(TCEMSetup::FindByLevel(Store(), "Newg"), added);
  // This must come before the next lookup. OAK is not loaded yet, so the padded name goes to the
  // query and fails; once the row is cached, the trimmed comparison would find it.
  EXPECT_EQ(TCEMSetup::FindByName(Store(), " oak hill"), nullptr) << "the query compares untrimmed";
  ASSERT_NE(TCEMSetup::FindByName(Store(), "oak hill"), nullptr);
  EXPECT_EQ(TCEMSetup::FindByName(Store(), "oak hill")->GetCode(), "OAK");
  // Unlike the name, the level is matched with its case, so "oak" does not find "Oak".
  EXPECT_EQ(TCEMSetup::FindByLevel(Store(), "oak"), nullptr);
  // The primary cemetery is the one flagged 'Y', here PIN, although OAK was inserted first.
  EXPECT_EQ(TCEMSetup::PrimaryCemCode(), "PIN");
  EXPECT_EQ(TCEMSetup::PrimaryCemName(Store()), "Pine");
}

TEST_F(CEMcfBusinessRulesStoreTest, ImagePathTakesAGeneratorNumberAndCreatesThePathRow) {
  Database().RunSql(
      "insert into CEMCF (CODE, NAME, LEVEL1NAME, DEFAULTIMGSEARCHPATHNBR) values"
      " ('OAK', 'Oak', 'Oak', 0);");
  OpenStore();
  TCEMSetup* setup = TCEMSetup::FindByPK("OAK");
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->GetImagePath(), "");
  // The setup holds number 0, meaning no folder yet. The setter therefore takes a new number,
  // creates the path row under it and closes the path with a slash.
  setup->SetImagePath("/srv/images");
  const std::int32_t number = setup->GetDefaultimgsearchpathnbr();
  EXPECT_GT(number, 0);
  EXPECT_EQ(setup->GetImagePath(), "/srv/images/");
  SaveAndForget();
  EXPECT_EQ(Committed("select IMGSEARCHPATH from CEMIMGSP where IMGSEARCHPATHNBR = " +
                      std::to_string(number)),
            (std::vector<std::string>{"/srv/images/"}));
}

TEST_F(CEMcfBusinessRulesStoreTest, NewSetupRoundTripsThroughTheStore) {
  TStorage& store = OpenStore();
  TCEMSetup* setup = static_cast<TCEMSetup*>(CemcfCache(store)->Add());
  setup->SetCode("ELM");
  setup->SetName("Elm Grove");
  setup->SetLevel1name("Elm");
  setup->SetCityStr("");
  // This date lies before 12/30/1899, the day stored as 0, so the round trip also covers a
  // negative date value.
  setup->SetDateEstablishedString("7/4/1876");
  setup->SetAuxMapFile("elm.shp");
  FillBlankTexts(*setup);
  rtl::TStringList errors;
  EXPECT_TRUE(setup->Validate(&errors)) << errors.Text();
  SaveAndForget();

  // The row is looked up again instead of using the old pointer, so the values come from what was
  // saved.
  TCEMSetup* read = TCEMSetup::FindByPK("ELM");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName(), "Elm Grove");
  EXPECT_EQ(read->GetCity(), "n/a");
  EXPECT_EQ(read->GetDateEstablishedString(), "7/4/1876");
  EXPECT_EQ(read->GetAuxMapFile(), "elm.shp");
}

}  // namespace
}  // namespace cem
