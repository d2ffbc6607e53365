// The scanned-map view's dialogs: "Select Map", which lists a cemetery's
// scanned maps with a preview of the one chosen, and "Map Print Options",
// which asks for paper size, orientation, stretching and aspect ratio and
// keeps these choices in the user's options (section "MapPrinter").
// UI thread only.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class QVMappingOpenMapDialogForm;
class QVMappingPrintMapDialogForm;
}  // namespace Ui

namespace cem {

class IQVMappingData;

class TQVMappingOpenMapDialogForm : public QDialog {
  Q_OBJECT
 public:
  TQVMappingOpenMapDialogForm(QWidget* parent, std::shared_ptr<IQVMappingData> data);
  ~TQVMappingOpenMapDialogForm() override;

  // Lists the cemetery's maps; set before MapCode.
  void SetCemeteryCode(const std::string& code);
  // Selects and previews that map (the first when none has the code).
  void SetMapCode(int code);
  // The title of the selected map, empty when none is selected.
  std::string MapName() const;
  // The preview's error text, empty while the preview shows a map.
  std::string MessageText() const;

 private:
  void Preview(int row);

  std::unique_ptr<Ui::QVMappingOpenMapDialogForm> FUi;
  std::shared_ptr<IQVMappingData> FData;
  std::string FCemeteryCode;
  bool FCemeteryCodeSet = false;
  int FMapCode = 0;
};

enum class TMapOrientation { poPortrait, poLandscape };

class TQVMappingPrintMapDialogForm : public QDialog {
  Q_OBJECT
 public:
  explicit TQVMappingPrintMapDialogForm(QWidget* parent = nullptr);
  ~TQVMappingPrintMapDialogForm() override;

  // Raises "Unknown orientation item index %d" while no item is chosen.
  TMapOrientation Orientation() const;
  void SetOrientation(TMapOrientation value);
  double PaperHeight() const;
  double PaperWidth() const;
  bool Ratio() const;
  bool Stretch() const;
  // "C" custom, "L" letter, "G" legal: the chosen paper size.
  std::string PaperSize() const;

  void accept() override;

 private:
  void UpdateControls();

  std::unique_ptr<Ui::QVMappingPrintMapDialogForm> FUi;
};

}  // namespace cem
