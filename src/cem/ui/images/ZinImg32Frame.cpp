/*
 * Shows a record's images and attachments as grid rows with a picture view beside them, and lets
 * the person add, scan, paste, crop and remove them. The grid cells are the working copy:
 * DisplayData fills them from the business objects, the actions change them, and UpdateData writes
 * them back. A number in each row's kData cell leads through FData to its object. Edit or New
 * opens the editing, Cancel ends it, and DeleteFilesAfterSave belongs after a save that succeeded.
 * UpdateActions derives what is enabled from the mode, the focused row and the view.
 */
#include "cem/ui/images/ZinImg32Frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>

#include "cem/rules/CEMimageBusinessRules.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/ZinBitmapHelpers.h"
#include "commons/ui/ZinDialogService.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinImageDialogs.h"
#include "commons/ui/ZinImageView.h"
#include "commons/ui/ZinScannerHooks.h"
#include "commons/ui/ZinShellExecute.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui_ZinImg32Frame.h"

namespace cem {

namespace {

constexpr const char* kImportFilter =
    "Images (*.jpg *.jpeg *.bmp);;Word Documents (*.doc);;Excel Documents (*.xls);;Adobe Acrobat "
    "Document (*.pdf);;Comma Separated Value (*.csv);;Rich Text File (*.rtf);;Text File "
    "(*.txt);;All Files (*)";
constexpr const char* kChangeFileHint =
    "Please use Import Image, Acquire Image, or Paste button to change the file name for this "
    "image.";

// The constructor reads these by column number, so their order must follow TColumn and there must
// be at least kColumnCount of them.
const char* const kCaptions[] = {"File Name", "Title",  "Caption", "Secure", "Web", "FileName",
                                 "IsNew",     "IsScan", "Data",    "",       ""};

// Titles and captions show on one line.
std::string Flatten(std::string text) {
  // Each character is replaced singly, so a carriage return with a line feed becomes two spaces
  // and the length stays the same.
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string NameWithoutFolder(const std::string& name) {
  // Both kinds of slash count, whatever the platform: "C:\scans/deed.jpg" gives "deed.jpg".
  const auto slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// SetCell and the readers of the check columns compare with exactly these words.
std::string BoolCell(bool value) { return value ? "True" : "False"; }

// The text after the first occurrence of the root; the name unchanged
// without it.
std::string RemoveRoot(const std::string& name, const std::string& root) {
  if (root.empty()) return name;
  // With the root "/img/" the name "/img/a/b.jpg" becomes "a/b.jpg".
  const auto at = name.find(root);
  return at == std::string::npos ? name : name.substr(at + root.size());
}

}  // namespace

TZinImg32Frame::TZinImg32Frame(QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::ZinImg32Frame>()) {
  FUi->setupUi(this);
  FModel = new QStandardItemModel(0, kColumnCount, this);
  for (int column = 0; column < kColumnCount; ++column) {
    FModel->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(kCaptions[column]));
  }
  FUi->cxgImages->setModel(FModel);
  FUi->cxgImages->verticalHeader()->hide();
  FUi->cxgImages->horizontalHeader()->setSectionResizeMode(kCaption, QHeaderView::Stretch);
  FUi->splImages->setStretchFactor(0, 1);
  FUi->splImages->setStretchFactor(1, 1);
  // These columns are hidden but in use: they carry the row's state from the actions to
  // UpdateData.
  for (TColumn hidden : {kFileName, kIsNew, kIsScan, kData, kImageChanged, kImageNeedsToBeSaved}) {
    FUi->cxgImages->setColumnHidden(hidden, true);
  }
  FUi->memoMessage->hide();
  MakeActions();
  connect(FUi->cxgImages->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // An invalid index means that no row is current; the view is then left to whoever
            // removed the rows.
            if (current.isValid()) ShowRow(current.row());
            UpdateActions();
          });
  connect(FUi->cxgImages, &QTableView::doubleClicked, this, [this] {
    // While editing, a double click opens the cell's editor, so it must not start another program
    // as well.
    if (!GetCanEdit()) OpenFocusedFile(false);
  });
  connect(FModel, &QStandardItemModel::itemChanged, this, [this] { UpdateActions(); });
  connect(FUi->img32, &zin::TZinImageView::MousePressed, this, [this](QPoint at) {
    if (!FUi->actSelect->isChecked() || !FCanCropImage || !FShowCropButton) return;
    FMouseIsDown = true;
    FPointDown = at;
    // A press drops the old selection; a new one begins with the first move.
    FUi->img32->SetSelection(QRect());
  });
  connect(FUi->img32, &zin::TZinImageView::MouseMoved, this, [this](QPoint at) {
    if (!FMouseIsDown) return;
    // The selection stays inside what the view shows.
    const QRect visible = FUi->img32->viewport()->rect();
    // In a view 800 pixels wide x is held to 0 to 799, since QRect::right() is the last pixel
    // inside. A drag from (50, 40) to (10, 90) then selects the corners (10, 40) and (50, 90).
    const QPoint clipped(std::clamp(at.x(), 0, visible.right()),
                         std::clamp(at.y(), 0, visible.bottom()));
    // Dragged either way: the two corners span the rectangle.
    FUi->img32->SetSelection(QRect(
        QPoint(std::min(FPointDown.x(), clipped.x()), std::min(FPointDown.y(), clipped.y())),
        QPoint(std::max(FPointDown.x(), clipped.x()), std::max(FPointDown.y(), clipped.y()))));
  });
  connect(FUi->img32, &zin::TZinImageView::MouseReleased, this, [this](QPoint) {
    FMouseIsDown = false;
    UpdateActions();
  });
  // The frame starts in view mode. Both calls need the model and the actions made above, so they
  // stand at the end.
  SetShowSecuredImages(true);
  EnableControls(false);
}

TZinImg32Frame::~TZinImg32Frame() = default;

void TZinImg32Frame::MakeActions() {
  const auto on = [this](QAction* action, auto slot) {
    connect(action, &QAction::triggered, this, slot);
  };
  on(FUi->actNew, [this] {
    AppendImageRow();
    ClearView();
  });
  on(FUi->actDelete, [this] { DeleteExecute(); });
  on(FUi->actImport, [this] { ImportExecute(); });
  on(FUi->actAcquireImage, [this] { AcquireExecute(); });
  on(FUi->actSelectScanner, [this] { SelectScannerExecute(); });
  on(FUi->actPaste, [this] { PasteExecute(); });
  on(FUi->actCopy, [this] { QApplication::clipboard()->setImage(FUi->img32->Bitmap()); });
  on(FUi->actExport, [this] { ExportExecute(); });
  on(FUi->actZoomIn, [this] {
    zin::TZinImageView& view = *FUi->img32;
    // The first step out of the fitted view goes to 1.2 whatever size the fit had; later steps add
    // 0.2.
    view.SetScale(view.ScaleMode() == zin::TZinImageView::TScaleMode::kScale ? view.Scale() + 0.2
                                                                             : 1.2);
  });
  on(FUi->actZoomOut, [this] {
    zin::TZinImageView& view = *FUi->img32;
    if (view.ScaleMode() != zin::TZinImageView::TScaleMode::kScale) {
      view.SetScale(0.8);
    } else if (view.Scale() > 0.2 + 1e-9) {
      // From 0.8 the steps are 0.6, 0.4 and 0.2, where it stops. The small margin keeps a rounding
      // remainder just above 0.2 from allowing one more step down to about zero.
      view.SetScale(view.Scale() - 0.2);
    }
  });
  on(FUi->actBestFit, [this] {
    if (!FUi->img32->Empty()) FUi->img32->SetScaleMode(zin::TZinImageView::TScaleMode::kFit);
  });
  on(FUi->actFullSize, [this] { FUi->img32->SetScale(1.0); });
  on(FUi->actRotateClockwise, [this] { RotateExecute(true); });
  on(FUi->actRotateCounterClockwise, [this] { RotateExecute(false); });
  // Switching the tool on or off drops the selection, so a crop cannot use a rectangle from an
  // earlier turn.
  on(FUi->actSelect, [this] { FUi->img32->SetSelection(QRect()); });
  on(FUi->actCrop, [this] { CropExecute(); });
  on(FUi->actPrintImage, [this] { PrintExecute(); });
  on(FUi->actFullScreen, [this] { OpenFocusedFile(false); });
  on(FUi->actEditFile, [this] { OpenFocusedFile(true); });
  on(FUi->actOpenInExplorer, [this] { OpenInExplorerExecute(); });
  on(FUi->actProperties, [this] { PropertiesExecute(); });
  FUi->cxgImages->addAction(FUi->actOpenInExplorer);
  FUi->cxgImages->addAction(FUi->actProperties);
  // Every action reports its failure in a box; the frame stays usable.
  for (QAction* action : findChildren<QAction*>()) {
    // The shortcuts work only while the focus is inside this frame, so they do not compete with
    // the same keys elsewhere in the window.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
}

// Rows and cells.

int TZinImg32Frame::RowCount() const { return FModel->rowCount(); }

int TZinImg32Frame::FocusedRow() const {
  const QModelIndex current = FUi->cxgImages->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TZinImg32Frame::FocusRow(int row) {
  // Out-of-range rows are ignored, so callers may ask for row 0 of an empty grid.
  if (row < 0 || row >= RowCount()) return;
  // A change of the current row also runs ShowRow through the selection signal connected in the
  // constructor.
  FUi->cxgImages->setCurrentIndex(FModel->index(row, kTitle));
}

namespace {
bool IsCheckColumn(int column) {
  return column == TZinImg32Frame::kIsSecure || column == TZinImg32Frame::kWebPublishingYn;
}
}  // namespace

std::string TZinImg32Frame::Cell(int row, TColumn column) const {
  // A cell that was never set reads as empty text, also in a check column, where it then counts as
  // not ticked.
  const QStandardItem* item = FModel->item(row, column);
  if (item == nullptr) return {};
  if (IsCheckColumn(column)) return BoolCell(item->checkState() == Qt::Checked);
  return item->text().toStdString();
}

void TZinImg32Frame::SetCell(int row, TColumn column, const std::string& value) {
  if (!IsCheckColumn(column)) {
    // The model takes ownership of the new item and deletes the one it replaces.
    FModel->setItem(row, column, new QStandardItem(QString::fromStdString(value)));
    return;
  }
  // The flags show as check boxes, ticked only while editing (Secure only
  // for a person who may see secured images).
  auto* item = new QStandardItem();
  item->setEditable(false);
  item->setCheckState(value == "True" ? Qt::Checked : Qt::Unchecked);
  // A box the person may not tick keeps its check state, and Cell still reads it.
  item->setCheckable(CheckCellEditable(column));
  FModel->setItem(row, column, item);
}

bool TZinImg32Frame::CheckCellEditable(int column) const {
  return FEditMode && (column != kIsSecure || FCanViewSecuredImages);
}

TZinImg32Frame::BO* TZinImg32Frame::RowBO(int row) const {
  // Null has two causes, a row outside the grid and a key that FData does not hold, so callers
  // must test the result.
  if (row < 0 || row >= RowCount()) return nullptr;
  const auto found = FData.find(std::atoi(Cell(row, kData).c_str()));
  return found == FData.end() ? nullptr : found->second;
}

int TZinImg32Frame::NewDataKey(BO* bo) {
  // The counter is not set back when FData is cleared, so a number is not given out twice.
  const int key = FNextDataKey++;
  FData[key] = bo;
  return key;
}

const QImage& TZinImg32Frame::ShownImage() const { return FUi->img32->Bitmap(); }

int TZinImg32Frame::AppendRow(BO* bo, bool is_new) {
  const int row = RowCount();
  // The row gets its cells one by one below; the flag cells hold "y" or "n", the check cells
  // "True" or "False".
  FModel->insertRow(row);
  for (TColumn column : {kTitle, kNewTitle, kCaption, kFileName}) SetCell(row, column, "");
  SetCell(row, kIsNew, is_new ? "y" : "n");
  for (TColumn column : {kIsScan, kImageChanged, kImageNeedsToBeSaved}) SetCell(row, column, "n");
  SetCell(row, kIsSecure, BoolCell(false));
  SetCell(row, kWebPublishingYn, BoolCell(false));
  // Without an object the key stays empty, and UpdateData makes an object for such a row.
  SetCell(row, kData, bo != nullptr ? std::to_string(NewDataKey(bo)) : "");
  return row;
}

std::string TZinImg32Frame::FullFileName(const std::string& stored_name, bool is_secure) {
  // A blank name and a name with a drive are complete as they are; any other is taken as stored
  // below the secured or the default root.
  if (rtl::Trim(stored_name).empty() || TCEMimg::NamesADrive(stored_name)) return stored_name;
  const std::string root = is_secure ? GetSecuredImagePath() : GetDefaultImagePath();
  return root + TZinImageUtils::DiskPathOf(stored_name);
}

// Display.

void TZinImg32Frame::DisplayData(zin::TCustomModels* models) {
  // Null leaves the present rows standing; an empty list is what clears them.
  if (models == nullptr) return;
  // Rows and FData go together, because the kData cells are keys into that map.
  FModel->removeRows(0, RowCount());
  FData.clear();
  FUi->actSelect->setChecked(false);
  for (int i = 0; i < models->Count(); ++i) {
    BO* bo = models->Items(i);
    // An object with the blank title is a placeholder and gets no row.
    if (GetBOTitle(bo) == FBlankValue) continue;
    const int row = AppendRow(bo, false);
    SetCell(row, kTitle, Flatten(GetBOTitle(bo)));
    SetCell(row, kNewTitle, Flatten(GetBONewTitle(bo)));
    SetCell(row, kCaption, Flatten(GetBOCaption(bo)));
    const bool secure = GetBOIsSecure(bo);
    std::string full_name;
    try {
      full_name = FullFileName(GetBOFileName(bo), secure);
    } catch (const std::exception&) {
      // A name the store refuses shows as stored; showing the row tells why.
      full_name = GetBOFileName(bo);
    }
    SetCell(row, kFileName, full_name);
    SetCell(row, kIsSecure, BoolCell(secure));
    SetCell(row, kWebPublishingYn, BoolCell(GetBOWebPublishing(bo)));
  }
  // The row saved by Cancel or UpdateData is tried first; the first row is only the fallback when
  // nothing got the focus.
  RestoreGridPosition();
  if (RowCount() == 0) {
    ClearView();
  } else {
    if (FocusedRow() < 0) FocusRow(0);
    ShowRow(FocusedRow());
    // Moving the focus alone does not call this hook; it runs here and in Edit.
    AfterRowDisplayed(FocusedRow());
  }
  UpdateActions();
}

void TZinImg32Frame::ClearView() {
  FUi->img32->Clear();
  FUi->memoMessage->clear();
  FUi->memoMessage->hide();
}

void TZinImg32Frame::ShowMessage(const std::string& text) {
  FUi->memoMessage->setPlainText(QString::fromStdString(text));
  FUi->memoMessage->show();
  FUi->memoMessage->raise();
}

void TZinImg32Frame::ShowRow(int row) {
  // Clearing first means that a document, a blank name or a failed load does not leave the former
  // row's picture standing.
  FUi->img32->Clear();
  try {
    std::string file_name;
    bool secure = false;
    // While editing, the cells hold changes the object does not know yet, such as a newly imported
    // file, so they decide. Otherwise the object is asked, and a name the store refuses raises an
    // error that ends up in the message box below.
    if (FEditMode) {
      file_name = Cell(row, kFileName);
      secure = Cell(row, kIsSecure) == "True";
    } else {
      BO* bo = RowBO(row);
      if (bo == nullptr)
        throw rtl::EAssertionFailed("A row without business object (ZinImg32Frame)");
      secure = GetBOIsSecure(bo);
      file_name = FullFileName(GetBOFileName(bo), secure);
    }
    FUi->memoMessage->hide();
    // Rows without a real file name and attachments that are no images leave the view empty
    // without any message.
    if (!rtl::Trim(file_name).empty() && NameWithoutFolder(file_name) != FBlankValue &&
        TZinImageUtils::IsImage(file_name)) {
      LoadImageFile(file_name, secure);
    }
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
  UpdateActions();
}

void TZinImg32Frame::LoadImageFile(const std::string& file_name, bool is_secure) {
  QImageReader reader(QString::fromStdString(file_name));
  // The reader refuses a picture larger than its allocation limit with no
  // word about memory; the header tells the size before the pixels are read.
  const QSize size = reader.size();
  // The limit is given in megabytes, and 0 means that there is none.
  const qint64 limit_bytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
  // Four bytes are counted for each pixel: 10000 by 10000 needs 400,000,000 bytes, more than a
  // limit of 256 MB (268,435,456). The 64-bit factor comes first, so that large sides do not
  // overflow an int.
  const bool beyond_limit =
      limit_bytes > 0 && size.isValid() && qint64(size.width()) * size.height() * 4 > limit_bytes;
  QImage image = beyond_limit ? QImage() : reader.read();
  if (image.isNull()) {
    std::string error = reader.errorString().toStdString();
    if (beyond_limit) {
      error = "Not enough memory to load this image.";
    } else if (!QFileInfo::exists(QString::fromStdString(file_name))) {
      // For a secured image the message names the file without its folder, so the secured path
      // does not show on the screen.
      error = is_secure ? "Cannot open file " + NameWithoutFolder(file_name) +
                              ".  The system cannot find the file specified"
                        : "Cannot open file \"" + file_name + "\".";
    } else if (reader.error() == QImageReader::InvalidDataError &&
               rtl::UpperCase(error).find("MEMORY") != std::string::npos) {
      error = "Not enough memory to load this image.";
    }
    ShowMessage(error + "\n\n" + kChangeFileHint);
    return;
  }
  FUi->img32->SetBitmap(image);
  FitImage();
  FUi->memoMessage->hide();
}

void TZinImg32Frame::FitImage() { FUi->actBestFit->trigger(); }

// Modes.

void TZinImg32Frame::New() {
  // Rows of the record shown before must be gone before editing starts, or UpdateData would write
  // them back. Files still queued for deletion are dropped from the queue and stay on disk.
  ClearRows();
  EnableControls(true);
  FFilesToDeleteOnSave.clear();
  UpdateActions();
}

void TZinImg32Frame::ClearRows() {
  FModel->removeRows(0, RowCount());
  FData.clear();
  ClearView();
}

void TZinImg32Frame::Edit() {
  // Each edit starts with an empty queue, so a save deletes only files marked during that edit.
  FFilesToDeleteOnSave.clear();
  if (FocusedRow() < 0) FocusRow(0);
  if (RowCount() == 0) {
    EnableControls(true);
    UpdateActions();
    return;
  }
  EnableControls(true);
  // Shown again after the switch, because ShowRow now reads the cells instead of the business
  // object.
  ShowRow(FocusedRow());
  AfterRowDisplayed(FocusedRow());
  UpdateActions();
}

void TZinImg32Frame::Cancel() {
  // Remembered so that the next DisplayData returns to this row. The changed cells are not put
  // back here; displaying the data again does that.
  SaveGridPosition();
  EnableControls(false);
  // A cancelled edit deletes nothing: the files marked in it stay on disk.
  FFilesToDeleteOnSave.clear();
}

void TZinImg32Frame::EnableControls(bool edit_mode) {
  FEditMode = edit_mode;
  // The check items got their checkable state under the former mode or right, so each one is set
  // again.
  for (int row = 0; row < RowCount(); ++row) {
    for (TColumn column : {kIsSecure, kWebPublishingYn}) {
      if (QStandardItem* item = FModel->item(row, column)) {
        item->setCheckable(CheckCellEditable(column));
      }
    }
  }
  FUi->cxgImages->setEditTriggers(edit_mode ? QAbstractItemView::AllEditTriggers
                                            : QAbstractItemView::NoEditTriggers);
  UpdateActions();
}

bool TZinImg32Frame::GetCanEdit() { return FEditMode; }

void TZinImg32Frame::SaveGridPosition() { FSavedIndexPosition = FocusedRow(); }

void TZinImg32Frame::RestoreGridPosition() {
  // A saved index beyond the end, as after rows were deleted, is ignored and the focus stays where
  // it is.
  if (RowCount() > 0 && FSavedIndexPosition >= 0 && FSavedIndexPosition < RowCount()) {
    FocusRow(FSavedIndexPosition);
  }
}

void TZinImg32Frame::AppendImageRow() {
  // The object is told the index its row is about to get: with three rows present that is 3.
  // Without an object the method raises before any row is added.
  BO* bo = AddNewBO(RowCount());
  if (bo == nullptr) {
    throw rtl::EAssertionFailed(
        "must override AddNewBO and create a business object to return (ZinImg32Frame)");
  }
  // The new row must have the focus first, since SetImageNeedsToBeSaved marks the focused row.
  FocusRow(AppendRow(bo, true));
  SetImageNeedsToBeSaved();
}

void TZinImg32Frame::SetImageNeedsToBeSaved() {
  if (FocusedRow() >= 0) SetCell(FocusedRow(), kImageNeedsToBeSaved, "y");
}

// Properties.

void TZinImg32Frame::SetColumnVisible(TColumn column, bool visible) {
  FUi->cxgImages->setColumnHidden(column, !visible);
}

void TZinImg32Frame::SetPageTabsVisible(bool visible) {
  FUi->pcImage->tabBar()->setVisible(visible);
  // Without tabs the person could not get back from another page, so the image page is brought to
  // the front.
  if (!visible) FUi->pcImage->setCurrentWidget(FUi->tabImage);
}

bool TZinImg32Frame::ColumnVisible(TColumn column) const {
  return !FUi->cxgImages->isColumnHidden(column);
}

void TZinImg32Frame::SetCanViewSecuredImages(bool value) {
  FCanViewSecuredImages = value;
  // Called with the unchanged mode, only to apply the new right to the Secure boxes.
  EnableControls(FEditMode);
}

void TZinImg32Frame::SetEnablePrintWhenNotEditing(bool value) {
  FEnablePrintWhenNotEditing = value;
  UpdateActions();
}

void TZinImg32Frame::SetShowSecuredImages(bool value) {
  FShowSecuredImages = value;
  SetColumnVisible(kIsSecure, value);
}

void TZinImg32Frame::SetShowCropButton(bool value) {
  FShowCropButton = value;
  FUi->actSelect->setVisible(value);
  FUi->actCrop->setVisible(value);
  UpdateActions();
}

void TZinImg32Frame::SetCanCropImage(bool value) {
  FCanCropImage = value;
  UpdateActions();
}

bool TZinImg32Frame::FocusedRowIsImage() const {
  const int row = FocusedRow();
  return row >= 0 && TZinImageUtils::IsImage(Cell(row, kFileName));
}

void TZinImg32Frame::UpdateActions() {
  // The whole state is worked out afresh on each call, so any step that changes the mode, the
  // focus, a file name, the picture or the selection has to end here.
  const bool editing = FEditMode && GetCanEdit();
  const bool image = FocusedRowIsImage();
  const bool has_bitmap = !FUi->img32->Empty();
  for (QAction* action : {FUi->actNew, FUi->actDelete, FUi->actImport}) {
    action->setEnabled(editing);
  }
  // Scanning needs an installed scanner.
  const bool can_scan = editing && static_cast<bool>(zin::InstalledImageScanner());
  FUi->actAcquireImage->setEnabled(can_scan);
  FUi->actSelectScanner->setEnabled(can_scan);
  for (QAction* action :
       {FUi->actZoomIn, FUi->actZoomOut, FUi->actBestFit, FUi->actFullSize, FUi->actEditFile}) {
    action->setEnabled(image);
  }
  FUi->actCopy->setEnabled(image && has_bitmap);
  for (QAction* action : {FUi->actPaste, FUi->actRotateClockwise, FUi->actRotateCounterClockwise}) {
    action->setEnabled(image && editing);
  }
  FUi->actExport->setEnabled(editing && image && has_bitmap);
  // Outside editing, printing needs the owner's consent given through
  // SetEnablePrintWhenNotEditing.
  FUi->actPrintImage->setEnabled(image && (editing || FEnablePrintWhenNotEditing));
  const bool crop = image && editing && FCanCropImage && FShowCropButton;
  FUi->actSelect->setEnabled(crop);
  // The selection is made with the mouse, so the release handler calls this method to enable Crop.
  FUi->actCrop->setEnabled(crop && !FUi->img32->Selection().isEmpty());
  // Opening works for documents too and in either mode; a file name is all it needs.
  FUi->actFullScreen->setEnabled(FocusedRow() >= 0 &&
                                 !rtl::Trim(Cell(FocusedRow(), kFileName)).empty());
  FUi->actFullScreen->setToolTip(image ? "Show Image Full Screen" : "Open Attachment");
  FUi->actEditFile->setToolTip(image ? "Edit Image" : "Edit Attachment");
  FUi->actDelete->setToolTip(image ? "Delete Image" : "Remove Attachment");
}

void TZinImg32Frame::TriggerAction(const char* name) {
  if (QAction* action = findChild<QAction*>(name)) action->trigger();
}

// Adding files.

void TZinImg32Frame::AddFileToGrid(const std::string& file_name) {
  // The file goes into the focused row. Only when there is none does AppendImageRow make one and
  // focus it.
  int row = FocusedRow();
  if (row < 0) {
    AppendImageRow();
    row = FocusedRow();
  }
  if (row < 0) throw rtl::EAssertionFailed("Focused Row Index is less than zero (ZinImg32Frame)");
  if (rtl::Trim(Cell(row, kTitle)).empty()) {
    // The blank row goes to the end, keeping its business object.
    BO* bo = RowBO(row);
    // Object and flag are read before the row is removed, as both come from its cells. The flag
    // keeps an object that was already known from being taken for a new one.
    const std::string is_new = Cell(row, kIsNew);
    FModel->removeRow(row);
    row = AppendRow(bo, is_new != "n");
    FocusRow(row);
  }
  // The bare file name serves as the first title, and whatever title, caption and ticks the row
  // had start over.
  SetCell(row, kTitle, NameWithoutFolder(file_name));
  SetCell(row, kNewTitle, "");
  SetCell(row, kCaption, "");
  SetCell(row, kFileName, file_name);
  SetCell(row, kIsSecure, BoolCell(false));
  SetCell(row, kWebPublishingYn, BoolCell(false));
  // This clears the marks of any earlier file, so callers set kIsScan, kImageChanged or
  // kImageNeedsToBeSaved only after this method returns.
  for (TColumn column : {kIsScan, kImageChanged, kImageNeedsToBeSaved}) SetCell(row, column, "n");
  // The row shows its new file (a document shows no picture).
  ShowRow(row);
}

void TZinImg32Frame::RemoveBlankRows() {
  // Going upwards from the end, a removal does not shift the rows still to be visited.
  for (int row = RowCount() - 1; row >= 0; --row) {
    // Caption and file name decide; a row with only a title counts as blank.
    if (!rtl::Trim(Cell(row, kCaption)).empty() || !rtl::Trim(Cell(row, kFileName)).empty()) {
      continue;
    }
    if (BO* bo = RowBO(row)) DeleteBO(bo);
    FModel->removeRow(row);
  }
}

void TZinImg32Frame::ImportExecute() {
  const auto chosen = zin::InstalledDialogService().OpenFileName({"", "", kImportFilter});
  if (!chosen) return;
  try {
    // Refused before any row is added for it.
    TZinImageUtils::ValidateAttachmentType(*chosen);
    // A focused row that already has a file keeps it, and the import gets a new row. Blank rows
    // are cleared away first so that they do not pile up.
    if (FocusedRow() >= 0 && !rtl::Trim(Cell(FocusedRow(), kFileName)).empty()) {
      RemoveBlankRows();
      AppendImageRow();
    }
    AddFileToGrid(*chosen);
    if (TZinImageUtils::IsImage(*chosen)) AfterImageImported();
    // Must follow AddFileToGrid, which sets the mark to "n".
    SetImageNeedsToBeSaved();
  } catch (const rtl::EAssertionFailed&) {
    // A failed assertion is a programming error and goes on to the caller; other failures are told
    // to the person here.
    throw;
  } catch (const std::exception& e) {
    zin::ShowMessageDialog(e.what(), zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
  }
  UpdateActions();
}

void TZinImg32Frame::StoreShownImageInRow(TZinImgFileFormat format) {
  TZinImageUtils store(GetDefaultImagePath(), GetSecuredImagePath());
  PrepareImageUtils(store);
  // Held for the writer below, which the store calls with the file name and format to use.
  const QImage picture = FUi->img32->Bitmap();
  store.AutosaveImage(
      [&picture](const std::string& file_name, TZinImgFileFormat as) {
        // Anything but JPEG is written as a bitmap. The 100 asks for the best quality, to lose
        // little where the format compresses.
        const char* kind = as == TZinImgFileFormat::ffJpeg ? "JPG" : "BMP";
        if (!picture.save(QString::fromStdString(file_name), kind, 100)) {
          throw EZinImageStoreError("Cannot write the picture to " + file_name);
        }
      },
      format);
  AddFileToGrid(store.FullyQualifiedFileNameAfterAutosave());
  // Set after AddFileToGrid, which resets both marks. UpdateData later reads the "y" to choose the
  // last argument of SetBOFileName.
  SetCell(FocusedRow(), kIsScan, "y");
  SetImageNeedsToBeSaved();
}

void TZinImg32Frame::AcquireExecute() {
  const zin::ImageScanner& scanner = zin::InstalledImageScanner();
  if (!scanner) return;
  try {
    std::vector<QImage> pages;
    {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // The destructor puts the cursor back when the block ends, also when the scanner raises, so
      // the error box does not appear under a wait cursor.
      struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
      } restore;
      pages = scanner(this);
    }
    // Three pages scanned onto a blank row fill that row and append two more.
    for (const QImage& page : pages) {
      // Each further page gets a row of its own.
      if (FocusedRow() >= 0 && !rtl::Trim(Cell(FocusedRow(), kFileName)).empty()) {
        AppendImageRow();
      }
      // The page goes into the view only after its row is appended, because focusing a new row
      // clears the view.
      FUi->img32->SetBitmap(page);
      FitImage();
      StoreShownImageInRow(TZinImgFileFormat::ffJpeg);
    }
  } catch (const rtl::EAssertionFailed&) {
    throw;
  } catch (const std::exception& e) {
    zin::ShowMessageDialog(
        std::string("Error occurred while acquiring image from scanner: ") + e.what(),
        zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
  }
  UpdateActions();
}

void TZinImg32Frame::SelectScannerExecute() {
  zin::TZinScannerOptionsDialogForm form(this);
  form.ShowModal();
}

void TZinImg32Frame::PasteExecute() {
  const QImage pasted = QApplication::clipboard()->image();
  // The picture replaces the file of the focused row, so without a focused row or without a
  // picture on the clipboard nothing happens.
  if (pasted.isNull() || FocusedRow() < 0) return;
  FUi->img32->SetBitmap(pasted);
  FitImage();
  try {
    StoreShownImageInRow(TZinImgFileFormat::ffJpeg);
  } catch (const std::exception& e) {
    zin::ShowMessageDialog(e.what(), zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
  }
  UpdateActions();
}

// Changing the picture.

void TZinImg32Frame::RotateExecute(bool clockwise) {
  QImage picture = FUi->img32->Bitmap();
  if (picture.isNull()) return;
  if (clockwise) {
    zin::RotateBitmap90Clockwise(picture);
  } else {
    zin::RotateBitmap90(picture);
  }
  FUi->img32->SetBitmap(picture);
}

void TZinImg32Frame::CropExecute() {
  const QRect selection = FUi->img32->Selection();
  if (selection.isEmpty() || FocusedRow() < 0) return;
  const QImage cropped = FUi->img32->GrabShown(selection);
  if (cropped.isNull()) return;
  // Read before the picture is stored, since that puts the new file's name into this cell; the old
  // name still decides the format.
  const std::string file = Cell(FocusedRow(), kFileName);
  FUi->img32->SetBitmap(cropped);
  try {
    // The cropped picture becomes a new file of the store: the file the
    // person attached is never written over.
    StoreShownImageInRow(TZinImageUtils::ImageFileFormatOf(file));
    // Only after storing, because AddFileToGrid sets this mark to "n".
    SetCell(FocusedRow(), kImageChanged, "y");
  } catch (const std::exception& e) {
    zin::ShowMessageDialog(e.what(), zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
  }
  FUi->actSelect->setChecked(false);
  UpdateActions();
}

void TZinImg32Frame::ExportExecute() {
  if (FUi->img32->Empty()) return;
  const auto chosen = zin::InstalledDialogService().SaveFileName({"", "", "Bitmaps (*.bmp)"});
  if (!chosen) return;
  // The format is fixed, so the content is a bitmap whatever extension the person typed.
  if (!FUi->img32->Bitmap().save(QString::fromStdString(*chosen), "BMP")) {
    zin::ShowMessageDialog("Cannot write the picture to " + *chosen, zin::TMsgDlgType::mtError,
                           {zin::TMsgDlgBtn::mbOK});
  }
}

void TZinImg32Frame::PrintExecute() {
  QImage picture = FUi->img32->Bitmap();
  if (picture.isNull()) return;
  zin::TZinImagePrintDialogForm options(this);
  options.SetStretch(true);
  if (options.ShowModal() != zin::mrOk) return;
  // Landscape turns the picture and not the paper, so the caption still runs across the upright
  // page.
  if (options.Orientation() == zin::TPrinterOrientation::poLandscape) zin::RotateBitmap90(picture);
  const bool stretch = options.Stretch();
  const QString caption =
      FocusedRow() >= 0 ? QString::fromStdString(Cell(FocusedRow(), kCaption)) : QString();
  QPrinter printer;
  QPrintPreviewDialog preview(&printer, this);
  // The handler may run several times, once for each repaint of the preview. It can borrow the
  // locals because exec() below returns only after the preview has closed.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* device) {
    QPainter painter(device);
    const QRect page = painter.viewport();
    // A strip two text lines high at the top is kept for the caption, and the picture gets what is
    // left below it.
    const int label_height = painter.fontMetrics().height() * 2;
    painter.drawText(QRect(page.left(), page.top(), page.width(), label_height),
                     Qt::AlignHCenter | Qt::AlignVCenter, caption);
    const QRect area = page.adjusted(0, label_height, 0, 0);
    QSize size = picture.size();
    // A picture too large for the area shrinks in any case; a smaller one grows only with stretch.
    // In an area of 800 by 1000, a 1600 by 1200 picture prints at 800 by 600, and a 400 by 300 one
    // keeps its size unless stretched.
    if (stretch || size.width() > area.width() || size.height() > area.height()) {
      size.scale(area.size(), Qt::KeepAspectRatio);
    }
    painter.drawImage(QRect(area.topLeft(), size), picture);
  });
  preview.exec();
}

// Files.

void TZinImg32Frame::OpenFocusedFile(bool edit) {
  const int row = FocusedRow();
  if (row < 0) return;
  const std::string file = Cell(row, kFileName);
  try {
    // A file that could run is never handed to the desktop.
    TZinImageUtils::ValidateAttachmentType(file);
    if (edit) {
      zin::TZinShellExecute::Edit(file);
    } else {
      zin::TZinShellExecute::Open(file);
    }
  } catch (const std::exception& e) {
    zin::ShowMessageDialog(e.what(), zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
  }
}

void TZinImg32Frame::OpenInExplorerExecute() {
  if (FocusedRow() < 0) return;
  try {
    zin::TZinShellExecute::ShowInFolder(Cell(FocusedRow(), kFileName));
  } catch (const std::exception& e) {
    zin::ShowMessageDialog(e.what(), zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
  }
}

void TZinImg32Frame::PropertiesExecute() {
  if (FocusedRow() < 0) return;
  zin::ShowMessageDialog("File Name: " + Cell(FocusedRow(), kFileName),
                         zin::TMsgDlgType::mtInformation, {zin::TMsgDlgBtn::mbOK});
}

void TZinImg32Frame::DeleteExecute() {
  const int row = FocusedRow();
  // Without a focused row the index is -1 and RowBO gives null, so the check below covers that
  // case too.
  BO* bo = RowBO(row);
  if (bo == nullptr) return;
  BeforeDeleteImage(bo);
  zin::TZinImageDeleteDialogForm dialog(this);
  dialog.SetImageCaption(GetBOTitle(bo));
  dialog.SetFileName(Cell(row, kFileName));
  if (dialog.ShowModal() != zin::mrYes) return;
  // The file is only queued. It goes in DeleteFilesAfterSave, so until the save has succeeded the
  // record still finds it.
  if (dialog.DeleteOptionChecked() && !rtl::Trim(Cell(row, kFileName)).empty()) {
    FFilesToDeleteOnSave.push_back(Cell(row, kFileName));
  }
  if (Cell(row, kIsNew) != "y") DeleteBO(bo);
  FModel->removeRow(row);
  if (RowCount() == 0) {
    ClearView();
  } else {
    FocusRow(0);
    // Called directly because focusing row 0 signals nothing when it is already the current row.
    ShowRow(0);
  }
  UpdateActions();
}

// Saving.

void TZinImg32Frame::UpdateData() {
  // Blank rows go first, so that no object is made or updated for them and the position saved next
  // counts only rows that remain.
  RemoveBlankRows();
  BeforeUpdateData();
  SaveGridPosition();
  if (BO* focused = RowBO(FocusedRow())) BeforeUpdateFocusedBO(focused);
  FSecureFlagToggled = false;
  BO* last = nullptr;
  for (int row = 0; row < RowCount(); ++row) {
    // The hook runs before the row's cells are read, so what it changes in them is still saved.
    BeforeUpdateRow(row);
    BO* bo = RowBO(row);
    if (bo == nullptr) {
      SetCell(row, kIsNew, "y");
      bo = AddNewBO(row);
      if (bo == nullptr) {
        throw rtl::EAssertionFailed(
            "must override AddNewBO and create a business object to return (ZinImg32Frame)");
      }
      SetCell(row, kData, std::to_string(NewDataKey(bo)));
    }
    const bool is_scan = Cell(row, kIsScan) == "y";
    const bool is_secure = Cell(row, kIsSecure) == "True";
    const bool needs_saving_cell = Cell(row, kImageNeedsToBeSaved) == "y";
    const std::string is_new = Cell(row, kIsNew);
    std::string file_name = Cell(row, kFileName);
    // Compares with the flag the object had until now, so this must stay ahead of SetBOIsSecure.
    FSecureFlagToggled = GetBOIsSecure(bo) != is_secure;
    // The file name is written only for a marked, new or moved row; an empty kIsNew cell counts as
    // new. Titles, captions and flags are written for every row.
    const bool needs_saving =
        needs_saving_cell || FSecureFlagToggled || is_new == "y" || is_new.empty();
    if (GetCopyMode() != TZINCopyMode::cmLeave) {
      // The object still carries its old flag, so this is the root the file lay under before the
      // change.
      const std::string now_root =
          GetBOIsSecure(bo) ? GetSecuredImagePath() : GetDefaultImagePath();
      file_name = RemoveRoot(file_name, now_root);
      // After a change of the flag the path may already lie under the other root, so that one is
      // taken off as well.
      if (FSecureFlagToggled) {
        file_name = RemoveRoot(file_name,
                               GetBOIsSecure(bo) ? GetDefaultImagePath() : GetSecuredImagePath());
      }
      // A name inside a root is recorded in stored form.
      if (TZinImageUtils::IsRelativePath(file_name)) {
        file_name = TZinImageUtils::StoredNameOf(file_name);
      }
    }
    SetBOTitle(bo, Cell(row, kTitle));
    SetBONewTitle(bo, Cell(row, kNewTitle));
    SetBOCaption(bo, Cell(row, kCaption));
    SetBOIsSecure(bo, is_secure);
    SetBOWebPublishing(bo, Cell(row, kWebPublishingYn) == "True");
    // The last argument is false only for a scan that is not secured; a secured scan and any
    // imported file pass true. The object already has its new secure flag at this point.
    if (needs_saving) SetBOFileName(bo, file_name, !(is_scan && !is_secure));
    last = bo;
  }
  RemoveEmptyBOs();
  FEditMode = false;
  if (FSecureFlagToggled && last != nullptr) AfterSecureFlagToggled(last);
  UpdateActions();
}

void TZinImg32Frame::DeleteFilesAfterSave() {
  // To be called only once the rows are saved. The queue is emptied afterwards, so a second call
  // does nothing.
  for (const std::string& file : FFilesToDeleteOnSave) {
    // A file that cannot be deleted is left behind: no record names it now.
    std::remove(file.c_str());
  }
  FFilesToDeleteOnSave.clear();
}

}  // namespace cem
