#include "commons/ui/ZinPictureWizardFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace zin {
namespace {

TEST(ZinPictureWizardFrmTest, ThePictureStandsBesideThePagesWhoseCaptionTheWizardTakes) {
  TZinWizardForm wizard;
  wizard.AddPage("tbsFirst", "Choose");
  wizard.AddPage("tbsLast", "Done");
  EXPECT_FALSE(wizard.WizardImage->pixmap().isNull());
  EXPECT_EQ(wizard.windowTitle().toStdString(), "Choose");
  EXPECT_FALSE(wizard.btnBack->isEnabled());
  wizard.actNextExecute();
  EXPECT_EQ(wizard.windowTitle().toStdString(), "Done");
  EXPECT_TRUE(wizard.btnFinish->isEnabled());
  EXPECT_FALSE(wizard.btnNext->isEnabled());
  EXPECT_EQ(wizard.btnFinish->objectName().toStdString(), "FinishButton");
}

}  // namespace
}  // namespace zin
