/*
 * Checks the genealogy frame first alone, for memo limits, captions and first focus, then inside
 * the contacts workspace over a stored contact. There the values travel from the database row into
 * the controls, through an edit and a save, and back to the committed row. The standalone tests
 * need no database, because the domain sizes are supplied by a scoped object.
 */
#include "cem/ui/people/QVMCWPersonalFrme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/people/QVMCWFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinControlValues.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

using zin::uitest::Child;

// Gives the length limit set on the named memo; 0 means that it has none.
int PersonalMemoLimit(TQVMCWPersonalFrame& frame, const char* name) {
  return zin::MemoMaxLength(&Child<QPlainTextEdit>(frame, name));
}

TEST(QVMCWPersonalFrmeTest, TheMemosTakeTheirDomainSizesAndNoLimitWithoutTheDomain) {
  {
    // The inner block ends this set of sizes before the second one is put in place, so the two
    // never overlap.
    ScopedDomainSizes sizes({{"TQvLongDescrDomain", 1024}, {"TVx4MemoDomain", 4000}});
    TQVMCWPersonalFrame frame;
    frame.SetMaxLengths();
    EXPECT_EQ(PersonalMemoLimit(frame, "memChildren"), 1024);
    EXPECT_EQ(PersonalMemoLimit(frame, "memSiblings"), 1024);
    EXPECT_EQ(PersonalMemoLimit(frame, "memRelatives"), 4000);
    // Stays unlimited although both domains are known here, so its limit depends on neither.
    EXPECT_EQ(PersonalMemoLimit(frame, "memGenealogyNotes"), 0);
  }
  // Without the long description domain the two memos that use it must fall back to no limit, not
  // to 4000.
  ScopedDomainSizes only_memo({{"TVx4MemoDomain", 4000}});
  TQVMCWPersonalFrame frame;
  frame.SetMaxLengths();
  EXPECT_EQ(PersonalMemoLimit(frame, "memChildren"), 0);
  EXPECT_EQ(PersonalMemoLimit(frame, "memSiblings"), 0);
}

TEST(QVMCWPersonalFrmeTest, TheControlsCarryTheirCaptionsAndTheFocusStartsAtTheMaidenName) {
  TQVMCWPersonalFrame frame;
  for (const char* name :
       {"edtMothersMaidenName", "edtMothersmother", "edtMothersFather", "edtFathersName",
        "edtFathersMother", "edtFathersFather", "edtSpouse", "edtFormerName"}) {
    SCOPED_TRACE(name);
    // The result is dropped on purpose: what counts is the lookup by name and type.
    Child<QLineEdit>(frame, name);
  }
  EXPECT_EQ(Child<QLabel>(frame, "lblMothersMaidenName").text().toStdString(),
            "Mother's Maiden Name:");
  EXPECT_EQ(Child<QLabel>(frame, "lblGenealogyNotes").text().toStdString(), "Genealogy Comments:");
  EXPECT_EQ(Child<QLabel>(frame, "lblFormerName").text().toStdString(), "Former/Maiden Name:");
  frame.show();
  // QApplication reports a focus widget only for an active window, so the frame is shown and
  // activated first.
  QApplication::setActiveWindow(&frame);
  // The focus is put elsewhere first, so FocusFirstControl has to move it for the check to pass.
  Child<QLineEdit>(frame, "edtSpouse").setFocus();
  frame.FocusFirstControl();
  EXPECT_EQ(QApplication::focusWidget(), &Child<QWidget>(frame, "edtMothersMaidenName"));
}

class QVMCWPersonalFrmeStoreTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // SIBLINGS is left out and so starts as null, which gives the edit below an unset column to
    // fill.
    Database().RunSql(
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, SPOUSE, MOTHERS_MOTHER, "
        "CHILDREN, FORMERNAME) values (1, 'Baker', 'Bob', 'Ida', 'Ruth', 'Ann, Tom', 'Becker');");
    // The contact classes are registered before the store opens, as the form's rows are read
    // through them.
    UseContactEntryClasses();
    OpenStore();
  }
  zin::ScopedRecordingDialogs dialogs_;
};

// The contacts workspace carries the frame in its detail, bound by the
// controls' names to the contact.
TEST_F(QVMCWPersonalFrmeStoreTest, TheContactsWorkspaceShowsTheContactsGenealogy) {
  TQVMCWForm form;
  form.ViewClick(nullptr, 0);
  EXPECT_EQ(Child<QLineEdit>(form, "edtSpouse").text().toStdString(), "Ida");
  EXPECT_EQ(Child<QLineEdit>(form, "edtMothersmother").text().toStdString(), "Ruth");
  EXPECT_EQ(Child<QLineEdit>(form, "edtFormerName").text().toStdString(), "Becker");
  EXPECT_EQ(Child<QPlainTextEdit>(form, "memChildren").toPlainText().toStdString(), "Ann, Tom");
  // Open or closed for typing as the address fields are.
  const QLineEdit& city = Child<QLineEdit>(form, "edtCity");
  const QLineEdit& spouse = Child<QLineEdit>(form, "edtSpouse");
  // Compared with the city field, not with a fixed state, so the check holds whichever way the
  // workspace opens its detail.
  EXPECT_EQ(spouse.isReadOnly(), city.isReadOnly());
  EXPECT_EQ(spouse.isEnabled(), city.isEnabled());

  zin::uitest::Action(form, "actEdit").trigger();
  // setText would also change a read-only field, so this assertion is what shows that a user could
  // type here.
  ASSERT_FALSE(Child<QLineEdit>(form, "edtSpouse").isReadOnly());
  Child<QLineEdit>(form, "edtSpouse").setText("Ida Baker");
  Child<QPlainTextEdit>(form, "memSiblings").setPlainText("Carl");
  zin::uitest::Action(form, "actSave").trigger();
  // A refused save would report itself in a dialog, so its text is printed if one appeared.
  ASSERT_EQ(dialogs_->Count(), 0) << dialogs_->LastText();
  // In SQL, joining with a null gives null, so the expected text appears only if both the spouse
  // and the siblings were stored.
  EXPECT_EQ(Committed("select SPOUSE || '/' || SIBLINGS from QV_CONTACTS"),
            std::vector<std::string>{"Ida Baker/Carl"});
}

}  // namespace
}  // namespace cem
