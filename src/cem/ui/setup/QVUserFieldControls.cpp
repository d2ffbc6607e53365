/*
 * Two paths lead to a form's controls. Execute keeps the owner and starts the catalogue walk,
 * whose event brings a field to AssignUserFieldControls, which fills the label, the combo and the
 * caption button. A click on that button enters EditFieldOf, which reads table and field back from
 * the hint stored on the caption edit, runs the dialog and refreshes caption and combo from the
 * returned options. Both look controls up by name at the time of use and keep only a guarded
 * pointer to the owner.
 */
#include "cem/ui/setup/QVUserFieldControls.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/ui/setup/QVNewEditUDFFrm.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinUIBinder.h"

namespace cem {

namespace {

// Where a caption button edit keeps "<table>&<field>"; never shown.
constexpr const char* kFieldHintProperty = "Hint";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The caption edit's button: its first action, made on first use.
QAction* CaptionButton(QLineEdit& edit) {
  // The first action is taken as the button whatever added it, so binding the same edit again
  // reuses its button instead of adding a second one.
  if (!edit.actions().isEmpty()) return edit.actions().first();
  auto* button = new QAction(QStringLiteral("…"), &edit);
  button->setObjectName(edit.objectName() + "Button");
  edit.addAction(button, QLineEdit::TrailingPosition);
  return button;
}

zin::TComboStyle IncStyleOf(TUDFIncSearchStyle style) {
  return style == TUDFIncSearchStyle::csIncSearch ? zin::TComboStyle::csIncSearch
                                                  : zin::TComboStyle::csIncSearchEdit;
}

void SetNewItemHandler(zin::TCustomIncListBoxCombo& combo, bool accepts) {
  // Dropping all receivers first means that repeated calls leave at most one handler, and that
  // accepts = false really leaves none. It also removes handlers connected to this signal
  // elsewhere.
  QObject::disconnect(&combo, &zin::TCustomIncListBoxCombo::NewItemRequested, nullptr, nullptr);
  // A connected handler is what makes the combo keep a typed new item.
  if (accepts) {
    QObject::connect(&combo, &zin::TCustomIncListBoxCombo::NewItemRequested, &combo,
                     [](zin::TCustomIncListBoxCombo*) {});
  }
}

void FillCombo(zin::TCustomIncListBoxCombo& combo, const std::vector<std::string>& values) {
  combo.Clear();
  combo.BeginUpdate();
  // Text and key are the same string, so a value can be found again by the text the combo showed.
  for (const std::string& value : values) combo.AddItemValuePair(value, value);
  combo.EndUpdate();
}

}  // namespace

TQVUserFieldControls::TQVUserFieldControls() : FUserFields(DefaultStore()) {
  // The event captures this, which is why the class can be neither copied nor assigned.
  FUserFields.SetOnUserFieldEventWithBtn(
      [this](TQVUserFields&, const TUserFieldBinding& field) { AssignUserFieldControls(field); });
}

void TQVUserFieldControls::Execute(QWidget* owner_ctrl, const std::string& tbl_name) {
  FOwnerCtrl = owner_ctrl;
  FUserFields.Execute(tbl_name);
}

QWidget* TQVUserFieldControls::FindControl(const std::array<std::string, 2>& names) const {
  const QList<QWidget*> children = FOwnerCtrl->findChildren<QWidget*>();
  // The names are the outer loop: the first name is tried against all children before the second,
  // so it wins even if a control with the second name comes earlier in the list.
  for (const std::string& name : names) {
    const QString wanted = Q(name);
    for (QWidget* child : children) {
      if (child->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return child;
    }
  }
  return nullptr;
}

void TQVUserFieldControls::SetComboEntries(zin::TCustomIncListBoxCombo& combo,
                                           const TUserFieldBinding& field) {
  combo.SetStyle(IncStyleOf(field.Style));
  combo.SetButtonDisplay(field.ShowComboButton == TUDFShowComboButton::scAlways
                             ? zin::TButtonDisplay::bdAlways
                             : zin::TButtonDisplay::bdNever);
  FillCombo(combo, field.FldValues);
  SetNewItemHandler(combo, field.AcceptsNewItems);
}

void TQVUserFieldControls::AssignUserFieldControls(const TUserFieldBinding& field) {
  // The guarded pointer is null before Execute and again once the owner has been destroyed.
  if (FOwnerCtrl.isNull()) return;
  const TUserFieldControlNames names = FUserFields.ControlNames(field.FldName);
  if (auto* label = qobject_cast<QLabel*>(FindControl(names.Label))) {
    label->setText(Q(field.LabelCap));
  }
  QWidget* combo = FindControl(names.Combo);
  if (auto* inc = qobject_cast<zin::TCustomIncListBoxCombo*>(combo)) {
    SetComboEntries(*inc, field);
  } else if (auto* box = qobject_cast<QComboBox*>(combo)) {
    box->clear();
    for (const std::string& value : field.FldValues) box->addItem(Q(value), Q(value));
  }
  auto* caption = qobject_cast<QLineEdit*>(FindControl(names.CaptionEdit));
  // A missing label or combo is skipped, but without a caption edit there is no button to set up,
  // so the binding ends here.
  if (caption == nullptr) return;
  const bool can_edit = TQVUserFields::CanEditFields();
  caption->setText(Q(TQVUserFields::CaptionEditText(field.LabelCap, can_edit)));
  caption->setProperty(kFieldHintProperty, Q(FUserFields.FieldHint(field.FldName)));
  QAction* button = CaptionButton(*caption);
  button->setVisible(can_edit);
  // The button survives a second binding, so its old connection must go first; otherwise one click
  // would open the dialog once for each binding.
  QObject::disconnect(button, &QAction::triggered, nullptr, nullptr);
  // With the caption edit as context the connection ends when the edit is destroyed. The handler
  // also uses this object, which must therefore live as long as the button can be clicked.
  QObject::connect(button, &QAction::triggered, caption, [this, caption] { EditFieldOf(caption); });
}

void TQVUserFieldControls::EditFieldOf(QLineEdit* caption_edit) {
  const auto names = TQVUserFields::ParseFieldHint(
      caption_edit->property(kFieldHintProperty).toString().toStdString());
  if (!names) return;
  TUDFOptions options(names->first, names->second);
  if (!EditUserDefinedField(options)) return;
  caption_edit->setText(Q("  " + options.FFldAlias));
  if (FOwnerCtrl.isNull()) return;
  auto* combo = qobject_cast<zin::TCustomIncListBoxCombo*>(
      FindControl(FUserFields.ControlNames(options.FFldName).Combo));
  if (combo == nullptr) return;
  // The text is taken before FillCombo clears the combo, because the new selection at the end is
  // worked out from it.
  const std::string remembered = combo->text().toStdString();
  // The button is hidden first and comes back for the lookup kinds. For ukEdit it stays hidden and
  // the style is left as it was; ukLookupOnly gets csIncSearch and refuses new items, and other
  // kinds get csIncSearchEdit and accept them.
  combo->SetButtonDisplay(zin::TButtonDisplay::bdNever);
  const TUDFKind kind = UDFKindOf(options.FFldType);
  if (kind != TUDFKind::ukEdit) {
    combo->SetStyle(kind == TUDFKind::ukLookupOnly ? zin::TComboStyle::csIncSearch
                                                   : zin::TComboStyle::csIncSearchEdit);
    combo->SetButtonDisplay(zin::TButtonDisplay::bdAlways);
  }
  SetNewItemHandler(*combo, kind != TUDFKind::ukLookupOnly);
  const std::vector<std::string> values = options.FFldVals.ToVector();
  FillCombo(*combo, values);
  combo->SetKeyValueOrItem(
      TQVUserFields::TextAfterValuesChanged(options.FFldType, remembered, values));
}

bool TQVUserFieldControls::IsCaptionEdit(const QWidget* control) {
  // Unlike FindControl, this test respects letter case: "cxedtPlot" counts as a caption edit,
  // "CxEdtPlot" does not.
  return qobject_cast<const QLineEdit*>(control) != nullptr &&
         control->objectName().startsWith(QStringLiteral("cxedt"));
}

void TQVUserFieldControls::RemoveControlsFromBinder(zin::TZINUIBinder& binder,
                                                    QWidget* pnl_bottom) {
  if (pnl_bottom == nullptr) return;
  for (QObject* child : pnl_bottom->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control != nullptr && IsCaptionEdit(control)) binder.RemoveFromControlMap(control);
  }
}

}  // namespace cem
