/*
 * Drives the print, delete and scanner dialogs through their child widgets and reads the outcome
 * from the forms' accessors or from the stored options. The scanner dialog asks a process-wide
 * lister for its names while it is being constructed, so the lister has to be installed before the
 * form is created. Its settings reach the options on OK and are read back by static getters and by
 * the next form.
 */
#include "commons/ui/ZinImageDialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

#include "UITestSupport.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/ui/ZinScannerHooks.h"
#include "commons/ui/ZinShellExecute.h"

namespace zin {
namespace {

// Installs a scanner lister for the scope and puts the previous one back.
class ScopedImageDialogsLister {
 public:
  // The setter returns the lister it replaces, so installing the new one and saving the old one is
  // a single step.
  explicit ScopedImageDialogsLister(ScannerSourceLister lister)
      : previous_(SetScannerSourceLister(std::move(lister))) {}
  ~ScopedImageDialogsLister() { SetScannerSourceLister(previous_); }

 private:
  ScannerSourceLister previous_;
};

TEST(ZinImageDialogsTest, PrintOrientationFollowsTheGroupAndRefusesNoChoice) {
  TZinImagePrintDialogForm form;
  EXPECT_EQ(form.Orientation(), TPrinterOrientation::poPortrait);
  form.SetOrientation(TPrinterOrientation::poLandscape);
  EXPECT_EQ(form.Orientation(), TPrinterOrientation::poLandscape);
  // Index -1 means that no button is chosen; the form raises an error rather than assuming
  // portrait.
  uitest::Child<TZinRadioGroup>(form, "rgbOrientation").SetItemIndex(-1);
  try {
    (void)form.Orientation();
    FAIL() << "no orientation error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Unknown orientation item index -1");
  }
  form.SetStretch(true);
  EXPECT_TRUE(uitest::Child<QCheckBox>(form, "chkStretch").isChecked());
}

TEST(ZinImageDialogsTest, DeleteQuestionNamesTheFileAndDefaultsToNo) {
  TZinImageDeleteDialogForm form;
  // The question shows only the last part of the caption, "12.jpg", split at the backslashes,
  // while the check box shows the full file name.
  form.SetImageCaption("graves\\A\\12.jpg");
  form.SetFileName("/srv/images/graves/A/12.jpg");
  EXPECT_EQ(uitest::Child<QLabel>(form, "lblMessage").text(),
            "Remove file '12.jpg' from the list of attachments?");
  EXPECT_EQ(uitest::Child<QCheckBox>(form, "chkDeleteFile").text(),
            "Also delete file '/srv/images/graves/A/12.jpg' from the drive?");
  // Enter presses the default button of a dialog, so a careless Enter answers No.
  EXPECT_TRUE(uitest::Child<QPushButton>(form, "btnNo").isDefault());
  EXPECT_FALSE(uitest::Child<QPushButton>(form, "btnYes").isDefault());
  EXPECT_FALSE(form.DeleteOptionChecked());
  uitest::Child<QCheckBox>(form, "chkDeleteFile").setChecked(true);
  EXPECT_TRUE(form.DeleteOptionChecked());
  uitest::Child<QPushButton>(form, "btnYes").click();
  EXPECT_EQ(form.ModalResult(), mrYes);
}

TEST(ZinImageDialogsTest, ScannerSettingsDefaultAndAreStoredOnOkOnly) {
  uitest::ScopedOptions options;
  EXPECT_EQ(TZinScannerOptionsDialogForm::GetScannerSourceId(), -1);
  EXPECT_FALSE(TZinScannerOptionsDialogForm::GetShowUI());
  EXPECT_FALSE(TZinScannerOptionsDialogForm::GetShowModal());

  // The stored id is the position in this list, so "feeder" is stored as 1.
  ScopedImageDialogsLister lister([] { return std::vector<std::string>{"flatbed", "feeder"}; });
  {
    TZinScannerOptionsDialogForm form;
    auto& names = uitest::Child<QComboBox>(form, "cmbScannerNames");
    ASSERT_EQ(names.count(), 2);
    // Nothing is stored yet, the id being -1, but the box still starts on the first name.
    EXPECT_EQ(names.currentIndex(), 0);
    names.setCurrentIndex(1);
    uitest::Child<QCheckBox>(form, "chkShowUI").setChecked(true);
    uitest::Child<QPushButton>(form, "btnCancel").click();
  }
  // Cancel discards the choice of row 1 made in the form above.
  EXPECT_EQ(TZinScannerIni::ScannerSourceId(), -1);
  {
    TZinScannerOptionsDialogForm form;
    uitest::Child<QComboBox>(form, "cmbScannerNames").setCurrentIndex(1);
    uitest::Child<QCheckBox>(form, "chkShowModal").setChecked(true);
    uitest::Child<QPushButton>(form, "btnOK").click();
    EXPECT_EQ(form.ModalResult(), mrOk);
  }
  EXPECT_EQ(TZinScannerIni::ScannerSourceId(), 1);
  // The tick for this option was made in the cancelled form, and the second form did not inherit
  // it.
  EXPECT_FALSE(TZinScannerIni::ShowUI());
  EXPECT_TRUE(TZinScannerIni::ShowModal());
  // OK stores three settings, and the store is flushed at least that many times.
  EXPECT_GE(options.App().flushes, 3);
  TZinScannerOptionsDialogForm again;
  EXPECT_EQ(uitest::Child<QComboBox>(again, "cmbScannerNames").currentIndex(), 1);
  EXPECT_TRUE(uitest::Child<QCheckBox>(again, "chkShowModal").isChecked());
}

TEST(ZinImageDialogsTest, ScannerListFailuresAreShownAndLeaveTheListEmpty) {
  uitest::ScopedOptions options;
  ScopedRecordingDialogs dialogs;
  {
    // Without a lister the form still opens, with an empty list and one message. The block ends
    // before the next lister is installed, so form and lister are gone by then.
    ScopedImageDialogsLister no_lister(nullptr);
    TZinScannerOptionsDialogForm form;
    EXPECT_EQ(uitest::Child<QComboBox>(form, "cmbScannerNames").count(), 0);
    ASSERT_EQ(dialogs->Count(), 1);
  }
  ScopedImageDialogsLister failing(
      []() -> std::vector<std::string> { throw std::runtime_error("device busy"); });
  TZinScannerOptionsDialogForm form;
  EXPECT_EQ(uitest::Child<QComboBox>(form, "cmbScannerNames").count(), 0);
  // The exception does not leave the constructor; its text is appended to a fixed introduction and
  // shown.
  EXPECT_EQ(dialogs->LastText(), "Error occurred while selecting the scanner: device busy");
}

}  // namespace
}  // namespace zin
