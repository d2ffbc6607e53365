/*
 * Runs a modal edit of one user-defined field. EditUserDefinedField loads the field into local
 * rules, binds the dialog's frame to them and, after OK, calls the binder's UpdateBR before the
 * rules save. The form turns its buttons into modal results and steers the focus.
 */
#include "cem/ui/setup/QVNewEditUDFFrm.h"

#include <QKeyEvent>
#include <QPushButton>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVUserFieldDefs.h"
#include "cem/rules/QVUserFieldsUnit.h"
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
    // Returning true for a plain Tab stops Qt from moving the focus on from the caption; Shift+Tab
    // keeps its normal way back.
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
      DefsFrame().FocusFirstControl();
      return true;
    }
  }
  return zin::TQVSecondaryForm::eventFilter(watched, event);
}

bool EditUserDefinedField(TUDFOptions& options) {
  UserFieldDefinition definition;
  UserFieldDefsRules rules(&definition, DefaultStore());
  const bool found = rules.Load(options.FTblName, options.FFldName);
  // The form is declared after the rules so that it is destroyed first: the frame's destructor
  // still calls into the rules to remove its status callbacks.
  TQVNewEditUDFForm form;
  TQVUserFieldDefsFrame& frame = form.DefsFrame();
  frame.SetRules(&rules);
  if (form.ShowModal() != zin::mrOk) return false;
  frame.UIBinder().UpdateBR("");
  if (found) rules.Save(options);
  return true;
}

}  // namespace cem
