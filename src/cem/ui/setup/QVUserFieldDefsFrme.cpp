/*
 * Lets the user edit a field's caption, rule and values through rules it borrows. SetRules is the
 * centre: it detaches the old rules, binds the new ones, takes over their length limits and routes
 * their progress callbacks to the status window. After that, UpdateControls follows the rules'
 * answers, a change in the last grid row or focus on an empty grid adds a row, and the event
 * filter handles the keys.
 */
#include "cem/ui/setup/QVUserFieldDefsFrme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

#include "cem/rules/QVUserFieldDefs.h"
#include "cem/rules/QVUserFieldsUnit.h"
#include "cem/ui/setup/qvUserFieldDefsStatusFrm.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/ZinGridDataSource.h"
#include "rtl/SysUtils.h"
#include "ui_QVUserFieldDefsFrme.h"

namespace cem {

namespace {

// Values are no longer than the field they fill.
class ValueLengthDelegate : public QStyledItemDelegate {
 public:
  // The delegate keeps a pointer to the limit, not its value: it is made in the frame's
  // constructor while the limit is still 0, and SetRules sets the real one later. The int must
  // outlive the delegate.
  ValueLengthDelegate(QObject* parent, const int* max_length)
      : QStyledItemDelegate(parent), FMaxLength(max_length) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // A limit of 0 or less means that the editor keeps its own default length.
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && *FMaxLength > 0) {
      edit->setMaxLength(*FMaxLength);
    }
    return editor;
  }

 private:
  const int* FMaxLength;
};

}  // namespace

TQVUserFieldDefsFrame::TQVUserFieldDefsFrame(QWidget* parent)
    : TCEMUIFrame(parent),
      FUi(std::make_unique<Ui::QVUserFieldDefsFrame>()),
      FStatusForm(new TqvUserFieldDefsStatusForm(this)) {
  FUi->setupUi(this);
  for (const TUDFEntryRule& rule : kUDFEntryRules) {
    FUi->cbEntryRule->AddItemValuePair(std::string(rule.text), std::string(rule.key));
  }
  // No rule is shown as chosen until rules are bound.
  FUi->cbEntryRule->setCurrentIndex(-1);
  FUi->cxgValues->setItemDelegate(new ValueLengthDelegate(FUi->cxgValues, &FValueMaxLength));
  FUi->cxgValues->installEventFilter(this);
  FUi->cbEntryRule->installEventFilter(this);
  FUi->edtFieldAlias->installEventFilter(this);
  // A new rule changes what may be entered at once.
  connect(FUi->cbEntryRule, &QComboBox::activated, this, [this] {
    // The choice must reach the rules before UpdateControls asks them what is enabled, or the
    // controls would follow the previous choice. The activated signal comes from user choices
    // only, so setting the combo in code does not run this.
    BindPropAndValidate(FUi->cbEntryRule);
    UpdateControls();
  });
}

// Unbinding here removes the callbacks that capture this frame, since the borrowed rules may live
// on. The rules must still exist at this point.
TQVUserFieldDefsFrame::~TQVUserFieldDefsFrame() { SetRules(nullptr); }

QTableView* TQVUserFieldDefsFrame::ValuesGrid() const { return FUi->cxgValues; }

void TQVUserFieldDefsFrame::SetRules(UserFieldDefsRules* rules) {
  // Passing the rules already bound changes nothing and does not refresh the controls.
  if (rules == FRules) return;
  if (FRules) {
    FRules->SetOnStatusShow(nullptr);
    FRules->SetOnStatusMessage(nullptr);
  }
  FRules = rules;
  SetBusinessRules(rules);
  if (!rules) return;
  rules->SetOnStatusShow([this](bool shown) { FStatusForm->setVisible(shown); });
  rules->SetOnStatusMessage([this](const std::string& old_value, const std::string& new_value) {
    FStatusForm->setStatusMessage(old_value, new_value);
  });
  rules->Publisher().UpdateAll();
  // At least one character can be typed, even if the rules report a length of 0.
  FUi->edtFieldAlias->setMaxLength(std::max(rules->FieldAliasMaxLength(), 1));
  FValueMaxLength = rules->ValueMaxLength();
  if (auto* source = UIBinder().GridDataSource(FUi->cxgValues)) {
    connect(source, &QAbstractItemModel::dataChanged, this, [this, source](const QModelIndex& at) {
      // Typing into the last row opens the next one.
      const bool last = at.row() == source->rowCount() - 1;
      // Only text in the last row counts, and blanks are not text. With three rows, typing "Oak"
      // into row 2 appends row 3, while editing row 1 or entering spaces in row 2 appends nothing.
      if (last && FRules && FRules->ValuesEnabled() &&
          !rtl::Trim(at.data().toString().toStdString()).empty()) {
        AddValueRow();
      }
    });
  }
  UpdateControls();
}

void TQVUserFieldDefsFrame::UpdateControls() {
  // Without rules both answers are false and everything but the caption is disabled.
  const bool rule = FRules && FRules->RuleEnabled();
  const bool values = FRules && FRules->ValuesEnabled();
  FUi->cbEntryRule->setEnabled(rule);
  FUi->lblDropDownValues->setEnabled(values);
  FUi->cxgValues->setEnabled(values);
}

void TQVUserFieldDefsFrame::FocusFirstControl() { FUi->edtFieldAlias->setFocus(); }

void TQVUserFieldDefsFrame::AddValueRow(const std::string& value) {
  zin::TZINCXGDataSource* source = UIBinder().GridDataSource(FUi->cxgValues);
  if (!source) return;
  const int row = source->AppendRecord();
  if (!value.empty()) source->setData(source->index(row, 0), QString::fromStdString(value));
}

bool TQVUserFieldDefsFrame::eventFilter(QObject* watched, QEvent* event) {
  QTableView* grid = FUi->cxgValues;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab on the rule goes into the values.
    if (watched == FUi->cbEntryRule && key->key() == Qt::Key_Tab &&
        !(key->modifiers() & Qt::ShiftModifier) && grid->isEnabled()) {
      grid->setFocus(Qt::TabFocusReason);
      return true;
    }
    if (watched == grid && key->key() == Qt::Key_Delete &&
        (key->modifiers() & Qt::ControlModifier) && grid->currentIndex().isValid()) {
      if (auto* source = UIBinder().GridDataSource(grid)) {
        source->DeleteRecord(grid->currentIndex().row());
      }
      // The key is consumed even if there was no data source to delete from.
      return true;
    }
  } else if (event->type() == QEvent::FocusIn && watched == grid) {
    // An empty grid has no cell to type into, so entering it supplies the first row.
    if (FRules && FRules->ValuesEnabled() && grid->model() && grid->model()->rowCount() == 0) {
      AddValueRow();
    }
  } else if (event->type() == QEvent::FocusOut && watched == FUi->edtFieldAlias) {
    FUi->edtFieldAlias->deselect();
  }
  return TCEMUIFrame::eventFilter(watched, event);
}

}  // namespace cem
