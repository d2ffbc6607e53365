// The image frames' companion dialogs: the print options (orientation and
// stretch), the question before an attachment is removed (with "also delete
// the file"), the scanner options and the scanner settings they keep in the
// application options under "SCANNER OPTIONS". Each dialog answers through
// ShowModal (mrOk/mrCancel, mrYes/mrNo). UI thread only.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"

namespace Ui {
class ZinImagePrintDialogForm;
class ZinImageDeleteDialogForm;
class ZinScannerOptionsDialogForm;
}  // namespace Ui

namespace zin {

enum class TPrinterOrientation { poPortrait, poLandscape };

class TZinImagePrintDialogForm : public TZinSecondaryForm {
  Q_OBJECT

 public:
  explicit TZinImagePrintDialogForm(QWidget* parent = nullptr);
  ~TZinImagePrintDialogForm() override;

  // Raises "Unknown orientation item index %d" when neither item is chosen.
  TPrinterOrientation Orientation() const;
  void SetOrientation(TPrinterOrientation value);
  bool Stretch() const;
  void SetStretch(bool value);

 private:
  std::unique_ptr<Ui::ZinImagePrintDialogForm> FUi;
};

class TZinImageDeleteDialogForm : public TZinSecondaryForm {
  Q_OBJECT

 public:
  explicit TZinImageDeleteDialogForm(QWidget* parent = nullptr);
  ~TZinImageDeleteDialogForm() override;

  const std::string& FileName() const { return FFileName; }
  // The check box offers to delete this full name.
  void SetFileName(const std::string& value);
  const std::string& ImageCaption() const { return FImageCaption; }
  // The question names the caption's file name without its folder.
  void SetImageCaption(const std::string& value);
  bool DeleteOptionChecked() const;

 private:
  std::unique_ptr<Ui::ZinImageDeleteDialogForm> FUi;
  std::string FFileName;
  std::string FImageCaption;
};

// The stored scanner settings; each write is flushed at once. Without an
// application options service every setting reads as its default and writes
// are dropped.
class TZinScannerIni {
 public:
  // The index of the chosen scanner in the scanner list; -1 = none chosen.
  static int ScannerSourceId();
  static void SetScannerSourceId(int value);
  // Show the scanner's own settings window while scanning.
  static bool ShowUI();
  static void SetShowUI(bool value);
  static bool ShowModal();
  static void SetShowModal(bool value);
};

class TZinScannerOptionsDialogForm : public TZinSecondaryForm {
  Q_OBJECT

 public:
  // Lists the scanners through the installed lister and shows the stored
  // settings; a failure to list is shown and leaves the list empty.
  explicit TZinScannerOptionsDialogForm(QWidget* parent = nullptr);
  ~TZinScannerOptionsDialogForm() override;

  static int GetScannerSourceId() { return TZinScannerIni::ScannerSourceId(); }
  static bool GetShowUI() { return TZinScannerIni::ShowUI(); }
  static bool GetShowModal() { return TZinScannerIni::ShowModal(); }

 private:
  void OkClick();

  std::unique_ptr<Ui::ZinScannerOptionsDialogForm> FUi;
};

}  // namespace zin
