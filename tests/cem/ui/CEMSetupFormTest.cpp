// A cemetery setup row of the demo data, shown and edited on a bound form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "cem/ddl/CEMValidators.h"
#include "cem/rules/CEMBusinessRules.h"
#include "cem/ui/base/CEMUIFrame.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "rtl/SysUtils.h"

namespace cem {
namespace {

// Setup rules that hold the name to its domain's rule.
class TSetupNameRules : public zin::TCEMBusinessRules {
 public:
  explicit TSetupNameRules(TCEMSetup* setup) : zin::TCEMBusinessRules(setup) {}
  // Properties other than the name, compared without regard to case, pass unchecked. A refused
  // name leaves one "name=message" entry in ValidateErrors. results[0] is read only after a
  // failure, so this counts on the domain check having added a message whenever it returns false.
  bool ValidatePropertyValue(const std::string& prop, const rtl::PropValue& value) override {
    if (!rtl::SameText(prop, "name")) return true;
    rtl::TStringList results;
    if (ValidateQvAllDescriptionDomain(rtl::VarToStr(value), "Name", &results)) return true;
    ValidateErrors().Add("name=" + results[0]);
    return false;
  }
};

class TSetupFrame : public TCEMUIFrame {
 public:
  explicit TSetupFrame(QWidget* parent) : TCEMUIFrame(parent) {
    auto* layout = new QVBoxLayout(this);
    // The controls already exist here, because default member initialisers run before the
    // constructor body even though the fields are declared below it.
    for (QWidget* w : std::initializer_list<QWidget*>{edtName, edtCityStr, edtNbrplotsStr,
                                                      chkActiveCem, memoNotes}) {
      layout->addWidget(w);
    }
    // The binder is given no list of controls, so these names are what ties a control to its
    // property: edtCityStr shows the city, chkActiveCem the active flag. Renaming one would unbind
    // it.
    edtName->setObjectName("edtName");
    edtCityStr->setObjectName("edtCityStr");
    edtNbrplotsStr->setObjectName("edtNbrplotsStr");
    chkActiveCem->setObjectName("chkActiveCem");
    memoNotes->setObjectName("memoNotes");
  }
  QLineEdit* edtName = new QLineEdit(this);
  QLineEdit* edtCityStr = new QLineEdit(this);
  QLineEdit* edtNbrplotsStr = new QLineEdit(this);
  QCheckBox* chkActiveCem = new QCheckBox(this);
  QPlainTextEdit* memoNotes = new QPlainTextEdit(this);
};

class CEMSetupFormTest : public LookupStoreTest {
 protected:
  // The demo rows go in before the store is opened. A missing file stops here with a fatal
  // failure, which makes GoogleTest skip the test body instead of running it on an empty table.
  void SetUp() override {
    LookupStoreTest::SetUp();
    std::ifstream file(ZIN_TEST_DEMO_DIR "/20_cemeteries.sql");
    ASSERT_TRUE(file.good());
    std::stringstream sql;
    sql << file.rdbuf();
    Database().RunSql(sql.str());
    OpenStore();
  }
};

TEST_F(CEMSetupFormTest, ABoundFormShowsRefusesAndSavesThroughTheStore) {
  zin::ScopedRecordingDialogs dialogs;
  zin::uitest::ScopedOptions options;
  TCEMSetup* setup = TCEMSetup::FindByPK("OAK");
  ASSERT_NE(setup, nullptr);
  {
    // The form is declared after the rules and so is destroyed first; its binder never outlives
    // the rules added to it. Both are gone before the store is saved below.
    TSetupNameRules rules(setup);
    zin::TZinSecondaryForm form;
    auto* frame = new TSetupFrame(&form);
    (new QVBoxLayout(&form))->addWidget(frame);
    form.FormCreate();
    // The rules join the binder before the form is shown, since showing it starts the step that
    // fills the controls from them.
    ASSERT_TRUE(form.Binder().AddBR(&rules));
    ASSERT_TRUE(zin::uitest::ShowActive(form));
    // The start-up step binds and fills the controls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Binder().InitialUpdateDone(); }, 5000));

    EXPECT_EQ(frame->edtName->text(), "Oak Hill Cemetery");
    EXPECT_EQ(frame->edtCityStr->text(), "Springfield");
    EXPECT_EQ(frame->edtNbrplotsStr->text(), "2400");
    EXPECT_TRUE(frame->chkActiveCem->isChecked());
    EXPECT_EQ(frame->memoNotes->toPlainText(), "Gates open dawn to dusk.");
    EXPECT_EQ(frame->edtName->maxLength(), 60);  // the name's domain
    EXPECT_TRUE(frame->edtName->hasFocus());     // the first input

    // Blanking the name is refused with the domain rule's message.
    frame->edtName->clear();
    // Leaving the field by Tab is what triggers the check. A refusal shows the message, puts the
    // old text back, returns the focus and leaves the stored object untouched.
    QTest::keyClick(frame->edtName, Qt::Key_Tab);
    EXPECT_EQ(dialogs->LastText(), "Name may not be blank. Please enter a Name.");
    EXPECT_EQ(frame->edtName->text(), "Oak Hill Cemetery");
    EXPECT_TRUE(frame->edtName->hasFocus());
    EXPECT_EQ(setup->GetName(), "Oak Hill Cemetery");

    // A valid name, city and flag are stored and saved.
    frame->edtName->setText("Oak Hill Memorial Park");
    QTest::keyClick(frame->edtName, Qt::Key_Tab);
    EXPECT_EQ(setup->GetName(), "Oak Hill Memorial Park");
    // Neither control is left by keyboard after this change, so UpdateBR has to carry both values
    // over to the object. Validation follows, so that it sees the new values, and SaveBO comes
    // after that.
    frame->edtCityStr->setText("Chatham");
    frame->chkActiveCem->setChecked(false);
    form.Binder().UpdateBR();
    ASSERT_TRUE(form.Binder().ValidateBR(false));
    form.Binder().SaveBO();
    // Detaches the controls while the frame and the rules are still alive.
    form.Binder().RemoveAllUI();
  }
  // The queries below read committed rows, so the change must reach the database first.
  SaveAndForget();
  EXPECT_EQ(Committed("select NAME from CEMCF where CODE = 'OAK'"),
            std::vector<std::string>{"Oak Hill Memorial Park"});
  // City and flag are joined into one text: "Chatham" and the cleared check box's "N" give
  // "ChathamN".
  EXPECT_EQ(Committed("select CITY || ISACTIVE from CEMCF where CODE = 'OAK'"),
            std::vector<std::string>{"ChathamN"});
}

}  // namespace
}  // namespace cem
