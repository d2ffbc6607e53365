/*
 * Carries one note's values into a modal dialog and back. Execute builds a fresh form, fills it
 * through LoadFrom and runs it; only an OK that passed FormCloseQuery leads on to SaveTo, so a
 * cancelled dialog leaves the caller's options untouched. The constructor fits the widgets to the
 * user's rights and to the domain sizes, while LoadFrom decides whether the note can be edited.
 */
#include "cem/ui/notes/QVNotesDialogFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui_QVNotesDialogFrm.h"

#include "cem/rules/QVNotesDM.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "cem/ui/notes/NotesGridView.h"
#include "cem/ui/notes/QVNoteUtils.h"
#include "commons/ddl/ZinBlankDate.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinControlValues.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinOwnControls.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// A domain's size less the two characters the entry keeps free; 0 (no
// limit) for text BLOBs and unknown domains.
int DomainTextLimit(const char* domain) {
  // A size of 60 gives a limit of 58. Sizes of 2 and below give 0, so a tiny or unknown domain
  // never yields a zero or negative maximum length.
  const int size = zin::GlobalZinDaoDomains().GetDomainSize(domain);
  return size > 2 ? size - 2 : 0;
}

// Lets the notes data module draw its pictures on a plain label, which the adapter borrows and
// does not own.
class LabelPicture : public INotePictureControl {
 public:
  explicit LabelPicture(QLabel* label) : label_(label) {}
  void DrawPicture(int picture) override {
    label_->setPixmap(NotePictureIcon(picture).pixmap(16, 16));
  }

 private:
  QLabel* label_;
};

}  // namespace

TNoteOptions::TNoteOptions() : NoteDate(zin::GlobalBlankDate().BlankDateAsDouble()) {}

bool TNoteOptions::Execute() {
  TQVNotesDialogForm form;
  form.LoadFrom(*this);
  if (form.ShowModal() != zin::mrOk) return false;
  form.SaveTo(*this);
  return true;
}

TQVNotesDialogForm::TQVNotesDialogForm(QWidget* parent)
    : zin::TQVSecondaryForm(parent, Qt::Dialog), FUi(std::make_unique<Ui::QVNotesDialogForm>()) {
  FUi->setupUi(this);
  FormCreate();
  ComboNoteCategories().Configure(FUi->cbCategory);
  // Hiding the box does not clear it. LoadFrom still sets it and SaveTo still reads it, so a user
  // without the right hands the flag back unchanged.
  const bool secured = zin::CanViewSecuredNotes();
  FUi->ckbSecured->setVisible(secured);
  FUi->lblSecured->setVisible(secured);
  FUi->imgSecured->setVisible(secured);
  LabelPicture alert(FUi->imgAlert);
  QVNotesDataModule().AssignAlertImage(alert);
  LabelPicture secure(FUi->imgSecured);
  QVNotesDataModule().AssignSecuredImage(secure);
  if (const int limit = DomainTextLimit("TVx4MemoDomain"))
    zin::SetMemoMaxLength(FUi->memNote, limit);
  if (const int limit = DomainTextLimit("TQvAllDescriptionDomain")) {
    // A combo box has a line edit only while it is editable.
    if (FUi->cbCategory->lineEdit() != nullptr) FUi->cbCategory->lineEdit()->setMaxLength(limit);
  }
  // OK sets the modal result only after the checks pass, which is what keeps the dialog open on a
  // refusal; Cancel skips them.
  connect(FUi->btnOK, &QPushButton::clicked, this, zin::GuardedSlot([this] {
            if (FormCloseQuery()) SetModalResult(zin::mrOk);
          }));
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrCancel); });
}

TQVNotesDialogForm::~TQVNotesDialogForm() = default;

// Locking works one way, as nothing here enables the fields again, so a form that has shown a
// read-only note must not be loaded with an editable one.
void TQVNotesDialogForm::LoadFrom(const TNoteOptions& options) {
  FUi->lblSection->setVisible(options.IsSystem);
  FUi->lblSection->setText(options.IsSystem ? kSystemNoteText : "");
  FUi->cbCategory->setCurrentText(QString::fromStdString(options.CategoryDesc));
  FUi->edtNoteDate->SetDate(options.NoteDate);
  FUi->ckbSecured->setChecked(options.Secured);
  FUi->ckbAlert->setChecked(options.Alert);
  FUi->memNote->setPlainText(QString::fromStdString(options.Note));
  FUi->lblCreatedByFld->setText(
      QString::fromStdString(options.NoteCreateBy + " on " + options.NoteCreateDate));
  FUi->lblLastEditedByFld->setText(
      QString::fromStdString(options.LastEditedBy + " on " + options.LastEditedDate));
  if (options.EditMode && !options.IsSystem) return;
  FUi->cbCategory->setEnabled(false);
  FUi->edtNoteDate->setReadOnly(true);
  FUi->ckbSecured->SetReadOnly(true);
  FUi->ckbAlert->SetReadOnly(true);
  FUi->memNote->setReadOnly(true);
  FUi->btnOK->hide();
  // The default moves to the remaining button, so Enter closes a read-only note. That button still
  // yields mrCancel, hence Execute returns false.
  FUi->btnOK->setDefault(false);
  FUi->btnCancel->setText("&Close");
  FUi->btnCancel->setDefault(true);
}

// Writes back just the values a person can edit; the creation and edit details and both mode flags
// stay as the caller set them.
void TQVNotesDialogForm::SaveTo(TNoteOptions& options) const {
  options.CategoryDesc = FUi->cbCategory->currentText().toStdString();
  options.NoteDate = FUi->edtNoteDate->Date();
  options.Secured = FUi->ckbSecured->isChecked();
  options.Alert = FUi->ckbAlert->isChecked();
  options.Note = FUi->memNote->toPlainText().toStdString();
}

bool TQVNotesDialogForm::FormCloseQuery() {
  const std::string category = rtl::Trim(FUi->cbCategory->currentText().toStdString());
  const std::string date = rtl::Trim(FUi->edtNoteDate->text().toStdString());
  const char* missing = nullptr;
  // The joined text is empty only when both are missing. This case must come first, or the
  // category branch would hide the missing date.
  if ((category + date).empty()) {
    missing = kNoDateAndCode;
  } else if (category.empty()) {
    missing = kNoCategory;
  } else if (date.empty()) {
    missing = kNoDate;
  }
  if (missing != nullptr) {
    zin::ShowMessageDialog(missing, zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
    return false;
  }
  // A controller without a view is enough here, since this CanSave overload works from the two
  // flags alone.
  TQVNoteUtils checks;
  return checks.CanSave(FUi->ckbSecured->isChecked(), FUi->ckbAlert->isChecked());
}

}  // namespace cem
