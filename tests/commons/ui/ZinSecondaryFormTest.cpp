/*
 * Checks how secondary forms choose their first focus, run their start-up step and set a minimum
 * size, then how a panel hosts other forms and how the new-name prompt fills its texts. TestForm
 * gives the focus tests a fixed layout of edits. Those tests need an active window, because Qt
 * gives keyboard focus only there, so they stop at once if ShowActive fails. Start-up work is
 * finished some time after the show, so its result is waited for.
 */
#include "commons/ui/ZinSecondaryForm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "UITestSupport.h"
#include "commons/ui/QVNewNamePromptFrm.h"
#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinFormPanel.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace {

// The parent must already have its layout, because the new edit is added to it. The parent also
// owns the edit.
QLineEdit* AddEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  parent->layout()->addWidget(edit);
  return edit;
}

// A form with a read-only edit, a disabled one, a panel with one edit and a last edit.
struct TestForm : TZinSecondaryForm {
  QLineEdit* edtReadOnly;
  QLineEdit* edtDisabled;
  QWidget* pnlInner;
  QLineEdit* edtInner;
  QLineEdit* edtLast;
  TestForm() {
    new QVBoxLayout(this);
    edtReadOnly = AddEdit(this, "edtReadOnly");
    edtReadOnly->setReadOnly(true);
    edtDisabled = AddEdit(this, "edtDisabled");
    edtDisabled->setEnabled(false);
    pnlInner = new QWidget(this);
    layout()->addWidget(pnlInner);
    new QVBoxLayout(pnlInner);
    edtInner = AddEdit(pnlInner, "edtInner");
    edtLast = AddEdit(this, "edtLast");
    resize(200, 200);
    // Called after resize, because FormCreate takes the size at that moment as the form's minimum
    // size.
    FormCreate();
  }
};

TEST(ZinSecondaryFormTest, FirstFocusSkipsReadOnlyAndDisabledControls) {
  uitest::ScopedOptions options;
  TestForm form;
  ASSERT_TRUE(uitest::ShowActive(form));
  // Puts the focus elsewhere first, so the check below can pass only if the call really moved it.
  form.edtLast->setFocus();
  form.FocusFirstActiveControl();
  EXPECT_TRUE(form.edtInner->hasFocus());  // a read-only edit is skipped anyway
  form.edtLast->setFocus();
  // Now the panel could take the focus too, yet the search must still land on the edit inside it.
  form.pnlInner->setFocusPolicy(Qt::StrongFocus);
  form.FocusFirstActiveControlWithin(form.pnlInner);  // never the panel itself
  EXPECT_TRUE(form.edtInner->hasFocus());

  EXPECT_EQ(form.GetTabOrderList().indexOf(form.edtReadOnly), 0);
  form.SetTabStopSkipReadOnly(true);
  EXPECT_EQ(form.GetTabOrderList().indexOf(form.edtReadOnly), -1);

  // Takes away the last candidates: the two remaining edits become read-only and the panel can no
  // longer take the focus.
  form.edtInner->setReadOnly(true);
  form.edtLast->setReadOnly(true);
  form.pnlInner->setFocusPolicy(Qt::NoFocus);
  form.edtInner->setFocus();
  form.FocusFirstActiveControl();  // nothing suitable: the focus stays
  EXPECT_TRUE(form.edtInner->hasFocus());
}

TEST(ZinSecondaryFormTest, OnlyAFormWithABinderConnectsAndFocusesAtStartUp) {
  uitest::ScopedOptions options;
  ScopedRecordingDialogs dialogs;
  TestForm plain;
  ASSERT_TRUE(uitest::ShowActive(plain));
  ASSERT_TRUE(QTest::qWaitFor([&] { return plain.StartupDone(); }, 5000));  // the start-up step
  EXPECT_FALSE(plain.HasBinder());
  EXPECT_FALSE(plain.edtInner->hasFocus());  // Qt's own choice: the first edit

  TestForm bound;
  auto* frame = new TZINUIFrame(&bound);
  bound.layout()->addWidget(frame);
  // Called for its effect: a form has a binder only once it has been asked for. This comes before
  // the form is shown, so that the start-up step finds the binder.
  bound.Binder();
  ASSERT_TRUE(uitest::ShowActive(bound));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bound.Binder().InitialUpdateDone(); }, 5000));
  EXPECT_EQ(bound.Binder().UIList().size(), 1u);
  EXPECT_TRUE(bound.edtInner->hasFocus());
}

TEST(ZinSecondaryFormTest, AChildFormHasNoMinimumSize) {
  uitest::ScopedOptions options;
  TZINChildForm child;
  child.resize(300, 200);
  child.FormCreate();
  // The plain form below has the same 300 x 200 size and keeps it as its minimum, while the child
  // form may shrink freely.
  EXPECT_EQ(child.minimumSize(), QSize(0, 0));
  child.SetShowAsToolWindow(true);
  EXPECT_TRUE(child.ShowAsToolWindow());
  child.SetShowAsToolWindow(false);
  EXPECT_FALSE(child.ShowAsToolWindow());

  TZinSecondaryForm plain;
  plain.resize(300, 200);
  plain.FormCreate();
  EXPECT_EQ(plain.minimumSize(), QSize(300, 200));
}

TEST(ZinSecondaryFormTest, TheFormPanelEmbedsAndSwapsForms) {
  TZinFormPanel panel;
  panel.resize(400, 300);
  panel.show();
  QWidget first;
  QWidget second;
  std::vector<std::string> events;
  bool allow = true;
  // The last argument lets the handler veto the swap: setting it to false keeps the old form in
  // place.
  panel.SetOnFormChanging([&](TZinFormPanel*, QWidget* old_form, QWidget* new_form, bool& ok) {
    events.push_back(std::string("changing ") + (old_form ? "form" : "none") + ">" +
                     (new_form ? "form" : "none"));
    ok = allow;
  });
  panel.SetOnFormChanged([&](TZinFormPanel*, QWidget*, QWidget*) { events.push_back("changed"); });

  panel.SetForm(&first);
  EXPECT_EQ(first.parentWidget(), &panel);
  EXPECT_TRUE(first.isVisible());
  EXPECT_EQ(first.geometry(), panel.contentsRect());
  panel.SetForm(&first);  // the same form: no events
  // Both events come from the first call, one "changing none>form" and one "changed".
  EXPECT_EQ(events.size(), 2u);

  allow = false;
  panel.SetForm(&second);
  EXPECT_EQ(panel.Form(), &first);
  EXPECT_TRUE(first.isVisible());
  // A refused swap adds only the "changing" event, so the count goes from 2 to 3.
  EXPECT_EQ(events.size(), 3u);

  allow = true;
  // A null form empties the panel: the old form is hidden and the change is still reported.
  panel.SetForm(nullptr);
  EXPECT_FALSE(first.isVisible());
  EXPECT_EQ(panel.Form(), nullptr);
  EXPECT_EQ(events.back(), "changed");
  // Takes the form away from any parent it still has, since a Qt parent deletes its children and
  // this one lives on the stack.
  first.setParent(nullptr);
}

TEST(ZinSecondaryFormTest, TheNamePromptFillsItsTemplates) {
  uitest::ScopedOptions options;
  TQVNewNamePromptForm prompt;
  prompt.SetFormMessage("Informant", "Manage Contacts");
  EXPECT_EQ(prompt.windowTitle(), "New Informant");
  // The kind of name is put in lower case inside the sentences, while the window title keeps it as
  // given.
  EXPECT_EQ(prompt.findChild<QLabel*>("lblInstr1")->text(),
            "The informant name entered does not exist.  To automatically add this informant "
            "click OK.  If you choose, you may enter more detailed information in the Manage "
            "Contacts form.");
  // Filling must work from the stored templates and not from the texts now shown, or there would
  // be no placeholder left for "Owner".
  prompt.SetFormMessage("Owner", "Owners");  // the templates are kept
  EXPECT_EQ(prompt.windowTitle(), "New Owner");

  // ShowModal blocks until the prompt closes, so the click is queued beforehand and runs inside
  // the modal loop.
  QTimer::singleShot(0, &prompt, [&] { prompt.findChild<QPushButton*>("btnOK")->click(); });
  EXPECT_EQ(prompt.ShowModal(), mrOk);
  // Closing the window without a button counts as cancelling.
  QTimer::singleShot(0, &prompt, [&] { prompt.close(); });
  EXPECT_EQ(prompt.ShowModal(), mrCancel);
}

}  // namespace
}  // namespace zin
