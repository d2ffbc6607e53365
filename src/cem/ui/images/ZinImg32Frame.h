// TZinImg32Frame: the attachment panel of a record form. A grid lists the
// files attached to a record (one row per attachment), a view shows the
// focused row's picture, and actions import, scan, paste, zoom, rotate,
// crop, print, export and open files. The frame knows nothing of the record
// kind: every read or write of a row's business object goes through the
// virtual operations a subclass implements; the owner drives it through
// DisplayData, New, Edit, Cancel, EnableControls, UpdateData and, once its
// save has committed, DeleteFilesAfterSave.
//
// Files the person asks to delete with a row are deleted only after the
// owner's save has committed; a cancelled edit or a failed save deletes
// nothing. Attachments that could run (programs, launchers, files with an
// execute bit) are refused on import and never opened. Scanned, pasted and
// cropped pictures are written into the image store as new files; a file
// the person attached is never written over. The grid's business objects
// are borrowed from the owner's list. UI thread only.
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cem/rules/ZinImageUtils.h"

class QImage;
class QStandardItemModel;

namespace Ui {
class ZinImg32Frame;
}  // namespace Ui

namespace zin {
class TCustomModel;
class TCustomModels;
}  // namespace zin

namespace cem {

class TZinImg32Frame : public QWidget {
  Q_OBJECT

 public:
  // Grid columns, in order.
  enum TColumn {
    kTitle,
    kNewTitle,
    kCaption,
    kIsSecure,
    kWebPublishingYn,
    kFileName,
    kIsNew,
    kIsScan,
    kData,
    kImageChanged,
    kImageNeedsToBeSaved,
    kColumnCount
  };
  using BO = zin::TCustomModel;

  explicit TZinImg32Frame(QWidget* parent = nullptr);
  ~TZinImg32Frame() override;

  // Fills the grid from the list (nothing without one); rows titled "n/a"
  // are left out.
  virtual void DisplayData(zin::TCustomModels* models);
  virtual void New();
  virtual void Edit();
  virtual void Cancel();
  virtual void EnableControls(bool edit_mode);
  virtual void BeforeSave() {}
  // Writes the grid back to the business objects (inside the owner's unit
  // of work). Files queued for deletion stay queued.
  void UpdateData();
  // After the owner's save committed: deletes the queued files (a file that
  // cannot be deleted is left; the records no longer name it).
  virtual void DeleteFilesAfterSave();
  const std::vector<std::string>& FilesToDeleteOnSave() const { return FFilesToDeleteOnSave; }

  // The grid is in edit mode.
  bool GridEditMode() const { return FEditMode; }
  int RowCount() const;
  int FocusedRow() const;
  void FocusRow(int row);
  std::string Cell(int row, TColumn column) const;
  BO* RowBO(int row) const;
  // The picture shown (empty when none).
  const QImage& ShownImage() const;

  bool CanViewSecuredImages() const { return FCanViewSecuredImages; }
  void SetCanViewSecuredImages(bool value);
  bool EnablePrintWhenNotEditing() const { return FEnablePrintWhenNotEditing; }
  void SetEnablePrintWhenNotEditing(bool value);
  bool ShowSecuredImages() const { return FShowSecuredImages; }
  void SetShowSecuredImages(bool value);
  bool ShowCropButton() const { return FShowCropButton; }
  void SetShowCropButton(bool value);
  bool CanCropImage() const { return FCanCropImage; }
  void SetCanCropImage(bool value);
  void SetColumnVisible(TColumn column, bool visible);
  // Shows or hides the tabs of the picture and user-field pages; hidden,
  // the picture page shows alone.
  void SetPageTabsVisible(bool visible);
  bool ColumnVisible(TColumn column) const;

  // Re-evaluates which actions are enabled and their hints.
  void UpdateActions();
  // The full file name of a stored name: a name that names a drive as it
  // is, any other under the secured or the default image root.
  std::string FullFileName(const std::string& stored_name, bool is_secure);

 protected:
  virtual void SaveGridPosition();
  virtual void RestoreGridPosition();
  virtual void AfterImageImported() {}
  virtual void BeforeUpdateData() {}
  virtual void BeforeUpdateRow(int) {}
  virtual void BeforeDeleteImage(BO*) {}
  virtual void DeleteBO(BO* bo) = 0;
  virtual BO* AddNewBO(int) { return nullptr; }
  virtual void BeforeUpdateFocusedBO(BO*) {}
  virtual void AfterRowDisplayed(int) {}
  virtual std::string GetBOTitle(BO* bo) = 0;
  virtual std::string GetBONewTitle(BO* bo) = 0;
  virtual std::string GetBOCaption(BO* bo) = 0;
  virtual std::string GetBOFileName(BO* bo) = 0;
  virtual bool GetBOIsSecure(BO* bo) = 0;
  virtual bool GetBOWebPublishing(BO* bo) = 0;
  virtual void SetBOTitle(BO* bo, const std::string& text) = 0;
  virtual void SetBONewTitle(BO* bo, const std::string& text) = 0;
  virtual void SetBOCaption(BO* bo, const std::string& text) = 0;
  virtual void SetBOFileName(BO* bo, const std::string& file_name, bool assign) = 0;
  virtual void SetBOIsSecure(BO* bo, bool value) = 0;
  virtual void SetBOWebPublishing(BO* bo, bool value) = 0;
  virtual std::string GetDefaultImagePath() = 0;
  virtual std::string GetSecuredImagePath() = 0;
  virtual TZINCopyMode GetCopyMode() = 0;
  virtual void AppendImageRow();
  virtual bool GetCanEdit();
  virtual void RemoveEmptyBOs() = 0;
  virtual void FitImage();
  virtual void SetImageNeedsToBeSaved();
  virtual void AfterSecureFlagToggled(BO*) {}
  virtual void PrepareImageUtils(TZinImageUtils&) {}

  void SetCell(int row, TColumn column, const std::string& value);
  // Empties the grid and the view; queued deletions stay queued.
  void ClearRows();
  void TriggerAction(const char* name);
  bool SecureFlagToggled() const { return FSecureFlagToggled; }

 private:
  void MakeActions();
  bool CheckCellEditable(int column) const;
  int AppendRow(BO* bo, bool is_new);
  void ShowRow(int row);
  void LoadImageFile(const std::string& file_name, bool is_secure);
  void ShowMessage(const std::string& text);
  void ClearView();
  void AddFileToGrid(const std::string& file_name);
  void RemoveBlankRows();
  bool FocusedRowIsImage() const;
  void ImportExecute();
  void AcquireExecute();
  void SelectScannerExecute();
  void DeleteExecute();
  void PasteExecute();
  void ExportExecute();
  void RotateExecute(bool clockwise);
  void CropExecute();
  void PrintExecute();
  void OpenFocusedFile(bool edit);
  void OpenInExplorerExecute();
  void PropertiesExecute();
  // Writes the picture shown into the image store as the focused row's new
  // file.
  void StoreShownImageInRow(TZinImgFileFormat format);
  int NewDataKey(BO* bo);

  std::unique_ptr<Ui::ZinImg32Frame> FUi;
  QStandardItemModel* FModel = nullptr;
  std::map<int, BO*> FData;
  int FNextDataKey = 1;
  std::vector<std::string> FFilesToDeleteOnSave;
  int FSavedIndexPosition = 0;
  const std::string FBlankValue = "n/a";
  QPoint FPointDown;
  bool FMouseIsDown = false;
  bool FSecureFlagToggled = false;
  bool FEditMode = false;
  bool FCanViewSecuredImages = false;
  bool FEnablePrintWhenNotEditing = false;
  bool FShowSecuredImages = true;
  bool FShowCropButton = true;
  bool FCanCropImage = true;
};

}  // namespace cem
