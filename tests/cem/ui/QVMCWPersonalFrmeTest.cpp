#include "cem/ui/QVMCWPersonalFrme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "cem/rules/RulesTestSupport.h"
#include "cem/ui/QVMCWFrm.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinControlValues.h"

namespace cem {
namespace {

using zin::uitest::Child;

int PersonalMemoLimit(TQVMCWPersonalFrame& frame, const char* name) {
  return zin::MemoMaxLength(&Child<QPlainTextEdit>(frame, name));
}

TEST(QVMCWPersonalFrmeTest, TheMemosTakeTheirDomainSizesAndNoLimitWithoutTheDomain) {
  {
    ScopedDomainSizes sizes({{"TQvLongDescrDomain", 1024}, {"TVx4MemoDomain", 4000}});
    TQVMCWPersonalFrame frame;
    frame.SetMaxLengths();
    EXPECT_EQ(PersonalMemoLimit(frame, "memChildren"), 1024);
    EXPECT_EQ(PersonalMemoLimit(frame, "memSiblings"), 1024);
    EXPECT_EQ(PersonalMemoLimit(frame, "memRelatives"), 4000);
    EXPECT_EQ(PersonalMemoLimit(frame, "memGenealogyNotes"), 0);
  }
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
    Child<QLineEdit>(frame, name);
  }
  EXPECT_EQ(Child<QLabel>(frame, "lblMothersMaidenName").text().toStdString(),
            "Mother's Maiden Name:");
  EXPECT_EQ(Child<QLabel>(frame, "lblGenealogyNotes").text().toStdString(), "Genealogy Comments:");
  EXPECT_EQ(Child<QLabel>(frame, "lblFormerName").text().toStdString(), "Former/Maiden Name:");
  frame.show();
  QApplication::setActiveWindow(&frame);
  Child<QLineEdit>(frame, "edtSpouse").setFocus();
  frame.FocusFirstControl();
  EXPECT_EQ(QApplication::focusWidget(), &Child<QWidget>(frame, "edtMothersMaidenName"));
}

class QVMCWPersonalFrmeStoreTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    Database().RunSql(
        "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, SPOUSE, MOTHERS_MOTHER, "
        "CHILDREN, FORMERNAME) values (1, 'Baker', 'Bob', 'Ida', 'Ruth', 'Ann, Tom', 'Becker');");
    UseContactEntryClasses();
    OpenStore();
  }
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
}

}  // namespace
}  // namespace cem
