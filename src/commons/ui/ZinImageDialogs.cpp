/*
 * Runs three small dialogs and keeps the scanner settings in the application INI. Each constructor
 * builds its widgets with setupUi, calls FormCreate and then ties its buttons to SetModalResult,
 * so a caller reads the getters once the dialog has ended. The scanner dialog loads its widgets
 * from TZinScannerIni when constructed and writes them back only on OK. The print and delete
 * dialogs store nothing: acting on their answers is left to the caller.
 */
#include "commons/ui/ZinImageDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/ui/ZinScannerHooks.h"
#include "commons/utils/ZinINIOptionsService.h"
#include "rtl/Exceptions.h"
#include "ui_ZinImageDeleteDialogFrm.h"
#include "ui_ZinImagePrintDialogFrm.h"
#include "ui_ZinScannerOptionsDialogFrm.h"

namespace zin {

namespace {

constexpr const char* kScannerSection = "SCANNER OPTIONS";

// The file name without its folder, for stored names with either separator.
std::string NameWithoutFolder(const std::string& file_name) {
  // Both separators are searched, so "C:\scans\a.png" and "/scans/a.png" both give "a.png". A name
  // that ends in a separator gives an empty string.
  const auto slash = file_name.find_last_of("/\\");
  return slash == std::string::npos ? file_name : file_name.substr(slash + 1);
}

// Gives null when there is no options service; the readers below turn that into their default and
// the writers into doing nothing. The INI object belongs to the service, so callers use the
// pointer at once and do not keep it.
TCustomIniFile* ScannerOptions() {
  const auto service = AppINIOptionsService();
  return service ? &service->GetINI() : nullptr;
}

}  // namespace

// Print options.

TZinImagePrintDialogForm::TZinImagePrintDialogForm(QWidget* parent)
    : TZinSecondaryForm(parent, Qt::Dialog), FUi(std::make_unique<Ui::ZinImagePrintDialogForm>()) {
  FUi->setupUi(this);
  FormCreate();
  FUi->rgbOrientation->SetCaption("Orientation");
  // The order of the two items is fixed: Orientation and SetOrientation take index 0 as portrait
  // and 1 as landscape.
  FUi->rgbOrientation->AddItemvaluePair("Portrait ", "0");
  FUi->rgbOrientation->AddItemvaluePair("Landscape", "1");
  // A preselected item lets Orientation answer without raising even if the user presses OK
  // straight away.
  FUi->rgbOrientation->SetItemIndex(0);
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// Defined here, not in the header, because unique_ptr needs the complete Ui type to delete it, and
// the header only forward declares it. The same holds for the other two dialogs.
TZinImagePrintDialogForm::~TZinImagePrintDialogForm() = default;

TPrinterOrientation TZinImagePrintDialogForm::Orientation() const {
  switch (const int index = FUi->rgbOrientation->ItemIndex()) {
    case 0:
      return TPrinterOrientation::poPortrait;
    case 1:
      return TPrinterOrientation::poLandscape;
    default:
      // Reached for an index outside the two items, for example -1. It raises so that a missing
      // choice is not printed as portrait.
      throw rtl::Exception("Unknown orientation item index " + std::to_string(index));
  }
}

void TZinImagePrintDialogForm::SetOrientation(TPrinterOrientation value) {
  FUi->rgbOrientation->SetItemIndex(value == TPrinterOrientation::poPortrait ? 0 : 1);
}

bool TZinImagePrintDialogForm::Stretch() const { return FUi->chkStretch->isChecked(); }
void TZinImagePrintDialogForm::SetStretch(bool value) { FUi->chkStretch->setChecked(value); }

// Delete question.

TZinImageDeleteDialogForm::TZinImageDeleteDialogForm(QWidget* parent)
    : TZinSecondaryForm(parent, Qt::Dialog), FUi(std::make_unique<Ui::ZinImageDeleteDialogForm>()) {
  FUi->setupUi(this);
  FormCreate();
  FUi->Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  connect(FUi->btnYes, &QPushButton::clicked, this, [this] { SetModalResult(mrYes); });
  connect(FUi->btnNo, &QPushButton::clicked, this, [this] { SetModalResult(mrNo); });
  // Enter answers No: removing takes a deliberate press of Yes.
  FUi->btnNo->setFocus();
}

TZinImageDeleteDialogForm::~TZinImageDeleteDialogForm() = default;

void TZinImageDeleteDialogForm::SetFileName(const std::string& value) {
  FFileName = value;
  // Only the label changes; the tick keeps its state. The full stored name is shown, folder
  // included, unlike the question set by SetImageCaption.
  FUi->chkDeleteFile->setText(
      QString::fromStdString("Also delete file '" + value + "' from the drive?"));
  // The whole name must be readable before anyone ticks the box.
  adjustSize();
}

void TZinImageDeleteDialogForm::SetImageCaption(const std::string& value) {
  FImageCaption = value;
  // For "C:\scans\a.png" the question names 'a.png', while ImageCaption still returns the whole
  // value.
  FUi->lblMessage->setText(QString::fromStdString("Remove file '" + NameWithoutFolder(value) +
                                                  "' from the list of attachments?"));
}

bool TZinImageDeleteDialogForm::DeleteOptionChecked() const {
  // Reports the tick whichever button closed the dialog, so it means something only together with
  // mrYes.
  return FUi->chkDeleteFile->isChecked();
}

// Scanner settings.

int TZinScannerIni::ScannerSourceId() {
  TCustomIniFile* ini = ScannerOptions();
  // A missing key and a missing service both read as -1, so callers need just one test for "none
  // chosen".
  return ini ? ini->ReadInteger(kScannerSection, "SOURCE ID", -1) : -1;
}

void TZinScannerIni::SetScannerSourceId(int value) {
  if (TCustomIniFile* ini = ScannerOptions()) {
    ini->WriteInteger(kScannerSection, "SOURCE ID", value);
    ini->UpdateFile();
  }
}

bool TZinScannerIni::ShowUI() {
  TCustomIniFile* ini = ScannerOptions();
  return ini ? ini->ReadBool(kScannerSection, "SHOW UI", false) : false;
}

void TZinScannerIni::SetShowUI(bool value) {
  if (TCustomIniFile* ini = ScannerOptions()) {
    ini->WriteBool(kScannerSection, "SHOW UI", value);
    ini->UpdateFile();
  }
}

bool TZinScannerIni::ShowModal() {
  TCustomIniFile* ini = ScannerOptions();
  return ini ? ini->ReadBool(kScannerSection, "SHOW MODAL", false) : false;
}

void TZinScannerIni::SetShowModal(bool value) {
  if (TCustomIniFile* ini = ScannerOptions()) {
    ini->WriteBool(kScannerSection, "SHOW MODAL", value);
    ini->UpdateFile();
  }
}

// Scanner options.

TZinScannerOptionsDialogForm::TZinScannerOptionsDialogForm(QWidget* parent)
    : TZinSecondaryForm(parent, Qt::Dialog),
      FUi(std::make_unique<Ui::ZinScannerOptionsDialogForm>()) {
  FUi->setupUi(this);
  FormCreate();
  // The lister is a hook that may be empty. In that case the else branch tells the user, and the
  // dialog still opens with an empty list.
  if (const ScannerSourceLister& lister = InstalledScannerSourceLister()) {
    // Catching here lets the constructor finish, so the other settings can still be seen and
    // changed when the scanners cannot be listed.
    try {
      for (const std::string& name : lister()) {
        FUi->cmbScannerNames->addItem(QString::fromStdString(name));
      }
    } catch (const std::exception& e) {
      ShowMessageDialog(std::string("Error occurred while selecting the scanner: ") + e.what(),
                        TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, 0);
    }
  } else {
    ShowMessageDialog(
        "Scanning support was not found, please check the install of your scanner and scanner "
        "drivers.",
        TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, 0);
  }
  // The stored number is a position in the list, not a name, so it picks the same scanner only
  // while the lister returns the same order.
  const int stored = TZinScannerIni::ScannerSourceId();
  // The range check covers a list that has become shorter since the setting was saved. With two
  // scanners a stored 1 selects the second; a stored 2 or -1 falls back to the first. An empty
  // list keeps no selection.
  if (stored >= 0 && stored < FUi->cmbScannerNames->count()) {
    FUi->cmbScannerNames->setCurrentIndex(stored);
  } else if (FUi->cmbScannerNames->count() > 0) {
    FUi->cmbScannerNames->setCurrentIndex(0);
  }
  FUi->chkShowUI->setChecked(TZinScannerIni::ShowUI());
  FUi->chkShowModal->setChecked(TZinScannerIni::ShowModal());
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

TZinScannerOptionsDialogForm::~TZinScannerOptionsDialogForm() = default;

void TZinScannerOptionsDialogForm::OkClick() {
  // With an empty list currentIndex is -1, so OK stores -1, which reads back as none chosen.
  TZinScannerIni::SetScannerSourceId(FUi->cmbScannerNames->currentIndex());
  TZinScannerIni::SetShowUI(FUi->chkShowUI->isChecked());
  TZinScannerIni::SetShowModal(FUi->chkShowModal->isChecked());
  // Set last, so that the new settings are already written when the caller sees mrOk.
  SetModalResult(mrOk);
}

}  // namespace zin
