/*
 * Checks the occupants filter dialog: how entries on its pages become search criteria, when it
 * warns about slow genealogy searches, and how its owner search modes exclude each other. The
 * fixture adds one cemetery and opens the store, and each test builds forms on that store and
 * works the controls by object name. Criteria come back through FillOutputOptions, while warnings
 * are caught by the recording dialogs.
 */
#include "cem/ui/filters/QVOccupantsFilterFrm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

class QVOccupantsFilterFrmTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, ISPRIMARYCEMETERY, ISACTIVE) "
        "values ('OAK', 'Oak Hill', 'OAKHILL', 'Section', 'N', 'Y');");
    OpenStore();
  }
  static QLineEdit* Edit(QWidget& form, const char* name) {
    auto* edit = form.findChild<QLineEdit*>(name);
    EXPECT_NE(edit, nullptr) << name;
    return edit;
  }

  zin::ScopedRecordingDialogs dialogs;
  zin::uitest::ScopedOptions options;
};

TEST_F(QVOccupantsFilterFrmTest, TheCriteriaFollowThePages) {
  TQVOccupantsFilterForm form(nullptr, &Store());
  TOccInputOptions input;
  input.TableAlias = " ";
  form.ApplyInputOptions(input);
  auto* cem = form.findChild<TQVCemeteryRangeFilterFrame*>("frameCem");
  cem->findChild<QRadioButton*>("rbSelectedCem")->click();
  cem->CemList()->item(0)->setSelected(true);
  // The selection was made in code and raises no click, so the handler that reads it is called
  // directly.
  cem->lbCemClick();
  auto* pages = form.findChild<QTabWidget*>("pgcFilter");
  // A birth date range typed on the first page, changed on the genealogy page.
  Edit(form, "edtBeginDob")->setText("01/01/1900");
  Edit(form, "edtEndDob")->setText("12/31/1910");
  // Changing the page carries the dates over to the fields of the genealogy page. The end date is
  // then overtyped there, so the criteria must hold 1900 from the first page and 1920, not 1910,
  // from the second.
  pages->setCurrentWidget(form.findChild<QWidget*>("tbsPersHistory"));
  Edit(form, "edtEndBirthDate")->setText("12/31/1920");
  // The address book is read only when the caller shows it.
  form.findChild<zin::TIncCombo*>("cmbOwnerName")->setText("Nobody");

  TOccOutputOptions output;
  form.FillOutputOptions(output);
  const TQVMOWSearchCriteria& c = output.SearchCriteria;
  EXPECT_EQ(c.CemRangeSQL, " (OccCemCode = 'OAK')");
  EXPECT_EQ(c.BeginOccDob, rtl::EncodeDate(1900, 1, 1));
  EXPECT_EQ(c.EndOccDob, rtl::EncodeDate(1920, 12, 31));
  // An untouched zip code yields its blank input mask, not an empty text: five blanks, the dash
  // and four blanks.
  EXPECT_EQ(c.FormerZipCode, "     -    ");
  EXPECT_EQ(c.SearchType, TQVSearchType::stStartsWith);
  // ShowAddressBookTab is off for this form, so the name typed into the owner box does not reach
  // the criteria.
  EXPECT_EQ(c.OwnerName, "");
  EXPECT_EQ(output.OrderFields, "OccLName_Upper, OccFName_Upper");
  EXPECT_EQ(output.UDFLabels.Count(), 24);

  TQVOccupantsFilterForm with_owners(nullptr, &Store());
  input.ShowAddressBookTab = true;
  with_owners.ApplyInputOptions(input);
  with_owners.findChild<zin::TIncCombo*>("cmbOwnerName")->setText("Nobody");
  with_owners.findChild<zin::TIncCombo*>("cbCareTakers")->setText("Nobody");
  with_owners.FillOutputOptions(output);
  EXPECT_EQ(output.SearchCriteria.OwnerName, "Nobody");
  // A name that matches no record keeps its text in OwnerName, and its id is -1.
  EXPECT_EQ(output.SearchCriteria.OwnerContactID, -1);
  EXPECT_EQ(output.SearchCriteria.IntPartyID, -1);
}

TEST_F(QVOccupantsFilterFrmTest, SlowGenealogySearchesAskFirst) {
  TQVOccupantsFilterForm form(nullptr, &Store());
  auto* ok = form.findChild<QPushButton*>("btnOK");
  // An empty form sets off no warning; this separates the question below from the act of pressing
  // OK.
  ok->click();
  EXPECT_EQ(form.ModalResult(), zin::mrOk);
  EXPECT_EQ(dialogs->Count(), 0);

  form.SetModalResult(zin::mrNone);
  Edit(form, "edtChildren")->setText("Ann");
  Edit(form, "edtRelatives")->setText("Bob");
  // The answer is queued before the click, because the question is raised and answered while the
  // click is being handled.
  dialogs->Answer(zin::mrNo);
  ok->click();
  EXPECT_NE(form.ModalResult(), zin::mrOk);
  // One question covers both fields, naming them in a comma-separated list.
  EXPECT_EQ(dialogs->LastText(),
            "Doing a search on the following: children,relatives \r\nmay be slow.  Do you wish "
            "to continue?");
}

TEST_F(QVOccupantsFilterFrmTest, OwnerSearchModesLockEachOther) {
  TQVOccupantsFilterForm form(nullptr, &Store());
  auto* owner = form.findChild<zin::TIncCombo*>("cmbOwnerName");
  auto* deed = Edit(form, "edtOwnerDeedNumber");
  // A new form starts in the name mode, with the deed number locked.
  EXPECT_TRUE(deed->isReadOnly());
  owner->setText("Smith");
  // Switching the mode empties the name box as well as locking it, so a name typed earlier cannot
  // stay behind in a field the user can no longer edit.
  form.findChild<QRadioButton*>("rbOwnerDeed")->click();
  EXPECT_TRUE(owner->text().isEmpty());
  EXPECT_TRUE(owner->ReadOnly());
  EXPECT_FALSE(deed->isReadOnly());
}

}  // namespace
}  // namespace cem
