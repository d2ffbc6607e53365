// The user-defined field dialog without its controls: what it enables, its
// validation, and a save that renames changed values in every record,
// rewrites the value list and the caption, and leaves nothing on failure.
#include "cem/rules/QVUserFieldDefs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cem/ddl/SysfvalModels.h"
#include "cem/ddl/SysfvalStore.h"
#include "cem/rules/CemCascadeUDFValues.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/rules/RulesTestSupport.h"
#include "commons/utils/ZinSysUtils.h"

namespace cem {
namespace {

using Texts = std::vector<std::string>;

// Three graves whose Colour (UDA1, lookup only) is Red, Red and Blue.
constexpr const char* kGraves =
    "update SYSFIELD set FIELDALIAS = 'Colour', FIELDENTRYRULE = 'O'"
    " where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1';"
    "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Red');"
    "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Blue');"
    "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA2', 'Keep');"
    "insert into CEMCF (CODE, NAME) values ('A', 'Main');"
    "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, UDA1) values"
    " ('A', 'North', '0000000000001', '0000000000000', '0000000000000', '0000000000000', 'Red');"
    "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, UDA1) values"
    " ('A', 'North', '0000000000002', '0000000000000', '0000000000000', '0000000000000', 'Red');"
    "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, UDA1) values"
    " ('A', 'North', '0000000000003', '0000000000000', '0000000000000', '0000000000000', 'Blue');";

// Each test gets a fresh definition and rules object over the same three graves. Edits are made on
// the definition and reach the database only through Save.
class QVUserFieldDefsTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(kGraves);
    OpenStore();
  }

  // Ordered by LEVEL2, so the three results stand for graves 1, 2 and 3 in turn.
  Texts Colours() { return Committed("select UDA1 from CEMPLOT order by LEVEL2"); }
  Texts StoredValues() {
    return Committed(
        "select FIELDVALUE from SYSFVAL where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1'"
        " order by FIELDVALUE");
  }
  // Writes each row as value/original/inserted, so one comparison covers the shown value, the
  // stored value it came from and whether the row is new.
  Texts Rows() const {
    Texts texts;
    const UserFieldValueRows& grid = *definition_.GetValues();
    for (int i = 0; i < grid.Count(); ++i) {
      texts.push_back(grid.Row(i)->GetValue() + "/" + grid.Row(i)->GetOriginalValue() + "/" +
                      grid.Row(i)->GetInserted());
    }
    return texts;
  }

  // Must stay declared before rules_, which is given its address: members are built in this order
  // and destroyed in reverse.
  UserFieldDefinition definition_;
  UserFieldDefsRules rules_{&definition_, Store()};
};

TEST_F(QVUserFieldDefsTest, LoadShowsTheFieldAndItsValuesInOrder) {
  ASSERT_TRUE(rules_.Load("CEMPLOT", "UDA1"));
  EXPECT_EQ(definition_.GetFieldAlias(), "Colour");
  EXPECT_EQ(definition_.GetEntryRule(), "O");
  EXPECT_EQ(definition_.GetFieldType(), "CHARACTER");
  // Sorted by value, although Red was seeded first. Value and original are equal until an edit,
  // and N marks rows that came from the database.
  EXPECT_EQ(Rows(), (Texts{"Blue/Blue/N", "Red/Red/N"}));
  EXPECT_EQ(rules_.ValueMaxLength(), definition_.GetFieldLength());
  EXPECT_GT(rules_.FieldAliasMaxLength(), 0);
  // A field that is not in the catalogue gives false rather than an exception.
  EXPECT_FALSE(UserFieldDefsRules(&definition_, Store()).Load("CEMPLOT", "UDA99"));
}

TEST_F(QVUserFieldDefsTest, OnlyCharacterFieldsWithALookupRuleEnableTheirValues) {
  ASSERT_TRUE(rules_.Load("CEMPLOT", "UDA1"));
  EXPECT_TRUE(rules_.RuleEnabled());
  EXPECT_TRUE(rules_.ValuesEnabled());
  // O and L are lookup rules and enable the list of values; E is not, but the rule itself can
  // still be changed.
  definition_.SetEntryRule("E");
  EXPECT_TRUE(rules_.RuleEnabled());
  EXPECT_FALSE(rules_.ValuesEnabled());
  // Switching the controls off outweighs the rule: L would otherwise enable the values.
  rules_.EnableControls(false);
  definition_.SetEntryRule("L");
  EXPECT_FALSE(rules_.RuleEnabled());
  EXPECT_FALSE(rules_.ValuesEnabled());

  // UDD1 is no character field, so even a lookup rule enables neither the rule nor the values.
  UserFieldDefinition date;
  UserFieldDefsRules date_rules(&date, Store());
  ASSERT_TRUE(date_rules.Load("CEMPLOT", "UDD1"));
  date.SetEntryRule("L");
  EXPECT_FALSE(date_rules.RuleEnabled());
  EXPECT_FALSE(date_rules.ValuesEnabled());
}

TEST_F(QVUserFieldDefsTest, ValidationRefusesDuplicatesAndAnEmptyLookupOnlyList) {
  struct Case {
    const char* rule;
    Texts values;
    Texts errors;
  };
  // Values are compared without regard to letter case, and three spellings of red still give one
  // error, not one for each. Blank rows do not count as duplicates of each other. Rule O needs at
  // least one row, while L accepts an empty list.
  const Case cases[] = {
      {"O", {"Red", " ", "red", "RED"}, {UserFieldDefsRules::kDuplicateValues}},
      {"L", {"Red", "", "", "Blue"}, {}},
      {"O", {}, {UserFieldDefsRules::kLookupOnlyNeedsValue}},
      {"O", {" "}, {}},  // a blank row counts as a row
      {"L", {}, {}},
  };
  for (const Case& c : cases) {
    // A definition filled by hand, without Load, is enough here, since validation looks at the
    // rule and the rows.
    UserFieldDefinition def;
    def.SetEntryRule(c.rule);
    for (const std::string& value : c.values) def.GetValues()->AddRow(value);
    rtl::TStringList errors;
    EXPECT_EQ(UserFieldDefsRules(&def, Store()).ValidData(errors), c.errors.empty());
    Texts got;
    for (int i = 0; i < errors.Count(); ++i) got.push_back(errors[i]);
    EXPECT_EQ(got, c.errors) << c.rule << " with " << c.values.size() << " rows";
  }
}

TEST_F(QVUserFieldDefsTest, SaveRenamesChangedValuesEverywhereAndRewritesTheCatalogue) {
  ASSERT_TRUE(rules_.Load("CEMPLOT", "UDA1"));
  std::vector<std::pair<std::string, std::string>> renames;
  std::vector<bool> status;
  // Called with the old and the new text of a value that is about to be renamed in the records, so
  // the list collects the cascaded renames.
  rules_.SetOnStatusMessage([&](const std::string& old_value, const std::string& new_value) {
    renames.emplace_back(old_value, new_value);
  });
  // Told true when the status display should appear and false when it should go.
  rules_.SetOnStatusShow([&](bool shown) { status.push_back(shown); });

  definition_.SetFieldAlias("Stone colour");
  definition_.SetEntryRule("L");
  UserFieldValueRows& grid = *definition_.GetValues();
  // Row 1 is Red because the rows are sorted. Its original value stays Red, and that is how Save
  // knows which text to replace in the graves.
  grid.Row(1)->SetValue("Crim'son");  // Red, with a quote the server must keep
  grid.AddRow("Green");
  // The blank row is left out on saving: Blue, Crim'son, Green and this one make four rows, but
  // three values are stored.
  grid.AddRow("  ");
  TUDFOptions options("CEMPLOT", "UDA1");
  rules_.Save(options);

  EXPECT_EQ(renames, (std::vector<std::pair<std::string, std::string>>{{"Red", "Crim'son"}}))
      << "an added value is not cascaded";
  // One pair for the whole save, not one for each value.
  EXPECT_EQ(status, (std::vector<bool>{true, false}));
  EXPECT_EQ(Colours(), (Texts{"Crim'son", "Crim'son", "Blue"}));
  EXPECT_EQ(StoredValues(), (Texts{"Blue", "Crim'son", "Green"}));
  // The value list is rewritten for this field only; another field of the same table keeps its
  // rows.
  EXPECT_EQ(Committed("select FIELDVALUE from SYSFVAL where FIELDNAME = 'UDA2'"), Texts{"Keep"});
  EXPECT_EQ(Committed("select FIELDALIAS || '/' || FIELDENTRYRULE from SYSFIELD"
                      " where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1'"),
            Texts{"Stone colour/L"});
  // The rename works with a temporary index on the field, which must be gone once Save returns.
  EXPECT_EQ(Committed("select count(*) from RDB$INDICES where RDB$INDEX_NAME starting 'TEMP_'"),
            Texts{"0"});
  // Save also fills the caller's options with the new alias, rule and values, so the caller need
  // not read them again.
  EXPECT_EQ(options.FFldAlias, "Stone colour");
  EXPECT_EQ(options.FFldType, "L");
  EXPECT_EQ(options.FFldVals.Count(), 3);
  // A caption asked for after the save already shows the new alias.
  EXPECT_EQ(TQVUserFields(Store()).AssignLabelCaption("CEMPLOT", "UDA1"), "Stone colour");
}

TEST_F(QVUserFieldDefsTest, AnEditRuleDropsTheValueListAndTheOptionsGetNone) {
  ASSERT_TRUE(rules_.Load("CEMPLOT", "UDA1"));
  definition_.SetEntryRule("E");
  TUDFOptions options("CEMPLOT", "UDA1");
  rules_.Save(options);
  // Without a lookup rule there is no use for a list, so its rows are deleted. The graves keep
  // their colours: dropping a list value does not touch the records.
  EXPECT_TRUE(StoredValues().empty());
  EXPECT_EQ(options.FFldVals.Count(), 0);
  EXPECT_EQ(Colours(), (Texts{"Red", "Red", "Blue"}));
}

TEST_F(QVUserFieldDefsTest, AnInvalidSaveRaisesEveryErrorAndWritesNothing) {
  ASSERT_TRUE(rules_.Load("CEMPLOT", "UDA1"));
  definition_.SetFieldAlias("Changed");
  definition_.GetValues()->Row(0)->SetValue("Navy");
  // "navy" repeats the edited "Navy" in another letter case, which makes the list invalid.
  definition_.GetValues()->AddRow("navy");
  TUDFOptions options("CEMPLOT", "UDA1");
  // Validation comes before the first write. Had the rename of Blue run first, the third grave
  // would read Navy below.
  EXPECT_THROW(rules_.Save(options), zin::EZinSimpleOrDetailException);
  EXPECT_EQ(Colours(), (Texts{"Red", "Red", "Blue"}));
  EXPECT_EQ(StoredValues(), (Texts{"Blue", "Red"}));
  EXPECT_EQ(TQVUserFields(Store()).AssignLabelCaption("CEMPLOT", "UDA1"), "Colour");
}

TEST_F(QVUserFieldDefsTest, AFailedCatalogueWriteDropsItsCachedChanges) {
  ASSERT_TRUE(rules_.Load("CEMPLOT", "UDA1"));
  definition_.SetFieldAlias("Changed");
  // A value longer than its column makes the catalogue write fail.
  definition_.GetValues()->AddRow(std::string(200, 'x'));
  TUDFOptions options("CEMPLOT", "UDA1");
  EXPECT_ANY_THROW(rules_.Save(options));
  // The old list is still whole: neither a deletion nor part of the new list has remained.
  EXPECT_EQ(StoredValues(), (Texts{"Blue", "Red"}));
  // Unsaved rows left in the cache would be tried again by the next save of the same store, so the
  // failure has to clear them.
  EXPECT_EQ(SysfvalCache(Store())->Count(), 0);
  EXPECT_EQ(TQVUserFields(Store()).AssignLabelCaption("CEMPLOT", "UDA1"), "Colour");
}

TEST_F(QVUserFieldDefsTest, AFailedRenameKeepsEarlierRenamesAndDropsTheCatalogueChanges) {
  ASSERT_TRUE(rules_.Load("CEMPLOT", "UDA1"));
  definition_.SetFieldAlias("Changed");
  // Rows are renamed in grid order. Blue becomes Navy first and succeeds, then the 100 characters
  // for Red do not fit and end the save before the catalogue is written.
  definition_.GetValues()->Row(0)->SetValue("Navy");                 // Blue
  definition_.GetValues()->Row(1)->SetValue(std::string(100, 'x'));  // Red: too long for UDA1
  TUDFOptions options("CEMPLOT", "UDA1");
  EXPECT_ANY_THROW(rules_.Save(options));
  // The third grave keeps Navy although the stored list still says Blue, because the failure does
  // not undo a rename that was already committed.
  EXPECT_EQ(Colours(), (Texts{"Red", "Red", "Navy"})) << "each rename is committed on its own";
  EXPECT_EQ(StoredValues(), (Texts{"Blue", "Red"}));
  EXPECT_EQ(TQVUserFields(Store()).AssignLabelCaption("CEMPLOT", "UDA1"), "Colour");
  // The temporary index is dropped on the failure path as well.
  EXPECT_EQ(Committed("select count(*) from RDB$INDICES where RDB$INDEX_NAME starting 'TEMP_'"),
            Texts{"0"});
}

TEST(CemCascadeUDFValuesTest, TempIndexNamesAreCutToThirtyCharacters) {
  EXPECT_EQ(TCemCascadeUDFValues::TempIndexName("CEMPLOT", "UDA1"), "TEMP_CEMPLOT_UDA1");
  // TEMP_ (5), the table name (21) and _UDA1 (5) make 31 characters, so the final 1 is cut off.
  EXPECT_EQ(TCemCascadeUDFValues::TempIndexName("QV_CONTACTS_OCCUPANTS", "UDA1"),
            "TEMP_QV_CONTACTS_OCCUPANTS_UDA");
}

TEST_F(QVUserFieldDefsTest, TheCascadeMakesItsIndexOnceAndRefusesUnknownNames) {
  {
    // The block sets the lifetime of the cascade: its index exists while the object does and is
    // dropped when the block ends, as the last check shows.
    TCemCascadeUDFValues cascade(Store());
    cascade.Execute("CEMPLOT", "UDA1", "Red", "Pink");
    cascade.Execute("CEMPLOT", "UDA1", "Blue", "Navy");
    // Both renames work on the same column, so the second uses the index made by the first.
    EXPECT_EQ(cascade.TempIndexNames().Count(), 1);
    EXPECT_EQ(
        Committed("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'TEMP_CEMPLOT_UDA1'"),
        Texts{"1"});
    // The field name is checked against the known names before the rename, so this text is refused
    // as a whole and the graves stay Pink.
    EXPECT_ANY_THROW(cascade.Execute("CEMPLOT", "UDA1; drop table CEMCF", "Pink", "x"));
  }
  EXPECT_EQ(Colours(), (Texts{"Pink", "Pink", "Navy"}));
  EXPECT_EQ(Committed("select count(*) from RDB$INDICES where RDB$INDEX_NAME starting 'TEMP_'"),
            Texts{"0"});
}

TEST_F(QVUserFieldDefsTest, TheCascadeRunsWithTheCallersRights) {
  // A second store of the same database, logged in as a user who was granted
  // nothing: the rename must fail for lack of rights, not run as the
  // administrator.
  TStorage clerk(CemStoreSchema(), false);
  clerk.Database().SetDatabaseName(DatabasePath());
  clerk.Database().Params().Add("user_name=CLERK");
  clerk.Open();
  {
    TCemCascadeUDFValues cascade(clerk);
    EXPECT_ANY_THROW(cascade.Execute("CEMPLOT", "UDA1", "Red", "Pink"));
  }
  clerk.Close();
  EXPECT_EQ(Colours(), (Texts{"Red", "Red", "Blue"}));
}

}  // namespace
}  // namespace cem
