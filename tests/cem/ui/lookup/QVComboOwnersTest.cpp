/*
 * Checks how contacts are offered, chosen, added and refused as owners in a grid column, a combo
 * and the type-ahead lists of the filter dialogs. The number of contacts decides whether a list is
 * loaded at once, when it opens or while typing. A name that belongs to nobody leads through a
 * prompt and a record dialog to a new contact, whose data then fills the grid row. The dialogs are
 * replaced by objects that answer from preset values and record what they were asked.
 */
#include "cem/ui/lookup/QVComboOwners.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/LookupSeeds.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "cem/rules/ZINNameAddressWrapper.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVNewPersonEntry.h"
#include "cem/ui/lookup/QvOwnersComboList.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

// Compared in full both with the message shown on leaving the combo and with the exception text,
// so the line breaks count too.
constexpr const char* kOwnerNotValid =
    "The Owner name you entered is not valid.\r\rPlease enter or select an owner name from the "
    "drop down list.";

// The record dialog of the workspace, answered by the test.
class FakeNewPersonEntry : public INewPersonEntry {
 public:
  bool confirm = true;
  // Empty means that the user cancelled the dialog; a test sets it to play a user who fills in the
  // form.
  std::optional<TNewPersonData> data;
  // Both logs join their two arguments with a bar, so one string comparison covers the caption and
  // the name together.
  std::vector<std::string> prompts;
  std::vector<std::string> dialogs;
  bool ConfirmNewName(const std::string& add_type, const std::string& task_name) override {
    prompts.push_back(add_type + "|" + task_name);
    return confirm;
  }
  std::optional<TNewPersonData> EnterNewPerson(const std::string& caption,
                                               const std::string& name_to_add) override {
    dialogs.push_back(caption + "|" + name_to_add);
    return data;
  }
};

// The owners grid of the graves workspace: "Owner Name", "Address", "City,
// ST", "ZipCode", "Deed #", "Phone Nbr", "Mobile Nbr", "Fax Nbr", "A",
// "Assign", "ID", data, original id.
struct OwnersGrid {
  QTableView view;
  QStandardItemModel model{1, 13};
  zin::GridComboColumn* column;
  OwnersGrid() : column(nullptr) {
    view.setModel(&model);
    // Built only after the view has its model. The row is then made current, as choosing or adding
    // an owner writes into the grid's row.
    column = new zin::GridComboColumn(&view, 0);
    view.setCurrentIndex(model.index(0, 0));
  }
  std::string Cell(int column_index) const {
    return model.data(model.index(0, column_index)).toString().toStdString();
  }
  // Opens the owner cell's editor and lets its list open.
  QComboBox* Edit() {
    // Opening the editor may leave work in the event queue, so the queue is run before the combo
    // is looked up. The result is null if no editor opened.
    view.edit(model.index(0, 0));
    QApplication::processEvents();
    return view.findChild<QComboBox*>();
  }
};

// Leaves out the add entry, so that the result can be compared directly with the number of seeded
// contacts.
int ContactRows(const rtl::TStringList& items) {
  int rows = 0;
  for (int i = 0; i < items.Count(); ++i) rows += items[i] != "<Add New>" ? 1 : 0;
  return rows;
}

class QVComboOwnersTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    UseContactEntryClasses();
    const std::string path = Database().Folder() + "/nameaddr.ini";
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the parser settings are loaded from it.
    std::ofstream(path) << "[Suffix]\nJR=1\n";
    // Parsers left from another test are dropped before this test's settings are loaded.
    ReleaseNameAdrsParsers();
    LoadParserINICache(path);
    entry_ = std::make_shared<FakeNewPersonEntry>();
    // The fixture keeps its own pointer to the installed object, through which a test sets the
    // answers and reads the logs.
    InstallNewPersonEntry(entry_);
    ComboOwners().ResetRecordCount();
  }
  void TearDown() override {
    InstallNewPersonEntry(nullptr);
    // The count is kept in the shared owner list; 250 contacts from one test would change how the
    // next one fills its grid.
    ComboOwners().ResetRecordCount();
    ReleaseNameAdrsParsers();
    LookupStoreTest::TearDown();
  }

  std::shared_ptr<FakeNewPersonEntry> entry_;
  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(QVComboOwnersTest, BelowTwoHundredContactsTheGridLoadsThemAllAtOnce) {
  Database().RunSql(lookup_seeds::Contacts(199));
  OpenStore();
  OwnersGrid grid;
  ComboOwners().Configure(grid.column);
  EXPECT_EQ(ComboOwners().RecordCount(), 199);
  // 199 is the largest number that still loads at once; the next test covers the other side of the
  // limit.
  EXPECT_EQ(ContactRows(grid.column->Items()), 199);
  EXPECT_EQ(grid.column->Items()[0], "<Add New>");
  EXPECT_EQ(grid.column->DropDownWidth(), 500);
}

TEST_F(QVComboOwnersTest, FromTwoHundredContactsTheGridStartsEmptyAndFillsWhenItsListOpens) {
  Database().RunSql(lookup_seeds::Contacts(250));
  OpenStore();
  OwnersGrid grid;
  grid.view.resize(600, 200);
  ASSERT_TRUE(zin::uitest::ShowActive(grid.view));
  ComboOwners().Configure(grid.column);
  // Configure leaves the column empty here, and the rows are read only when the cell's editor
  // opens its list.
  EXPECT_EQ(grid.column->Items().Count(), 0);
  QComboBox* editor = grid.Edit();
  ASSERT_NE(editor, nullptr);
  // Opening the list reads 200 of the 250 contacts. With the add entry in front, the editor holds
  // 201 rows.
  EXPECT_EQ(ContactRows(grid.column->Items()), 200);
  EXPECT_EQ(editor->count(), 201);
  EXPECT_EQ(editor->itemText(0).toStdString(), "<Add New>");
  EXPECT_EQ(editor->itemData(1, Qt::UserRole).toInt(), 101);
  editor->hidePopup();
}

TEST_F(QVComboOwnersTest, ChoosingAnOwnerFillsTheRowFromTheContact) {
  Database().RunSql(lookup_seeds::kGraves);
  OpenStore();
  OwnersGrid grid;
  ASSERT_TRUE(zin::uitest::ShowActive(grid.view));
  ComboOwners().Configure(grid.column);
  QComboBox* editor = grid.Edit();
  ASSERT_NE(editor, nullptr);
  const int baker = editor->findText("Baker, Ann");
  ASSERT_GE(baker, 0);
  editor->setCurrentIndex(baker);
  // Qt emits activated only when a user chooses an entry, not for setCurrentIndex, so the test
  // sends the signal itself.
  emit editor->activated(baker);
  EXPECT_EQ(grid.Cell(1), "1 Elm St");
  // Column 10 holds the contact's id, so the row is tied to the record and not just to the shown
  // name.
  EXPECT_EQ(grid.Cell(10), "1");
}

TEST_F(QVComboOwnersTest, ATypedOwnerWhoIsNoOneIsAddedThroughTheRecordDialog) {
  Database().RunSql(lookup_seeds::kGraves);
  OpenStore();
  OwnersGrid grid;
  ASSERT_TRUE(zin::uitest::ShowActive(grid.view));
  ComboOwners().Configure(grid.column);
  TNewPersonData data;
  data.Values.Add("EDTLASTNAME=Fisher");
  data.Values.Add("EDTFIRSTNAME=Eve");
  data.Values.Add("EDTADDRESS1=9 Oak Rd");
  data.Values.Add("CKBISARESIDENT=True");
  entry_->data = data;

  std::string display = "Eve Fisher";
  std::string error_text;
  bool error = false;
  // Opens the owner cell first, as a user would, before the typed name is validated.
  grid.Edit();
  ComboOwners().DoOnValidateEvent(display, error_text, error);
  EXPECT_FALSE(error);
  EXPECT_EQ(entry_->prompts, (std::vector<std::string>{"Owner|Manage Address Book"}));
  EXPECT_EQ(entry_->dialogs, (std::vector<std::string>{"New Owner Record|Eve Fisher"}));
  // The contact is looked up in the store by the sort name the list remembers, which shows that it
  // was added there and not only written into the grid.
  const TCEMContact* added = TCEMContact::FindBySortName(Store(), ComboOwners().NewlyEnteredName());
  ASSERT_NE(added, nullptr);
  EXPECT_GT(added->GetContactId(), 0);
  EXPECT_TRUE(added->GetIsAResident());
  EXPECT_EQ(grid.Cell(1), "9 Oak Rd");
  EXPECT_EQ(grid.Cell(10), std::to_string(added->GetContactId()));

  // The same name again finds the person just added; no dialog opens.
  grid.model.setData(grid.model.index(0, 1), QString());
  ComboOwners().DoOnValidateEvent(display, error_text, error);
  EXPECT_EQ(entry_->dialogs.size(), 1u);
  EXPECT_EQ(grid.Cell(1), "9 Oak Rd");

  // A cancelled dialog adds nobody and aborts silently.
  entry_->data.reset();
  std::string other = "Gus Hall";
  EXPECT_THROW(ComboOwners().DoOnValidateEvent(other, error_text, error), rtl::EAbort);
}

TEST_F(QVComboOwnersTest, AnUnknownOwnerTypedIntoTheValidatingComboIsRefused) {
  Database().RunSql(lookup_seeds::kGraves);
  OpenStore();
  QWidget form;
  auto* combo = new zin::TIncCombo(&form);
  auto* next = new QLineEdit(&form);
  ComboOwners().Configure(combo);
  EXPECT_EQ(combo->Items().Count(), 3);  // the add entry and two contacts
  // Configure also attaches the check that runs when the combo is left, which the rest of this
  // test exercises.
  EXPECT_EQ(combo->ZinComboValidate(), &ComboValidateContacts());
  // Closing an open list runs the add check instead of the exit check: type
  // without the list.
  combo->SetAutoDropDown(zin::TAutoDropDown::adNever);
  ASSERT_TRUE(zin::uitest::ShowActive(form));
  combo->setFocus();
  // The name of an existing contact written another way is no new owner
  // and no entry of the list either.
  QTest::keyClicks(combo, "Ann Baker");
  // Moving the focus away starts the exit check. This is why the form had to be shown and active
  // before.
  next->setFocus();
  EXPECT_EQ(dialogs_->LastText(), kOwnerNotValid);
  // A refused name is removed from the combo, so it cannot be taken for a chosen owner.
  EXPECT_EQ(combo->text(), "");

  // A cached contact's exact sort name is valid though not in the list.
  zin::TIncCombo plain;
  EXPECT_TRUE(ComboValidateContacts().IsValidValue(&plain, "Baker, Ann"));
  // The comparison is exact, including letter case, unlike the type-ahead search, which finds
  // names typed in small letters.
  EXPECT_FALSE(ComboValidateContacts().IsValidValue(&plain, "baker, ann"));
  plain.SetTextLow("Nobody");
  try {
    // Called directly, the check throws; on leaving the combo, the same text arrived through the
    // dialog service.
    ComboValidateContacts().Validate(&plain, "Nobody");
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), kOwnerNotValid);
  }
}

TEST_F(QVComboOwnersTest, FromAHundredContactsTheComboReadsWhileTyping) {
  Database().RunSql(lookup_seeds::Contacts(120));
  OpenStore();
  zin::TIncCombo combo;
  ComboOwners().Configure(&combo);
  // 120 contacts would still load at once in the grid, whose limit is 200, but the combo already
  // changes to type-ahead at 100.
  EXPECT_EQ(combo.Items().Count(), 0);
  EXPECT_NE(combo.ZinComboList(), nullptr);
  rtl::TStringList list;
  combo.ZinComboList()->FillList(&combo, list, "smi");
  EXPECT_EQ(list.Count(), 121);  // the add entry (Tag 1) and 120 Smiths
  // The add entry has no contact behind it and carries the key -1.
  EXPECT_EQ(combo.KeyValues()[0], "-1");
}

TEST_F(QVComboOwnersTest, TheFilterDialogsListAnOwnerOfSeveralDeedsOnce) {
  Database().RunSql(lookup_seeds::kGraves);
  Database().RunSql(
      "insert into CEMDEED (DEEDCEMCODE, DEEDNBR) values ('MN', 'D2');"
      "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (1, 'MN', "
      "'D2', 'Y');");
  // Contact 1 now owns two deeds, so a plain join of contacts and deeds would list the name twice.
  OpenStore();
  zin::TIncCombo combo;
  rtl::TStringList list;
  ComboListQvOwners().FillList(&combo, list, "bak");
  // One row holds name, address, city and state, separated by semicolons.
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Baker, Ann;1 Elm St;Salem;OR"}));
  ComboListQvOwners().FillList(&combo, list, "dunn");  // a contact who owns nothing
  EXPECT_EQ(list.Count(), 0);
  // The contact list does not ask for a deed, so it finds someone whom the owner list leaves out.
  ComboListQvContacts().FillList(&combo, list, "du");
  EXPECT_EQ(list.Count(), 1);
  // An apostrophe and a comma in the typed text lead to an empty list and not to an error.
  ComboListQvContacts().FillList(&combo, list, "o'b, x");
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace cem
