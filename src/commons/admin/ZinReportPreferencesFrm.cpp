/*
 * Ties the controls of the report assignment panel to the model behind it and shows the frame as a
 * page of the preferences dialog. A chosen task type refills the task combo, and a chosen task
 * refills the tree of assigned reports. Buttons, double clicks, menu items and drags then change
 * the model under the type and task the two combos hold at that moment, so the combos must stand
 * on the right entries before a model call. After a change or a new selection actUpdateUI asks the
 * model again what may be assigned or removed.
 */
#include "commons/admin/ZinReportPreferencesFrm.h"

#include <QDropEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ui/ZinCategoryDetailFrm.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/SysUtils.h"
#include "ui_ZinReportPreferencesFrame.h"

namespace zin {
namespace {

// One flag for the whole process, held in a local static. It starts out false, so the panel is not
// permitted until SetReportPrefsAllowed has been called with true.
bool& PrefsAllowed() {
  static bool allowed = false;
  return allowed;
}

constexpr const char* kPanelCaption = "Customize Reports Tab";

}  // namespace

bool ReportPrefsAllowed() { return PrefsAllowed(); }
void SetReportPrefsAllowed(bool value) { PrefsAllowed() = value; }

// The order matters: setupUi creates the widgets, the model then gets its pointers to them, the
// signals are connected, and only then may reports be loaded. The actions and the menu are
// children of the frame, so Qt deletes them with it.
TZINReportPreferencesFrame::TZINReportPreferencesFrame(QWidget* parent, bool load_reports_on_create)
    : TZINFrame(parent),
      actAdd(new QAction("Assign", this)),
      actRemove(new QAction("Remove", this)),
      actUpdateUI(new QAction(this)),
      MoveUp1(new QAction("Move Up", this)),
      MoveDown1(new QAction("Move Down", this)),
      FUi(std::make_unique<Ui::ZINReportPreferencesFrame>()),
      FReportPref(std::make_unique<TZINReportPreferences>()),
      FPopupMenu(new QMenu(this)) {
  FUi->setupUi(this);
  setObjectName("frameReportPref");
  actAdd->setObjectName("actAdd");
  actRemove->setObjectName("actRemove");
  actUpdateUI->setObjectName("actUpdateUI");
  MoveUp1->setObjectName("MoveUp1");
  MoveDown1->setObjectName("MoveDown1");
  FPopupMenu->setObjectName("PopupMenu");
  FPopupMenu->addAction(MoveUp1);
  FPopupMenu->addAction(MoveDown1);
  TZINReportPreferences& pref = *FReportPref;
  // The model works directly on these widgets, so all five pointers are set before the first load
  // or update call. They stay owned by the frame's widget tree.
  pref.tvAvailableReports = FUi->tvAvailableReports;
  pref.tvNewReports = FUi->tvNewReports;
  pref.cbPrimaryTask = FUi->cbPrimaryTask;
  pref.cbPrimaryTaskType = FUi->cbPrimaryTaskType;
  pref.ckbToPrinter = FUi->ckbToPrinter;

  connect(FUi->btnAdd, &QPushButton::clicked, actAdd, &QAction::trigger);
  connect(FUi->btnRemove, &QPushButton::clicked, actRemove, &QAction::trigger);
  // A plain push button does not follow an action's enabled state, so each change of the action is
  // copied to its button. The double clicks further down need no such copy, because triggering a
  // disabled action does nothing.
  connect(actAdd, &QAction::changed, this,
          [this] { FUi->btnAdd->setEnabled(actAdd->isEnabled()); });
  connect(actRemove, &QAction::changed, this,
          [this] { FUi->btnRemove->setEnabled(actRemove->isEnabled()); });
  connect(actAdd, &QAction::triggered, this, GuardedSlot([this] { actAddExecute(); }));
  connect(actRemove, &QAction::triggered, this, GuardedSlot([this] { actRemoveExecute(); }));
  connect(actUpdateUI, &QAction::triggered, this, GuardedSlot([this] { actUpdateUIExecute(); }));
  connect(MoveUp1, &QAction::triggered, this, GuardedSlot([this] { MoveUp1Click(); }));
  connect(MoveDown1, &QAction::triggered, this, GuardedSlot([this] { MoveDown1Click(); }));
  // The activated signal comes from a choice by the user only, not from setCurrentIndex. Code that
  // sets an index therefore calls the matching CloseUp method itself.
  connect(FUi->cbPrimaryTaskType, &QComboBox::activated, this,
          GuardedSlot([this] { cbPrimaryTaskTypeCloseUp(); }));
  connect(FUi->cbPrimaryTask, &QComboBox::activated, this,
          GuardedSlot([this] { cbPrimaryTaskCloseUp(); }));
  // The clicked signal is not sent when code sets the check mark, so filling the box from stored
  // values does not write them back.
  connect(FUi->ckbToPrinter, &QCheckBox::clicked, this,
          GuardedSlot([this] { ckbToPrinterClick(); }));
  connect(FUi->tvAvailableReports, &QTreeWidget::itemSelectionChanged, actUpdateUI,
          &QAction::trigger);
  connect(FUi->tvNewReports, &QTreeWidget::itemSelectionChanged, actUpdateUI, &QAction::trigger);
  connect(FUi->tvAvailableReports, &QTreeWidget::itemDoubleClicked, actAdd,
          [this] { actAdd->trigger(); });
  connect(FUi->tvNewReports, &QTreeWidget::itemDoubleClicked, actRemove,
          [this] { actRemove->trigger(); });
  connect(FUi->tvNewReports, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenuPopup();
    // The position comes in viewport coordinates, so it is mapped through the viewport and not
    // through the tree, whose frame and header would shift the menu.
    FPopupMenu->popup(FUi->tvNewReports->viewport()->mapToGlobal(at));
  });
  // The assigned list takes drags from itself only, to change the order.
  FUi->tvNewReports->setDragEnabled(true);
  FUi->tvNewReports->setAcceptDrops(true);
  FUi->tvNewReports->setDragDropMode(QAbstractItemView::DragDrop);
  // Drag events of an item view arrive at its viewport, so the filter sits there and sees them
  // before the tree's own drop handling does.
  FUi->tvNewReports->viewport()->installEventFilter(this);
  if (load_reports_on_create) LoadTheReports();
  // Called directly so that both buttons start in the right state even when nothing was loaded.
  actUpdateUIExecute();
}

TZINReportPreferencesFrame::~TZINReportPreferencesFrame() = default;

std::string TZINReportPreferencesFrame::TypeKey() const {
  return FUi->cbPrimaryTaskType->KeyValue();
}
std::string TZINReportPreferencesFrame::TaskCaption() const {
  return FUi->cbPrimaryTask->currentText().toStdString();
}
std::string TZINReportPreferencesFrame::TaskValue() const { return FUi->cbPrimaryTask->KeyValue(); }

// Reads the catalogue first and the user's assignments second, then selects the first task type.
// That selection passes on to the first task and its reports through the two CloseUp methods.
// Without any task type nothing is selected.
void TZINReportPreferencesFrame::LoadTheReports() {
  FReportPref->LoadReportsFromDirectory();
  FReportPref->LoadDataFromIni();
  FUi->cbPrimaryTaskType->setCurrentIndex(-1);
  if (FUi->cbPrimaryTaskType->count() > 0) {
    FUi->cbPrimaryTaskType->setCurrentIndex(0);
    cbPrimaryTaskTypeCloseUp();
  }
}

void TZINReportPreferencesFrame::SaveReportsToIni() { FReportPref->SaveDataToIni(); }

void TZINReportPreferencesFrame::cbPrimaryTaskTypeCloseUp() {
  FUi->cbPrimaryTask->setCurrentIndex(-1);
  FReportPref->UpdateComboBoxTasksForType(TypeKey());
  if (FUi->cbPrimaryTask->count() > 0) {
    FUi->cbPrimaryTask->setCurrentIndex(0);
    cbPrimaryTaskCloseUp();
  }
  actUpdateUI->trigger();
}

void TZINReportPreferencesFrame::cbPrimaryTaskCloseUp() {
  // With no current task there is no key to look reports up by, so the tree and its label are left
  // as they are.
  if (FUi->cbPrimaryTask->currentIndex() >= 0) {
    FReportPref->UpdateTreeViewReportsForTask(TypeKey(), TaskCaption(), TaskValue());
    FUi->lblSelReports->setText(QString::fromStdString("Assigned To " + TaskCaption()));
  }
  actUpdateUI->trigger();
}

void TZINReportPreferencesFrame::actAddExecute() {
  // The model is given the caption of the current node, not the node itself. Without a current
  // node only the buttons are refreshed.
  if (QTreeWidgetItem* node = FUi->tvAvailableReports->currentItem()) {
    FReportPref->AddReport(TypeKey(), TaskCaption(), TaskValue(), node->text(0).toStdString());
    // Clicking the button took the focus; giving it back lets the user go on through the list with
    // the keyboard.
    FUi->tvAvailableReports->setFocus();
  }
  actUpdateUI->trigger();
}

void TZINReportPreferencesFrame::actRemoveExecute() {
  if (QTreeWidgetItem* node = FUi->tvNewReports->currentItem()) {
    FReportPref->DeleteReport(TypeKey(), TaskCaption(), TaskValue(), node->text(0).toStdString());
    FUi->tvNewReports->setFocus();
  }
  actUpdateUI->trigger();
}

void TZINReportPreferencesFrame::MoveUp1Click() {
  // The tree is rearranged first, because MoveReport gets only the type and the task key, no
  // positions: the new order has to be in the tree by then.
  TZINReportPreferences::MoveNodeUp(FUi->tvNewReports);
  FReportPref->MoveReport(TypeKey(), TZINReportPreferences::TaskKey(TaskCaption(), TaskValue()));
}

void TZINReportPreferencesFrame::MoveDown1Click() {
  TZINReportPreferences::MoveNodeDown(FUi->tvNewReports);
  FReportPref->MoveReport(TypeKey(), TZINReportPreferences::TaskKey(TaskCaption(), TaskValue()));
}

// Dropping a report on itself or having no current item changes nothing. With A, B, C, D, dragging
// A onto C gives B, A, C, D, and dragging D onto B gives A, D, B, C.
void TZINReportPreferencesFrame::tvNewReportsDragDrop(QTreeWidgetItem* target) {
  QTreeWidget* tree = FUi->tvNewReports;
  QTreeWidgetItem* selected = tree->currentItem();
  if (selected == nullptr || selected == target) return;
  QTreeWidgetItem* moved = tree->takeTopLevelItem(tree->indexOfTopLevelItem(selected));
  if (moved == nullptr) return;
  // The target's index is looked up after the moved item has been taken out, since the removal
  // shifts the items behind it: in the first example C goes from 2 to 1, and inserting at 1 puts A
  // right before it.
  const int at = target != nullptr ? tree->indexOfTopLevelItem(target) : tree->topLevelItemCount();
  tree->insertTopLevelItem(at < 0 ? tree->topLevelItemCount() : at, moved);
  tree->setCurrentItem(moved);
  FReportPref->MoveReport(TypeKey(), TZINReportPreferences::TaskKey(TaskCaption(), TaskValue()));
}

bool TZINReportPreferencesFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FUi->tvNewReports->viewport()) {
    const auto type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
      // The enter and move events derive from QDropEvent, so the cast holds for all three types.
      auto* drop = static_cast<QDropEvent*>(event);
      // Drags from the catalogue tree, other widgets or other programs end here. Returning true
      // keeps the tree from accepting them by itself.
      if (drop->source() != FUi->tvNewReports) {
        drop->ignore();
        return true;
      }
      if (type == QEvent::Drop) {
        GuardedSlot([this, drop] {
          tvNewReportsDragDrop(FUi->tvNewReports->itemAt(drop->position().toPoint()));
        })();
        // The item has already been moved by hand. Were the drop reported as a move, the tree
        // would delete the dragged row after the drag, and the report would be gone from the list.
        drop->setDropAction(Qt::IgnoreAction);
      }
      drop->accept();
      return true;
    }
  }
  return TZINFrame::eventFilter(watched, event);
}

void TZINReportPreferencesFrame::PopupMenuPopup() {
  const bool several = FUi->tvNewReports->topLevelItemCount() > 1;
  MoveUp1->setEnabled(several);
  MoveDown1->setEnabled(several);
}

void TZINReportPreferencesFrame::actUpdateUIExecute() {
  // Both flags start as false, so a button is enabled only when the model says so.
  bool enable_add = false;
  bool enable_delete = false;
  FReportPref->ReportInNode(enable_add, enable_delete);
  actAdd->setEnabled(enable_add);
  actRemove->setEnabled(enable_delete);
}

void TZINReportPreferencesFrame::ckbToPrinterClick() {
  FReportPref->UpdateToPrinter(TypeKey(), FUi->ckbToPrinter->isChecked());
}

// The frame is told to load at once, so the lists are already filled when the panel is first
// shown.
TZinReportPreferencesPanelForm::TZinReportPreferencesPanelForm(QWidget* owner)
    : TZinCategoryDetailPanelForm(owner), FFrame(new TZINReportPreferencesFrame(this, true)) {
  setObjectName("ZinReportPreferencesPanelForm");
  setWindowTitle(kPanelCaption);
  resize(472, 364);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FFrame);
  FormCreate();
}

bool TZinReportPreferencesPanelForm::Permits() {
  return AppIni().ReadBool("Reports", "ShowPrefForm", true) && ZinIbxAuthDataModule() != nullptr &&
         ReportPrefsAllowed();
}

void TZinReportPreferencesPanelForm::ApplyUpdates() {
  TZinCategoryDetailPanelForm::ApplyUpdates();
  FFrame->SaveReportsToIni();
}

void TZinReportPreferencesPanelForm::showEvent(QShowEvent* e) {
  TZinCategoryDetailPanelForm::showEvent(e);
  FormShow();
}

void TZinReportPreferencesPanelForm::hideEvent(QHideEvent* e) {
  // The title is given back before the base class handles the hiding.
  FormHide();
  TZinCategoryDetailPanelForm::hideEvent(e);
}

void TZinReportPreferencesPanelForm::FormShow() {
  FormUpdateUIAction()->trigger();
  // A window can get several show events without FormHide in between. The flag keeps the second
  // one from saving this panel's own caption as the old one.
  if (CategoryForm() == nullptr || FCaptionTaken) return;
  FOldCaption = CategoryForm()->windowTitle();
  FCaptionTaken = true;
  std::string caption = kPanelCaption;
  if (TZinIbxDataModule* connection = ZinIbxDataModule();
      connection != nullptr && connection->Connected()) {
    // For a user named ANNA both the label and the window title read "Customize Reports Tab for
    // User: ANNA". Without a connection the title is the bare caption and the label is not
    // touched.
    caption = rtl::Trim(caption) + " for User: " + connection->CurrentUser();
    findChild<QLabel*>("lbFrameTitle")->setText(QString::fromStdString(caption));
  }
  CategoryForm()->setWindowTitle(QString::fromStdString(caption));
}

void TZinReportPreferencesPanelForm::FormHide() {
  if (CategoryForm() == nullptr || !FCaptionTaken) return;
  CategoryForm()->setWindowTitle(FOldCaption);
  // Cleared so that the next show saves the dialog's title afresh.
  FCaptionTaken = false;
}

}  // namespace zin
