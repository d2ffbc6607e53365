/*
 * Runs two note grids over one grave: an editable grid of the grave's own notes and a read-only
 * one whose content follows three radio buttons. Each grid has its own notes controller, which
 * receives that grid's header clicks and hint requests. Rules arrive by two ways: SetBusinessRules
 * binds the controls and hooks the grids, while DisplayData hands over the borrowed pointer that
 * sorting and kind changes work on. The grids get their models only when metadata is applied, so
 * the hooks are made again each time and must bear repetition.
 */
#include "cem/ui/graves/QVMGWNotesFrme.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "ui_QVMGWNotesFrme.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMQvNoteBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVNotesDM.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "cem/ui/lookup/LookupComboConfigure.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "cem/ui/notes/NotesGridView.h"
#include "cem/ui/notes/QVNoteUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/ui/ZinGridDataSource.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

using note_grid::kAlertCol;
using note_grid::kCategoryCol;
using note_grid::kNameCol;
using note_grid::kSecureCol;

zin::TZINCXGDataSource* SourceOf(const NotesGridView* grid) {
  return qobject_cast<zin::TZINCXGDataSource*>(grid->model());
}

}  // namespace

// Category reload notices reach the frame through this shared object rather than through a pointer
// to the frame. The destructor calls Detach, which clears frame_, so a notice delivered through a
// reference still held elsewhere does nothing.
class TQVMGWNotesFrame::ReloadListener : public zin::IZinReload {
 public:
  explicit ReloadListener(TQVMGWNotesFrame* frame) : frame_(frame) {}
  void ReloadCombos(rtl::TObject* sender) override {
    if (frame_ != nullptr) frame_->ReloadCombos(LookupComboConfigure::EventNameOf(sender));
  }
  void Detach() { frame_ = nullptr; }

 private:
  TQVMGWNotesFrame* frame_;
};

TQVMGWNotesFrame::TQVMGWNotesFrame(QWidget* parent, TStorage* store)
    : TCEMUIFrame(parent),
      FUi(std::make_unique<Ui::QVMGWNotesFrame>()),
      FStore(store),
      FQVNoteUtils(std::make_unique<TQVNoteUtils>(store)),
      FQVAddNoteUtils(std::make_unique<TQVNoteUtils>(store)),
      // The metadata heard after the binder's, when the grids have their
      // data sources.
      FSubscription(nullptr, [this] { HookGrids(); }) {
  FUi->setupUi(this);
  FUi->navGraveNotes->SetView(FUi->cxgvGraveNotes);
  // The column has to exist before ConfigureCategoryColumn runs below, which looks it up again as
  // the delegate of kCategoryCol.
  new zin::GridComboColumn(FUi->cxgvGraveNotes, kCategoryCol);
  FQVNoteUtils->SetWholeRowLook(false);
  FQVNoteUtils->SetBandedTableView(FUi->cxgvGraveNotes);
  FQVAddNoteUtils->SetBandedTableView(FUi->cxgvAddnlNotes);
  ConfigureCategoryColumn();
  FReloadListener = std::make_shared<ReloadListener>(this);
  ComboNoteCategories().SubscribeToReload(FReloadListener);
  for (NotesGridView* grid : {FUi->cxgvGraveNotes, FUi->cxgvAddnlNotes}) {
    NotesHeaderGlyph alert(grid, kAlertCol);
    QVNotesDataModule().AssignAlertGlyph(alert);
    NotesHeaderGlyph secure(grid, kSecureCol);
    QVNotesDataModule().AssignSecureGlyph(secure);
    // Both the grid and its viewport are watched, because focus and key events go to the grid
    // while Qt sends an item view's tooltip events to the viewport.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
  }
  // The additional grid's A and S columns hold image numbers (the grave
  // notes grid's are check boxes).
  FUi->cxgvAddnlNotes->SetCellPicture(kAlertCol, TQVNotesDataModule::kAlertPicture);
  FUi->cxgvAddnlNotes->SetCellPicture(kSecureCol, TQVNotesDataModule::kSecuredPicture);
  for (QWidget* control :
       std::initializer_list<QWidget*>{FUi->cxgvGraveNotes, FUi->cxgvAddnlNotes, FUi->rbOwnerNotes,
                                       FUi->rbOccNotes, FUi->rbReservedNotes}) {
    // The shared enabler leaves these controls alone because EnableControls sets them by other
    // rules: the additional notes stay read-only even in edit mode, and the radio buttons stay
    // usable even in view mode.
    zin::Enabler().AddComponentToIgnore(control);
  }
  UIBinder();
  // The radio buttons choose what the additional grid lists; they hold no
  // value of the grave.
  for (QWidget* radio :
       {static_cast<QWidget*>(FUi->rbOwnerNotes), static_cast<QWidget*>(FUi->rbOccNotes),
        static_cast<QWidget*>(FUi->rbReservedNotes)}) {
    UIBinder().RemoveFromControlMap(radio);
  }
  connect(FUi->cxgvGraveNotes->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) {
            zin::GuardedSlot([this, column] { GraveNotesHeaderClick(column); })();
          });
  connect(FUi->cxgvAddnlNotes->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) {
            zin::GuardedSlot([this, column] { AddnlNotesHeaderClick(column); })();
          });
  const std::pair<QRadioButton*, TQVAddnlNotesKind> kinds[] = {
      {FUi->rbOwnerNotes, TQVAddnlNotesKind::ankOwners},
      {FUi->rbOccNotes, TQVAddnlNotesKind::ankOccupants},
      {FUi->rbReservedNotes, TQVAddnlNotesKind::ankReservedContacts},
  };
  for (const auto& [radio, kind] : kinds) {
    connect(radio, &QRadioButton::clicked, this,
            zin::GuardedSlot([this, kind = kind] { KindClicked(static_cast<int>(kind)); }));
  }
}

TQVMGWNotesFrame::~TQVMGWNotesFrame() {
  SetBusinessRules(nullptr);
  if (FOnNoteHintWidth) FOnNoteHintWidth(0);
  FReloadListener->Detach();
  ComboNoteCategories().UnSubscribeToReload(FReloadListener);
  for (QWidget* control :
       std::initializer_list<QWidget*>{FUi->cxgvGraveNotes, FUi->cxgvAddnlNotes, FUi->rbOwnerNotes,
                                       FUi->rbOccNotes, FUi->rbReservedNotes}) {
    // The widgets are destroyed after this body, so each control registered in the constructor is
    // withdrawn here and the enabler keeps no pointer to a dead widget.
    zin::Enabler().RemoveComponentToIgnore(control);
  }
}

bool TQVMGWNotesFrame::SupportsBR(zin::TZINCustomBindableBusinessRules* br) {
  return dynamic_cast<TCEMGraveBusinessRules*>(br) != nullptr;
}

void TQVMGWNotesFrame::SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) {
  // The old rules are left before the new ones are joined, so a change of rules does not keep the
  // frame subscribed to both. Without a binder, a null value has nothing to unbind.
  FSubscription.Leave();
  if (value == nullptr && !HasBinder()) return;
  TCEMUIFrame::SetBusinessRules(value);
  if (value == nullptr) return;
  FSubscription.Join(*value);
  HookGrids();
}

void TQVMGWNotesFrame::HookGrids() {
  HookGrid(FUi->cxgvGraveNotes, *FQVNoteUtils);
  HookGrid(FUi->cxgvAddnlNotes, *FQVAddNoteUtils);
}

void TQVMGWNotesFrame::HookGrid(NotesGridView* grid, TQVNoteUtils& utils) {
  utils.AttachToModel();
  if (QItemSelectionModel* selection = grid->selectionModel()) {
    // Drops the connection made by an earlier call; otherwise each rerun would add one more and
    // CheckIfCanEdit would run several times per row change.
    disconnect(selection, &QItemSelectionModel::currentRowChanged, this, nullptr);
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [&utils] { utils.CheckIfCanEdit(); });
  }
  zin::TZINCXGDataSource* source = SourceOf(grid);
  if (source == nullptr || grid != FUi->cxgvGraveNotes) return;
  // The mark lives on the data source, so a new source gets the check once and a repeated call
  // leaves it alone. Without the mark, three calls would wrap the handler three times and one post
  // would ask CanSave three times.
  if (source->property("notesPostCheck").toBool()) return;
  source->setProperty("notesPostCheck", true);
  zin::TGridBeforePostEvent binder_check = source->OnBeforePost();
  source->SetOnBeforePost(
      [this, binder_check](zin::TZINCXGDataSource& row_source, zin::TCustomModel* model) {
        // A note the person does not confirm as alert and secured stays in
        // editing; nothing more is said.
        if (!FQVNoteUtils->CanSave(FQVNoteUtils->FocusedRow())) throw rtl::EAbort("");
        if (binder_check) binder_check(row_source, model);
      });
}

void TQVMGWNotesFrame::ConfigureCategoryColumn() {
  auto* column =
      qobject_cast<zin::GridComboColumn*>(FUi->cxgvGraveNotes->itemDelegateForColumn(kCategoryCol));
  ComboNoteCategories().Configure(column);
  FQVNoteUtils->AttachToModel();
}

void TQVMGWNotesFrame::ReloadCombos(const std::string& event_name) {
  if (event_name == ComboNoteCategories().EventName()) ConfigureCategoryColumn();
}

// The rules are borrowed and kept in FBo, so null has to be passed before they are destroyed, as
// GravePages::Release does. Null rules, or rules without a grave, put the three captions back to
// the normal colour.
void TQVMGWNotesFrame::DisplayData(TCEMGraveBusinessRules* rules) {
  FBo = rules;
  const TCEMGrave* grave = rules != nullptr ? rules->CEMGrave() : nullptr;
  const std::pair<QRadioButton*, bool> captions[] = {
      {FUi->rbOwnerNotes, grave != nullptr && grave->AnyOwnerAlerts()},
      {FUi->rbOccNotes, grave != nullptr && grave->AnyOccAlerts()},
      {FUi->rbReservedNotes, grave != nullptr && grave->AnyRcvdAlerts()},
  };
  for (const auto& [radio, alert] : captions) {
    QPalette palette = radio->palette();
    // The normal colour comes from the application palette because the radio's own palette may
    // still be red from the previous grave.
    palette.setColor(QPalette::WindowText,
                     alert ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    radio->setPalette(palette);
  }
}

void TQVMGWNotesFrame::EnableControls(bool edit_mode) {
  FQVNoteUtils->EnableControls(edit_mode);
  FQVAddNoteUtils->EnableControls(false);
  for (QRadioButton* radio : {FUi->rbOwnerNotes, FUi->rbOccNotes, FUi->rbReservedNotes}) {
    radio->setEnabled(true);
  }
}

// The kind is used as an index into kCaptions, so the captions must keep the numeric order of
// TQVAddnlNotesKind; 1, for example, gives "Occupant Notes". The caption is set even without a
// grave, so the header agrees with the chosen button.
void TQVMGWNotesFrame::KindClicked(int kind) {
  static const char* const kCaptions[] = {"Owner Notes", "Occupant Notes",
                                          "Reserved Contact Notes"};
  if (kind < 0 || kind > 2) return;
  FUi->cxgvAddnlNotes->SetHeaderCaption(0, kCaptions[kind]);
  if (FBo == nullptr || FBo->CEMGrave() == nullptr) return;
  FNameSorted = false;
  FBo->CEMGrave()->SetAddnlNoteKind(static_cast<TQVAddnlNotesKind>(kind));
}

void TQVMGWNotesFrame::GraveNotesHeaderClick(int column) {
  const std::string order = FQVNoteUtils->OnColumnHeaderClick(column);
  if (rtl::Trim(order).empty() || FBo == nullptr || FBo->CEMGrave() == nullptr) return;
  FBo->CEMGrave()->SetNoteOrderBy(order);
}

void TQVMGWNotesFrame::AddnlNotesHeaderClick(int column) {
  if (column == kNameCol) {
    // On the first click FNameSorted is false, so the order is ascending; on the second, true and
    // not false gives descending; the third is ascending again. Clicking another column or
    // changing the kind clears FNameSorted and restarts this cycle.
    FNameDescending = FNameSorted && !FNameDescending;
    FNameSorted = true;
    SortAddnlNotesByName();
    return;
  }
  FNameSorted = false;
  FUi->cxgvAddnlNotes->horizontalHeader()->setSortIndicatorShown(false);
  const std::string order = FQVAddNoteUtils->OnColumnHeaderClick(column);
  if (rtl::Trim(order).empty()) {
    const std::string caption = FUi->cxgvAddnlNotes->HeaderCaption(column).toStdString();
    zin::ShowMessageDialog(zin::StrReplaceAll(kCannotSort, "%1", caption),
                           zin::TMsgDlgType::mtInformation, {zin::TMsgDlgBtn::mbOK});
    return;
  }
  if (FBo != nullptr && FBo->CEMGrave() != nullptr) FBo->CEMGrave()->SetAddNoteOrderBy(order);
}

void TQVMGWNotesFrame::SortAddnlNotesByName() {
  if (FBo == nullptr || FBo->CEMGrave() == nullptr) return;
  TQvNotes* notes = FBo->CEMGrave()->GetAddnlNotes();
  if (notes == nullptr) return;
  std::vector<TCustomQvNote*> rows;
  // The pointers are copied out first because SetIndex below moves items within the very list
  // being read.
  for (int i = 0; i < notes->Count(); ++i) rows.push_back(notes->GetItem(i));
  auto name_of = [](TCustomQvNote* row) {
    const auto* note = dynamic_cast<TQvNote*>(row);
    // Upper-casing makes "smith" and "SMITH" equal. A row that is not a TQvNote gets an empty
    // name, which sorts first ascending and last descending.
    return note != nullptr ? rtl::UpperCase(note->GetAssocSortName()) : std::string();
  };
  std::stable_sort(rows.begin(), rows.end(), [&](TCustomQvNote* a, TCustomQvNote* b) {
    // Descending swaps the operands instead of reversing the result, so equal names keep their
    // present order in both directions.
    return FNameDescending ? name_of(b) < name_of(a) : name_of(a) < name_of(b);
  });
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) rows[i]->SetIndex(i);
  if (zin::TZINCXGDataSource* source = SourceOf(FUi->cxgvAddnlNotes)) source->RefreshModel();
  QHeaderView* header = FUi->cxgvAddnlNotes->horizontalHeader();
  header->setSortIndicatorShown(true);
  header->setSortIndicator(kNameCol, FNameDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TQVMGWNotesFrame::UpdateData() { FQVNoteUtils->RemoveBlankRows(); }

void TQVMGWNotesFrame::BeforeClose() {
  zin::DetachGridDataSources(FUi->cxgvGraveNotes);
  zin::DetachGridDataSources(FUi->cxgvAddnlNotes);
}

void TQVMGWNotesFrame::ReloadAfterToolWindowUpdate() {
  ConfigureCategoryColumn();
  const IQVWorkspaceViews* views = WorkspaceViews();
  const bool view_mode = views == nullptr || views->Mode() == TMode::mViewMode;
  // Outside view mode only the category combo is refreshed, and the grave's owned data stays as it
  // is. Having no workspace views counts as view mode.
  if (!view_mode || FBo == nullptr || FBo->CEMGrave() == nullptr) return;
  TCEMGrave& grave = *FBo->CEMGrave();
  grave.ResetOwned();
  grave.SetAddnlNoteKind(TQVAddnlNotesKind::ankNone);
  // In Qt, setChecked does not emit clicked, so KindClicked has to be called directly to load the
  // owner notes and set the caption.
  FUi->rbOwnerNotes->setChecked(true);
  KindClicked(static_cast<int>(TQVAddnlNotesKind::ankOwners));
}

void TQVMGWNotesFrame::ResizeTheForm() {
  if (!FFirstTime) return;
  FFirstTime = false;
  // The panel gets its size hint but at least 160: a hint of 120 gives 160, a hint of 200 stays
  // 200.
  FUi->pnlGraveNotes->setMinimumHeight(std::max(FUi->pnlGraveNotes->sizeHint().height(), 160));
}

bool TQVMGWNotesFrame::eventFilter(QObject* watched, QEvent* event) {
  NotesGridView* grave_grid = FUi->cxgvGraveNotes;
  if (watched == grave_grid && event->type() == QEvent::FocusIn) {
    // Focus and key events are only observed: both branches fall through to the base filter, so
    // the grid still handles them itself.
    FQVNoteUtils->OnGridEnter();
  } else if (watched == grave_grid && event->type() == QEvent::KeyPress) {
    FQVNoteUtils->OnEditKeyDown(static_cast<QKeyEvent*>(event)->key(),
                                grave_grid->currentIndex().column());
  } else if (event->type() == QEvent::ToolTip) {
    for (auto [grid, utils] : {std::pair{grave_grid, FQVNoteUtils.get()},
                               std::pair{FUi->cxgvAddnlNotes, FQVAddNoteUtils.get()}}) {
      if (watched != grid->viewport()) continue;
      auto* help = static_cast<QHelpEvent*>(event);
      // The event position is in viewport coordinates, as indexAt expects, which is why only
      // events of the viewport are taken. The hint width is reported before the text is shown, and
      // the event is consumed so that the view shows no tip of its own.
      const QModelIndex index = grid->indexAt(help->pos());
      if (FOnNoteHintWidth) FOnNoteHintWidth(utils->HintWidthIs());
      const std::string hint =
          index.isValid() && index.column() == 0 ? utils->GetCellHint(index.row()) : std::string();
      if (hint.empty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), QString::fromStdString(hint), grid->viewport());
      }
      return true;
    }
  }
  return TCEMUIFrame::eventFilter(watched, event);
}

}  // namespace cem
