// The new occupant record form: what it loads from a typed name, a contact
// and a grave key, the panels and edit rights, the checks of OK, the results
// it hands back, and that it leaves the store's caches as it found them.
#include "cem/ui/people/QVNewOccupantRecordFrm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <functional>
#include <string>

#include "cem/ddl/CemoccStore.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVComboCEMBrltp.h"
#include "cem/ui/lookup/QVComboCemCf.h"
#include "cem/ui/lookup/QVComboCemSBrch.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboGraveLevels.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "cem/ui/lookup/QVComboQvServiceEras.h"
#include "cem/ui/notes/QVNoteUtils.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinAlertDlg.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace cem {
namespace new_occupant_form_test {

using zin::uitest::Child;

// Fixture with a small store: Oakwood names only levels two and three, Elmwood names levels two to
// five, so a test picks a form with or without level four by its choice of grave key. Most tests
// build a form through Loaded, call btnOKClick themselves and read ModalResult; only the last one
// runs the whole path through ShowNewOccupantForm.
class NewOccupantFormTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // The certificate number 42 sits on deed 7 of Elmwood, padded with zeros to sixteen digits.
    // The refused deed number below is typed as 42, so it must meet CERTIFICATENBR after padding;
    // DEEDNBR holds 7 and would not match.
    Database().RunSql(R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME, ISPRIMARYCEMETERY)
  values ('OAK', 'Oakwood', 'OAKHILL', 'Section', 'Row', '', '', 'Y');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME, ISPRIMARYCEMETERY)
  values ('ELM', 'Elmwood', 'ELMHILL', 'Sec', 'Row', 'Lot', 'Space', 'N');
insert into CEMSTAT (STATUSCODE, STATUSNAME, GRAVES_MUST_HAVE_OWNERYN, GRAVES_CANNOT_HAVE_OWNERYN)
  values (2, 'Occupied', 'n', 'n');
insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME) values (3, 'Navy');
insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME) values (4, 'Cremation');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('ELM', '0000000000000007', '0000000000000042');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, TITLE, SUFFIX, ADDRESS1, CITY, STATE,
  ZIPCODE, SPOUSE, FATHERS_NAME, CHILDREN, BIRTH_DATE, BIRTH_DATE_EST)
  values (9, 'Baker', 'Robert', 'Dr.', 'Jr.', '12 Elm Street', 'Salem', 'OR', '97301', 'Mary',
  'Tom Baker', 'Ann, Joe', '1940-03-05', 'Y');
)SQL");
    // The lookups are reached through functions, not through this fixture, so what they remember
    // can outlive a test. They are reset after the inserts and before a form is built, and once
    // more in TearDown so that these rows do not leak into the next test.
    ForgetLookups();
    UseContactEntryClasses();
    OpenStore();
  }
  // The alerts, runners and delete question are set through free functions and outlast the
  // fixture. Some tests install lambdas that refer to their own local variables, so a runner left
  // in place would use dead variables in a later test. The base class is torn down last, the
  // reverse of SetUp.
  void TearDown() override {
    ForgetLookups();
    QVReqAlerts().Clear();
    zin::SetModalFormRunner(nullptr);
    zin::SetAlertDialogRunner(nullptr);
    zin::SetGridDeleteConfirmation(delete_confirmation_);
    LookupStoreTest::TearDown();
  }
  static void ForgetLookups() {
    ComboCemCf().ResetRecordCount();
    ComboCemStat().ResetRecordCount();
    ComboGraveLevels().ResetRecordCount();
    ComboCemSBrch().ResetRecordCount();
    ComboQvServiceEra().ResetRecordCount();
    ComboCemBrltp().ResetRecordCount();
    ComboNoteCategories().ResetRecordCount();
  }

  // A form loaded and set up from `options`, as ShowNewOccupantForm does.
  std::unique_ptr<TQVNewOccupantRecordForm> Loaded(const TNewOccOptions& options) {
    // The form has no parent, so the returned pointer is its sole owner. The options are only read
    // here; a test that wants the results calls StoreNewOccOptions itself after OK.
    auto form = std::make_unique<TQVNewOccupantRecordForm>(nullptr, &Store());
    form->LoadNewOccOptions(options);
    form->SetupPanels(options);
    return form;
  }
  // Options of a grave of the occupants grid: a name and the grave panels.
  TNewOccOptions GraveOptions(const std::string& name, const TCemPlotPKInfo* grave) {
    // Only the pointer to the grave key is stored, so the key must live as long as the options are
    // used; the keys of the fixture do. ContactID_In and ShowDeedNbr_In keep their defaults, and
    // tests that need them set them afterwards.
    TNewOccOptions options;
    options.NameToAdd = name;
    options.ShowOtherPanels_In = true;
    options.CanEditLocation_In = true;
    options.GraveStatus = 2;
    options.CemPlotPkInfo = grave;
    return options;
  }
  // Combos and calendar edits can be read this way too, because they are found as line edits:
  // cbCemeteryName gives the shown name, not its code.
  static std::string Text(TQVNewOccupantRecordForm& form, const char* name) {
    return Child<QLineEdit>(form, name).text().toStdString();
  }

  // Levels two and up are padded with zeros to thirteen digits, as in a stored key. The form shows
  // them without the zeros: 0000000000012 appears as 12. Oakwood has no levels four and five, so
  // those parts stay empty.
  const TCemPlotPKInfo oak_grave_{"OAK", "OAKHILL", "0000000000012", "0000000000003", "", ""};
  const TCemPlotPKInfo elm_grave_{"ELM",           "ELMHILL",       "0000000000001",
                                  "0000000000002", "0000000000003", "0000000000004"};
  // Read while the fixture is constructed, before SetUp and before a form exists, so TearDown
  // restores the text that was in force before this test.
  const std::string delete_confirmation_ = zin::GridDeleteConfirmation();
  zin::uitest::ScopedOptions options_;
  zin::ScopedRecordingDialogs dialogs_;
};

TEST_F(NewOccupantFormTest, ATypedNameIsSplitAndAContactFillsNameAndGenealogy) {
  const std::string typed_name = "O'NEILL, MARGARET ANN JR";
  // The expected parts come from the parser itself, so this test proves that the form uses it, not
  // how it splits a name. The check on the last name keeps a parser that returns nothing from
  // matching a form that is simply empty.
  std::string first, suffix, last, title;
  TQVNameAddrParserExec::SplitFullName(typed_name, first, suffix, last, title);
  ASSERT_FALSE(last.empty());
  TNewOccOptions typed = GraveOptions(typed_name, &oak_grave_);
  auto form = Loaded(typed);
  EXPECT_EQ(Text(*form, "edtOcclname"), last);
  EXPECT_EQ(Text(*form, "edtOccfname"), first);
  EXPECT_EQ(Text(*form, "edtOccTitle"), title);
  EXPECT_EQ(Text(*form, "edtSuffix"), suffix);
  EXPECT_EQ(Text(*form, "cbCemeteryName"), "Oakwood");
  EXPECT_EQ(Text(*form, "cbLevel2"), "12");
  EXPECT_EQ(Text(*form, "edtLevel3"), "3");
  // Clearing the form for the new occupant leaves the user fields' captions.
  EXPECT_FALSE(Child<QLineEdit>(*form, "cxedtUDA1Str").text().isEmpty());
  // Each text is limited to the width of the column it fills.
  const std::pair<const char*, const char*> widths[] = {
      {"edtOcclname", "TQvAllNamesDomain"},
      {"edtOccTitle", "TQvAllTitleDomain"},
      {"edtIntermentNumberStr", "TQvIntermentNumberDomain"},
      {"edtOnlineMemorialPage", "TSyMaxUrlDomain"}};
  // The limits are compared with the domain table rather than with fixed numbers, so they follow a
  // change of column width. The check for a size above zero makes a domain without a width fail by
  // itself.
  for (const auto& [control, domain] : widths) {
    SCOPED_TRACE(control);
    const int size = zin::GlobalZinDaoDomains().GetDomainSize(domain);
    ASSERT_GT(size, 0);
    EXPECT_EQ(Child<QLineEdit>(*form, control).maxLength(), size);
  }

  TNewOccOptions from_contact;
  // No grave and no typed name are given, so all that the form shows of the person must come from
  // contact 9. CanEditName_In is off, which must not stop the form from filling the names.
  from_contact.ContactID_In = 9;
  from_contact.CanEditName_In = false;
  auto contact_form = Loaded(from_contact);
  EXPECT_EQ(Text(*contact_form, "edtOcclname"), "Baker");
  EXPECT_EQ(Text(*contact_form, "edtOccfname"), "Robert");
  EXPECT_EQ(Text(*contact_form, "edtOccTitle"), "Dr.");
  EXPECT_EQ(Text(*contact_form, "edtSuffix"), "Jr.");
  EXPECT_EQ(Text(*contact_form, "edtOccspouse"), "Mary");
  EXPECT_EQ(Text(*contact_form, "edtOccfathersname"), "Tom Baker");
  EXPECT_EQ(Text(*contact_form, "edtOccformeraddr1"), "12 Elm Street");
  EXPECT_EQ(Text(*contact_form, "edtOccformercity"), "Salem");
  EXPECT_EQ(Text(*contact_form, "edtOccformerzipcode"), "97301");
  EXPECT_EQ(Child<QPlainTextEdit>(*contact_form, "memOccchildren").toPlainText(), "Ann, Joe");
  // Formatted by the same date routine instead of written out, so the expected text follows the
  // date format in force. One birth date has to appear in two editors, edtOccdobStr and
  // edttOccdobStr.
  const std::string born = rtl::DateToStr(rtl::EncodeDate(1940, 3, 5));
  EXPECT_EQ(Text(*contact_form, "edtOccdobStr"), born);
  EXPECT_EQ(Text(*contact_form, "edttOccdobStr"), born);
  EXPECT_TRUE(Child<QCheckBox>(*contact_form, "ckbDateofBirthEst").isChecked());
  // Without a grave the primary cemetery is chosen.
  EXPECT_EQ(Text(*contact_form, "cbCemeteryName"), "Oakwood");
}

TEST_F(NewOccupantFormTest, WithoutNameRightsTheNamesAreReadOnlyAndFocusStartsAtAge) {
  TNewOccOptions options;
  options.ContactID_In = 9;
  options.CanEditName_In = false;
  options.ShowOtherPanels_In = true;
  options.CemPlotPkInfo = &oak_grave_;
  auto form = Loaded(options);
  for (const char* name : {"edtOcclname", "edtOccfname", "edtOccTitle", "edtSuffix"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Child<QLineEdit>(*form, name).isReadOnly());
  }
  // CanEditLocation_In was left at its default, so the cemetery is locked although its panel is
  // shown. Rights and visibility are separate options.
  EXPECT_TRUE(Child<QLineEdit>(*form, "cbCemeteryName").isReadOnly());
  // isHidden is asked because the form is not shown yet: isVisible would be false for every
  // control at this point, hidden on purpose or not.
  EXPECT_TRUE(Child<QLineEdit>(*form, "edtDeedNbr").isHidden());
  form->show();
  // focusWidget gives the control that holds the focus within the form, even when the window is
  // not the active one, so the check does not depend on the desktop. With names and location
  // locked, edtAge is the first stop.
  EXPECT_EQ(form->focusWidget(), &Child<QLineEdit>(*form, "edtAge"));

  // With the location editable, the grave address comes first.
  options.CanEditLocation_In = true;
  auto editable = Loaded(options);
  editable->show();
  EXPECT_EQ(editable->focusWidget(), &Child<QLineEdit>(*editable, "cbLevel2"));
}

TEST_F(NewOccupantFormTest, VeteranAndEstimatedDatesFollowTheirControls) {
  auto form = Loaded(GraveOptions("Ann Smith", &oak_grave_));
  auto& veteran = Child<QCheckBox>(*form, "ckbVeteran");
  auto& branch = Child<zin::TIncCombo>(*form, "cbServicebranchcode");
  EXPECT_TRUE(branch.isReadOnly());
  veteran.click();
  EXPECT_FALSE(branch.isReadOnly());
  // The combo is set by its code and shows the name: 3 finds the Navy row inserted in SetUp.
  branch.SetKeyValue("3");
  EXPECT_EQ(branch.text().toStdString(), "Navy");
  // Unticking has to do two things: empty the branch and lock it again. A branch left behind would
  // be handed back for someone who is no longer marked as a veteran.
  veteran.click();
  EXPECT_TRUE(branch.text().isEmpty());
  EXPECT_TRUE(branch.isReadOnly());

  auto& death = Child<zin::TZINCalendarEdit>(*form, "edtOccDodStr");
  auto& estimated = Child<QCheckBox>(*form, "ckbDateofDeathEst");
  death.setText("5/14/2024");
  estimated.setChecked(true);
  // An estimate mark has no meaning without a date, so emptying the date must also untick the box.
  death.clear();
  EXPECT_FALSE(estimated.isChecked());
  // The box may be locked either by being disabled or by its readOnly property; the check fails
  // only when neither holds.
  EXPECT_FALSE(estimated.isEnabled() && !estimated.property("readOnly").toBool());
}

TEST_F(NewOccupantFormTest, ACemeteryWithoutLevelFourHidesItAndDoesNotReturnIt) {
  auto elm = Loaded(GraveOptions("Ann Smith", &elm_grave_));
  EXPECT_FALSE(Child<QLabel>(*elm, "lblLevel4").isHidden());
  // The caption is the level name of the cemetery row with a colon added: LEVEL4NAME of Elmwood is
  // Lot, so the label reads Lot:.
  EXPECT_EQ(Child<QLabel>(*elm, "lblLevel4").text().toStdString(), "Lot:");
  EXPECT_EQ(Text(*elm, "edtLevel5"), "4");

  TNewOccOptions oak_options = GraveOptions("Ann Smith", &oak_grave_);
  auto oak = Loaded(oak_options);
  EXPECT_TRUE(Child<QLabel>(*oak, "lblLevel4").isHidden());
  EXPECT_TRUE(Child<QLineEdit>(*oak, "edtLevel4").isHidden());
  // Puts a value into the hidden edit on purpose. Level4_Out must still come back empty, since a
  // leftover there would give the occupant a grave address that Oakwood does not have.
  Child<QLineEdit>(*oak, "edtLevel4").setText("9");
  oak->btnOKClick();
  ASSERT_EQ(oak->ModalResult(), zin::mrOk);
  oak->StoreNewOccOptions(oak_options);
  EXPECT_EQ(oak_options.CemCode_Out, "OAK");
  EXPECT_EQ(oak_options.Level1_Out, "OAKHILL");
  // The levels go back as the form shows them: 12, not the padded 0000000000012 they were loaded
  // from.
  EXPECT_EQ(oak_options.Level2_Out, "12");
  EXPECT_EQ(oak_options.Level3_Out, "3");
  EXPECT_EQ(oak_options.Level4_Out, "");
}

TEST_F(NewOccupantFormTest, OkRefusesWhatIsMissingAndKeepsTheFormOpen) {
  // Each case spoils one thing on a form that would otherwise pass, as the accepted form at the
  // end shows. The change runs after loading, so it acts like a user's edit.
  struct Case {
    const char* what;
    std::function<void(TQVNewOccupantRecordForm&)> change;
    bool show_deed;
    std::string message;
  };
  const Case cases[] = {
      {"no cemetery",
       [](TQVNewOccupantRecordForm& f) {
         // Both the chosen row and the text are emptied, so neither can still name a cemetery.
         Child<zin::TIncCombo>(f, "cbCemeteryName").SetItemIndex(-1);
         Child<zin::TIncCombo>(f, "cbCemeteryName").clear();
       },
       false, TQVNewOccupantRecordForm::kNoCemetery},
      {"no grave address",
       [](TQVNewOccupantRecordForm& f) {
         // All four levels are cleared, so no part of the Elmwood address is left to satisfy the
         // check.
         for (const char* level : {"cbLevel2", "edtLevel3", "edtLevel4", "edtLevel5"})
           Child<QLineEdit>(f, level).clear();
       },
       false, TQVNewOccupantRecordForm::kNoGraveAddress},
      {"no status",
       [](TQVNewOccupantRecordForm& f) {
         Child<zin::TIncCombo>(f, "cbGraveStatus").SetItemIndex(-1);
         Child<zin::TIncCombo>(f, "cbGraveStatus").clear();
       },
       false, TQVNewOccupantRecordForm::kNoStatus},
      {"deed number of another deed, as typed without its zeros",
       [](TQVNewOccupantRecordForm& f) { Child<QLineEdit>(f, "edtDeedNbr").setText("42"); }, true,
       TQVNewOccupantRecordForm::kDeedNbrNotUnique},
      {"a link without its caption",
       [](TQVNewOccupantRecordForm& f) {
         auto& links = Child<QTableView>(f, "cxgvQVOccupantLinks");
         auto* model = qobject_cast<QStandardItemModel*>(links.model());
         model->insertRow(0);
         model->setData(model->index(0, 0), "http://example.org/memorial");
         // Makes the incomplete row the focused one. Column 0 holds the URL and column 1 the
         // caption.
         links.setCurrentIndex(model->index(0, 0));
       },
       false, TQVNewOccupantRecordForm::kLinkRowIncomplete},
      {"a link without its URL in a row that is not the focused one",
       [](TQVNewOccupantRecordForm& f) {
         auto& links = Child<QTableView>(f, "cxgvQVOccupantLinks");
         auto* model = qobject_cast<QStandardItemModel*>(links.model());
         model->insertRows(0, 2);
         model->setData(model->index(0, 1), "Obituary");
         model->setData(model->index(1, 0), "http://example.org/memorial");
         model->setData(model->index(1, 1), "Memorial");
         // Row 0 has a caption but no URL, while the focus is on row 1, which is complete. A check
         // of the focused row alone would let this through, so OK has to go over all rows.
         links.setCurrentIndex(model->index(1, 0));
       },
       false, TQVNewOccupantRecordForm::kLinkRowIncomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNewOccOptions options = GraveOptions("Ann Smith", &elm_grave_);
    options.ShowDeedNbr_In = c.show_deed;
    auto form = Loaded(options);
    c.change(*form);
    // Caught by hand because the text of the exception is compared as well; reaching the line
    // after btnOKClick means that nothing was refused.
    try {
      form->btnOKClick();
      ADD_FAILURE() << "OK was accepted";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_NE(form->ModalResult(), zin::mrOk);
  }
  // An unused deed number passes.
  TNewOccOptions options = GraveOptions("Ann Smith", &elm_grave_);
  options.ShowDeedNbr_In = true;
  auto form = Loaded(options);
  // One more than the certificate number on file, 42, so the padded value finds no match.
  Child<QLineEdit>(*form, "edtDeedNbr").setText("43");
  form->btnOKClick();
  EXPECT_EQ(form->ModalResult(), zin::mrOk);
}

TEST_F(NewOccupantFormTest, ABlankLastNameOrANoToTheDashQuestionKeepsTheFormOpen) {
  auto blank = Loaded(GraveOptions("", &oak_grave_));
  // A blank last name is reported in a dialog and not by an exception, which is why it is tested
  // apart from the refusals above.
  blank->btnOKClick();
  EXPECT_NE(blank->ModalResult(), zin::mrOk);
  EXPECT_EQ(dialogs_->LastText(), TQVNewOccupantRecordForm::kNoLastName);

  for (const int answer : {zin::mrNo, zin::mrYes}) {
    SCOPED_TRACE(answer);
    auto form = Loaded(GraveOptions("Ann Smith", &oak_grave_));
    Child<QLineEdit>(*form, "edtLevel3").setText("3-A");
    // The answer must be set before OK is pressed, because the question is asked and answered
    // inside btnOKClick.
    dialogs_->Answer(answer);
    form->btnOKClick();
    EXPECT_EQ(dialogs_->LastText(), TQVNewOccupantRecordForm::kGraveDashQuestion);
    // One comparison covers both answers: after No the result must not be mrOk, after Yes it must
    // be.
    EXPECT_EQ(form->ModalResult() == zin::mrOk, answer == zin::mrYes);
  }
}

TEST_F(NewOccupantFormTest, RequiredFieldsAreCheckedWithoutTouchingTheStoresOccupants) {
  Database().RunSql(
      "insert into SY_REQUIRED_PROPERTIES (PROPERTY_ID, OBJECT_ID, PROPERTY_NAME, "
      "PROPERTY_ALIAS, SECONDARY_PROPERTY_NAME, REQUIRED_CHOICE, USER_CAN_CHANGE_YN, "
      "VAL_FOR_RESTORE_DEFAULTS, VIEW_NUMBER) values (1, 3, 'Occplaceofbirth', 'Place of birth', "
      "'', 'y', 'y', 'y', 2);");
  // Loads the required fields into the shared alerts, so it has to follow the insert; TearDown
  // clears them again.
  QVReqAlerts().LoadData();
  // A new occupant of a new grave waits in the cache under the key a
  // temporary check row would take.
  TCustomCemocc* pending = CemoccCache(Store())->Add();
  pending->SetOcccemcode("OAK");
  pending->SetOccidnbr(-1);
  pending->SetOcclevel(-1);
  pending->SetOcclname("Pending");

  auto form = Loaded(GraveOptions("Ann Smith", &oak_grave_));
  EXPECT_THROW(form->btnOKClick(), zin::EZinSimpleOrDetailException);
  EXPECT_NE(form->ModalResult(), zin::mrOk);
  // The refusal also turns to the second page, the one with the missing field, so the user sees
  // what to fill in.
  EXPECT_EQ(Child<QTabWidget>(*form, "pgcOccInfo").currentIndex(), 1);
  // The count is asserted first, because GetItem(0) needs a row. Still finding Pending there shows
  // that the check neither replaced nor removed the waiting occupant.
  ASSERT_EQ(CemoccCache(Store())->Count(), 1);
  EXPECT_EQ(CemoccCache(Store())->GetItem(0)->GetOcclname(), "Pending");

  // The same form is used again: after a refusal the user can fill in the field and press OK once
  // more. The cache still holds one row afterwards, so OK adds none of its own.
  Child<QLineEdit>(*form, "edtOccplaceofbirth").setText("Salem");
  form->btnOKClick();
  EXPECT_EQ(form->ModalResult(), zin::mrOk);
  EXPECT_EQ(CemoccCache(Store())->Count(), 1);
}

TEST_F(NewOccupantFormTest, RecommendedFieldsAskAndNoKeepsTheFormOpen) {
  Database().RunSql(
      "insert into SY_REQUIRED_PROPERTIES (PROPERTY_ID, OBJECT_ID, PROPERTY_NAME, "
      "PROPERTY_ALIAS, SECONDARY_PROPERTY_NAME, REQUIRED_CHOICE, USER_CAN_CHANGE_YN, "
      "VAL_FOR_RESTORE_DEFAULTS, VIEW_NUMBER) values (1, 3, 'Occbirthstate', 'Birth state', "
      "'', 'a', 'y', 'a', 2);");
  QVReqAlerts().LoadData();
  for (const int answer : {zin::mrNo, zin::mrYes}) {
    SCOPED_TRACE(answer);
    // Counted anew for each answer. The choice 'a' leads to a question where 'y' in the test above
    // led to an exception, and it must be asked exactly once per OK.
    int asked = 0;
    zin::SetAlertDialogRunner([&](zin::TZinAlertDialogForm&) {
      ++asked;
      return answer;
    });
    auto form = Loaded(GraveOptions("Ann Smith", &oak_grave_));
    form->btnOKClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form->ModalResult() == zin::mrOk, answer == zin::mrYes);
  }
}

TEST_F(NewOccupantFormTest, ANoteThatIsBothAlertAndSecuredAsksFirst) {
  for (const int answer : {zin::mrNo, zin::mrYes}) {
    SCOPED_TRACE(answer);
    auto form = Loaded(GraveOptions("Ann Smith", &oak_grave_));
    auto* notes =
        qobject_cast<QStandardItemModel*>(Child<QTableView>(*form, "cxgvOccNotes").model());
    notes->insertRow(0);
    notes->setData(notes->index(0, 0), "Do not disclose");
    // Columns 3 and 4 are the alert and secured marks; the question comes only when one note has
    // both.
    notes->setData(notes->index(0, 3), true);
    notes->setData(notes->index(0, 4), true);
    dialogs_->Answer(answer);
    form->btnOKClick();
    EXPECT_EQ(dialogs_->LastText(), TQVNoteUtils::kAlertSecureWarning);
    EXPECT_EQ(form->ModalResult() == zin::mrOk, answer == zin::mrYes);
  }
}

TEST_F(NewOccupantFormTest, OkHandsBackValuesNotesAndLinksAndCancelChangesNothing) {
  TNewOccOptions options = GraveOptions("ann smith", &oak_grave_);
  // The runner plays the user: ShowNewOccupantForm passes it the loaded form, it fills the
  // controls, presses OK and returns the form's own result, so a refused OK would make the call
  // return false. The cast holds because this call runs no other form.
  zin::SetModalFormRunner([](zin::TZinSecondaryForm& form) {
    auto& occupant = static_cast<TQVNewOccupantRecordForm&>(form);
    Child<QLineEdit>(form, "edtOcclname").setText("Smith");
    Child<QLineEdit>(form, "edtOccfname").setText("Ann");
    Child<zin::TIncCombo>(form, "cbBurialtypecode").SetKeyValue("4");
    Child<QPlainTextEdit>(form, "memOccsiblings").setPlainText("Ruth");
    Child<QLineEdit>(form, "edttOccdobStr").setText("3/5/1940");
    auto* notes =
        qobject_cast<QStandardItemModel*>(Child<QTableView>(form, "cxgvOccNotes").model());
    // Two rows are inserted but only the first is filled. A single note is expected back, so blank
    // rows are dropped; the links below work the same way.
    notes->insertRows(0, 2);
    notes->setData(notes->index(0, 0), "Call the family first");
    notes->setData(notes->index(0, 1), "5/14/2024");
    notes->setData(notes->index(0, 2), "General");
    notes->setData(notes->index(0, 3), true);
    notes->setData(notes->index(0, 4), false);
    auto* links =
        qobject_cast<QStandardItemModel*>(Child<QTableView>(form, "cxgvQVOccupantLinks").model());
    links->insertRows(0, 2);
    // The URL contains an equals sign, which a list of name=value texts could take for its
    // separator. Url and Caption must come back whole in Links, while URLs stays empty.
    links->setData(links->index(0, 0), "http://example.org/p?id=7");
    links->setData(links->index(0, 1), "Memorial");
    occupant.btnOKClick();
    return form.ModalResult();
  });
  ASSERT_TRUE(ShowNewOccupantForm(options));
  // Values are stored under the names of the controls. The combo gives its code, 4, instead of
  // Cremation, and an unticked box gives the text FALSE.
  const rtl::TStringList& data = options.NewOccData;
  EXPECT_EQ(data.Values("EDTOCCLNAME"), "Smith");
  EXPECT_EQ(data.Values("edtOccfname"), "Ann");
  EXPECT_EQ(data.Values("cbBurialtypecode"), "4");
  EXPECT_EQ(data.Values("MEMOCCSIBLINGS"), "Ruth");
  // The date of birth typed on the first page reaches the genealogy page.
  EXPECT_EQ(data.Values("EDTOCCDOBSTR"), "3/5/1940");
  EXPECT_EQ(data.Values("CKBVETERAN"), "FALSE");
  EXPECT_EQ(options.GraveStatus, 2);
  EXPECT_EQ(options.CemCode_Out, "OAK");
  ASSERT_EQ(options.memNotes.size(), 1u);
  EXPECT_EQ(options.memNotes[0].Notes, "Call the family first");
  EXPECT_EQ(options.memNotes[0].Date, rtl::EncodeDate(2024, 5, 14));
  EXPECT_EQ(options.memNotes[0].CategoryCode, "General");
  EXPECT_TRUE(options.memNotes[0].Alert);
  EXPECT_FALSE(options.memNotes[0].Secure);
  ASSERT_EQ(options.Links.size(), 1u);
  EXPECT_EQ(options.Links[0].Url, "http://example.org/p?id=7");
  EXPECT_EQ(options.Links[0].Caption, "Memorial");
  EXPECT_EQ(options.URLs.Count(), 0);

  TNewOccOptions cancelled = GraveOptions("Ann Smith", &oak_grave_);
  // The form is loaded as before but closed with mrCancel, so nothing may be written to the
  // options. The last check also covers the accepted run above: neither call leaves an occupant in
  // the cache.
  zin::SetModalFormRunner([](zin::TZinSecondaryForm&) { return zin::mrCancel; });
  EXPECT_FALSE(ShowNewOccupantForm(cancelled));
  EXPECT_EQ(cancelled.NewOccData.Count(), 0);
  EXPECT_EQ(cancelled.CemCode_Out, "");
  EXPECT_EQ(CemoccCache(Store())->Count(), 0);
}

}  // namespace new_occupant_form_test
}  // namespace cem
