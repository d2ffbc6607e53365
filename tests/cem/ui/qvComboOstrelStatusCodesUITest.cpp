/*
 * Checks the status code lookup on two kinds of control: a search combo that pairs codes with
 * keys, and a plain combo box that validates its text when focus leaves it. Both read the same two
 * rows, which the fixture inserts before the store is opened.
 */
#include "cem/ui/lookup/qvComboOstrelStatusCodesUI.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

class qvComboOstrelStatusCodesUITest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // The rows go in as 8, then 7, so the expected order of Interred before Reserved cannot come
    // from insertion order.
    Database().RunSql(
        "insert into QV_OSTREL_STATUS_CODES (QV_OSTREL_STATUS_CODES_ID, STATUS_CODE) values (8, "
        "'Reserved');"
        "insert into QV_OSTREL_STATUS_CODES (QV_OSTREL_STATUS_CODES_ID, STATUS_CODE) values (7, "
        "'Interred');");
    OpenStore();
  }
};

TEST_F(qvComboOstrelStatusCodesUITest, ListBoxComboListsEveryCodeOnceWithItsKey) {
  zin::TIncCombo combo;
  ConfigureOstrelStatusCodes(&combo);
  // Reloading after Configure must replace the items; appending would list codes twice.
  ReloadOstrelStatusCodes(&combo);
  EXPECT_EQ(combo.Items().ToVector(), (std::vector<std::string>{"Interred", "Reserved"}));
  EXPECT_EQ(combo.KeyValues().ToVector(), (std::vector<std::string>{"7", "8"}));
  EXPECT_EQ(combo.Style(), zin::TComboStyle::csIncSearch);
  EXPECT_TRUE(combo.CanBeBlank());
  EXPECT_TRUE(combo.Sorted());
  EXPECT_EQ(combo.DropDownOptions().ColWidths, "30");
  EXPECT_EQ(combo.DropDownOptions().Width, 50);
  combo.SetKeyValue("8");
  EXPECT_EQ(combo.text(), "Reserved");
}

TEST_F(qvComboOstrelStatusCodesUITest, GridComboRefusesATextThatIsNoCodeOnExit) {
  zin::ScopedRecordingDialogs dialogs;
  QWidget form;
  auto* box = new QComboBox(&form);
  auto* next = new QLineEdit(&form);
  ConfigureOstrelStatusCodes(box);
  // The second Configure is deliberate: the box must still hold two items, and the refused text
  // below must raise one dialog, not two.
  ConfigureOstrelStatusCodes(box);
  ASSERT_EQ(box->count(), 2);
  ASSERT_TRUE(zin::uitest::ShowActive(form));
  box->setFocus();
  box->setEditText("Buried");
  // Moving the focus triggers the check, which is why the form has a second control and must be
  // the active window.
  next->setFocus();
  EXPECT_EQ(dialogs->LastText(), zin::kNotAValidRecordMessage);
  EXPECT_EQ(box->currentText(), "");

  box->setFocus();
  box->setEditText("Interred");
  next->setFocus();
  EXPECT_EQ(dialogs->Count(), 1);
  EXPECT_EQ(box->currentText(), "Interred");
}

}  // namespace
}  // namespace cem
