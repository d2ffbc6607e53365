/*
 * Drives the quick entry form for a new contact, first directly and then through the functions
 * that open it modally. The direct tests fill the controls and call FormCloseQuery, which trims
 * the entries, checks for duplicates and for required or recommended fields, and tells whether the
 * form may close. The modal tests install a runner that fills the form and clicks OK, then read
 * the entries and notes handed back, and the last one saves them as a contact. Option rows are
 * changed by SQL, so tests clear the store's models where a form must see the new values. The
 * alert rules, the name parsers and the dialog runners are shared by the whole process and are
 * reset around each test.
 */
#include "cem/ui/people/QVOwnerOccNewRecordFrm.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/rules/ZINNameAddressWrapper.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVNewPersonEntry.h"
#include "cem/ui/notes/NotesGridView.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinAlertDlg.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

namespace cem {
namespace {

using zin::uitest::Child;

// The rule goes straight into the shared list, so the upper case name is filled in by hand, as in
// "Uda1" and "UDA1". Choice "y" makes a field required and "a" recommended. The view number is one
// more than the index of the tab to show: view 3 leads to tab 2.
void QuickEntryRule(const char* property, const char* choice, int view) {
  TQVReqAlert alert;
  alert.FObjectID = TQVOwnerOccNewRecordForm::kContactObjectId;
  alert.FPropertyName = property;
  alert.FPropertyNameUpper = rtl::UpperCase(property);
  alert.FRequiredChoice = choice;
  alert.FViewNumber = view;
  QVReqAlerts().Add(alert);
}

// setText does not emit editingFinished, so a test that needs what happens on leaving an edit has
// to emit that signal itself.
void QuickEntryType(QWidget& form, const char* name, const char* text) {
  Child<QLineEdit>(form, name).setText(QString::fromUtf8(text));
}

// A fresh database with one contact, Bob Baker of 1 Elm St, Springfield IL
// 62701, and the name parser's suffix list.
class QVOwnerOccNewRecordFrmTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, ADDRESS1, CITY, STATE, "
        "ZIPCODE) values (1, 'Baker', 'Bob', '1 Elm St', 'Springfield', 'IL', '62701');");
    const std::string path = Database().Folder() + "/nameaddr-quick.ini";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // parser cache reads it. The JR entry is what lets "Jr" be split off as a suffix.
    std::ofstream(path) << "[Suffix]\nJR=1\n";
    // Parsers kept from an earlier test are dropped before the new suffix list is loaded.
    ReleaseNameAdrsParsers();
    LoadParserINICache(path);
    QVReqAlerts().Clear();
    UseContactEntryClasses();
    OpenStore();
  }
  void TearDown() override {
    // The runners refer to locals of the test body, so they are removed here, which also happens
    // when an ASSERT ended the test early.
    zin::SetModalFormRunner(nullptr);
    zin::SetAlertDialogRunner(nullptr);
    // The first notes grid sets the program's delete question.
    zin::SetGridDeleteConfirmation(delete_confirmation_);
    QVReqAlerts().Clear();
    ReleaseNameAdrsParsers();
    LookupStoreTest::TearDown();
  }

  // A store without a contact cache counts as 0. The tests compare this number before and after a
  // check to see that the row built for the check is gone again.
  int CachedContacts() {
    TQvContacts* cache = QvContactsCache(Store());
    return cache != nullptr ? cache->Count() : 0;
  }
  // A step of 0 reads the generator without advancing it, so looking at the number does not
  // disturb the count of ids drawn.
  int NextContactId() { return Store().GenID("qv_contact_ids", 0); }

  // Read while the fixture is built, before a form with a notes grid can change it.
  const std::string delete_confirmation_ = zin::GridDeleteConfirmation();
  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(QVOwnerOccNewRecordFrmTest, TheTypedNameIsSplitAndTheDefaultAddressPrefilled) {
  struct Case {
    const char* typed;
    bool default_address;
    const char* last;
    const char* first;
    const char* suffix;
    const char* city;
  };
  // In the second case "Jr" goes to the suffix, "Public" to the last name, and "John Q" stays
  // together as the first name. The empty name must leave all the name fields empty.
  const Case cases[] = {
      {"", false, "", "", "", ""},  // "<Add New>"
      {"John Q Public Jr", false, "Public", "John Q", "Jr", ""},
      {"Ann Lee", true, "Lee", "Ann", "", "Millbrook"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // City, state and ZIP code are written in each case and only the flag changes, so an empty
    // city shows that the flag was obeyed and not that there was nothing to fill in.
    Database().RunSql(std::string("update QV_OPTIONS set DEFAULT_ADDRESSYN = '") +
                      (c.default_address ? "y" : "n") +
                      "', DEFAULT_CITY = 'Millbrook', DEFAULT_STATE = 'NY', "
                      "DEFAULT_ZIPCODE = '12545';");
    // The row was changed behind the store's back. Without this the form could still see the
    // options of the previous case.
    Store().ClearModels();
    TQVOwnerOccNewRecordForm form;
    TNewOwnerOptions options;
    options.SetNameToAdd(c.typed);
    form.LoadOwnerOptions(options);
    EXPECT_EQ(Child<QLineEdit>(form, "edtLastName").text().toStdString(), c.last);
    EXPECT_EQ(Child<QLineEdit>(form, "edtFirstName").text().toStdString(), c.first);
    EXPECT_EQ(Child<QLineEdit>(form, "edtSuffix").text().toStdString(), c.suffix);
    EXPECT_EQ(Child<QLineEdit>(form, "edtCity").text().toStdString(), c.city);
    EXPECT_EQ(Child<QLineEdit>(form, "edtZipCode").text().toStdString(),
              c.default_address ? "12545" : "");
  }
}

TEST_F(QVOwnerOccNewRecordFrmTest, SocialSecurityIsNeverAskedAndTheEstimateFollowsItsDate) {
  TQVOwnerOccNewRecordForm form;
  // isVisible is true only for a child of a window that is shown, so the form must really be on
  // screen for the checks below to mean anything.
  ASSERT_TRUE(zin::uitest::ShowActive(form));
  EXPECT_FALSE(Child<QLineEdit>(form, "edtSsn").isVisible());
  EXPECT_FALSE(Child<QLabel>(form, "lblSsn").isVisible());
  EXPECT_TRUE(Child<zin::TTestZinCheckBoxv3>(form, "ckbIsDeceased").isVisible());
  auto& birth = Child<zin::TZINCalendarEdit>(form, "edtBirthDate");
  auto& estimate = Child<zin::TTestZinCheckBoxv3>(form, "ckbEstDateOfBirth");
  birth.setText("3/14/1948");
  estimate.setChecked(true);
  // The box is ticked while a date is present, so only emptying the date can have cleared it.
  birth.setText("");
  EXPECT_FALSE(estimate.isChecked()) << "no estimate without a date";
}

TEST_F(QVOwnerOccNewRecordFrmTest, LeavingANameEditRecasesTheNameByTheOptions) {
  Database().RunSql("update QV_OPTIONS set AUTO_CORRECT_CASE = 'u';");
  Store().ClearModels();
  TQVOwnerOccNewRecordForm form;
  QuickEntryType(form, "edtLastName", "smith");
  QuickEntryType(form, "edtFirstName", "ann");
  // Only the first name edit is left, yet the last name is expected in upper case too: leaving one
  // name edit recases the whole name.
  emit Child<QLineEdit>(form, "edtFirstName").editingFinished();
  EXPECT_EQ(Child<QLineEdit>(form, "edtLastName").text(), "SMITH");
  EXPECT_EQ(Child<QLineEdit>(form, "edtFirstName").text(), "ANN");
}

TEST_F(QVOwnerOccNewRecordFrmTest, AKnownNameAndAddressIsRefusedButTheSameNameElsewhereIsNot) {
  Database().RunSql("update QV_CONTACT_SETTINGS set ALLOWDUPLICATECONTACTSYN = 'n';");
  TQVOwnerOccNewRecordForm form;
  // The lower case letter and the trailing space differ from the stored "Baker", so the comparison
  // has to ignore case and the entry has to be trimmed first.
  QuickEntryType(form, "edtLastName", "baker ");
  QuickEntryType(form, "edtFirstName", "Bob");
  QuickEntryType(form, "edtAddress1", "1 Elm St");
  QuickEntryType(form, "edtCity", "Springfield");
  QuickEntryType(form, "edtState", "IL");
  QuickEntryType(form, "edtZipCode", "62701");
  // Both baselines are taken after the form exists and right before the check, so the differences
  // below come from FormCloseQuery alone.
  const int contacts_before = CachedContacts();
  const int next_id = NextContactId();

  EXPECT_FALSE(form.FormCloseQuery());
  ASSERT_EQ(dialogs_->Count(), 1);
  EXPECT_EQ(dialogs_->LastText(), TQVOwnerOccNewRecordForm::kDuplicateWarning);
  EXPECT_EQ(Child<QLineEdit>(form, "edtLastName").text(), "baker") << "entries are trimmed";
  EXPECT_EQ(CachedContacts(), contacts_before) << "the checked row leaves the store";
  EXPECT_EQ(NextContactId(), next_id + 1) << "each check draws one contact id";

  // Only the street changes. The count of dialogs staying at 1 shows that the second check passed
  // without a warning.
  QuickEntryType(form, "edtAddress1", "9 Oak Ave");
  EXPECT_TRUE(form.FormCloseQuery());
  EXPECT_EQ(dialogs_->Count(), 1);

  QuickEntryType(form, "edtAddress1", "1 Elm St");
  // The address is the duplicate again and the form is the same one, so only the changed setting
  // can turn the refusal into acceptance.
  Database().RunSql("update QV_CONTACT_SETTINGS set ALLOWDUPLICATECONTACTSYN = 'y';");
  EXPECT_TRUE(form.FormCloseQuery()) << "the organisation allows duplicates";
}

TEST_F(QVOwnerOccNewRecordFrmTest, MissingRequiredFieldsRaiseAndShowTheirPage) {
  QuickEntryRule("Uda1", "y", 3);
  // This rule is met by the address typed below. It shows that a filled required field raises
  // nothing and that the missing one is the one reported.
  QuickEntryRule("Address1", "y", 1);
  TQVOwnerOccNewRecordForm form;
  QuickEntryType(form, "edtLastName", "Carter");
  QuickEntryType(form, "edtAddress1", "5 Pine Rd");
  auto& pages = Child<QTabWidget>(form, "pgcOwners");
  // Starts on another page than the one expected, so that the switch to index 2 can be seen.
  pages.setCurrentIndex(3);
  const int contacts_before = CachedContacts();

  try {
    form.FormCloseQuery();
    FAIL() << "the missing user field was accepted";
  } catch (const zin::EZinSimpleOrDetailException& e) {
    EXPECT_EQ(rtl::Trim(e.what()), "Required information on the UDFs tab has not been entered.");
  }
  EXPECT_EQ(pages.currentIndex(), 2);
  // The check leaves by an exception here, and the row it worked on must still be taken out of the
  // store.
  EXPECT_EQ(CachedContacts(), contacts_before);

  Child<QLineEdit>(form, "cbUda1").setText("Blue");
  EXPECT_TRUE(form.FormCloseQuery());
  EXPECT_EQ(dialogs_->Count(), 0);
}

TEST_F(QVOwnerOccNewRecordFrmTest, EmptyRecommendedFieldsAskAndNoKeepsTheFormOpen) {
  QuickEntryRule("FathersName", "a", 2);
  // Only the lowest byte is set and the caption is expected in red, so red is the low byte, the
  // reverse of Qt's own 0xRRGGBB order.
  Database().RunSql("update QV_OPTIONS set ALERT_BG_COLOR = 255;");  // red
  Store().ClearModels();
  std::vector<std::string> shown;
  int answer = zin::mrNo;
  // The answer is captured by reference, so the test can change it from No to Yes between two
  // closes without a new runner.
  zin::SetAlertDialogRunner([&](zin::TZinAlertDialogForm&) {
    shown.push_back("alert");
    return answer;
  });
  TQVOwnerOccNewRecordForm form;
  form.LoadOwnerOptions(TNewOwnerOptions());
  const auto caption_colour = [&form](const char* label) {
    return Child<QLabel>(form, label).palette().color(QPalette::WindowText);
  };
  EXPECT_EQ(caption_colour("lblFathersName"), QColor(Qt::red));
  // The spouse field has no rule, so its caption must keep its normal colour.
  EXPECT_NE(caption_colour("lblSpouse"), QColor(Qt::red));
  QuickEntryType(form, "edtLastName", "Dunn");
  EXPECT_FALSE(form.FormCloseQuery());
  EXPECT_EQ(Child<QTabWidget>(form, "pgcOwners").currentIndex(), 1) << "the genealogy page";
  answer = zin::mrYes;
  EXPECT_TRUE(form.FormCloseQuery());
  // One alert for each of the two closes: the first answer is not remembered, and the question
  // comes again while the field is still empty.
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(QVOwnerOccNewRecordFrmTest, OkHandsBackTheEntriesAndNotesAndCancelHandsBackNothing) {
  QStringList captions;
  bool press_ok = true;
  // One runner serves both forms, and press_ok chooses the way out. The cast gives both return
  // statements the same type, which a lambda without a declared result needs.
  zin::SetModalFormRunner([&](zin::TZinSecondaryForm& form) {
    captions << form.windowTitle();
    if (!press_ok) return static_cast<int>(zin::mrCancel);
    QuickEntryType(form, "edtAddress1", "  22 Birch Way ");
    QuickEntryType(form, "edtCity", "Dover");
    QuickEntryType(form, "edtPhone", "3025550188");
    QuickEntryType(form, "edtBirthDate", "3/14/1948");
    Child<zin::TTestZinCheckBoxv3>(form, "ckbIsDeceased").setChecked(true);
    Child<QPlainTextEdit>(form, "memChildren").setPlainText("Ellen\nRobert");
    // The columns are note text, date, category and alert, in that order. Two rows are inserted,
    // but the second holds only a space, so one record is expected back.
    QAbstractItemModel* notes = Child<NotesGridView>(form, "cxgvContactNotes").model();
    notes->insertRows(0, 2);
    notes->setData(notes->index(0, 0), "Call before visits");
    notes->setData(notes->index(0, 1), "5/14/2024");
    notes->setData(notes->index(0, 2), "General");
    notes->setData(notes->index(0, 3), true);
    notes->setData(notes->index(1, 0), " ");  // a blank note is dropped
    Child<QPushButton>(form, "btnOK").click();
    return form.ModalResult();
  });

  TNewOwnerOptions options;
  options.SetNameToAdd("Eve Frost");
  ASSERT_TRUE(ShowNewContactForm(options));
  // Values are stored under the upper case names of the controls, so edtLastName is read as
  // EDTLASTNAME.
  const rtl::TStringList& data = options.NewOwnerData();
  EXPECT_EQ(data.Values("EDTLASTNAME"), "Frost");
  EXPECT_EQ(data.Values("EDTFIRSTNAME"), "Eve");
  EXPECT_EQ(data.Values("EDTADDRESS1"), "22 Birch Way");
  // The ten digits typed come back in the form of the edit's mask.
  EXPECT_EQ(data.Values("EDTPHONE"), "(302)555-0188");
  // Values alone could not tell an absent entry from an empty one. The word "missing" makes the
  // check fail if the entry is not there at all.
  EXPECT_EQ(data.IndexOfName("EDTFAX") >= 0 ? data.Values("EDTFAX") : "missing", "")
      << "an untouched phone mask gives no value";
  EXPECT_EQ(data.Values("CKBISDECEASED"), "TRUE");
  EXPECT_EQ(data.Values("EDTBIRTHDATE"), "3/14/1948");
  EXPECT_EQ(data.Values("EDTSSN"), "");
  EXPECT_EQ(data.Values("MEMCHILDREN"), "Ellen\nRobert");
  ASSERT_EQ(options.memNotes().RecordCount(), 1);
  const TNewPersonNote& note = options.memNotes().Records()[0];
  EXPECT_EQ(note.Notes, "Call before visits");
  EXPECT_EQ(note.CategoryCode, "General");
  EXPECT_EQ(note.Date, rtl::EncodeDate(2024, 5, 14));
  EXPECT_TRUE(note.Alert);
  EXPECT_FALSE(note.Secure);

  press_ok = false;
  TNewOwnerOptions cancelled;
  EXPECT_FALSE(ShowNewInformantForm(cancelled));
  EXPECT_EQ(cancelled.NewOwnerData().Count(), 0);
  EXPECT_EQ(captions, (QStringList{"New Contact Record", "New Informant Record"}));
}

TEST_F(QVOwnerOccNewRecordFrmTest, TheListsAddNewPathSavesTheContactTheQuickEntryGave) {
  InstallNewPersonEntry(nullptr);
  QString caption;
  zin::SetModalFormRunner([&](zin::TZinSecondaryForm& form) {
    caption = form.windowTitle();
    QuickEntryType(form, "edtAddress1", "7 Mill Rd");
    QuickEntryType(form, "edtSpouse", "Joan Grey");
    QAbstractItemModel* notes = Child<NotesGridView>(form, "cxgvContactNotes").model();
    notes->insertRows(0, 1);
    notes->setData(notes->index(0, 0), "Owns the family plot");
    Child<QPushButton>(form, "btnOK").click();
    return form.ModalResult();
  });
  // The caption and the name travel through the installed entry to the form: "Gil Grey" is split
  // into the names expected in the database, while address and spouse come from the runner.
  const auto data = NewPersonEntry().EnterNewPerson("New Owner Record", "Gil Grey");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(caption, "New Owner Record");
  const int id = CreateContactFromEntry(Store(), *data).GetContactId();
  // Committed is meant to see only what was written, so the save has to come before both queries.
  SaveAndForget();
  // Joining with || gives null as soon as one part is null, so a single field that was not saved
  // spoils the whole line.
  EXPECT_EQ(Committed("select LAST_NAME || '|' || FIRST_NAME || '|' || ADDRESS1 || '|' || SPOUSE "
                      "from QV_CONTACTS where CONTACT_ID = " +
                      std::to_string(id)),
            std::vector<std::string>{"Grey|Gil|7 Mill Rd|Joan Grey"});
  EXPECT_EQ(Committed("select NOTE from QV_NOTES where CONTACT_ID = " + std::to_string(id)),
            std::vector<std::string>{"Owns the family plot"});
}

}  // namespace
}  // namespace cem
