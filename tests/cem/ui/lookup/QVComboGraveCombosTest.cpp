/*
 * Runs the grave level, grave and cemetery lists against a small seeded database and checks what
 * they put into combos, a grid column and a plain Qt box. The lists are reached through accessor
 * functions and keep state between calls, so the fixture resets that state around each test. The
 * tests pin down when a list is read again, when a combo is filled whole or only while typing, and
 * how typed graves are checked.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <string>
#include <vector>

#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/LookupSeeds.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVComboCemCf.h"
#include "cem/ui/lookup/QVComboCemPlot.h"
#include "cem/ui/lookup/QVComboGraveLevels.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinGridComboColumn.h"

namespace cem {
namespace {

class QVComboGraveCombosTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    UseEntryClass(kCemplotTable, TCEMPlt::StaticClassInfo());
    Database().RunSql(lookup_seeds::kGraves);
    OpenStore();
    // The grave list outlives the fixture. A count kept from another test would choose the wrong
    // way of filling the combo.
    ComboCemPlot().ResetRecordCount();
    // The typed null stands for no combo: the call only concerns what the list itself remembers,
    // so that a test does not start from a cemetery read in another store.
    ComboGraveLevels().Reload(static_cast<zin::TCustomIncCombo*>(nullptr));
  }
  void TearDown() override {
    // One test leaves a count of 101 behind, which must not reach a test that expects 6.
    ComboCemPlot().ResetRecordCount();
    LookupStoreTest::TearDown();
  }
};

TEST_F(QVComboGraveCombosTest, GraveLevelBoxesShareTheLastCemeteryRead) {
  zin::TIncCombo first;
  zin::TIncCombo second;
  ComboGraveLevels().Configure(&first, "MN", 0);
  EXPECT_EQ(ComboGraveLevels().GraveLevel(), 2);
  // The levels come in numeric order; sorted as text, "12" would stand before "7".
  EXPECT_EQ(first.Items().ToVector(), (std::vector<std::string>{"7", "12"}));
  EXPECT_EQ(first.KeyValues().ToVector(), first.Items().ToVector());
  EXPECT_EQ(first.Style(), zin::TComboStyle::csIncSearchEdit);
  // The same cemetery again: the list is not read again.
  ComboGraveLevels().Configure(&second, "MN", 2);
  // Configure fills a combo only when it reads the cemetery. A second combo for the same one stays
  // empty until Reload copies the remembered list into it.
  EXPECT_EQ(second.Items().Count(), 0);
  ComboGraveLevels().Reload(&second);
  EXPECT_EQ(second.Items().ToVector(), first.Items().ToVector());
  zin::TIncCombo ending;
  ComboGraveLevels().ConfigureFrom(&first, &ending);
  EXPECT_EQ(ending.KeyValues().ToVector(), first.Items().ToVector());
  ComboGraveLevels().Configure(&first, "ES", 3);
  EXPECT_EQ(first.Items().ToVector(), (std::vector<std::string>{"1"}));
}

TEST_F(QVComboGraveCombosTest, FewGravesLoadWholeIntoTheComboAndTheGridKeepsToAContact) {
  zin::TIncCombo combo;
  ComboCemPlot().Configure(&combo);
  // The count covers all six seeded graves, while the combo lists five names, so the two numbers
  // need not agree.
  EXPECT_EQ(ComboCemPlot().RecordCount(), 6);
  EXPECT_EQ(combo.ZinComboList(), nullptr);
  EXPECT_EQ(
      combo.Items().ToVector(),
      (std::vector<std::string>{"EAST-1-1", "MAIN-12-1", "MAIN-12-2", "MAIN-12-3", "MAIN-7-1"}));

  QTableView view;
  QStandardItemModel model(1, 2);
  view.setModel(&model);
  auto* column = new zin::GridComboColumn(&view, 0);
  ComboCemPlot().Configure(column, 1);
  // Configured for contact 1, the column offers two graves and not the five of the combo above.
  EXPECT_EQ(column->Items().ToVector(), (std::vector<std::string>{"MAIN-12-1", "MAIN-12-2"}));
  std::string error_text;
  EXPECT_FALSE(column->ValidateValue("MAIN-99-1", error_text));
  EXPECT_EQ(error_text, "Please enter a valid grave from the drop down.");
  // This grave is missing from the column's own list, yet ValidateGrave accepts it and rewrites
  // the typed text in the stored spelling.
  std::string typed = "main-12-3";
  bool error = false;
  ComboCemPlot().ValidateGrave(typed, error_text, error);
  EXPECT_FALSE(error);
  EXPECT_EQ(typed, "MAIN-12-3");
}

TEST_F(QVComboGraveCombosTest, AHundredGravesSwitchTheComboToReadingWhileTyping) {
  // The block contains semicolons, so the script switches its terminator to ^ first. The loop adds
  // numbers 100 to 194, which is 95 graves.
  Database().RunSql(
      "set term ^ ;\nexecute block as declare i integer = 100; begin while (i < 195) do begin "
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID) values ('ES', "
      "'EAST', '0000000000002', lpad(cast(:i as varchar(13)), 13, '0'), '0000000000000', "
      "'0000000000000', :i); i = i + 1; end end^\nset term ; ^\n");
  zin::TIncCombo combo;
  ComboCemPlot().Configure(&combo);
  // 6 seeded and 95 added graves make 101. They were added after the store was opened and still
  // count, because Configure does the counting.
  EXPECT_EQ(ComboCemPlot().RecordCount(), 101);
  EXPECT_EQ(combo.Items().Count(), 0);
  ASSERT_NE(combo.ZinComboList(), nullptr);
  rtl::TStringList list;
  combo.ZinComboList()->FillList(&combo, list, "main-12-");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"MAIN-12-1", "MAIN-12-2", "MAIN-12-3"}));
  // Filling the list while typing also sets the combo's key values, row for row with the names.
  EXPECT_EQ(combo.KeyValues().ToVector(), list.ToVector());
}

TEST_F(QVComboGraveCombosTest, CemeteryComboChoosesThePrimaryCemetery) {
  zin::TIncCombo combo;
  ComboCemCfPrimary().Configure(&combo, false, 300);
  EXPECT_EQ(combo.Items().ToVector(), (std::vector<std::string>{"East Field", "Main Cemetery"}));
  EXPECT_EQ(combo.Values().ToVector(), (std::vector<std::string>{"EAST", "MAIN"}));
  // The key is a third value beside the shown name and the short name: "Main Cemetery", "MAIN" and
  // "MN" belong to one row.
  EXPECT_EQ(combo.KeyValue(), "MN");
  EXPECT_EQ(combo.DropDownOptions().Width, 300);
  zin::TIncCombo plain;
  ComboCemCf().Configure(&plain, false, 150);
  // Only the primary variant preselects a cemetery; the plain one leaves the combo without a
  // choice.
  EXPECT_EQ(plain.ItemIndex(), -1);

  QComboBox box;
  ComboCemCfPrimary().Configure(&box, false);
  EXPECT_EQ(box.count(), 2);
  EXPECT_EQ(box.currentText(), "Main Cemetery");
}

}  // namespace
}  // namespace cem
