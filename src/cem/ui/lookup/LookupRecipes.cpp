/*
 * Sets up four kinds of control to show a lookup list, with rows from a ListFill callback that
 * each recipe runs once before it returns. The filter frame gets rows only, while the other
 * recipes also set how the control behaves. The edit recipe can add an event filter that checks
 * the text when the focus leaves the box.
 */
#include "cem/ui/lookup/LookupRecipes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>

#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "rtl/FormatSettings.h"

namespace cem {

namespace {

// Marks a box that already has the check, so that configuring it again adds no second filter and
// no second message.
constexpr const char* kExitCheckProperty = "lookupExitCheck";

class ComboExitCheck : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QComboBox*>(watched);
    // Opening the box's own list moves the focus too; that is no exit.
    if (box && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      try {
        // A refused text arrives as an exception, which is turned into a message here because it
        // may not travel through Qt's event handling.
        zin::ValidateComboText(box, "", "");
      } catch (const std::exception& error) {
        // The box is cleared and focused already; the person is told why.
        zin::ShowMessageDialog(error.what(), zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void ApplyIncComboRecipe(zin::TCustomIncCombo* combo, const IncComboLook& look,
                         const ListFill& fill) {
  auto* inc = dynamic_cast<zin::TIncCombo*>(combo);
  if (!inc) return;
  if (look.bracket_update) inc->BeginUpdate();
  inc->SetAutoDropDown(zin::TAutoDropDown::adChanged);
  zin::TListBoxOptions& options = inc->DropDownOptions();
  options.Titles = false;
  options.TitleText.clear();
  options.ColWidths = "30";
  options.Width = look.drop_down_width;
  rtl::TStringList items;
  // The fill writes the keys straight into the combo's own list but the texts into a local one, so
  // the texts appear only with SetItems; sorting is switched on after both are in.
  inc->ClearItems();
  fill(&items, &inc->KeyValues());
  inc->SetItems(items);
  inc->SetSorted(true);
  inc->SetStyle(zin::TComboStyle::csIncSearch);
  inc->SetCanBeBlank(true);
  inc->SetZinComboAdd(nullptr);
  inc->SetZinComboValidate(nullptr);
  if (look.bracket_update) inc->EndUpdate();
}

void ApplyEditBoxRecipe(QComboBox* box, const EditBoxLook& look, const ListFill& fill) {
  if (!box) return;
  box->setEditable(true);
  // NoInsert keeps Enter from adding the typed text to the list as a new item.
  box->setInsertPolicy(QComboBox::NoInsert);
  // setEditable(true) gives the box its default completer, so this has to follow it; the test
  // covers a box whose completer was taken away.
  if (box->completer()) {
    box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  }
  box->view()->setMinimumWidth(look.drop_down_width);
  if (look.validate_on_exit) InstallComboExitCheck(box);
  rtl::TStringList items;
  rtl::TStringList keys;
  fill(&items, look.attach_keys ? &keys : nullptr);
  const QString text = box->currentText();
  box->clear();
  for (int i = 0; i < items.Count(); ++i) {
    if (look.attach_keys) {
      // The decimal text becomes an integer: "12" gives 12, and a key that is not a number gives
      // 0. An item beyond the last key carries an empty QVariant.
      box->addItem(QString::fromStdString(items[i]),
                   i < keys.Count() ? QVariant(rtl::StrToIntDef(keys[i], 0)) : QVariant());
    } else {
      box->addItem(QString::fromStdString(items[i]));
    }
  }
  // The whole text must match, including case: with an item "Oak", the text "oak" finds nothing
  // and gives index -1. That index clears the edit, so the text is put back afterwards.
  box->setCurrentIndex(box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
  box->setEditText(text);
}

void ApplyGridColumnRecipe(zin::GridComboColumn* column, int drop_down_width,
                           const ListFill& fill) {
  if (!column) return;
  column->SetDropDownAutoWidth(false);
  column->SetDropDownWidth(drop_down_width);
  column->SetDropDownSizeable(false);
  fill(&column->Items(), nullptr);
  column->SetDropDownListStyle(zin::TDropDownListStyle::lsEditList);
  column->SetImmediatePopup(true);
}

void FillFilterFrame(zin::TZinListBoxFilterFrame* frame, const ListFill& fill) {
  if (!frame) return;
  rtl::TStringList items;
  rtl::TStringList keys;
  // One fill gives both lists, so a text and its key stand at the same position.
  fill(&items, &keys);
  frame->SetListItems(items);
  frame->SetListKeyValues(keys);
}

void InstallComboExitCheck(QComboBox* box) {
  // A null box or one already marked is left as it is. The filter is a child of the box and is
  // deleted with it.
  if (!box || box->property(kExitCheckProperty).toBool()) return;
  box->installEventFilter(new ComboExitCheck(box));
  box->setProperty(kExitCheckProperty, true);
}

}  // namespace cem
