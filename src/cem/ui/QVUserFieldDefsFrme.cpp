/*
 * Lets a user edit one field's caption, entry rule and drop-down values, and keeps the changes in
 * the controls and a small definition record until the caller saves. The caller displays the row,
 * loads the values and enables the controls, then later validates, updates the row and saves.
 * Hidden grid columns carry each row's loaded value and an inserted mark, from which saving tells
 * a rename from a new value. Field type, edit mode and entry rule together decide whether the
 * values can be edited.
 */
#include "cem/ui/QVUserFieldDefsFrme.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/SysfieldModels.h"
#include "cem/ddl/SysfvalModels.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/qvUserFieldDefsStatusFrm.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"
#include "ui_QVUserFieldDefsFrme.h"

namespace cem {

RTL_IMPLEMENT_CLASS(TUDFDefinition, rtl::TObject,
                    rtl::Prop("Fieldalias", &TUDFDefinition::GetFieldalias,
                              &TUDFDefinition::SetFieldalias),
                    rtl::Prop("Fieldentryrule", &TUDFDefinition::GetFieldentryrule,
                              &TUDFDefinition::SetFieldentryrule))

namespace {

// Only the first column is visible. A loaded value "Oak" is held as "Oak", "Oak", "N"; the same
// value in an added row is "Oak", "", "Y".
enum Column { kValueColumn = 0, kOriginalColumn = 1, kInsertedColumn = 2 };

// The dialog's choices need no rules beyond the binder's protocol.
class TUDFDefinitionRules : public zin::TZINCustomBindableBusinessRules {
 public:
  explicit TUDFDefinitionRules(TUDFDefinition* data) : zin::TZINCustomBindableBusinessRules(data) {}
  void Validate() override {}
};

// Values are no longer than the field they fill.
class ValueLengthDelegate : public QStyledItemDelegate {
 public:
  // Takes a pointer because the delegate is built in the frame's constructor, while the length is
  // still 0. Reading it for each new editor picks up the length DisplayData stores later; 0 sets
  // no limit.
  ValueLengthDelegate(QObject* parent, const int* max_length)
      : QStyledItemDelegate(parent), FMaxLength(max_length) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && *FMaxLength > 0) {
      edit->setMaxLength(*FMaxLength);
    }
    return editor;
  }

 private:
  const int* FMaxLength;
};

std::string CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text().toStdString() : std::string();
}

bool IsLookupRule(const std::string& rule) {
  return rule == kEntryRuleLookupOnly || rule == kEntryRuleLookupAndEdit;
}

}  // namespace

// The rules are given the address of FDefinition, which is declared before FRules and so is built
// earlier and destroyed later. Keep that order.
TQVUserFieldDefsFrame::TQVUserFieldDefsFrame(QWidget* parent)
    : TCEMUIFrame(parent),
      FUi(std::make_unique<Ui::QVUserFieldDefsFrame>()),
      FRules(std::make_unique<TUDFDefinitionRules>(&FDefinition)),
      FStatusForm(new TqvUserFieldDefsStatusForm(this)) {
  FUi->setupUi(this);
  FUi->cbFieldentryrule->AddItemValuePair("Edit", kEntryRuleEdit);
  FUi->cbFieldentryrule->AddItemValuePair("Lookup Only", kEntryRuleLookupOnly);
  FUi->cbFieldentryrule->AddItemValuePair("Lookup and Edit", kEntryRuleLookupAndEdit);
  const int alias_size = zin::GlobalZinDaoDomains().GetDomainSize("TVx4Alpha60Domain");
  // A domain size of 60 would allow 58 characters; a size of 2 or less leaves the edit's own limit
  // in place.
  if (alias_size > 2) FUi->edtFieldalias->setMaxLength(alias_size - 2);
  QTableWidget* grid = FUi->grdValues;
  grid->setColumnHidden(kOriginalColumn, true);
  grid->setColumnHidden(kInsertedColumn, true);
  grid->setItemDelegateForColumn(kValueColumn, new ValueLengthDelegate(grid, &FFieldLength));
  grid->installEventFilter(this);
  FUi->cbFieldentryrule->installEventFilter(this);
  FUi->edtFieldalias->installEventFilter(this);
  connect(FUi->cbFieldentryrule, &QComboBox::currentIndexChanged, this,
          [this] { UpdateControls(); });
  connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem* item) {
    // Typing into the last row opens the next one.
    if (FEditMode && item->column() == kValueColumn && item->row() == grid->rowCount() - 1 &&
        !rtl::Trim(item->text().toStdString()).empty()) {
      AddValueRow();
    }
  });
  SetBusinessRules(FRules.get());
}

// Unbinds the rules while they still exist; FRules is destroyed before the base class destructor
// runs.
TQVUserFieldDefsFrame::~TQVUserFieldDefsFrame() { SetBusinessRules(nullptr); }

QTableWidget* TQVUserFieldDefsFrame::ValuesGrid() const { return FUi->grdValues; }

void TQVUserFieldDefsFrame::DisplayData(const TCustomSysfield& sys_fld) {
  FDefinition.SetFieldentryrule(sys_fld.GetFieldentryrule());
  FDefinition.SetFieldalias(sys_fld.GetFieldalias());
  FFieldType = sys_fld.GetFieldtype();
  FFieldLength = sys_fld.GetFieldlength();
  // Caption and rule go out to the bound controls here, before UpdateControls reads the rule back
  // from the combo box.
  FRules->Publisher().UpdateAll();
  UpdateControls();
}

void TQVUserFieldDefsFrame::AddGridRow(const std::string& value, const std::string& original,
                                       bool inserted) {
  QTableWidget* grid = FUi->grdValues;
  // Filling the cells would fire itemChanged, whose handler adds a row when the last one gets text
  // in edit mode. Blocking the signals stops one added row from leading to another.
  const QSignalBlocker block(grid);
  const int row = grid->rowCount();
  grid->insertRow(row);
  grid->setItem(row, kValueColumn, new QTableWidgetItem(QString::fromStdString(value)));
  grid->setItem(row, kOriginalColumn, new QTableWidgetItem(QString::fromStdString(original)));
  grid->setItem(row, kInsertedColumn, new QTableWidgetItem(inserted ? "Y" : "N"));
}

int TQVUserFieldDefsFrame::AddValueRow(const std::string& value) {
  AddGridRow(value, "", true);
  return FUi->grdValues->rowCount() - 1;
}

void TQVUserFieldDefsFrame::LoadValuesForField(const std::string& table_name,
                                               const std::string& field_name) {
  // Old rows go even when the table name is blank, which leaves the grid empty.
  FUi->grdValues->setRowCount(0);
  if (!rtl::Trim(table_name).empty()) {
    const std::string where = "TABLENAME = " + zin::SqlQuote(table_name) +
                              " and FIELDNAME = " + zin::SqlQuote(field_name);
    TSysfval* rows = RulesStore().TSysfval_ByCreateFirstPage(kAllRows, where, "FIELDVALUE");
    for (int i = 0; rows && i < rows->Count(); ++i) {
      const std::string value = rows->GetItem(i)->GetFieldvalue();
      // Value and original start out equal, so a row nobody edits is not taken for a rename.
      AddGridRow(value, value, false);
    }
  }
  UpdateControls();
}

void TQVUserFieldDefsFrame::EnableControls(bool edit_mode) {
  // Set before UpdateControls is called, which returns at once outside edit mode. The grid is
  // first opened for any CHARACTER field and then narrowed by the rule: with "E" the combo box
  // stays enabled but the grid is disabled again.
  FEditMode = edit_mode;
  const bool enabled = edit_mode && FFieldType == "CHARACTER";
  FUi->cbFieldentryrule->setEnabled(enabled);
  FUi->grdValues->setEnabled(enabled);
  UpdateControls();
}

void TQVUserFieldDefsFrame::UpdateControls() {
  if (!FEditMode || FFieldType != "CHARACTER") return;
  const bool lookup = IsLookupRule(EntryRule());
  FUi->lblValues->setEnabled(lookup);
  FUi->grdValues->setEnabled(lookup);
}

void TQVUserFieldDefsFrame::FocusFirstControl() { FUi->edtFieldalias->setFocus(); }

std::string TQVUserFieldDefsFrame::EntryRule() const {
  const int index = FUi->cbFieldentryrule->currentIndex();
  // Read from the combo box rather than FDefinition, so the answer is the current choice even
  // before UpdateData has run.
  return index < 0 ? std::string(kEntryRuleEdit) : FUi->cbFieldentryrule->KeyValues()[index];
}

std::vector<std::string> TQVUserFieldDefsFrame::Values() const {
  std::vector<std::string> values;
  for (int row = 0; row < FUi->grdValues->rowCount(); ++row) {
    const std::string value = CellText(FUi->grdValues, row, kValueColumn);
    // Trimming serves the blank test only; the value is returned as typed, with its outer spaces.
    if (!rtl::Trim(value).empty()) values.push_back(value);
  }
  return values;
}

void TQVUserFieldDefsFrame::ValidData(rtl::TStringList& errors) const {
  const std::vector<std::string> values = Values();
  bool duplicated = false;
  // Compares each value with those before it, ignoring case, so "Oak" and "OAK" clash. Blank rows
  // are already left out by Values(), and several clashes still give a single message.
  for (std::size_t i = 0; i < values.size() && !duplicated; ++i) {
    for (std::size_t j = 0; j < i && !duplicated; ++j) {
      duplicated = rtl::SameText(values[i], values[j]);
    }
  }
  if (duplicated) errors.Add(kDuplicateValuesMessage);
  if (EntryRule() == kEntryRuleLookupOnly && FUi->grdValues->rowCount() == 0) {
    errors.Add(kLookupOnlyNeedsValuesMessage);
  }
}

void TQVUserFieldDefsFrame::UpdateData(TCustomSysfield& sys_fld) {
  // Brings the typed caption into FDefinition; without it the next line would copy the old one to
  // the catalogue row.
  UIBinder().UpdateBR("");
  sys_fld.SetFieldalias(FDefinition.GetFieldalias());
  sys_fld.SetFieldentryrule(EntryRule());
}

void TQVUserFieldDefsFrame::SaveData(const std::string& table_name,
                                     const std::string& field_name) {
  // Hides the status window on every way out, including an exception from the cascade.
  struct HideAtEnd {
    QWidget* form;
    ~HideAtEnd() { form->hide(); }
  } hide{FStatusForm};
  FStatusForm->show();
  if (rtl::Trim(table_name).empty()) return;
  QTableWidget* grid = FUi->grdValues;
  for (int row = 0; row < grid->rowCount(); ++row) {
    const std::string value = CellText(grid, row, kValueColumn);
    const std::string original = CellText(grid, row, kOriginalColumn);
    // A loaded "Oak" changed to "Elm" cascades as "Oak" to "Elm". Unchanged rows and added rows
    // are skipped, as is a removed row, which is no longer in the grid. This has to run before the
    // cached rows are rewritten only in the sense that a throwing cascade then leaves them alone.
    if (value == original || CellText(grid, row, kInsertedColumn) == "Y") continue;
    FStatusForm->setStatusMessage(original, value);
    if (FCascade) FCascade(table_name, field_name, original, value);
  }
  TSysfval& cache = NeedCache(RulesStore().SysfvalCache());
  // Counts down so that a deletion does not shift the rows still to be visited. Rows of other
  // fields in the shared cache stay.
  for (int i = cache.Count() - 1; i >= 0; --i) {
    const TCustomSysfval* row = cache.GetItem(i);
    if (row->GetTablename() == table_name && row->GetFieldname() == field_name) cache.Delete(i);
  }
  if (!FEditMode) return;
  for (const std::string& value : Values()) {
    TCustomSysfval* row = cache.Add();
    row->SetTablename(table_name);
    row->SetFieldname(field_name);
    row->SetFieldvalue(value);
  }
}

bool TQVUserFieldDefsFrame::eventFilter(QObject* watched, QEvent* event) {
  QTableWidget* grid = FUi->grdValues;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab goes to the grid only while it is enabled; otherwise the normal focus order applies.
    if (watched == FUi->cbFieldentryrule && key->key() == Qt::Key_Tab &&
        !(key->modifiers() & Qt::ShiftModifier) && grid->isEnabled()) {
      grid->setFocus(Qt::TabFocusReason);
      return true;
    }
    // Needs Ctrl, so a plain Delete still reaches the grid. Removing the row drops its value from
    // the next save.
    if (watched == grid && key->key() == Qt::Key_Delete &&
        (key->modifiers() & Qt::ControlModifier) && grid->currentRow() >= 0) {
      grid->removeRow(grid->currentRow());
      return true;
    }
  } else if (event->type() == QEvent::FocusIn && watched == grid) {
    // Gives an empty grid a first row to type into; after that, typing in the last row adds the
    // next.
    if (FEditMode && grid->rowCount() == 0) AddValueRow();
  } else if (event->type() == QEvent::FocusOut && watched == FUi->edtFieldalias) {
    FUi->edtFieldalias->deselect();
  }
  return TCEMUIFrame::eventFilter(watched, event);
}

}  // namespace cem
