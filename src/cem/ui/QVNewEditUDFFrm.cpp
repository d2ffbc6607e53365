/*
 * Runs the modal edit of one user-defined field, from its catalogue row to the stored tables. The
 * form supplies only the modal results and the focus order, while the definitions frame inside it
 * holds the data. EditUserDefinedField loads the frame before the dialog opens and, after OK,
 * takes everything back out of it in a fixed order: check, update the row, save the values, apply.
 */
#include "cem/ui/QVNewEditUDFFrm.h"

#include <QKeyEvent>
#include <QPushButton>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/SysfieldModels.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/utils/ZinSysUtils.h"
#include "ui_QVNewEditUDFFrm.h"

namespace cem {

TQVNewEditUDFForm::TQVNewEditUDFForm(QWidget* parent)
    : zin::TQVSecondaryForm(parent, Qt::Dialog), FUi(std::make_unique<Ui::QVNewEditUDFForm>()) {
  FUi->setupUi(this);
  FormCreate();
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrOk); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrCancel); });
  FUi->btnCancel->installEventFilter(this);
}

TQVNewEditUDFForm::~TQVNewEditUDFForm() = default;

TQVUserFieldDefsFrame& TQVNewEditUDFForm::DefsFrame() { return *FUi->frmUserFieldDefs; }

void TQVNewEditUDFForm::showEvent(QShowEvent* e) {
  zin::TQVSecondaryForm::showEvent(e);
  DefsFrame().FocusFirstControl();
}

bool TQVNewEditUDFForm::eventFilter(QObject* watched, QEvent* event) {
  // Tab on Cancel goes round to the caption.
  if (watched == FUi->btnCancel && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Tab is left to the base class, so moving backwards keeps the usual order.
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
      DefsFrame().FocusFirstControl();
      return true;
    }
  }
  return zin::TQVSecondaryForm::eventFilter(watched, event);
}

bool EditUserDefinedField(const std::string& table_name, const std::string& field_name,
                          TUDFDialogResult& result, TUDFValueCascade cascade) {
  TQVNewEditUDFForm form;
  TQVUserFieldDefsFrame& frame = form.DefsFrame();
  frame.SetCascade(std::move(cascade));
  TSysFld* sys_fld = TSysFld::FindByTableandField(table_name, field_name);
  if (sys_fld) {
    // DisplayData goes first because it stores the field type that EnableControls tests.
    frame.DisplayData(*sys_fld);
    frame.LoadValuesForField(table_name, field_name);
    frame.EnableControls(true);
  }
  if (form.ShowModal() != zin::mrOk) return false;
  if (!sys_fld) return true;
  rtl::TStringList errors;
  frame.ValidData(errors);
  // Thrown before UpdateData, so the catalogue row and the cached value rows are still untouched.
  if (errors.Count() > 0) throw zin::EZinSimpleOrDetailException("", errors);
  // Must run before the alias is read below, since it first brings the definition up to date with
  // the controls.
  frame.UpdateData(*sys_fld);
  frame.SaveData(table_name, field_name);
  result.FldAlias = frame.Definition().GetFieldalias();
  result.FldType = frame.EntryRule();
  // Cleared even for rule "E", so a reused result carries no values from an earlier call.
  result.FldVals.clear();
  if (result.FldType == kEntryRuleLookupOnly || result.FldType == kEntryRuleLookupAndEdit) {
    result.FldVals = frame.Values();
  }
  TStorage& store = RulesStore();
  try {
    store.ApplyCemUDFTools();
  } catch (...) {
    store.CancelCemUDFTools();
    throw;
  }
  return true;
}

}  // namespace cem
