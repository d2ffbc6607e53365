/*
 * Tests a wizard's buttons, captions and page changes. A small subclass uses the hooks around a
 * change to refuse it or raise an error, and counts how often the closing hook runs. The tests
 * call the Next and Back actions directly and then look at the active page.
 */
#include "commons/ui/ZinWizardFrm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <stdexcept>
#include <vector>

#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

using uitest::Child;

class Wizard : public TZinNoGraphicWizardForm {
 public:
  bool refuse = false;
  bool raise = false;
  int after_changes = 0;

 protected:
  void BeforePageChange(QWidget*, QWidget*) override {
    // Raising here, ahead of PageChanging, ends the change before it can be refused.
    if (raise) throw std::runtime_error("not yet");
  }
  void PageChanging(QWidget*, QWidget*, bool& cancel) override { cancel = refuse; }
  void AfterPageChange(QWidget*, QWidget*) override { ++after_changes; }
};

TEST(ZinWizardFrmTest, OnePageOffersOnlyFinish) {
  Wizard wizard;
  wizard.AddPage("tbsMain", "Only");
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnBack").isEnabled());
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnNext").isEnabled());
  // A single page is both first and last, so Finish is the one way on.
  EXPECT_TRUE(Child<QPushButton>(wizard, "btnFinish").isEnabled());
  EXPECT_TRUE(Child<QPushButton>(wizard, "btnFinish").isDefault());
  EXPECT_EQ(wizard.windowTitle(), "Only");
}

TEST(ZinWizardFrmTest, PagesMoveAndHooksDecide) {
  Wizard wizard;
  wizard.SetDesignCaption("Wizard");
  wizard.SetFormCaption = TSetFormCap::fcToTabAndForm;
  QWidget* first = wizard.AddPage("first", "One");
  QWidget* second = wizard.AddPage("second", "Two");
  // Called directly, so the button states are refreshed before they are read.
  wizard.FormUpdateUIActionExecute();
  EXPECT_TRUE(Child<QPushButton>(wizard, "btnNext").isDefault());
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnFinish").isEnabled());

  wizard.refuse = true;
  wizard.actNextExecute();
  EXPECT_EQ(wizard.ActivePage(), first);
  // The closing hook runs although the change was refused, so it must not be taken as a sign that
  // the page moved.
  EXPECT_EQ(wizard.after_changes, 1);

  wizard.raise = true;
  EXPECT_THROW(wizard.actNextExecute(), std::runtime_error);
  EXPECT_EQ(wizard.ActivePage(), first);
  // It runs after an exception too, which still reaches the caller.
  EXPECT_EQ(wizard.after_changes, 2);

  wizard.raise = false;
  wizard.refuse = false;
  wizard.actNextExecute();
  EXPECT_EQ(wizard.ActivePage(), second);
  EXPECT_EQ(wizard.windowTitle(), "Wizard - Two");
  EXPECT_TRUE(Child<QPushButton>(wizard, "btnFinish").isDefault());
  wizard.actNextExecute();
  // On the last page Next does nothing.
  EXPECT_EQ(wizard.ActivePage(), second);
  wizard.actBackExecute();
  EXPECT_EQ(wizard.ActivePage(), first);
  EXPECT_FALSE(Child<QPushButton>(wizard, "btnBack").isEnabled());
}

}  // namespace
}  // namespace zin
