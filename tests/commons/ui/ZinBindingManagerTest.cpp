/*
 * Binds the controls of a frame to the properties of a data object and checks both directions. The
 * manager finds the frames inside a form given to AddUI, pairs them with the rules given to AddBR
 * and matches controls to properties by name. UpdateUI fills the controls, UpdateBR writes them
 * back, and ValidateBR runs the rules and focuses the control that an error names. The fixture
 * unbinds with RemoveUI before its objects are destroyed.
 */
#include "commons/ui/ZinBindingManager.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace bindtest {

// The data behind the rules. The initial values are the ones the bound controls are expected to
// show.
class TPersonData : public rtl::TObject {
  RTL_DECLARE_CLASS(TPersonData)
  std::string GetLastName() const { return last_; }
  void SetLastName(std::string v) { last_ = std::move(v); }
  std::string GetCity() const { return city_; }
  void SetCity(std::string v) { city_ = std::move(v); }
  bool GetActive() const { return active_; }
  void SetActive(bool v) { active_ = v; }

 private:
  std::string last_ = "Smith";
  std::string city_ = "Leeds";
  bool active_ = true;
};
// A property name has to equal the control's object name without its three-letter prefix: "City"
// belongs to edtCity and "Active" to chkActive. Renaming one side alone breaks the pair.
RTL_IMPLEMENT_CLASS(TPersonData, rtl::TObject,
                    rtl::Prop("LastName", &TPersonData::GetLastName, &TPersonData::SetLastName),
                    rtl::Prop("City", &TPersonData::GetCity, &TPersonData::SetCity),
                    rtl::Prop("Active", &TPersonData::GetActive, &TPersonData::SetActive))

// Rules whose validation and constructor errors the test sets.
class TPersonRules : public TZINCustomBindableBusinessRules {
 public:
  explicit TPersonRules(TPersonData* data) : TZINCustomBindableBusinessRules(data) {}
  std::string errors;
  std::string constructor_errors;
  int validations = 0;
  // Replaces the collected errors with the test's text, one "name=message" per line. Empty text
  // leaves no errors, so the validation passes. The counter shows whether the manager ran the
  // rules at all.
  void Validate() override {
    ++validations;
    ValidateErrors().SetText(errors);
  }
  // AddBR asks for this text before it accepts the rules.
  std::string GetConstructorValidateErrorText() const override { return constructor_errors; }
};

// A frame with a last name, a city and an active box.
class TPersonFrame : public TZINUIFrame {
 public:
  // The controls exist already, because member initializers run before this body. Their object
  // names must be set by hand, since Qt leaves them empty and the binding depends on them.
  explicit TPersonFrame(QWidget* parent) : TZINUIFrame(parent) {
    edtLastName->setObjectName("edtLastName");
    edtCity->setObjectName("edtCity");
    chkActive->setObjectName("chkActive");
    edtCity->move(0, 30);
    chkActive->move(0, 60);
  }
  QLineEdit* edtLastName = new QLineEdit(this);
  QLineEdit* edtCity = new QLineEdit(this);
  TTestZinCheckBoxv3* chkActive = new TTestZinCheckBoxv3(this);
};

// The form owns the panel and the panel owns the frame, so neither needs deleting. Members are
// destroyed in reverse order, the manager and the rules before the form, so the destructor unbinds
// while all of them still exist.
struct Fixture {
  ScopedRecordingDialogs dialogs;
  QWidget form;
  QWidget* panel = new QWidget(&form);
  TPersonFrame* frame = new TPersonFrame(panel);
  TPersonData data;
  TPersonRules rules{&data};
  TZINBindingManager manager;
  Fixture() {
    form.resize(300, 200);
    form.show();
    form.activateWindow();
    // Qt gives the keyboard focus only inside an active window, so the focus checks would fail
    // without this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  ~Fixture() { manager.RemoveUI(&form); }
};

TEST(ZinBindingManagerTest, BoundFrameShowsTheRulesDataByName) {
  Fixture f;
  EXPECT_TRUE(f.manager.AddBR(&f.rules));
  f.manager.AddUI(&f.form);
  ASSERT_EQ(f.manager.UIList().size(), 1u);  // the frame, not the panel or the form
  EXPECT_EQ(f.frame->GetBusinessRules(), &f.rules);
  f.manager.UpdateUI();
  EXPECT_EQ(f.frame->edtLastName->text(), "Smith");
  EXPECT_EQ(f.frame->edtCity->text(), "Leeds");
  EXPECT_TRUE(f.frame->chkActive->isChecked());

  f.frame->edtCity->setText("York");
  f.frame->chkActive->setChecked(false);
  f.manager.UpdateBR();
  EXPECT_EQ(f.data.GetCity(), "York");
  EXPECT_FALSE(f.data.GetActive());
}

TEST(ZinBindingManagerTest, FailedValidationFocusesTheNamedControl) {
  Fixture f;
  f.manager.AddBR(&f.rules);
  f.manager.AddUI(&f.form);
  // Leaving a bound control would validate it and replace the rules' errors.
  auto* outside = new QLineEdit(f.panel);
  outside->move(0, 100);
  outside->show();
  outside->setFocus();
  // The part before the equals sign names the property whose control gets the focus, and the part
  // after it is what the dialog shows.
  f.rules.errors = "City=City is required";
  EXPECT_FALSE(f.manager.ValidateBR(false));
  EXPECT_EQ(f.dialogs->LastText(), "City is required");
  EXPECT_EQ(f.dialogs->Count(), 1);  // shown once, by the binder
  EXPECT_TRUE(f.frame->edtCity->hasFocus());

  // CheckBRValidation judges the errors already collected.
  f.rules.errors.clear();
  // Clearing the field does not touch the list that the earlier Validate filled. The check
  // therefore still fails and the count stays at 1, until ValidateBR runs the rules again.
  EXPECT_FALSE(f.manager.CheckBRValidation());
  EXPECT_EQ(f.rules.validations, 1);
  EXPECT_TRUE(f.manager.ValidateBR(false));
}

TEST(ZinBindingManagerTest, UnbindingUnsubscribesFromThePublisher) {
  Fixture f;
  f.manager.AddBR(&f.rules);
  f.manager.AddUI(&f.form);
  EXPECT_EQ(f.rules.Publisher().SubscriberCount(), 1);
  f.manager.AddUI(&f.form);  // registered once
  EXPECT_EQ(f.manager.UIList().size(), 1u);
  f.manager.RemoveUI(&f.form);
  EXPECT_EQ(f.rules.Publisher().SubscriberCount(), 0);
  EXPECT_EQ(f.frame->GetBusinessRules(), nullptr);
  EXPECT_TRUE(f.manager.UIList().empty());
  // Rules bound to nobody are not validated.
  f.rules.errors = "City=City is required";
  EXPECT_TRUE(f.manager.ValidateBR(false));
  EXPECT_EQ(f.rules.validations, 0);
}

TEST(ZinBindingManagerTest, ConstructorErrorsGoThroughTheDialogs) {
  Fixture f;
  // The leading question mark turns the error into a question: No keeps the rules out of the
  // manager, and Yes lets them in despite it.
  f.rules.constructor_errors = "?City=City looks odd\r\n";
  f.dialogs->Answer(mrNo);
  EXPECT_FALSE(f.manager.AddBR(&f.rules));
  EXPECT_TRUE(f.manager.BusinessRules().empty());
  f.dialogs->Answer(mrYes);
  EXPECT_TRUE(f.manager.AddBR(&f.rules));
  const int shown = f.dialogs->Count();
  EXPECT_TRUE(f.manager.AddBR(&f.rules));  // already registered: no dialog
  EXPECT_EQ(f.dialogs->Count(), shown);

  // A later rules object binds only to views that have none.
  TPersonData other_data;
  TPersonRules other{&other_data};
  f.manager.AddUI(&f.form);
  f.manager.AddBR(&other);
  EXPECT_EQ(f.frame->GetBusinessRules(), &f.rules);
  // The frame is left without rules. It does not switch to the other object, although that one was
  // added as well.
  f.manager.RemoveBR(&f.rules);
  EXPECT_EQ(f.frame->GetBusinessRules(), nullptr);
}

}  // namespace bindtest
}  // namespace zin
