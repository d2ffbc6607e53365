/*
 * Sets up two kinds of combo box, the in-house incremental one and a plain Qt one, to offer the
 * codes that `TQvComboOstrelStatusCodes::FillLists` supplies. Reloading is simply configuring
 * again, so both setups must bear being repeated on the same box. The Qt box also gets an event
 * filter that checks its text when the focus leaves.
 */
#include "cem/ui/qvComboOstrelStatusCodesUI.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "cem/rules/qvComboOstrelStatusCodes.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDialogs.h"

namespace cem {

namespace {

constexpr const char* kExitCheckProperty = "ostrelStatusExitCheck";

// Leaving a status-code box with a text that is no code clears the text,
// keeps the focus there and tells the person why. Tab also takes the
// completion the box proposes before the focus moves on.
class StatusBoxExitCheck : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QComboBox*>(watched);
    // Opening the drop-down list takes the focus with `PopupFocusReason`; checking then would
    // judge a half-typed text before a code can be picked.
    if (box && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      // An exception must not escape a Qt event handler, so the refusal ends here as a message.
      try {
        zin::ValidateComboText(box, "", "");
      } catch (const std::exception& error) {
        zin::ShowMessageDialog(error.what(), zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void ConfigureOstrelStatusCodes(zin::TCustomIncCombo* combo) {
  // A null pointer or another kind of combo fails the cast and is left untouched.
  auto* inc = dynamic_cast<zin::TIncCombo*>(combo);
  if (!inc) return;
  inc->SetAutoDropDown(zin::TAutoDropDown::adChanged);
  zin::TListBoxOptions& options = inc->DropDownOptions();
  options.Titles = false;
  options.TitleText.clear();
  options.ColWidths = "30";
  options.Width = 50;
  rtl::TStringList items;
  inc->BeginUpdate();
  inc->ClearItems();
  TQvComboOstrelStatusCodes::FillLists(&items, &inc->KeyValues());
  inc->SetItems(items);
  inc->SetSorted(true);
  inc->SetStyle(zin::TComboStyle::csIncSearch);
  inc->SetCanBeBlank(true);
  inc->SetZinComboAdd(nullptr);
  inc->SetZinComboValidate(nullptr);
  inc->EndUpdate();
}

void ReloadOstrelStatusCodes(zin::TCustomIncCombo* combo) { ConfigureOstrelStatusCodes(combo); }

void ConfigureOstrelStatusCodes(QComboBox* box) {
  if (!box) return;
  // Must come before the completer is asked for: Qt creates one along with the line edit of an
  // editable box.
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  if (box->completer()) {
    box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  }
  box->view()->setMinimumWidth(200);
  // The property marks a box that already has its filter; without it each reload would add another
  // check and repeat the message. The box owns the filter.
  if (!box->property(kExitCheckProperty).toBool()) {
    box->installEventFilter(new StatusBoxExitCheck(box));
    box->setProperty(kExitCheckProperty, true);
  }
  rtl::TStringList items;
  TQvComboOstrelStatusCodes::FillLists(&items, nullptr);
  // `clear()` also empties the edit text, and the first `addItem` selects index 0, showing that
  // code. So the text is saved, the index reset to -1 and the text put back; the index stays -1
  // even when the text matches an item.
  const QString text = box->currentText();
  box->clear();
  for (int i = 0; i < items.Count(); ++i) box->addItem(QString::fromStdString(items[i]));
  box->setCurrentIndex(-1);
  box->setEditText(text);
}

void ReloadOstrelStatusCodes(QComboBox* box) { ConfigureOstrelStatusCodes(box); }

}  // namespace cem
