/*
 * Two dialogs of the scanned-map frame. The first lists the maps of one cemetery and previews the
 * picture of the current row; SetCemeteryCode fills the list and has to come before SetMapCode.
 * The second edits the print settings: its constructor loads them from the user's INI options,
 * UpdateControls ties the size fields to the chosen paper, and accept writes them back.
 */
#include "cem/ui/maps/QVMappingDialogs.h"

#include <QImageReader>
#include <QPushButton>

#include "cem/ui/maps/QVMappingFrm.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/Exceptions.h"
#include "ui_QVMappingOpenMapDlg.h"
#include "ui_QVMappingPrintMapDlg.h"

namespace cem {

namespace {

constexpr const char* kMapPrinter = "MapPrinter";
// The map code is kept as text in this column, and SetMapCode finds its row by reading it back.
constexpr int kCodeColumn = 2;

// Stored names may use backslashes; Qt takes "/" on every platform.
QString DiskName(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return QString::fromStdString(path);
}

// Value is the letter PaperSize() returns. Height and Width are in inches, upright.
struct PaperSizeChoice {
  const char* Caption;
  const char* Value;
  double Height;
  double Width;
};
// The position here is also the index in the paper box, so "Custom" must stay first:
// UpdateControls treats index 0 as free entry.
constexpr PaperSizeChoice kPaperSizes[] = {
    {"Custom", "C", 0, 0}, {"Letter", "L", 11, 8.5}, {"Legal", "G", 14, 8.5}};

}  // namespace

// Select Map.

TQVMappingOpenMapDialogForm::TQVMappingOpenMapDialogForm(QWidget* parent,
                                                         std::shared_ptr<IQVMappingData> data)
    : QDialog(parent),
      FUi(std::make_unique<Ui::QVMappingOpenMapDialogForm>()),
      FData(std::move(data)) {
  FUi->setupUi(this);
  // The button box creates its standard buttons itself, so their object names are set here.
  FUi->btnBox->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
  FUi->btnBox->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
  connect(FUi->btnBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FUi->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FUi->lvMaps, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The current item is null when the list is emptied, and then there is nothing to preview.
    if (item != nullptr) Preview(FUi->lvMaps->indexOfTopLevelItem(item));
  });
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
TQVMappingOpenMapDialogForm::~TQVMappingOpenMapDialogForm() = default;

// Rebuilds the list from scratch, so it may be called again for another cemetery.
void TQVMappingOpenMapDialogForm::SetCemeteryCode(const std::string& code) {
  FCemeteryCode = code;
  FCemeteryCodeSet = true;
  FUi->lvMaps->clear();
  for (const TMapFileInfo& map : FData->Maps()) {
    // Maps with code 0 are left out, so SetMapCode(0) matches no row.
    if (map.MapCemCode != code || map.MapCode == 0) continue;
    auto* item = new QTreeWidgetItem(FUi->lvMaps);
    item->setText(0, QString::fromStdString(map.MapTitle));
    item->setText(1, QString::fromStdString(map.Mapfilename));
    item->setText(kCodeColumn, QString::number(map.MapCode));
  }
}

void TQVMappingOpenMapDialogForm::SetMapCode(int code) {
  if (!FCemeteryCodeSet) {
    throw zin::rules::EValidationException("Set Cemetery Code before setting Map Code");
  }
  FMapCode = code;
  for (int row = 0; row < FUi->lvMaps->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = FUi->lvMaps->topLevelItem(row);
    if (item->text(kCodeColumn).toInt() == code) {
      FUi->lvMaps->setCurrentItem(item);
      FUi->lvMaps->scrollToItem(item);
      // setCurrentItem signals only a change of row; this call covers a row that was already
      // current.
      Preview(row);
      return;
    }
  }
  // No row has the code: the first map's picture is shown, but the current row stays as it was.
  if (FUi->lvMaps->topLevelItemCount() > 0) Preview(0);
}

std::string TQVMappingOpenMapDialogForm::MapName() const {
  const QTreeWidgetItem* item = FUi->lvMaps->currentItem();
  return item != nullptr ? item->text(0).toStdString() : std::string();
}

std::string TQVMappingOpenMapDialogForm::MessageText() const {
  // isHidden tells whether the message itself was hidden; isVisible would also be false while the
  // dialog is not yet on screen.
  return FUi->memoMessage->isHidden() ? std::string()
                                      : FUi->memoMessage->toPlainText().toStdString();
}

// A row out of range gives a null item and changes nothing. A picture that can't be read clears
// the preview and shows the reader's error with the file name instead.
void TQVMappingOpenMapDialogForm::Preview(int row) {
  const QTreeWidgetItem* item = FUi->lvMaps->topLevelItem(row);
  if (item == nullptr) return;
  QImageReader reader(DiskName(item->text(1).toStdString()));
  const QImage image = reader.read();
  if (image.isNull()) {
    FUi->imgMap->clear();
    FUi->memoMessage->setPlainText(
        reader.errorString() + " (" + item->text(1) +
        ")\n\nPlease use Cemetery Setup to change the file name for this map.");
    FUi->memoMessage->show();
    // Brings the message in front of its sibling widgets.
    FUi->memoMessage->raise();
    return;
  }
  FUi->memoMessage->hide();
  // Fitted into the label's minimum size, which does not change with the picture shown. With a
  // minimum of 400 by 300, a 2000 by 1000 map becomes 400 by 200.
  FUi->imgMap->setPixmap(QPixmap::fromImage(
      image.scaled(FUi->imgMap->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Map Print Options.

TQVMappingPrintMapDialogForm::TQVMappingPrintMapDialogForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::QVMappingPrintMapDialogForm>()) {
  FUi->setupUi(this);
  FUi->btnBox->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
  FUi->btnBox->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
  connect(FUi->btnBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FUi->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  for (const PaperSizeChoice& size : kPaperSizes) {
    FUi->cbPaperSize->addItem(size.Caption, QString(size.Value));
  }
  const auto service = zin::UserINIOptionsService();
  // These defaults, upright Letter, hold when no user options are open, and also for each key
  // missing from the INI file.
  double height = 11;
  double width = 8.5;
  int orientation = 0;
  bool stretch = true;
  bool ratio = true;
  if (service) {
    zin::TCustomIniFile& ini = service->GetINI();
    height = ini.ReadFloat(kMapPrinter, "MapPaperHeight", height);
    width = ini.ReadFloat(kMapPrinter, "MapPaperWidth", width);
    orientation = ini.ReadInteger(kMapPrinter, "MapOrientation", orientation);
    stretch = ini.ReadBool(kMapPrinter, "MapStretch", stretch);
    ratio = ini.ReadBool(kMapPrinter, "MapRatio", ratio);
  }
  FUi->edtHeight->setValue(height);
  FUi->edtWidth->setValue(width);
  // 0 is portrait and 1 landscape, the same numbers accept writes.
  FUi->rbPortrait->setChecked(orientation == 0);
  FUi->rbLandscape->setChecked(orientation == 1);
  FUi->chkStretch->setChecked(stretch);
  FUi->ckbRatio->setChecked(ratio);
  // The paper is not stored but recognised by its size: 14 by 8.5 selects Legal, 11 by 9 stays at
  // 0, Custom. The exact comparison works because 8.5, 11 and 14 have exact binary values.
  int paper = 0;
  for (int i = 1; i < static_cast<int>(std::size(kPaperSizes)); ++i) {
    if (height == kPaperSizes[i].Height && width == kPaperSizes[i].Width) paper = i;
  }
  FUi->cbPaperSize->setCurrentIndex(paper);
  // Called directly because the signal is connected only afterwards, and setting an unchanged
  // index would not emit it anyway.
  UpdateControls();
  connect(FUi->cbPaperSize, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { UpdateControls(); });
}

TQVMappingPrintMapDialogForm::~TQVMappingPrintMapDialogForm() = default;

void TQVMappingPrintMapDialogForm::UpdateControls() {
  const int paper = FUi->cbPaperSize->currentIndex();
  // An index of -1, nothing chosen, also counts as custom and so never reaches the table.
  const bool custom = paper <= 0;
  for (QDoubleSpinBox* edit : {FUi->edtHeight, FUi->edtWidth}) {
    edit->setReadOnly(!custom);
    edit->setBackgroundRole(custom ? QPalette::Base : QPalette::Button);
    edit->setButtonSymbols(custom ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
  }
  // A fixed paper overwrites the typed sizes. Going from Legal back to Custom leaves 14 and 8.5 in
  // the fields, now open to editing.
  if (!custom) {
    FUi->edtHeight->setValue(kPaperSizes[paper].Height);
    FUi->edtWidth->setValue(kPaperSizes[paper].Width);
  }
}

// Throws when neither button is checked, rather than assuming an orientation.
TMapOrientation TQVMappingPrintMapDialogForm::Orientation() const {
  if (FUi->rbPortrait->isChecked()) return TMapOrientation::poPortrait;
  if (FUi->rbLandscape->isChecked()) return TMapOrientation::poLandscape;
  throw rtl::Exception("Unknown orientation item index -1");
}

void TQVMappingPrintMapDialogForm::SetOrientation(TMapOrientation value) {
  (value == TMapOrientation::poPortrait ? FUi->rbPortrait : FUi->rbLandscape)->setChecked(true);
}

double TQVMappingPrintMapDialogForm::PaperHeight() const { return FUi->edtHeight->value(); }
double TQVMappingPrintMapDialogForm::PaperWidth() const { return FUi->edtWidth->value(); }
bool TQVMappingPrintMapDialogForm::Ratio() const { return FUi->ckbRatio->isChecked(); }
bool TQVMappingPrintMapDialogForm::Stretch() const { return FUi->chkStretch->isChecked(); }

// Gives the letter stored as item data, such as "L", not the caption.
std::string TQVMappingPrintMapDialogForm::PaperSize() const {
  return FUi->cbPaperSize->currentData().toString().toStdString();
}

// Saves first and closes last: when no user options are open the exception leaves the dialog open
// with its entries.
void TQVMappingPrintMapDialogForm::accept() {
  const auto service = zin::UserINIOptionsService();
  if (!service) throw rtl::Exception("Cannot store user options: no user options are open");
  zin::TCustomIniFile& ini = service->GetINI();
  ini.WriteFloat(kMapPrinter, "MapPaperHeight", PaperHeight());
  ini.WriteFloat(kMapPrinter, "MapPaperWidth", PaperWidth());
  ini.WriteInteger(kMapPrinter, "MapOrientation",
                   Orientation() == TMapOrientation::poPortrait ? 0 : 1);
  ini.WriteBool(kMapPrinter, "MapStretch", Stretch());
  ini.WriteBool(kMapPrinter, "MapRatio", Ratio());
  // Writes the values out to the file before the dialog closes.
  ini.UpdateFile();
  QDialog::accept();
}

}  // namespace cem
