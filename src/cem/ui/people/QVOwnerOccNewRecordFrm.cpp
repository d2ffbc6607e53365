/*
 * Shows a quick-entry form for a new person and hands back what was entered; owners, contacts and
 * informants share the one form and differ only in the window title. ShowQuickEntry loads the
 * options, runs the form modally and stores the answers after OK. The OK button goes through
 * FormCloseQuery, which tidies the entries, validates them on a temporary contact row in the
 * store, and then deals with duplicates and alerts. ScreenValues supplies the NAME=value lines
 * both for that check and for the result. Notes stay in the grid's model until StoreOwnerOptions
 * copies them out.
 */
#include "cem/ui/people/QVOwnerOccNewRecordFrm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <optional>

#include "ui_QVOwnerOccNewRecordFrm.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "cem/rules/QVNotesDM.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/ui/base/CEMRequiredAlertRules.h"
#include "cem/ui/base/QVRequiredAlertTabOrderExecUnit.h"
#include "cem/ui/filters/ZinScreenControls.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "cem/ui/notes/NotesGridView.h"
#include "cem/ui/notes/QVNoteUtils.h"
#include "cem/ui/setup/QVUserFieldControls.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinAlertDlg.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinControlValues.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinSetControlColors.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using note_grid::kAlertCol;
using note_grid::kCategoryCol;
using note_grid::kDateCol;
using note_grid::kNoteCol;
using note_grid::kSecureCol;
using note_grid::kSystemCol;

// The pages by index.
constexpr int kQuickEntryPage = 0;
// Index 1 is the genealogy page, which has no constant here and is reached through the view number
// in ShowPageOfView.
constexpr int kUDFsPage = 2;

// The usable length is the domain's size less 2, so a size of 202 allows 200. A size of 2 or less
// gives 0, never a negative length.
int QuickDomainTextLimit(const char* domain) {
  const int size = zin::GlobalZinDaoDomains().GetDomainSize(domain);
  return size > 2 ? size - 2 : 0;
}

// A masked phone edit that was never typed into shows only its literals.
std::string PhoneValue(const std::string& text) {
  // One digit is enough to keep the text, and it is then returned unchanged with the mask's
  // literals. "(   )    -" becomes empty, while "(   ) 555-1234" stays as it is.
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })
             ? text
             : std::string();
}

// The text of a genealogy memo, whichever kind of text edit holds it.
std::string QuickEntryMemoText(const QWidget* memo) {
  // QPlainTextEdit and QTextEdit are not related by inheritance, so each needs its own cast.
  // qobject_cast also accepts a null pointer, so a memo that was not found falls through to the
  // empty text at the end.
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(memo)) {
    return plain->toPlainText().toStdString();
  }
  if (const auto* rich = qobject_cast<const QTextEdit*>(memo))
    return rich->toPlainText().toStdString();
  return {};
}

}  // namespace

// The notes table in the grid: texts, and the alert, secured and system
// flags as check boxes.
class TQVOwnerOccNewRecordForm::NotesModel : public QStandardItemModel {
 public:
  explicit NotesModel(QObject* parent)
      : QStandardItemModel(0, note_grid::kOwnNotesColumns, parent) {
    // The captions are matched to the columns by position alone, so this list must follow the
    // order of the note_grid column constants.
    const char* const captions[note_grid::kOwnNotesColumns] = {
        "Address Book Notes", "Date",      "Category",  "A",     "S", "Created",
        "Created By",         "Last Edit", "Edited By", "System"};
    for (int c = 0; c < note_grid::kOwnNotesColumns; ++c) {
      setHeaderData(c, Qt::Horizontal, QString::fromLatin1(captions[c]));
    }
  }
  static bool IsFlagColumn(int column) {
    return column == kAlertCol || column == kSecureCol || column == kSystemCol;
  }
  // A flag is stored once, as a bool under EditRole, and the check state is worked out from it. A
  // cell never written reads as false and shows unchecked. DisplayRole answers nothing, so that no
  // "true" or "false" is drawn beside the check box.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!IsFlagColumn(index.column())) return QStandardItemModel::data(index, role);
    const bool on = QStandardItemModel::data(index, Qt::EditRole).toBool();
    if (role == Qt::CheckStateRole) return on ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::EditRole) return on;
    if (role == Qt::DisplayRole) return {};
    return QStandardItemModel::data(index, role);
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // A click on a check box arrives as CheckStateRole. It is turned into the bool under EditRole,
    // so that data() and code reading the edit value see the same flag; anything but Qt::Checked
    // stores false.
    if (IsFlagColumn(index.column()) && role == Qt::CheckStateRole) {
      return QStandardItemModel::setData(index, value.toInt() == Qt::Checked, Qt::EditRole);
    }
    if (IsFlagColumn(index.column()) && role == Qt::EditRole) {
      return QStandardItemModel::setData(index, value.toBool(), Qt::EditRole);
    }
    return QStandardItemModel::setData(index, value, role);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    if (IsFlagColumn(index.column())) result |= Qt::ItemIsUserCheckable;
    // The columns after the secured flag, from "Created" on, lose the editable flag, so no cell
    // editor opens on them.
    if (index.column() > kSecureCol) result &= ~Qt::ItemIsEditable;
    return result;
  }
};

// ---- the options

int TNewOwnerNotes::NotesSize() { return QuickDomainTextLimit("TVx4MemoDomain"); }

int TNewOwnerNotes::CategoryCodeSize() { return QuickDomainTextLimit("TQvAllDescriptionDomain"); }

// Gives the entries in the same type that CreateContactFromEntry takes, so a caller can create the
// person from them.
TNewPersonData TNewOwnerOptions::ToNewPersonData() const {
  TNewPersonData data;
  data.Values.Assign(FNewOwnerData);
  data.Notes = FmemNotes.Records();
  return data;
}

// ---- the form

TQVOwnerOccNewRecordForm::TQVOwnerOccNewRecordForm(QWidget* parent, TStorage* store)
    : zin::TQVSecondaryForm(parent, Qt::Dialog),
      FUi(std::make_unique<Ui::QVOwnerOccNewRecordForm>()),
      FStore(store),
      FNotes(nullptr) {
  // The controls must exist before FormCreate, which fills, connects and hides them.
  FUi->setupUi(this);
  FormCreate();
  // FormCloseQuery throws when a required field is missing, and an exception may not leave a Qt
  // slot, hence the guard. The modal result is set only after a true answer, so a refusal or an
  // exception keeps the form open.
  connect(FUi->btnOK, &QPushButton::clicked, this, zin::GuardedSlot([this] {
            if (FormCloseQuery()) SetModalResult(zin::mrOk);
          }));
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrCancel); });
}

// Defined here because the unique_ptr members can only be destroyed where their types, such as the
// generated Ui class, are complete.
TQVOwnerOccNewRecordForm::~TQVOwnerOccNewRecordForm() = default;

void TQVOwnerOccNewRecordForm::FormCreate() {
  zin::TQVSecondaryForm::FormCreate();
  FReqAlertTab = std::make_unique<TQVReqAlertTabOrder>();
  FReqAlertTab->SetForm(this);
  FReqAlertTab->Execute();

  NotesGridView* grid = FUi->cxgvContactNotes;
  FNotes = new NotesModel(this);
  // setModel gives the view a new selection model, so it has to run before the currentRowChanged
  // connection further down, which would otherwise be tied to the old one.
  grid->setModel(FNotes);
  FUi->navContactNotes->SetView(grid);
  // ConfigureCategoryColumn later finds this object as the delegate of the category column, so it
  // must be made before that call.
  new zin::GridComboColumn(grid, kCategoryCol);
  NotesHeaderGlyph alert(grid, kAlertCol);
  QVNotesDataModule().AssignAlertGlyph(alert);
  NotesHeaderGlyph secure(grid, kSecureCol);
  QVNotesDataModule().AssignSecureGlyph(secure);
  FQVNoteUtils = std::make_unique<TQVNoteUtils>(FStore);
  FQVNoteUtils->SetBandedTableView(grid);
  FQVNoteUtils->SetDoNewRecordEvent(true);
  grid->setColumnWidth(kNoteCol, 240);
  ConfigureCategoryColumn();
  grid->installEventFilter(this);
  connect(FNotes, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& top_left, const QModelIndex& bottom_right) {
            // The test asks whether the changed column range overlaps the span from alert to
            // secured. A change covering the category and alert columns passes; a change to the
            // note text alone does not.
            if (top_left.column() <= kSecureCol && bottom_right.column() >= kAlertCol) {
              NoteFlagsChanged(top_left.row());
            }
          });
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { FQVNoteUtils->CheckIfCanEdit(); });

  FUi->pgcOwners->setCurrentIndex(kQuickEntryPage);
  FGetControls = std::make_unique<zin::TZinGetScreenContents>();
  SetOwnerFieldLengths();

  const std::pair<zin::TZINCalendarEdit*, zin::TTestZinCheckBoxv3*> dates[] = {
      {FUi->edtBirthDate, FUi->ckbEstDateOfBirth}, {FUi->edtUdd1, FUi->ckbUdd1estBool},
      {FUi->edtUdd2, FUi->ckbUdd2estBool},         {FUi->edtUdd3, FUi->ckbUdd3estBool},
      {FUi->edtUdd4, FUi->ckbUdd4estBool},
  };
  // Each estimate box is set once to match its date at the start, then again whenever the date's
  // text changes. Only the pair's number is captured, so this table and the one in UpdateDateEst
  // must keep the same order and length.
  for (int pair = 0; pair < 5; ++pair) {
    UpdateDateEst(pair);
    connect(dates[pair].first, &QLineEdit::textChanged, this,
            [this, pair] { UpdateDateEst(pair); });
  }

  FQVNoteUtils->EnableControls(true);

  FUserFields = std::make_unique<TQVUserFieldControls>();
  FUserFields->Execute(FUi->pnlUDFs, table_names::kQvContacts);

  FQvSetColors = std::make_unique<zin::TQVRequiredAlertControlColors>(RequiredAlertRules());
  FQvSetColors->SetViewIndexOverride(kContactObjectId);

  FQVRequiredAlertValidate = std::make_unique<TQVRequiredAlertValidate>();
  FQVRequiredAlertValidate->SetIsTabMsg(true);
  FQVRequiredAlertValidate->SetViewCaption(1, "Quick Entry");
  FQVRequiredAlertValidate->SetViewCaption(2, "Genealogy");
  // The validator numbers its views from 1. Views 3 and 4 share a caption because ShowPageOfView
  // brings both to the same page.
  FQVRequiredAlertValidate->SetViewCaption(3, "UDFs");
  FQVRequiredAlertValidate->SetViewCaption(4, "UDFs");

  // The Social Security number is never asked for here; the grid layout
  // closes the gap, so "Deceased:" and "Resident:" move up.
  FUi->lblSsn->setVisible(false);
  FUi->edtSsn->setVisible(false);

  for (QLineEdit* name : {FUi->edtLastName, FUi->edtFirstName, FUi->edtTitle, FUi->edtSuffix}) {
    // editingFinished comes when an edit loses focus or Enter is pressed. Leaving any one of the
    // four name parts corrects all four together.
    connect(name, &QLineEdit::editingFinished, this, zin::GuardedSlot([this] { NameExit(); }));
  }
}

void TQVOwnerOccNewRecordForm::ConfigureCategoryColumn() {
  auto* column = qobject_cast<zin::GridComboColumn*>(
      FUi->cxgvContactNotes->itemDelegateForColumn(kCategoryCol));
  ComboNoteCategories().Configure(column);
  FQVNoteUtils->AttachToModel();
}

template <class T>
T* TQVOwnerOccNewRecordForm::PersHist(const char* name) const {
  // Looks a control up by its object name, which must match exactly, including case. The result is
  // null when the frame has no such child of that type, and the callers here cope with null.
  return FUi->framePersHist->findChild<T*>(QString::fromLatin1(name));
}

// Finds each limit at run time: the property name leads to the contact's property, its type name
// to a domain, and the domain to a size.
void TQVOwnerOccNewRecordForm::SetOwnerFieldLengths() {
  // Each control takes at most what its contact column's domain holds.
  const std::pair<QWidget*, const char*> fields[] = {
      {FUi->edtLastName, "LastName"},
      {FUi->edtFirstName, "FirstName"},
      {FUi->edtTitle, "Title"},
      {FUi->edtSuffix, "Suffix"},
      {FUi->edtAddress1, "Address1"},
      {FUi->edtAddress2, "Address2"},
      {FUi->edtCity, "City"},
      {FUi->edtState, "State"},
      {FUi->edtZipCode, "Zipcode"},
      {FUi->edtExtension, "Extension"},
      {FUi->edtEmail, "Email"},
      {PersHist<QWidget>("edtFormerName"), "FormerName"},
      {PersHist<QWidget>("edtMothersMaidenName"), "MothersMaidenName"},
      {PersHist<QWidget>("edtMothersmother"), "MothersMother"},
      {PersHist<QWidget>("edtMothersFather"), "MothersFather"},
      {PersHist<QWidget>("edtFathersName"), "FathersName"},
      {PersHist<QWidget>("edtFathersMother"), "FathersMother"},
      {PersHist<QWidget>("edtFathersFather"), "FathersFather"},
      {PersHist<QWidget>("edtSpouse"), "Spouse"},
      {PersHist<QWidget>("memChildren"), "Children"},
      {PersHist<QWidget>("memSiblings"), "Siblings"},
      {PersHist<QWidget>("memRelatives"), "Relatives"},
      {PersHist<QWidget>("memGenealogyNotes"), "GenealogyNotes"},
      {FUi->cbUda1, "Uda1"},
      {FUi->cbUda2, "Uda2"},
      {FUi->cbUda3, "Uda3"},
      {FUi->cbUda4, "Uda4"},
      {FUi->cbUdn1, "Udn1"},
      {FUi->cbUdn2, "Udn2"},
      {FUi->cbUdn3, "Udn3"},
      {FUi->cbUdn4, "Udn4"},
  };
  const rtl::ClassInfo& contact_class = TCEMContact::StaticClassInfo();
  for (const auto& [control, property] : fields) {
    const rtl::PropInfo* prop = contact_class.FindProp(property);
    // A property name that matches nothing is passed over without a message, so after renaming a
    // contact property the control would simply have no limit set here.
    if (control == nullptr || prop == nullptr) continue;
    const int size = zin::GlobalZinDaoDomains().GetDomainSize(prop->Type().name);
    if (size <= 0) continue;
    // Line edits, the user-field combos among them, take the limit directly; the memos need the
    // helper because Qt's text edits have no maximum length of their own.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      edit->setMaxLength(size);
    } else {
      zin::SetMemoMaxLength(control, size);
    }
  }
}

void TQVOwnerOccNewRecordForm::UpdateDateEst(int pair) {
  const std::pair<zin::TZINCalendarEdit*, zin::TTestZinCheckBoxv3*> dates[] = {
      {FUi->edtBirthDate, FUi->ckbEstDateOfBirth}, {FUi->edtUdd1, FUi->ckbUdd1estBool},
      {FUi->edtUdd2, FUi->ckbUdd2estBool},         {FUi->edtUdd3, FUi->ckbUdd3estBool},
      {FUi->edtUdd4, FUi->ckbUdd4estBool},
  };
  // Pair 0 is the birth date and pairs 1 to 4 are the user dates; any other number is ignored.
  if (pair < 0 || pair >= 5) return;
  zin::UpdateDateEstCheckBox(dates[pair].first, dates[pair].second, true);
}

void TQVOwnerOccNewRecordForm::LoadOwnerOptions(const TNewOwnerOptions& options) {
  std::string first, suffix, last, title;
  // All four results are strings passed by reference in the order first, suffix, last, title. A
  // swapped pair would still compile and put the parts in the wrong edits.
  TQVNameAddrParserExec::SplitFullName(options.NameToAdd(), first, suffix, last, title);
  FUi->edtFirstName->setText(QString::fromStdString(first));
  FUi->edtTitle->setText(QString::fromStdString(title));
  FUi->edtLastName->setText(QString::fromStdString(last));
  FUi->edtSuffix->setText(QString::fromStdString(suffix));
  // The cast gives null both when there is no current option and when it is of another type. In
  // those cases, or with the default address switched off, the address edits are left alone.
  if (const auto* option = dynamic_cast<const TCEMOption*>(CurrentOption());
      option != nullptr && option->GetDefaultAddressBool()) {
    FUi->edtCity->setText(QString::fromStdString(option->GetDefaultCity()));
    FUi->edtState->setText(QString::fromStdString(option->GetDefaultState()));
    FUi->edtZipCode->setText(QString::fromStdString(option->GetDefaultZipcode()));
  }
  FQvSetColors->SetTheColors(this, true);
}

void TQVOwnerOccNewRecordForm::FormShow() {
  zin::TQVSecondaryForm::FormShow();
  // isVisibleTo asks whether the edit would show once the form does, so the answer does not depend
  // on the form already being on screen.
  if (FUi->edtLastName->isEnabled() && FUi->edtLastName->isVisibleTo(this)) {
    FUi->edtLastName->setFocus(Qt::OtherFocusReason);
  }
}

void TQVOwnerOccNewRecordForm::NameExit() {
  std::string first = FUi->edtFirstName->text().toStdString();
  std::string suffix = FUi->edtSuffix->text().toStdString();
  std::string last = FUi->edtLastName->text().toStdString();
  std::string title = FUi->edtTitle->text().toStdString();
  TQVNameAddrParserExec::CorrectNameCase(first, suffix, last, title);
  const auto put = [](QLineEdit* edit, const std::string& text) {
    const QString value = QString::fromStdString(text);
    // setText moves the cursor to the end and clears the undo history, so it is called only when
    // the corrected text differs.
    if (edit->text() != value) edit->setText(value);
  };
  put(FUi->edtFirstName, first);
  put(FUi->edtSuffix, suffix);
  put(FUi->edtLastName, last);
  put(FUi->edtTitle, title);
}

// Builds the NAME=value lines afresh from the controls at each call. Validation and the final
// result both use it, so what was checked and what is handed back are put together in the same
// way.
rtl::TStringList TQVOwnerOccNewRecordForm::ScreenValues() {
  rtl::TStringList lines;
  FGetControls->GetScreenContents(lines, this);
  for (const char* phone : {"EDTPHONE", "EDTMOBILEPHONE", "EDTFAX"}) {
    const int index = lines.IndexOfName(phone);
    // A phone mask with no digits typed is replaced by an empty value, so its brackets and dashes
    // do not pass for a number.
    if (index >= 0) lines.SetValueFromIndex(index, PhoneValue(lines.ValueFromIndex(index)));
  }
  const std::pair<const char*, QWidget*> memos[] = {
      {"MEMCHILDREN=", PersHist<QWidget>("memChildren")},
      {"MEMSIBLINGS=", PersHist<QWidget>("memSiblings")},
      {"MEMRELATIVES=", PersHist<QWidget>("memRelatives")},
      {"MEMGENEALOGYNOTES=", PersHist<QWidget>("memGenealogyNotes")},
  };
  // Each name already ends in "=", so adding the text makes a whole line, such as "MEMCHILDREN=two
  // sons". A memo that cannot be found still gives its line, with an empty value.
  for (const auto& [name, memo] : memos) {
    lines.Add(name + QuickEntryMemoText(memo));
  }
  return lines;
}

// These are the same eight fields the duplicate test compares. Trimming them first keeps stray
// blanks out of that comparison and turns a field of blanks alone into an empty one before the
// required check.
void TQVOwnerOccNewRecordForm::TrimEntries() {
  for (QLineEdit* edit : {FUi->edtLastName, FUi->edtFirstName, FUi->edtSuffix, FUi->edtAddress1,
                          FUi->edtAddress2, FUi->edtCity, FUi->edtState, FUi->edtZipCode}) {
    const QString trimmed = edit->text().trimmed();
    if (trimmed != edit->text()) edit->setText(trimmed);
  }
}

// Creates a real contact row from the entries, runs the rules on it and cancels it again, so
// nothing stays behind in the store. The messages remain in the validator, where FormCloseQuery
// reads them afterwards.
void TQVOwnerOccNewRecordForm::ValidateThroughTempContact(bool& has_errors, bool& has_alerts) {
  has_errors = false;
  has_alerts = false;
  TStorage& store = FStore != nullptr ? *FStore : DefaultStore();
  TNewPersonData data;
  // Only the values are filled in; the notes are left empty and so take no part in this check.
  data.Values = ScreenValues();
  store.PushModels();
  // 0 means that no row exists yet. If creating the contact throws, the handler below then has
  // nothing to cancel and only pops the models.
  int contact_id = 0;
  try {
    TCEMContact& contact = CreateContactFromEntry(store, data);
    contact_id = contact.GetContactId();
    FQVRequiredAlertValidate->CheckForRequiredProperties(kContactObjectId, contact);
    has_errors = FQVRequiredAlertValidate->Errors().Count() > 0;
    // Alerts are looked for only when no required field is missing, so has_errors and has_alerts
    // are never both true.
    if (!has_errors) {
      FQVRequiredAlertValidate->CheckForAlerts(kContactObjectId, contact);
      has_alerts = FQVRequiredAlertValidate->Alerts().Count() > 0;
    }
  } catch (...) {
    // The row leaves the store whatever the check raised.
    if (contact_id != 0) store.CancelCemContactTable(contact_id);
    store.PopModels();
    throw;
  }
  // The normal path has to undo the same two things as the handler, in the same order: the row
  // first, then the pushed models.
  store.CancelCemContactTable(contact_id);
  store.PopModels();
}

// Views count from 1 and pages from 0, so view 2 opens page 1. View 4 has no page of its own and
// opens the UDFs page. Any other number, such as 0, leaves the current page showing.
void TQVOwnerOccNewRecordForm::ShowPageOfView(int view) {
  if (view >= 1 && view <= 3) {
    FUi->pgcOwners->setCurrentIndex(view - 1);
  } else if (view == 4) {
    FUi->pgcOwners->setCurrentIndex(kUDFsPage);
  }
}

void TQVOwnerOccNewRecordForm::RemoveBlankNotes() {
  // Text still in an open cell editor is not yet in the model. Without posting it first, a note
  // just typed would look blank and its row would be removed.
  FUi->cxgvContactNotes->PostEditor();
  // Going from the last row up keeps the remaining row numbers valid after a removal. Only the
  // note text counts: a row with a date or category but no text is dropped too.
  for (int row = FNotes->rowCount() - 1; row >= 0; --row) {
    if (rtl::Trim(FQVNoteUtils->CellText(row, kNoteCol)).empty()) FNotes->removeRow(row);
  }
}

void TQVOwnerOccNewRecordForm::NoteFlagsChanged(int row) {
  // Clearing the alert flag below makes the model report another change, which comes back to this
  // method. The flag stops that inner call, so the person is not asked twice.
  if (FAskingNoteFlags || row < 0) return;
  if (!FQVNoteUtils->CellIsTrue(row, kAlertCol) || !FQVNoteUtils->CellIsTrue(row, kSecureCol)) {
    return;
  }
  FAskingNoteFlags = true;
  // A note the person does not confirm as alert and secured stays secured only.
  if (!FQVNoteUtils->CanSave(row)) {
    FNotes->setData(FNotes->index(row, kAlertCol), false, Qt::EditRole);
  }
  FAskingNoteFlags = false;
}

// Decides whether OK may close the form. The order matters: blank notes and stray blanks go first,
// then missing required fields end the check with an exception, then a duplicate refuses, and only
// an entry that got this far has its alerts put to the person.
bool TQVOwnerOccNewRecordForm::FormCloseQuery() {
  RemoveBlankNotes();
  TrimEntries();
  bool has_errors = false;
  bool has_alerts = false;
  ValidateThroughTempContact(has_errors, has_alerts);
  if (has_errors) {
    // The page with the field at fault is opened before the exception is thrown, so the person
    // finds it once the message is closed.
    ShowPageOfView(FQVRequiredAlertValidate->ViewToFocusTo());
    throw zin::EZinSimpleOrDetailException("", FQVRequiredAlertValidate->Errors());
  }
  TStorage& store = FStore != nullptr ? *FStore : DefaultStore();
  const auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
  const std::string duplicate = store.QvContactsTestDuplicate(
      "y", "n", -1, text(FUi->edtLastName), text(FUi->edtFirstName), text(FUi->edtSuffix),
      text(FUi->edtAddress1), text(FUi->edtAddress2), text(FUi->edtCity), text(FUi->edtState),
      text(FUi->edtZipCode));
  bool can_close = true;
  // Only the answer "n", in either case and with blanks ignored, lets the entry pass. Anything
  // else, an empty answer included, shows the warning and keeps the form open.
  if (rtl::LowerCase(rtl::Trim(duplicate)) != "n") {
    zin::ShowWarningDialog(kDuplicateWarning);
    can_close = false;
  }
  if (has_alerts && can_close) {
    // Only an explicit No keeps the form open; every other answer to the alert dialog lets it
    // close.
    can_close = zin::ShowAlertDialog(FQVRequiredAlertValidate->Alerts()) != zin::mrNo;
  }
  ShowPageOfView(FQVRequiredAlertValidate->ViewToFocusTo());
  return can_close;
}

void TQVOwnerOccNewRecordForm::StoreOwnerOptions(TNewOwnerOptions& options) {
  options.NewOwnerData().Clear();
  // The controls are read again here, after FormCloseQuery trimmed them, so the lines carry the
  // trimmed texts.
  options.NewOwnerData().Assign(ScreenValues());
  RemoveBlankNotes();
  TNewOwnerNotes& notes = options.memNotes();
  // Notes left from an earlier use of the same options are dropped, so the result holds just the
  // rows in the grid.
  notes.EmptyDataSet();
  for (int row = 0; row < FNotes->rowCount(); ++row) {
    TNewPersonNote note;
    note.Notes = FQVNoteUtils->CellText(row, kNoteCol);
    note.Date = zin::StrToDateBlank(FQVNoteUtils->CellText(row, kDateCol));
    note.CategoryCode = FQVNoteUtils->CellText(row, kCategoryCol);
    note.Alert = FQVNoteUtils->CellIsTrue(row, kAlertCol);
    note.Secure = FQVNoteUtils->CellIsTrue(row, kSecureCol);
    notes.Append(std::move(note));
  }
}

bool TQVOwnerOccNewRecordForm::eventFilter(QObject* watched, QEvent* event) {
  NotesGridView* grid = FUi->cxgvContactNotes;
  if (watched == grid && event->type() == QEvent::FocusIn) {
    // Entering the grid and pressing keys in it are passed to the note helper, which is told the
    // key and the current column.
    FQVNoteUtils->OnGridEnter();
  } else if (watched == grid && event->type() == QEvent::KeyPress) {
    FQVNoteUtils->OnEditKeyDown(static_cast<QKeyEvent*>(event)->key(),
                                grid->currentIndex().column());
  }
  // The event is not swallowed here; the base class decides, so the grid's normal handling can
  // still follow.
  return zin::TQVSecondaryForm::eventFilter(watched, event);
}

// ---- the entry routines

namespace {

// The steps common to all three entry points. The form is a local object, so its answers are
// stored before it goes out of scope, and on anything but OK nothing is written to the options.
bool ShowQuickEntry(const char* caption, TNewOwnerOptions& options, TStorage* store) {
  TQVOwnerOccNewRecordForm form(nullptr, store);
  form.setWindowTitle(QString::fromLatin1(caption));
  form.LoadOwnerOptions(options);
  if (form.ShowModal() != zin::mrOk) return false;
  form.StoreOwnerOptions(options);
  return true;
}

}  // namespace

bool ShowNewOwnerForm(TNewOwnerOptions& options, TStorage* store) {
  return ShowQuickEntry("New Owner Record", options, store);
}

bool ShowNewContactForm(TNewOwnerOptions& options, TStorage* store) {
  return ShowQuickEntry("New Contact Record", options, store);
}

bool ShowNewInformantForm(TNewOwnerOptions& options, TStorage* store) {
  return ShowQuickEntry("New Informant Record", options, store);
}

std::optional<TNewPersonData> EnterNewPersonThroughQuickEntry(const std::string& caption,
                                                              const std::string& name_to_add) {
  TNewOwnerOptions options;
  options.SetNameToAdd(name_to_add);
  bool entered = false;
  // The caption selects the form by exact comparison, so these texts must stay equal to the titles
  // used above. Any caption not recognised opens the owner form.
  if (caption == "New Contact Record") {
    entered = ShowNewContactForm(options);
  } else if (caption == "New Informant Record") {
    entered = ShowNewInformantForm(options);
  } else {
    entered = ShowNewOwnerForm(options);
  }
  // An empty optional tells the caller that the person cancelled, as distinct from confirming a
  // form with little in it.
  if (!entered) return std::nullopt;
  return options.ToNewPersonData();
}

}  // namespace cem
