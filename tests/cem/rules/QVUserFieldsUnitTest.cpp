// The user-defined field catalogue service: one binding per field by its
// entry rule, captions for the business objects' label properties, values on
// demand, and the control-side helpers the desktop uses.
#include "cem/rules/QVUserFieldsUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

using Values = std::vector<std::string>;

// Colour is lookup-only, Shade lookup-and-edit, Note free entry; the new
// database defines the other fields with their neutral captions.
constexpr const char* kCatalogue =
    "update SYSFIELD set FIELDALIAS = 'Colour', FIELDENTRYRULE = 'O'"
    " where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1';"
    "update SYSFIELD set FIELDALIAS = 'Shade', FIELDENTRYRULE = 'L'"
    " where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA2';"
    "update SYSFIELD set FIELDALIAS = 'Note' where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA3';"
    "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Red');"
    "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Blue');"
    "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA2', 'Dark');"
    "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA3', 'Unused');";

// The fixture stores the catalogue rows above and opens the store before each test body. Each test
// then builds its own TQVUserFields over that store, so a flag or handler set in one test does not
// reach the next.
class QVUserFieldsUnitTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    // The script must run after the base set-up and before OpenStore. Its updates change SYSFIELD
    // rows that a new database already holds; where no row matches, an update changes nothing and
    // the caption would be missing.
    Database().RunSql(kCatalogue);
    OpenStore();
  }
};

TEST_F(QVUserFieldsUnitTest, ExecuteFiresTheEventsInOrderWithEachFieldsRule) {
  TQVUserFields fields(Store());
  std::vector<std::string> calls;
  std::vector<TUserFieldBinding> bound;
  // The three handlers write to one shared list, which makes their relative order visible. Only
  // this one keeps a copy of the binding, so `bound` gets one entry per field while `calls` gets
  // one per event.
  fields.SetOnUserFieldEvent([&](TQVUserFields&, const TUserFieldBinding& f) {
    calls.push_back("plain " + f.FldName);
    bound.push_back(f);
  });
  fields.SetOnIncUserFieldEvent(
      [&](TQVUserFields&, const TUserFieldBinding& f) { calls.push_back("inc " + f.FldName); });
  fields.SetOnUserFieldEventWithBtn(
      [&](TQVUserFields&, const TUserFieldBinding& f) { calls.push_back("btn " + f.FldName); });
  fields.Execute("CEMPLOT");

  EXPECT_EQ(fields.TblName(), "CEMPLOT");
  // The size is asserted, not just expected, because the lines below index bound[0] and must not
  // run on an empty vector.
  ASSERT_EQ(bound.size(), 12u) << "four texts, four numbers, four dates";
  ASSERT_GE(calls.size(), 3u);
  // The expected names are built from bound[0], so the check does not depend on which field comes
  // first. It shows that one field gets its plain, inc and btn events before the next field
  // starts.
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
            (std::vector<std::string>{"plain " + bound[0].FldName, "inc " + bound[0].FldName,
                                      "btn " + bound[0].FldName}));

  // Looks a binding up by name and returns a copy. ASSERT macros need a void function, so a
  // missing name is recorded as a failure and an empty binding is returned for the remaining
  // checks to run on.
  const auto find = [&](const std::string& name) {
    for (const TUserFieldBinding& f : bound) {
      if (f.FldName == name) return f;
    }
    ADD_FAILURE() << name;
    return TUserFieldBinding{};
  };
  const TUserFieldBinding colour = find("UDA1");
  EXPECT_EQ(colour.LabelCap, "Colour");
  // Rule 'O' gives a closed list: the text is checked on leaving the control and new items are
  // refused.
  EXPECT_EQ(colour.Kind, TUDFKind::ukLookupOnly);
  EXPECT_EQ(colour.ComboStyle, TUDFComboStyle::csDropDown);
  EXPECT_TRUE(colour.LookupOnlyExitCheck);
  EXPECT_EQ(colour.Style, TUDFIncSearchStyle::csIncSearch);
  EXPECT_EQ(colour.ShowComboButton, TUDFShowComboButton::scAlways);
  EXPECT_FALSE(colour.AcceptsNewItems);
  // The values are sorted in a copy because this test fixes no order for them.
  Values colours = colour.FldValues;
  std::sort(colours.begin(), colours.end());
  EXPECT_EQ(colours, (Values{"Blue", "Red"}));

  const TUserFieldBinding shade = find("UDA2");
  // Rule 'L' also offers a list but accepts new items, so there is no exit check to reject an
  // unlisted text.
  EXPECT_EQ(shade.Style, TUDFIncSearchStyle::csIncSearchEdit);
  EXPECT_EQ(shade.ShowComboButton, TUDFShowComboButton::scAlways);
  EXPECT_TRUE(shade.AcceptsNewItems);
  EXPECT_FALSE(shade.LookupOnlyExitCheck);
  EXPECT_EQ(shade.FldValues, Values{"Dark"});

  const TUserFieldBinding note = find("UDA3");
  // The script sets only the alias of UDA3, so this kind follows from the entry rule a new
  // database gives the field.
  EXPECT_EQ(note.Kind, TUDFKind::ukEdit);
  EXPECT_EQ(note.ComboStyle, TUDFComboStyle::csSimple);
  EXPECT_EQ(note.ShowComboButton, TUDFShowComboButton::scNever);
  EXPECT_TRUE(note.FldValues.empty()) << "an Edit field has no list, even with stored values";
}

TEST_F(QVUserFieldsUnitTest,
       WithoutDropDownValuesExecuteLoadsNoneAndGetDropDownValuesFillsOnDemand) {
  TQVUserFields fields(Store());
  fields.SetLoadDropDownValues(false);
  // The list starts with "x" so that an empty result proves the handler ran for UDA1; if it were
  // never called, "x" would remain.
  std::vector<std::string> colour_values{"x"};
  fields.SetOnUserFieldEvent([&](TQVUserFields&, const TUserFieldBinding& f) {
    if (f.FldName == "UDA1") colour_values = f.FldValues;
  });
  fields.Execute("CEMPLOT");
  EXPECT_TRUE(colour_values.empty());

  rtl::TStringList items;
  fields.GetDropDownValues("CEMPLOT", "UDA1", items);
  EXPECT_EQ(items.Count(), 2);
  // `items` still holds Red and Blue. UDA2 has one value, Dark, so appending would give 3 and
  // replacing would give 1.
  fields.GetDropDownValues("CEMPLOT", "UDA2", items);
  EXPECT_EQ(items.Count(), 2) << "a list that is not empty gets nothing more";
  rtl::TStringList empty;
  fields.GetDropDownValues("", "UDA1", empty);
  fields.GetDropDownValues("CEMPLOT", "", empty);
  // UDA1 filled a list above with the same names, so only the flag can keep this last call from
  // adding values.
  fields.SetLoadDropDownValues(true);
  fields.GetDropDownValues("CEMPLOT", "UDA1", empty);
  EXPECT_EQ(empty.Count(), 0) << "blank names, or values loaded up front, add nothing";
}

TEST_F(QVUserFieldsUnitTest, CaptionsComeFromTheCatalogueAndFeedTheLabelProperties) {
  TQVUserFields fields(Store());
  EXPECT_EQ(fields.AssignLabelCaption("CEMPLOT", "UDA1"), "Colour");
  EXPECT_EQ(fields.AssignLabelCaption("CEMPLOT", "UDA9"), "");
  rtl::TStringList captions;
  // The old entry shows that the list is emptied first; otherwise the count would be 13.
  captions.Add("stale");
  fields.GetLabelCaptions("CEMPLOT", captions);
  EXPECT_EQ(captions.Count(), 12);
  EXPECT_EQ(captions.Values("UDA2"), "Shade");
  EXPECT_EQ(captions.IndexOf("stale"), -1);

  const rtl::ClassInfo& plot = TCEMPlt::StaticClassInfo();
  const rtl::PropInfo* uda1 = plot.FindProp("Uda1Label");
  ASSERT_NE(uda1, nullptr);
  // The twelve label properties form one block from Index() to Index() + 11, so the neighbours are
  // at -1 and +12. Inserting or moving a property there breaks these checks.
  EXPECT_EQ(plot.Properties()[uda1->Index() - 1].Name(), "DatePlacedMemEst");
  EXPECT_EQ(plot.Properties()[uda1->Index() + 12].Name(), "DeedNbrStr");
  TCemplot plots(nullptr, TCEMPlt::StaticClassInfo());
  // Nothing sets a label on the new row, so the getter must take the text from the catalogue.
  EXPECT_EQ(uda1->Get(*plots.Add()).AsString(), "Colour");

  const rtl::ClassInfo& deed = TCEMded::StaticClassInfo();
  const rtl::PropInfo* udd4 = deed.FindProp("Udd4Label");
  ASSERT_NE(udd4, nullptr);
  // Udd4Label closes the block in the deed class, so the next property follows directly at +1.
  EXPECT_EQ(deed.Properties()[udd4->Index() + 1].Name(), "OriginalpurchasedateestBool");
  TCemdeed deeds(nullptr, TCEMded::StaticClassInfo());
  EXPECT_EQ(udd4->Get(*deeds.Add()).AsString(), "User Date 4")
      << "the caption a new database gives";
}

// These helpers work on names and texts alone, so the global store is passed without being opened.
TEST(QVUserFieldsUnitHelpersTest, ControlNamesCaptionsHintsAndListedTexts) {
  TQVUserFields fields(*CemStorage());
  fields.SetExtraFldStr("Deed");
  const TUserFieldControlNames names = fields.ControlNames("UDA1");
  // The extra text goes between the control prefix and the field name: "cxedt" + "Deed" + "UDA1".
  EXPECT_EQ(names.CaptionEdit[0], "cxedtDeedUDA1");
  EXPECT_EQ(names.Label[1], "lblDeedUDA1Str");
  EXPECT_EQ(names.Combo[0], "cbDeedUDA1");

  EXPECT_EQ(TQVUserFields::CaptionEditText("Colour", true), "  Colour");
  EXPECT_EQ(TQVUserFields::CaptionEditText("Colour", false), "Colour");

  EXPECT_EQ(fields.FieldHint("UDA1"), "&UDA1") << "no table before Execute";
  const auto hint = TQVUserFields::ParseFieldHint("CEMDEED&UDA1");
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(hint->first, "CEMDEED");
  EXPECT_EQ(hint->second, "UDA1");
  EXPECT_FALSE(TQVUserFields::ParseFieldHint("CEMDEED").has_value());

  const Values crimson{"Crimson", "Blue"};
  // Under 'O' a text missing from the new list is cleared, while "blue" matches "Blue" regardless
  // of case and keeps its own spelling. Under 'L' an unlisted text stays.
  EXPECT_EQ(TQVUserFields::TextAfterValuesChanged("O", "Red", crimson), "");
  EXPECT_EQ(TQVUserFields::TextAfterValuesChanged("O", "blue", crimson), "blue");
  EXPECT_EQ(TQVUserFields::TextAfterValuesChanged("L", "Red", crimson), "Red");

  // A blank text counts as listed, so a field can be left empty; outer spaces and case are ignored
  // for the others.
  EXPECT_TRUE(TQVUserFields::IsListedValue("  ", crimson));
  EXPECT_TRUE(TQVUserFields::IsListedValue(" crimson ", crimson));
  EXPECT_FALSE(TQVUserFields::IsListedValue("Red", crimson));
}

}  // namespace
}  // namespace cem
