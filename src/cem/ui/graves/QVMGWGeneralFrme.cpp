/*
 * Runs the general page of a grave: it fills and writes back the owner, occupant and reserved
 * contact grids, keeps the controls in step with the mode, and checks names and status before a
 * save. Notices from the rules arrive through the subscriber and lead to DisplayData, which hands
 * the rules to one load/save helper per grid. UpdateData sends the grids back through the same
 * helpers while FIsSaving keeps the resulting notices from reloading them. The grids' edit mode
 * also blocks reloading, so typed rows survive. Methods that need the grave go through GraveRules,
 * which may return null.
 */
#include "cem/ui/graves/QVMGWGeneralFrme.h"

#include <QAction>
#include <QTableView>
#include <QTimer>
#include <exception>

#include "ui_QVMGWGeneralFrme.h"

#include "cem/rules/CEMContactOccupantBusinessRules.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMQvPlotReservedContactBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/CEMstatBusinessRules.h"
#include "cem/ui/graves/QVMGWFrameLookups.h"
#include "cem/ui/graves/QVMGWGeneralGrids.h"
#include "cem/ui/graves/QVMGWLoadSaveOccupantsUnit.h"
#include "cem/ui/graves/QVMGWLoadSaveOwnersUnit.h"
#include "cem/ui/graves/QVMGWLoadSaveReservedUnit.h"
#include "cem/ui/graves/QVMGWRulesSubscriber.h"
#include "cem/ui/graves/QVMainFormLink.h"
#include "cem/ui/lookup/QVComboCemCf.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboGraveLevels.h"
#include "cem/ui/lookup/QVComboOwners.h"
#include "cem/ui/people/QvAssignAsOccupant.h"
#include "commons/ui/QVUserOptions.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The section prefix of the grids' column layouts in the user's options.
constexpr const char* kGridLayoutName = "QVMGWGeneralFrame";
// Class names the main form is given to open a record on a double click; the two captions after
// them fill the "save first" message of CanTraverse.
constexpr const char* kContactsForm = "TQVMCWForm";
constexpr const char* kOccupantsForm = "TQVMOWForm";
constexpr const char* kAddressBook = "Address Book";
constexpr const char* kOccupants = "Occupants";
constexpr int kCemeteryDropDownWidth = 150;

void ShowError(const std::string& message) {
  zin::ShowMessageDialog(message, zin::TMsgDlgType::mtError, {zin::TMsgDlgBtn::mbOK});
}

// Replaces the first %1 only, and returns a text without the marker unchanged. "%1 needs an owner"
// with "Sold" becomes "Sold needs an owner".
std::string WithArgument(std::string text, const std::string& argument) {
  const std::size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// Works like WithArgument, but for the texts whose marker is %s.
std::string WithLocation(std::string text, const std::string& location) {
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, location);
  return text;
}

// Two graves are the same only if all five levels agree; ValidateReservedName uses this to let a
// contact keep a reservation on the grave being edited.
bool SameGrave(const TCEMGrave& a, const TCEMGrave& b) {
  return a.GetLevel1() == b.GetLevel1() && a.GetLevel2() == b.GetLevel2() &&
         a.GetLevel3() == b.GetLevel3() && a.GetLevel4() == b.GetLevel4() &&
         a.GetLevel5() == b.GetLevel5();
}

}  // namespace

// The subscriber is given two callbacks that capture this frame. It is held by a shared pointer
// and may outlive the frame, which is why the destructor detaches it.
TQVMGWGeneralFrame::TQVMGWGeneralFrame(QWidget* parent)
    : TCEMUIFrame(parent),
      FUi(std::make_unique<Ui::QVMGWGeneralFrame>()),
      FLookups(std::make_unique<QVMGWFrameLookups>()),
      FOccGridUtils(std::make_unique<zin::TZinDevExGridUtils>()),
      FOwnerGridUtils(std::make_unique<zin::TZinDevExGridUtils>()),
      FReservedGridUtils(std::make_unique<zin::TZinDevExGridUtils>()),
      FQVMGWLoadSaveOwnersExec(std::make_unique<TQVMGWLoadSaveOwnersExec>()),
      FQVMGWLoadSaveOccupantsExec(std::make_unique<TQVMGWLoadSaveOccupantsExec>()),
      FQVMGWLoadSaveReservedExec(std::make_unique<TQVMGWLoadSaveReservedExec>()),
      FSubscriber(std::make_shared<QVMGWRulesSubscriber>(
          [this](const rtl::TStringList* changes) { AfterControlsUpdated(changes); },
          [this] { AfterMetadataUpdated(); })) {
  // Everything below works on the widgets created here, so this call has to come first.
  FUi->setupUi(this);
  FOwnerModel = MakeOwnersModel(this);
  FOccModel = MakeOccupantsModel(this);
  FReservedModel = MakeReservedModel(this);
  // Occupants loaded from the store are fixed; rows added since may be typed into.
  FOccModel->SetRowEditable([this](int row) {
    // With 3 loaded occupants, rows 0 to 2 are locked and rows from 3 on are open. With none
    // loaded every row is open.
    const int loaded = FQVMGWLoadSaveOccupantsExec->LastOccLoaded();
    return loaded == 0 || row >= loaded;
  });
  FQVMGWLoadSaveOwnersExec->SetOwnerGridView(FUi->cxgvOwners);
  FQVMGWLoadSaveOccupantsExec->SetOccGridView(FUi->cxgvOccupants);
  FQVMGWLoadSaveReservedExec->SetGridView(FUi->cxgvQVPlotReservedContacts);
  SetUpGrid(FUi->cxgvOwners, FOwnerModel, *FOwnerGridUtils, &ShowOwnerDefaultColumns,
            &TQVMGWGeneralFrame::ResetOwnerGrid);
  SetUpGrid(FUi->cxgvOccupants, FOccModel, *FOccGridUtils, &ShowOccupantDefaultColumns,
            &TQVMGWGeneralFrame::ResetOccupantGrid);
  SetUpGrid(FUi->cxgvQVPlotReservedContacts, FReservedModel, *FReservedGridUtils,
            &ShowReservedDefaultColumns, &TQVMGWGeneralFrame::ResetReservedGrid);
  // Comes after SetUpGrid, which applies the default columns and then the stored layout, so that
  // neither can leave this internal id visible.
  FUi->cxgvOwners->setColumnHidden(kOwnerOrigId, true);
  // The grids take typing only while the grave is edited.
  for (zin::TZinDevExGridUtils* utils :
       {FOwnerGridUtils.get(), FOccGridUtils.get(), FReservedGridUtils.get()}) {
    utils->SetEditMode(false);
  }
  FOccGridUtils->NextGridColumn = FUi->cbCode;
  FOwnerGridUtils->NextGridColumn = FUi->cxgvOccupants;
  // The grids are filled by this frame, not by the binder.
  for (QTableView* grid : {FUi->cxgvOwners, FUi->cxgvOccupants, FUi->cxgvQVPlotReservedContacts}) {
    UIBinder().RemoveFromControlMap(grid);
    // Focus entering a grid is what starts a new row; see eventFilter.
    grid->installEventFilter(this);
  }
  FUi->cxgvQVPlotReservedContacts->hide();
  FUi->edtSqFt->SetShowDollarSign(false);
  FUi->edtSqFt->SetDecimalPlaces(4);

  ComboCemCf().Configure(FUi->cbCode, false, kCemeteryDropDownWidth);
  // Each Add pairs a lookup with the callback that refills its combo, for ReloadCombos to use. The
  // callbacks hold plain widget pointers, so the list must not be used once the widgets are gone.
  FLookups->Add(ComboCemCf(), [combo = FUi->cbCode] {
    ComboCemCf().Configure(combo, false, kCemeteryDropDownWidth);
  });
  ComboCemSType().Configure(FUi->cbSitetypecode);
  FLookups->Add(ComboCemSType(), [combo = FUi->cbSitetypecode] { ComboCemSType().Reload(combo); });
  ComboCemStat().Configure(FUi->cbStatuscode);
  FLookups->Add(ComboCemStat(), [combo = FUi->cbStatuscode] { ComboCemStat().Reload(combo); });
  // No cemetery is known yet, so the list starts with an empty code. AfterControlsUpdated
  // configures it again with the real code when level1 changes.
  ComboGraveLevels().Configure(FUi->cbLevel2Str, "", 2);
  FLookups->Add(ComboGraveLevels(),
                [combo = FUi->cbLevel2Str] { ComboGraveLevels().Reload(combo); });
  // The name columns: owners and reserved contacts are picked from the
  // address book, a new occupant's name opens the new occupant form.
  auto* owner_names = new zin::GridComboColumn(FUi->cxgvOwners, kOwnerName);
  ComboOwners().Configure(owner_names);
  FLookups->Add(ComboOwners(), [owner_names] { ComboOwners().Reload(owner_names); });
  auto* reserved_names = new zin::GridComboColumn(FUi->cxgvQVPlotReservedContacts, kReservedName);
  const auto check_reserved = [this](std::string& name, std::string& error_text, bool& error) {
    error = !ValidateReservedName(name, error_text);
  };
  ComboOwnersReserved().Configure(reserved_names);
  // The frame's check is set after Configure, and again after each Reload, so that it is the one
  // left in place. It wraps the owners' own check and adds the test for occupants and other
  // reservations.
  reserved_names->SetOnValidate(check_reserved);
  FLookups->Add(ComboOwnersReserved(), [reserved_names, check_reserved] {
    ComboOwnersReserved().Reload(reserved_names);
    reserved_names->SetOnValidate(check_reserved);
  });
  auto* occupant_names = new zin::GridComboColumn(FUi->cxgvOccupants, kOccName);
  // The validator reports an error as true while ValidateOccupantName returns true for success,
  // hence the negation.
  occupant_names->SetOnValidate([this](std::string& name, std::string& error_text, bool& error) {
    error = !ValidateOccupantName(name, error_text);
  });

  // The grids' Assign cells act like buttons while editing.
  connect(FUi->cxgvOwners, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // Clicks arrive in every mode; AssignRowAsOccupant itself does nothing in view mode. The row
    // number is copied because the index is only a passing reference.
    if (index.column() == kOwnerAssign)
      zin::GuardedSlot([this, row = index.row()] { AssignRowAsOccupant(true, row); })();
  });
  connect(FUi->cxgvQVPlotReservedContacts, &QTableView::clicked, this,
          [this](const QModelIndex& index) {
            if (index.column() == kReservedAssign)
              zin::GuardedSlot([this, row = index.row()] { AssignRowAsOccupant(false, row); })();
          });
  connect(FUi->btnAssign, &QPushButton::clicked, this, zin::GuardedSlot([this] {
            // The three map buttons only forward to callbacks set by the owner of the frame; a
            // button whose callback is unset does nothing.
            if (FOnAssignClick) FOnAssignClick();
          }));
  connect(FUi->btnLocate, &QPushButton::clicked, this, zin::GuardedSlot([this] {
            if (FOnLocateClick) FOnLocateClick();
          }));
  connect(FUi->btnUnAssign, &QPushButton::clicked, this, zin::GuardedSlot([this] {
            if (FOnUnAssignClick) FOnUnAssignClick();
          }));
  connect(FUi->edtDateofstatusStr, &QLineEdit::textChanged, this, [this] {
    // In view mode the text changes because a record is being shown, not because someone typed, so
    // the estimate box is left as it is.
    if (FrameMode() != TMode::mViewMode) {
      zin::UpdateDateEstCheckBox(FUi->edtDateofstatusStr, FUi->ckbDateofstatusestBool, true);
    }
  });
  ConnectTraversal(true);
}

TQVMGWGeneralFrame::~TQVMGWGeneralFrame() {
  // Must come first: the subscriber's callbacks use this frame, and a notice arriving during
  // destruction would reach members already gone.
  FSubscriber->DetachUI();
  // A layout the options store refuses is told; the frame still goes.
  try {
    // An exception leaving a destructor would end the program, so a failed write has to be caught
    // here.
    FOwnerGridUtils->SaveColumnsToIni(kGridLayoutName);
    FOccGridUtils->SaveColumnsToIni(kGridLayoutName);
    FReservedGridUtils->SaveColumnsToIni(kGridLayoutName);
  } catch (const std::exception& e) {
    zin::HandleApplicationException(e);
  }
}

// The order matters. The model comes first because the view has no columns without it, then the
// defaults, then the stored layout, which overrides them. The same section name serves for reading
// here and for writing in the destructor.
void TQVMGWGeneralFrame::SetUpGrid(QTableView* view, QVMGWGridModel* model,
                                   zin::TZinDevExGridUtils& utils,
                                   void (*show_defaults)(QTableView&),
                                   void (TQVMGWGeneralFrame::*reset)()) {
  view->setModel(model);
  utils.SetBandedTableView(view);
  show_defaults(*view);
  utils.RestoreColumnsFromIni(kGridLayoutName);
  auto* reset_action = new QAction(QStringLiteral("Reset Grid to Default"), view);
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  view->addAction(reset_action);
  connect(reset_action, &QAction::triggered, this, reset);
}

void TQVMGWGeneralFrame::ResetOwnerGrid() {
  // The stored layout is put back to its default first, and then the frame's own choice of columns
  // is applied on top. The other two resets follow the same order.
  FOwnerGridUtils->RestoreColumnsToDefault(kGridLayoutName);
  ShowOwnerDefaultColumns(*FUi->cxgvOwners);
}

void TQVMGWGeneralFrame::ResetOccupantGrid() {
  FOccGridUtils->RestoreColumnsToDefault(kGridLayoutName);
  ShowOccupantDefaultColumns(*FUi->cxgvOccupants);
}

void TQVMGWGeneralFrame::ResetReservedGrid() {
  FReservedGridUtils->RestoreColumnsToDefault(kGridLayoutName);
  ShowReservedDefaultColumns(*FUi->cxgvQVPlotReservedContacts);
}

// Returns null when there is no binder or the bound rules are of another type, so callers have to
// test the result. The const_cast is there because the binder is reached through non-const
// methods.
TCEMGraveBusinessRules* TQVMGWGeneralFrame::GraveRules() const {
  auto* self = const_cast<TQVMGWGeneralFrame*>(this);
  return self->HasBinder() ? dynamic_cast<TCEMGraveBusinessRules*>(self->GetBusinessRules())
                           : nullptr;
}

// A frame without rules counts as viewing, which keeps its grids and buttons closed to editing.
TMode TQVMGWGeneralFrame::FrameMode() const {
  TCEMGraveBusinessRules* rules = GraveRules();
  return rules != nullptr ? rules->Mode() : TMode::mViewMode;
}

TMode TQVMGWGeneralFrame::MainFormMode() const {
  // Without a main window (a frame shown on its own) the rules' mode stands in.
  return FMainForm != nullptr ? FMainForm->Mode() : FrameMode();
}

// A blank code gives null without a lookup. With a grave loaded the setup is looked up in that
// grave's own store, otherwise by code alone. The result can be null for an unknown code, and
// callers test for that.
TCEMSetup* TQVMGWGeneralFrame::SetupOf(const std::string& code) const {
  if (rtl::Trim(code).empty()) return nullptr;
  TCEMGraveBusinessRules* rules = GraveRules();
  return rules != nullptr ? TCEMSetup::FindByPK(StoreOf(*rules->CEMGrave()), code)
                          : TCEMSetup::FindByPK(code);
}

// Accepts the same type GraveRules casts to; any other type would leave the frame without usable
// rules.
bool TQVMGWGeneralFrame::SupportsBR(zin::TZINCustomBindableBusinessRules* br) {
  return dynamic_cast<TCEMGraveBusinessRules*>(br) != nullptr;
}

void TQVMGWGeneralFrame::SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) {
  zin::TZINCustomBindableBusinessRules* previous = GetBusinessRules();
  // The publisher serves its latest subscriber first: subscribing before the
  // binder lets this frame's additions run after the controls were filled.
  FSubscriber->Follow(previous, value);
  TCEMUIFrame::SetBusinessRules(value);
  // With no rules left there is nobody to send a notice, so the call is made directly; it hides
  // the reserved grid.
  if (value == nullptr) AfterMetadataUpdated();
}

void TQVMGWGeneralFrame::UpdateControls(const rtl::TStringList* changes) {
  // The base class fills the bound controls first; the grids and the level 2 list, which it does
  // not handle, follow.
  TCEMUIFrame::UpdateControls(changes);
  AfterControlsUpdated(changes);
}

void TQVMGWGeneralFrame::UpdateControlMetadata() {
  TCEMUIFrame::UpdateControlMetadata();
  AfterMetadataUpdated();
}

// A null list means everything may have changed, so the grids reload. A list holding just "level1"
// leaves the grids alone and rebuilds the level 2 choices for the cemetery now selected.
void TQVMGWGeneralFrame::AfterControlsUpdated(const rtl::TStringList* changes) {
  // Writing the grids back announces changes of its own; they need no reload.
  if (FIsSaving) return;
  const bool owners_changed = changes == nullptr || changes->IndexOf("ownergrid") >= 0;
  // The owner grid's edit mode stands for all three, because EnableControls switches them
  // together. Reloading while it is on would throw away rows typed but not yet written back.
  if (owners_changed && !FOwnerGridUtils->EditMode()) {
    DisplayData(GraveRules(), true, true, true);
  }
  if (changes != nullptr && changes->IndexOf("level1") >= 0) {
    ComboGraveLevels().Configure(FUi->cbLevel2Str, CemCode(), 2);
  }
}

// Applies what depends on the cemetery and mode after the bound controls have had their metadata
// set: locked key fields, visible levels and the reserved grid.
void TQVMGWGeneralFrame::AfterMetadataUpdated() {
  TCEMGraveBusinessRules* rules = GraveRules();
  if (rules == nullptr) {
    FUi->cxgvQVPlotReservedContacts->hide();
    return;
  }
  const TCEMGrave& grave = *rules->CEMGrave();
  TCEMSetup* setup = SetupOf(grave.GetCode());
  QWidget* levels[] = {FUi->cbLevel2Str, FUi->edtLevel3Str, FUi->edtLevel4Str, FUi->edtLevel5Str};
  QWidget* level_labels[] = {FUi->lblCemLevel2Name, FUi->lblCemLevel3Name, FUi->lblCemLevel4Name,
                             FUi->lblCemLevel5Name};
  if (rules->Mode() == TMode::mEditMode) {
    // An existing grave cannot change cemetery here. Its levels are locked too when the setup
    // forbids address changes; without a setup they are left as they are.
    zin::Enabler().SetEnabled(FUi->cbCode, false);
    if (setup != nullptr && !setup->GetAllowEditGraveAddrYnBool()) {
      for (QWidget* level : levels) zin::Enabler().SetEnabled(level, false);
    }
  }
  if (rules->Mode() != TMode::mViewMode) {
    zin::UpdateDateEstCheckBox(FUi->edtDateofstatusStr, FUi->ckbDateofstatusestBool, true);
  }
  for (int n = 2; n <= 5; ++n) {
    // Levels 2 to 5 sit at array positions 0 to 3. If a cemetery names only levels 2 and 3, the
    // fields and labels at positions 2 and 3 are hidden.
    const bool named = !rtl::Trim(grave.GetCemLevelName(n)).empty();
    levels[n - 2]->setVisible(named);
    level_labels[n - 2]->setVisible(named);
  }
  // While no cemetery is chosen the reserved grid keeps its present visibility. Once there is a
  // code, a missing setup hides it just as a switched-off option does.
  if (!rtl::Trim(grave.GetCode()).empty()) {
    FUi->cxgvQVPlotReservedContacts->setVisible(setup != nullptr &&
                                                setup->GetShowReservedGravesBool());
  }
}

void TQVMGWGeneralFrame::DisplayData(TCEMGraveBusinessRules* rules, bool reload_owner_grid,
                                     bool reload_occupant_grid, bool reload_reserved_grid) {
  if (rules == nullptr) return;
  const TCEMGrave& grave = *rules->CEMGrave();
  // Remembers the levels as loaded, before anything is typed; LevelChanged compares against these
  // values.
  for (int n = 2; n <= 5; ++n) FOrigLevelVal[n - 2] = grave.GetLevelStr(n);
  if (reload_owner_grid) {
    // Each helper works on the rules it was last given, so SetBO has to precede LoadData or the
    // grid would show the previous grave.
    FQVMGWLoadSaveOwnersExec->SetBO(rules);
    FQVMGWLoadSaveOwnersExec->LoadData();
  }
  if (reload_occupant_grid) {
    FQVMGWLoadSaveOccupantsExec->SetBO(rules);
    FQVMGWLoadSaveOccupantsExec->LoadData();
  }
  if (reload_reserved_grid) {
    FQVMGWLoadSaveReservedExec->SetBO(rules);
    FQVMGWLoadSaveReservedExec->LoadData();
  }
  // Runs after the loads, whichever grids were asked for, so that the edit mode matches the rules
  // even if no grid was reloaded.
  EnableControls(rules->Mode() != TMode::mViewMode);
}

void TQVMGWGeneralFrame::UpdateData(TCEMGraveBusinessRules* rules) {
  if (rules == nullptr) return;
  // Writing the grids back announces changes; they must not reload the grids.
  struct Saving {
    bool& flag;
    // Runs even if a SaveData call throws. A flag left set would make AfterControlsUpdated ignore
    // every later notice, and the grids would stop following the record.
    ~Saving() { flag = false; }
  } saving{FIsSaving};
  FIsSaving = true;
  FQVMGWLoadSaveOwnersExec->SetBO(rules);
  FQVMGWLoadSaveOwnersExec->SaveData();
  FQVMGWLoadSaveOccupantsExec->SetBO(rules);
  FQVMGWLoadSaveOccupantsExec->SaveData();
  FQVMGWLoadSaveReservedExec->SetBO(rules);
  FQVMGWLoadSaveReservedExec->SaveData();
}

// Belongs after a successful save: blank occupant rows that the grid added on entering are dropped
// only now, and the owners' certificate numbers are brought up to date.
void TQVMGWGeneralFrame::AfterSave() {
  FQVMGWLoadSaveOwnersExec->UpdateCertNumbers();
  FQVMGWLoadSaveOccupantsExec->DeleteBlankRows();
}

void TQVMGWGeneralFrame::NewRecord() { FQVMGWLoadSaveOccupantsExec->ClearOldBO(); }

void TQVMGWGeneralFrame::SetShowNewOccupantForm(std::function<bool(TQVNewOccupantEntry&)> form) {
  FQVMGWLoadSaveOccupantsExec->SetShowNewOccupantForm(std::move(form));
}

// Turns a typed name into a new occupant. The result tells the grid whether to accept the cell;
// exceptions other than a cancel are passed on to the caller.
bool TQVMGWGeneralFrame::ValidateOccupantName(std::string& name, std::string& error_text) {
  TCEMGraveBusinessRules* rules = GraveRules();
  FQVMGWLoadSaveOccupantsExec->SetBO(rules);
  try {
    FQVMGWLoadSaveOccupantsExec->AddNewOccupant(name);
  } catch (const rtl::EAbort&) {
    // Cancelling the new occupant form is the person's own choice: nothing
    // is added, nothing is said, and the row the name was typed into goes,
    // once its editor has closed.
    name.clear();
    // An empty error text together with false refuses the cell without a message.
    error_text.clear();
    QTimer::singleShot(0, this, [this] { FQVMGWLoadSaveOccupantsExec->DeleteBlankRows(); });
    return false;
  }
  if (rules != nullptr) {
    // A new occupant may have changed the grave's status.
    rules->Publisher().NotifyPubProp("Statuscode");
    rules->Publisher().NotifyMetadata();
    rules->Publisher().UpdateUI();
  }
  return true;
}

bool TQVMGWGeneralFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == FUi->cxgvOccupants) {
      // The occupant grid adds a row on entering whatever the navigator option says; only the
      // other two grids follow that option.
      FOccGridUtils->AddRowOnEnter();
    } else if (watched == FUi->cxgvOwners || watched == FUi->cxgvQVPlotReservedContacts) {
      zin::TZinDevExGridUtils& utils =
          watched == FUi->cxgvOwners ? *FOwnerGridUtils : *FReservedGridUtils;
      // With the navigator shown its Add button adds rows; without it, entering does.
      if (zin::TQVUserOptions().ShowGridNavBar())
        utils.NewRowOnEnter(false);
      else
        utils.AddRowOnEnter();
    }
  }
  // The event is passed on, so the grid still receives its focus normally.
  return TCEMUIFrame::eventFilter(watched, event);
}

// Makes an owner or reserved contact of one row an occupant. Nothing happens without rules or in
// view mode, and the grids change only once the assignment has succeeded.
void TQVMGWGeneralFrame::AssignRowAsOccupant(bool from_owner_grid, int row) {
  TCEMGraveBusinessRules* rules = GraveRules();
  if (rules == nullptr || FrameMode() == TMode::mViewMode) return;
  QTableView& grid = from_owner_grid ? *FUi->cxgvOwners : *FUi->cxgvQVPlotReservedContacts;
  const TQvAssignRowResult result = AssignGridRowAsOccupant(
      *rules, MainFormMode(), from_owner_grid,
      GridCellText(grid, row, from_owner_grid ? int{kOwnerContactId} : int{kReservedContactId}),
      GridCellText(grid, row, kOwnerName));
  if (!result.Assigned) return;
  FQVMGWLoadSaveOccupantsExec->UpdateGrid(*result.CemOc);
  // An owner remains an owner after being assigned, so the row stays and is only marked.
  if (from_owner_grid) SetGridCell(grid, row, kOwnerAssign, "Y");
  QTableView& reserved = *FUi->cxgvQVPlotReservedContacts;
  // An occupant can no longer hold a reservation, so the contact's row goes whichever grid the
  // click came from. The loop stops after the deletion, since the rows behind it have moved up by
  // one.
  for (int i = 0; i < GridRecordCount(reserved); ++i) {
    if (GridCellInt(reserved, i, kReservedContactId) == result.ContactID) {
      DeleteGridRecord(reserved, i);
      break;
    }
  }
  // Assigning may change the grave's status just as a new occupant does, so the same three notices
  // are sent in the same order.
  rules->Publisher().NotifyPubProp("Statuscode");
  rules->Publisher().NotifyMetadata();
  rules->Publisher().UpdateUI();
}

// Failed checks show their own message and are collected, so one attempt can report several
// problems. The rules' own validation runs only if these checks have passed.
bool TQVMGWGeneralFrame::CanSave(TCEMGraveBusinessRules* bo) {
  bool result = true;
  TCEMSetup* setup = SetupOf(CemCode());
  // The ban on new graves looks at the main form's mode, so existing graves in such a cemetery can
  // still be saved.
  if (setup != nullptr && MainFormMode() == TMode::mAddMode && !setup->GetAllowAddGravesYnBool()) {
    ShowError(kNoNewGravesMsg);
    result = false;
  }
  if (bo != nullptr) {
    // An empty or non-numeric status counts as 0. If no status is found for the code, the owner
    // checks are skipped.
    const std::int32_t status_code = rtl::StrToIntDef(FUi->cbStatuscode->KeyValueOrItem(), 0);
    if (TCEMStt* status = TCEMStt::FindByPK(StoreOf(*bo->CEMGrave()), status_code)) {
      // Rows that name an owner, not grid rows: an empty row the grid added
      // on entering, or a person's details without his name, are not saved
      // as owners.
      const int owners = FQVMGWLoadSaveOwnersExec->OwnerRowCount();
      const std::string status_text = Text(FUi->cbStatuscode);
      // The two status rules are tested against the same count. A grid with one row lacking a name
      // counts as 0 owners, so it fails a status that demands an owner and passes one that forbids
      // them.
      if (status->GetGravesMustHaveOwnerynBool() && owners == 0) {
        ShowError(WithArgument(kMustHaveOwnerMsg, status_text));
        result = false;
      }
      if (status->GetGravesCannotHaveOwnerynBool() && owners > 0) {
        ShowError(WithArgument(kCannotHaveOwnerMsg, status_text));
        result = false;
      }
    }
  }
  if (result && bo != nullptr) bo->Validate();
  return result;
}

// Lets the owners' lookup check the name first, then refuses a contact who is already an occupant
// or holds a reservation on another grave. Returning true accepts the cell; a refusal also clears
// the name and fills error_text.
bool TQVMGWGeneralFrame::ValidateReservedName(std::string& name, std::string& error_text) {
  bool error = false;
  // The owners' own cell check: a declined add refuses the value instead of
  // aborting through the grid's event handling.
  ComboOwnersReserved().ValidateCell(name, error_text, error);
  if (error) return false;
  QTableView& view = *FUi->cxgvQVPlotReservedContacts;
  const int row = GridFocusedRecord(view);
  const int contact_id = GridCellInt(view, row, kReservedContactId);
  TCEMGraveBusinessRules* rules = GraveRules();
  // Without a focused row, a contact id or a loaded grave there is nothing to compare with, so the
  // lookup's acceptance stands.
  if (row < 0 || contact_id <= 0 || rules == nullptr) return true;
  TCEMGrave* other = nullptr;
  TStorage& store = StoreOf(*rules->CEMGrave());
  // Being an occupant is tested first and refused even on this same grave. The grave may come back
  // null, in which case the message carries an empty location.
  if (TCEMContactOccupant::DoesOccExistForID(store, contact_id, other)) {
    error_text = WithLocation(kReservedIsOccupantMsg, other != nullptr ? other->GetLocation() : "");
  } else if (TQvPlotReservedContact::DoesContactHaveAReservedSpace(store, contact_id, other) &&
             other != nullptr && !SameGrave(*other, *rules->CEMGrave())) {
    error_text = WithLocation(kReservedElsewhereMsg, other->GetLocation());
  } else {
    return true;
  }
  name.clear();
  // The lookup already filled the row with the refused contact: once the
  // cell's edit has ended, an empty row takes its place.
  QTimer::singleShot(0, this, [this, row] {
    QTableView& grid = *FUi->cxgvQVPlotReservedContacts;
    // The previous setting is kept and put back instead of being set to false, so a caller that
    // already suppresses refreshes is not disturbed. Suppression covers both the deletion and the
    // new row.
    const bool ignore = ComboOwnersReserved().IgnoreRefresh();
    ComboOwnersReserved().SetIgnoreRefresh(true);
    DeleteGridRecord(grid, row);
    AppendGridRecord(grid);
    ComboOwnersReserved().SetIgnoreRefresh(ignore);
  });
  return false;
}

void TQVMGWGeneralFrame::SetLocateEnabled(bool value) { FUi->btnLocate->setEnabled(value); }

void TQVMGWGeneralFrame::SetUnAssignEnabled(bool value) { FUi->btnUnAssign->setEnabled(value); }

void TQVMGWGeneralFrame::ClearMapTitle() { FUi->edtMapTitle->clear(); }

// Sets everything that differs between viewing and editing. DisplayData calls it after loading,
// and DisableTraversal calls it again when double clicks are turned off.
void TQVMGWGeneralFrame::EnableControls(bool edit_mode) {
  FOwnerGridUtils->SetEditMode(edit_mode);
  FOccGridUtils->SetEditMode(edit_mode);
  FReservedGridUtils->SetEditMode(edit_mode);
  // Names look like links, with the hand cursor, only when a double click would really open a
  // record: in view mode and with traversal allowed.
  const bool name_style = !edit_mode && !FTraversalDisabled;
  for (QVMGWGridModel* model : {FOwnerModel, FOccModel, FReservedModel}) {
    model->SetNameStyle(name_style);
  }
  FUi->btnLocate->setEnabled(false);
  FUi->btnAssign->setEnabled(edit_mode);
  FUi->btnUnAssign->setEnabled(edit_mode);
  FUi->btnLocate->setEnabled(FHasGisMaps);
  for (QTableView* grid : {FUi->cxgvOwners, FUi->cxgvOccupants, FUi->cxgvQVPlotReservedContacts}) {
    // The hand says a double click opens the row's record.
    grid->viewport()->setCursor(name_style ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  ShowGridHints(edit_mode);
}

// Hints need the user's option, view mode and allowed traversal together. Otherwise the tooltips
// are set to empty, which also removes those from an earlier call.
void TQVMGWGeneralFrame::ShowGridHints(bool edit_mode) {
  const bool show = zin::TQVUserOptions().ShowGridHints() && !edit_mode && !FTraversalDisabled;
  FUi->cxgvOwners->setToolTip(show ? kOwnerHint : "");
  FUi->cxgvQVPlotReservedContacts->setToolTip(show ? kOwnerHint : "");
  FUi->cxgvOccupants->setToolTip(show ? kOccupantHint : "");
}

void TQVMGWGeneralFrame::ConnectTraversal(bool connect_handlers) {
  for (QTableView* grid : {FUi->cxgvOwners, FUi->cxgvOccupants, FUi->cxgvQVPlotReservedContacts}) {
    // The null slot drops every double click connection from this grid to the frame. Without this,
    // a repeated call would connect twice and one double click would open the record twice.
    disconnect(grid, &QTableView::doubleClicked, this, nullptr);
  }
  if (!connect_handlers) return;
  connect(FUi->cxgvOwners, &QTableView::doubleClicked, this,
          &TQVMGWGeneralFrame::OwnerRowDoubleClicked);
  connect(FUi->cxgvOccupants, &QTableView::doubleClicked, this,
          &TQVMGWGeneralFrame::OccupantRowDoubleClicked);
  connect(FUi->cxgvQVPlotReservedContacts, &QTableView::doubleClicked, this,
          &TQVMGWGeneralFrame::ReservedRowDoubleClicked);
}

void TQVMGWGeneralFrame::DisableTraversal() {
  // Set before EnableControls, which reads it to choose the name style, cursor and hints.
  FTraversalDisabled = true;
  EnableControls(FrameMode() != TMode::mViewMode);
  ConnectTraversal(false);
}

void TQVMGWGeneralFrame::RefreshTraversal() {
  // Applies the disabled state again after something else may have changed the controls; it never
  // turns traversal back on.
  if (FTraversalDisabled) DisableTraversal();
}

// True guarantees a main form, which the double click handlers use without testing it themselves.
// Outside view mode the person is told to save first; a missing main form is refused silently.
bool TQVMGWGeneralFrame::CanTraverse(const char* view_name) const {
  if (MainFormMode() != TMode::mViewMode) {
    ShowError(WithArgument(kSaveBeforeViewMsg, view_name));
    return false;
  }
  return FMainForm != nullptr;
}

void TQVMGWGeneralFrame::OwnerRowDoubleClicked(const QModelIndex& index) {
  if (!index.isValid() || !CanTraverse(kAddressBook)) return;
  const std::string id = FOwnerModel->Cell(index.row(), kOwnerContactId).toStdString();
  // The key is built as a condition text: a cell holding 42 gives "contact_id = 42".
  FMainForm->LoadSecondaryFormClassName(kContactsForm, TZinPKInfo("contact_id = " + id));
}

void TQVMGWGeneralFrame::ReservedRowDoubleClicked(const QModelIndex& index) {
  if (!index.isValid() || !CanTraverse(kAddressBook)) return;
  const int id = FReservedModel->Cell(index.row(), kReservedContactId).toInt();
  // A row without a contact, such as an empty one, reads as 0 and opens nothing.
  if (id <= 0) return;
  FMainForm->LoadSecondaryFormClassName(kContactsForm,
                                        TZinPKInfo("contact_id = " + std::to_string(id)));
}

void TQVMGWGeneralFrame::OccupantRowDoubleClicked(const QModelIndex& index) {
  if (!index.isValid() || !CanTraverse(kOccupants)) return;
  const int row = index.row();
  // An occupant is identified by cemetery code, number and level together, so all three cells of
  // the row go into the key.
  const TCEMOccPKInfo key(FOccModel->Cell(row, kOccCemCode).toStdString(),
                          FOccModel->Cell(row, kOccIdNbr).toInt(),
                          FOccModel->Cell(row, kOccLevel).toInt());
  FMainForm->LoadSecondaryFormClassName(kOccupantsForm, key);
}

// When editing, the cemetery is locked by AfterMetadataUpdated, so focus goes to level 2, or to
// the status if that is read-only. In other modes an empty cemetery field comes first, then level
// 2.
void TQVMGWGeneralFrame::FocusFirstControl() {
  QWidget* target = nullptr;
  if (FrameMode() == TMode::mEditMode) {
    target = FUi->cbLevel2Str->isReadOnly() ? static_cast<QWidget*>(FUi->cbStatuscode)
                                            : FUi->cbLevel2Str;
  } else {
    target = FUi->cbCode->text().isEmpty() ? static_cast<QWidget*>(FUi->cbCode) : FUi->cbLevel2Str;
  }
  zin::FocusControlOrExit(target);
}

void TQVMGWGeneralFrame::SetFocusToFirstControl() { zin::FocusControlOrExit(FUi->cbCode); }

// The options are read and handed over before the reload, so the occupants are loaded under the
// new caption and level setting. An empty caption becomes "Level".
void TQVMGWGeneralFrame::ReloadAfterToolWindowUpdate() {
  const std::string caption = RulesOption().GetOccLevelCaption();
  FOccModel->SetCaption(kOccLevelCaption,
                        QString::fromStdString(caption.empty() ? "Level" : caption));
  FQVMGWLoadSaveOccupantsExec->SetAutoAssignOccupantLevel(
      RulesOption().GetAutoAssignOccupantLevel());
  FQVMGWLoadSaveOccupantsExec->SetBO(GraveRules());
  FQVMGWLoadSaveOccupantsExec->Reload();
}

void TQVMGWGeneralFrame::GetHeaderData(std::string& owner_name, std::string& status,
                                       std::string& occupant_name, std::string& location) const {
  owner_name.clear();
  status.clear();
  occupant_name.clear();
  location.clear();
}

void TQVMGWGeneralFrame::ReloadCombos(rtl::TObject* sender) { FLookups->ReloadCombos(sender); }

std::string TQVMGWGeneralFrame::CemCode() const { return FUi->cbCode->KeyValueOrItem(); }

std::string TQVMGWGeneralFrame::CemeteryText() const { return Text(FUi->cbCode); }

// Accepts levels 2 to 5 and returns an empty text for others; level 3 reads position 1,
// edtLevel3Str. Level 1 is the cemetery and has its own methods.
std::string TQVMGWGeneralFrame::LevelText(int n) const {
  const QLineEdit* levels[] = {FUi->cbLevel2Str, FUi->edtLevel3Str, FUi->edtLevel4Str,
                               FUi->edtLevel5Str};
  return n >= 2 && n <= 5 ? Text(levels[n - 2]) : std::string();
}

// Both coordinates must be filled in; one alone is not enough. Only their presence is tested, not
// whether they are numbers.
bool TQVMGWGeneralFrame::HasWebMaps() const {
  return !rtl::Trim(Text(FUi->edtLongitudeStr)).empty() &&
         !rtl::Trim(Text(FUi->edtLatitudeStr)).empty();
}

// Compares the fields with the values DisplayData last recorded. The typed text is trimmed, so "A
// " against a stored "A" is no change.
bool TQVMGWGeneralFrame::LevelChanged() const {
  const QLineEdit* levels[] = {FUi->cbLevel2Str, FUi->edtLevel3Str, FUi->edtLevel4Str,
                               FUi->edtLevel5Str};
  for (int i = 0; i < 4; ++i) {
    if (rtl::Trim(Text(levels[i])) != FOrigLevelVal[i]) return true;
  }
  return false;
}

// Counts grid rows, so a blank row is included until DeleteBlankRows removes it.
int TQVMGWGeneralFrame::NbrOccupants() const { return FOccModel->rowCount(); }

}  // namespace cem
