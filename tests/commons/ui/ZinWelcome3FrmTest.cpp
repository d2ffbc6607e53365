/*
 * Tests the welcome form's remembered choice of showing at startup, kept in the user settings. An
 * older entry is converted when the setting is first asked for.
 */
#include "commons/ui/ZinWelcome3Frm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

#include "commons/ui/UITestSupport.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"

namespace zin {
namespace {

using uitest::Child;

class ZinWelcome3FrmTest : public ::testing::Test {
 protected:
  // The sandbox member is built before this and destroyed after TearDown, so the option files live
  // wholly inside it.
  void SetUp() override { InitializeOptionFiles(); }
  void TearDown() override { FinalizeOptionFiles(); }
  testing::PlatformSandbox sandbox_;
};

TEST_F(ZinWelcome3FrmTest, TheOlderSettingMovesToTheNewOne) {
  UsrIni().WriteInteger("Welcome", "ShowAtStartup", 0);
  EXPECT_FALSE(TZinWelcome3Form::ShowAtStartup());
  // Merely asking moved the value: the old entry is gone, and its emptied section with it.
  EXPECT_EQ(UsrIni().ReadInteger("Welcome", "ShowAtStartup", -1), -1);
  EXPECT_FALSE(UsrIni().SectionExists("Welcome"));
  EXPECT_FALSE(UsrIni().ReadBool("Startup", "ShowWelcome", true));
}

TEST_F(ZinWelcome3FrmTest, OpeningIsTheDefaultChoiceAndTheBoxIsRemembered) {
  TZinWelcome3Form form;
  EXPECT_TRUE(Child<QRadioButton>(form, "OpenExistingRadioButton").isChecked());
  EXPECT_TRUE(Child<QCheckBox>(form, "ShowAtStartupCheckBox").isChecked());
  Child<QCheckBox>(form, "ShowAtStartupCheckBox").setChecked(false);
  // Qt sends no clicked signal for setChecked, so the handler is called directly.
  form.ShowAtStartupCheckBoxClick();
  EXPECT_FALSE(TZinWelcome3Form::ShowAtStartup());
}

}  // namespace
}  // namespace zin
