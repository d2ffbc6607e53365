/*
 * Builds a two-page picture wizard and steps through it once, checking that the window title
 * follows the current page's caption and that the Back, Next and Finish buttons are enabled to
 * suit the page shown.
 */
#include "commons/ui/ZinPictureWizardFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

using uitest::Child;

TEST(ZinPictureWizardFrmTest, ThePictureStandsBesideThePagesWhoseCaptionTheWizardTakes) {
  TZinWizardForm wizard;
  wizard.AddPage("tbsFirst", "Choose");
  wizard.AddPage("tbsLast", "Done");
  EXPECT_FALSE(wizard.WizardImage->pixmap().isNull());
  EXPECT_EQ(wizard.windowTitle().toStdString(), "Choose");
  EXPECT_FALSE(Child<QPushButton>(wizard, "BackButton").isEnabled());
  // Moves to the second and last page, so Finish becomes available and Next does not.
  wizard.actNextExecute();
  EXPECT_EQ(wizard.windowTitle().toStdString(), "Done");
  EXPECT_TRUE(Child<QPushButton>(wizard, "FinishButton").isEnabled());
  EXPECT_FALSE(Child<QPushButton>(wizard, "NextButton").isEnabled());
  EXPECT_EQ(Child<QPushButton>(wizard, "FinishButton").objectName().toStdString(), "FinishButton");
}

}  // namespace
}  // namespace zin
