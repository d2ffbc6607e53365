/*
 * Runs a dialog with a category tree beside one panel at a time. LoadCategories turns the lines of
 * one ini section into tree nodes and keeps them in FormsStrHolder, where ShowPanel later looks up
 * the class for a node. Panels are made when their node is first shown and kept in FPanels by
 * node, so edits survive a move to another category. OK, Apply and Cancel walk the tree and reach
 * the panels made so far; OK and Apply validate them before applying.
 */
#include "commons/ui/ZinCategoryDetailFrm.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <cstdio>

#include "commons/ui/ZinCategoryDetailPanelFrm.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinFormClasses.h"
#include "commons/ui/ZinFormPanel.h"
#include "commons/ui/ZinFormScaler.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/ui/ZinNoNodePanelFrm.h"
#include "commons/ui/ZinTreeListUtils.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "ui_ZinCategoryDetailFrm.h"

namespace zin {
namespace {

// Stands in wherever a category names no class, both when loading and when showing.
constexpr const char* kNoNodePanelClass = "TZinNoNodePanelForm";

// The class name before the value's first ",", and the text after it.
void SplitClassAndOrder(const std::string& value, std::string& class_name, std::string& order) {
  // Only the first comma divides: "A,1,2" gives class "A" and order "1,2". Without a comma, substr
  // takes the whole value and the order stays empty.
  const auto comma = value.find(',');
  class_name = rtl::Trim(value.substr(0, comma));
  order = comma == std::string::npos ? std::string() : value.substr(comma + 1);
}

}  // namespace

TZinCategoryDetailForm::TZinCategoryDetailForm(QWidget* parent, std::string section)
    : TZinSecondaryForm(parent, Qt::Dialog | Qt::WindowSystemMenuHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      FUi(std::make_unique<Ui::ZinCategoryDetailForm>()),
      FSection(std::move(section)) {
  FUi->setupUi(this);
  FormsStrHolder.SetDuplicates(rtl::TDuplicates::dupIgnore);
  TempStrHolder.SetDuplicates(rtl::TDuplicates::dupIgnore);
  FUi->CategoryTreeView->installEventFilter(this);
  // The connection is made before FormCreate fills the tree, so a node that becomes current during
  // loading already shows its panel. A null node, as when the tree is emptied, is ignored.
  connect(FUi->CategoryTreeView, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* node) {
            if (node != nullptr) GuardedSlot([this, node] { CategoryTreeViewChange(node); })();
          });
  connect(FUi->OkButton, &QPushButton::clicked, this, GuardedSlot([this] { OkButtonClick(); }));
  connect(FUi->btnApply, &QPushButton::clicked, this, GuardedSlot([this] { btnApplyClick(); }));
  connect(FUi->CancelButton, &QPushButton::clicked, this,
          GuardedSlot([this] { CancelButtonClick(); }));
  connect(FUi->btnPrint, &QPushButton::clicked, this, GuardedSlot([this] { btnPrintClick(); }));
  // A widget form has no cancel button of its own: Escape stands for Cancel.
  auto* escape = new QAction(this);
  escape->setShortcut(Qt::Key_Escape);
  // This context lets Escape work while the focus is in any child of the dialog, such as a field
  // of a panel.
  escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(escape);
  connect(escape, &QAction::triggered, this, GuardedSlot([this] { CancelButtonClick(); }));
  FormCreate();
}

TZinCategoryDetailForm::~TZinCategoryDetailForm() = default;

void TZinCategoryDetailForm::FormCreate() {
  TZinSecondaryForm::FormCreate();
  LoadCategories();
  FUi->CategoryTreeView->collapseAll();
  if (QTreeWidgetItem* selected = FUi->CategoryTreeView->currentItem())
    FUi->CategoryTreeView->scrollToItem(selected);
  SetShowApplyButton(false);
  SetShowPrintButton(false);
}

// FormsStrHolder first holds the raw ini lines; LoadCategory copies the accepted ones, with a sort
// key in front, to TempStrHolder. They then go back without the key. This must be finished before
// the tree is filled, because selecting a node reads FormsStrHolder.
void TZinCategoryDetailForm::LoadCategories() {
  // Unsorted, the list keeps the order of the ini file, which stands unless a line gives an order
  // number.
  TempStrHolder.SetSorted(false);
  FormsStrHolder.Clear();
  // Without an open ini file the list stays empty, and so does the tree.
  if (AppIniOpen()) AppIni().ReadSectionValues(FSection, FormsStrHolder);
  TempStrHolder.Clear();
  bool sort = false;
  for (int i = 0; i < FormsStrHolder.Count(); ++i) {
    try {
      LoadCategory(i, sort);
    } catch (const std::exception& e) {
      // The person hears of the bad line; the other categories still load.
      HandleApplicationException(e);
    }
  }
  // One line with a number is enough to sort them all. Lines without one carry order 0 and come
  // before those with positive numbers.
  if (sort) TempStrHolder.Sort();
  FormsStrHolder.Clear();
  // Cuts off exactly the key from LoadCategory: the largest unsigned 32-bit value has ten digits,
  // so the key is never longer.
  for (int i = 0; i < TempStrHolder.Count(); ++i) FormsStrHolder.Add(TempStrHolder[i].substr(10));

  QTreeWidget* tree = FUi->CategoryTreeView;
  FillTreeFromPaths(tree, true, ".", FormsStrHolder);
  const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
  const QIcon parent = style()->standardIcon(QStyle::SP_DirIcon);
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
    (*it)->setIcon(0, (*it)->data(0, kStateIndexRole).toInt() == 2 ? parent : leaf);
}

// An exception from here costs only this line, because LoadCategories catches it and goes on to
// the next.
void TZinCategoryDetailForm::LoadCategory(int index, bool& sort) {
  std::string class_name;
  std::string order_text;
  SplitClassAndOrder(FormsStrHolder.ValueFromIndex(index), class_name, order_text);
  int order = 0;
  if (rtl::TryStrToInt(order_text, order)) {
    sort = true;
  } else {
    // Resets whatever the failed conversion may have left, so that the key below is well defined.
    order = 0;
  }
  // Ten characters, right-aligned, so that the text sort orders numerically.
  char sort_key[16];
  // Order 5 becomes nine blanks and "5", which sorts before eight blanks and "12"; as bare text
  // "12" would come first. A negative order wraps to a large unsigned number and sorts near the
  // end.
  std::snprintf(sort_key, sizeof sort_key, "%10u", static_cast<unsigned>(order));
  if (class_name.empty()) class_name = kNoNodePanelClass;
  const TFormClass& form_class = GetFormClass(class_name);
  ZIN_ASSERT(form_class.kind != TFormClassKind::kOther,
             ("Form " + class_name +
              " must inherit from either TZinCategoryDetailPanelForm or TZinSecondaryForm and "
              "implement IZinPreferencePanel")
                 .c_str());
  // A class that does not permit it leaves its category out of the tree. The whole name=value line
  // is kept, since ShowPanel looks the value up by name.
  if (form_class.permits()) TempStrHolder.Add(sort_key + FormsStrHolder[index]);
}

bool TZinCategoryDetailForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FUi->CategoryTreeView && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab goes from the tree straight into the panel shown; with Shift it keeps its usual way
    // back.
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
      if (auto* panel = dynamic_cast<IZinPreferencePanel*>(ShownPanel()))
        return panel->SetFocustoFirstControl();
    }
  }
  return TZinSecondaryForm::eventFilter(watched, event);
}

// Switching panels can move the focus or destroy the widget that holds it, so the focus is
// remembered and given back afterwards, and only if it was inside this dialog.
void TZinCategoryDetailForm::CategoryTreeViewChange(QTreeWidgetItem* node) {
  SetShowPrintButton(false);
  QPointer<QWidget> active = QApplication::focusWidget();
  if (active && !isAncestorOf(active)) active = nullptr;
  // The destructor undoes the pushes in reverse order on every way out, including an exception
  // from ShowPanel, which would otherwise leave the screen locked and the hourglass on.
  struct Restore {
    TZinCategoryDetailForm* form;
    QPointer<QWidget>& active;
    ~Restore() {
      ZinLockWindow().PopScreen();
      PopCursor();
      if (form->isActiveWindow() && active && active->isEnabled() && active->isVisible() &&
          active->focusPolicy() != Qt::NoFocus)
        active->setFocus();
    }
  };
  PushHourglassCursor();
  ZinLockWindow().PushScreen();
  Restore restore{this, active};
  ShowPanel(node);
}

// An entry is empty on the first visit and also when its panel has been destroyed since; either
// way the panel is made anew.
void TZinCategoryDetailForm::ShowPanel(QTreeWidgetItem* node) {
  QPointer<QWidget>& panel = FPanels[node];
  if (panel == nullptr) {
    std::string class_name;
    std::string order;
    // The "." must match the separator given to FillTreeFromPaths, or the path would not find its
    // line. A parent node without a line of its own yields an empty class and gets the no-node
    // panel.
    SplitClassAndOrder(FormsStrHolder.Values(NodePath(node, ".")), class_name, order);
    if (class_name.empty()) class_name = kNoNodePanelClass;
    if (const TFormClass* form_class = FindFormClass(class_name)) {
      panel = form_class->create(this);
      // Secondary forms scale themselves when they are made.
      if (form_class->kind != TFormClassKind::kSecondaryForm)
        FormScaler().InitializeSecondaryForm(panel);
    }
  }
  // An unknown class makes no panel, and the one shown before stays in place.
  if (panel == nullptr) return;
  FUi->FormPanel->SetForm(panel);
  if (auto* links = qobject_cast<TZinNoNodePanelForm*>(panel.data())) {
    links->SetParentForm(this);
    links->SetNode(node);
  }
  // Runs on every showing, not just when the panel is made.
  if (auto* preference_panel = dynamic_cast<IZinPreferencePanel*>(panel.data()))
    preference_panel->SetupAsPreferenceForm();
}

// Visits in tree order and stops when `visit` returns false. Categories never opened have no
// panel; Panel() gives nullptr for them and the cast passes them over.
template <class Visit>
void TZinCategoryDetailForm::ForEachPreferencePanel(Visit visit) {
  for (QTreeWidgetItemIterator it(FUi->CategoryTreeView); *it != nullptr; ++it) {
    if (auto* panel = dynamic_cast<IZinPreferencePanel*>(Panel(*it))) {
      if (!visit(*panel)) return;
    }
  }
}

void TZinCategoryDetailForm::ApplyUpdates() {
  ForEachPreferencePanel([](IZinPreferencePanel& panel) {
    panel.ApplyUpdates();
    return true;
  });
}

void TZinCategoryDetailForm::CancelUpdates() {
  ForEachPreferencePanel([](IZinPreferencePanel& panel) {
    panel.CancelUpdates();
    return true;
  });
}

// Stops at the first panel that refuses, so the ones after it are not asked. With no panels made
// the result is true.
bool TZinCategoryDetailForm::ValidateUpdates() {
  bool valid = true;
  ForEachPreferencePanel([&valid](IZinPreferencePanel& panel) {
    valid = panel.ValidateUpdates();
    return valid;
  });
  return valid;
}

bool TZinCategoryDetailForm::ValidateOnCancel() {
  ForEachPreferencePanel([](IZinPreferencePanel& panel) {
    // Each panel gets its say; the dialog closes whatever they answer.
    panel.ValidateOnCancel();
    return true;
  });
  return true;
}

// All panels are validated before the first one is applied, so a refusal leaves the dialog open
// with nothing written.
void TZinCategoryDetailForm::OkButtonClick() {
  if (!ValidateUpdates()) return;
  ApplyUpdates();
  SetModalResult(mrOk);
}

// After applying, the panels are thrown away and the current one is built again, so that it starts
// from the applied settings. The node is noted before that, with the first top-level one as
// fallback.
void TZinCategoryDetailForm::btnApplyClick() {
  if (!ValidateUpdates()) return;
  ApplyUpdates();
  QTreeWidget* tree = FUi->CategoryTreeView;
  QTreeWidgetItem* node = tree->currentItem();
  if (node == nullptr) node = tree->topLevelItem(0);
  ReleasePanels();
  if (node == nullptr) return;
  {
    // Signals are blocked so that the panel is not shown twice. The direct call below is needed
    // anyway, as setting the same current item emits no signal.
    const QSignalBlocker quiet(tree);
    tree->setCurrentItem(node);
  }
  CategoryTreeViewChange(node);
}

// The panel is taken out of FormPanel before anything is deleted. deleteLater waits for the event
// loop, in case a panel's own code is still on the call stack, and hide covers the time until
// then.
void TZinCategoryDetailForm::ReleasePanels() {
  FUi->FormPanel->SetForm(nullptr);
  for (auto& [node, panel] : FPanels) {
    if (panel == nullptr) continue;
    panel->hide();
    panel->deleteLater();
  }
  // With the entries gone, ShowPanel makes each panel again on its next visit.
  FPanels.clear();
}

void TZinCategoryDetailForm::CancelButtonClick() {
  CancelUpdates();
  SetModalResult(mrCancel);
}

void TZinCategoryDetailForm::btnPrintClick() {
  QTreeWidgetItem* node = SelectedNode();
  if (node == nullptr) return;
  // Print reaches only panels derived from TZinCategoryDetailPanelForm; for others the cast gives
  // nullptr and the click does nothing.
  if (auto* panel = qobject_cast<TZinCategoryDetailPanelForm*>(Panel(node)))
    panel->PrintButtonClick(FUi->btnPrint);
}

// Takes the first node in tree order whose text matches exactly, case included; a second node with
// the same text under another parent is not reached. Making it current also shows its panel.
bool TZinCategoryDetailForm::SelectCategoryByText(const std::string& text) {
  const QString wanted = QString::fromStdString(text);
  for (QTreeWidgetItemIterator it(FUi->CategoryTreeView); *it != nullptr; ++it) {
    if ((*it)->text(0) == wanted) {
      FUi->CategoryTreeView->setCurrentItem(*it);
      return true;
    }
  }
  return false;
}

QTreeWidgetItem* TZinCategoryDetailForm::SelectedNode() const {
  return FUi->CategoryTreeView->currentItem();
}

QWidget* TZinCategoryDetailForm::Panel(QTreeWidgetItem* node) const {
  // Uses find, not [], so that asking about a node never adds an empty entry to FPanels.
  const auto found = FPanels.find(node);
  return found == FPanels.end() ? nullptr : found->second.data();
}

QWidget* TZinCategoryDetailForm::ShownPanel() const { return FUi->FormPanel->Form(); }

void TZinCategoryDetailForm::SetShowApplyButton(bool value) {
  FShowApplyButton = value;
  // The button row's layout keeps OK beside Apply, or beside Cancel when
  // Apply is hidden.
  FUi->btnApply->setVisible(value);
}

bool TZinCategoryDetailForm::EnableApplyButton() const { return FUi->btnApply->isEnabled(); }

void TZinCategoryDetailForm::SetEnableApplyButton(bool value) { FUi->btnApply->setEnabled(value); }

void TZinCategoryDetailForm::ShowOKApplyCancelButtons(bool value) {
  FUi->OkButton->setVisible(value);
  FUi->CancelButton->setVisible(value);
  // Apply follows the others only if SetShowApplyButton turned it on; otherwise showing OK and
  // Cancel again would bring up a button meant to stay hidden.
  if (FShowApplyButton) FUi->btnApply->setVisible(value);
}

// isHidden tells what was set on the button itself; isVisible would be false as long as the dialog
// is not on screen.
bool TZinCategoryDetailForm::ShowPrintButton() const { return !FUi->btnPrint->isHidden(); }

void TZinCategoryDetailForm::SetShowPrintButton(bool value) { FUi->btnPrint->setVisible(value); }

QPushButton* TZinCategoryDetailForm::OkButton() const { return FUi->OkButton; }

}  // namespace zin
