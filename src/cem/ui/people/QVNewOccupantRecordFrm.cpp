/*
 * Runs the dialog in which a new occupant is entered, from building its grids, combos and handlers
 * to the checks behind OK. LoadNewOccOptions empties the controls and fills them from a name, a
 * contact and a grave, while SetupPanels decides which panels show; the OK checks later read that
 * hidden state. OK runs the location, required-field, unlikely-entry and closing checks in that
 * order, and the first that refuses keeps the dialog open. The date of birth has a field on each
 * of two pages, kept equal by copying from the page being left.
 */
#include "cem/ui/people/QVNewOccupantRecordFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <utility>

#include "ui_QVNewOccupantRecordFrm.h"

#include "cem/ui/people/QVNewOccupantRecordFrmParts.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/QvOptionsModels.h"
#include "cem/ddl/QvOptionsStore.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMOccupantChecks.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "cem/rules/QVNotesDM.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/rules/QVUtils.h"
#include "cem/ui/base/CEMGridsDataModule.h"
#include "cem/ui/base/CEMRequiredAlertRules.h"
#include "cem/ui/base/QVRequiredAlertTabOrderExecUnit.h"
#include "cem/ui/filters/ZinScreenControls.h"
#include "cem/ui/lookup/QVComboCEMBrltp.h"
#include "cem/ui/lookup/QVComboCEMEthBg.h"
#include "cem/ui/lookup/QVComboCEMFaith.h"
#include "cem/ui/lookup/QVComboCEMFnrl.h"
#include "cem/ui/lookup/QVComboCemCf.h"
#include "cem/ui/lookup/QVComboCemSBrch.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboCemcvtp.h"
#include "cem/ui/lookup/QVComboGraveLevels.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "cem/ui/lookup/QVComboQvCauseofDeath.h"
#include "cem/ui/lookup/QVComboQvServiceEras.h"
#include "cem/ui/lookup/QVComboQvSextons.h"
#include "cem/ui/lookup/QvComboQvRelationships.h"
#include "cem/ui/notes/NotesGridView.h"
#include "cem/ui/notes/QVNoteUtils.h"
#include "cem/ui/setup/QVUserFieldControls.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/QVUserOptions.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZINTestCurrencyEditv3.h"
#include "commons/ui/ZinAlertDlg.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDevExGridUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinSetControlColors.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinSysUtils.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

using namespace new_occupant_form;

namespace {

constexpr int kCemeteryDropDownWidth = 300;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A stored text as the person should see it: the "n/a" of an empty column
// and the NULL text read as nothing.
std::string Shown(const std::string& value) {
  if (value.size() == 1 && value[0] == '\0') return {};
  // The match ignores case and outer spaces, so " N/A " is also shown as nothing. Any other text
  // comes back as stored, untrimmed.
  if (rtl::SameText(rtl::Trim(value), "n/a")) return {};
  return value;
}

// Selects the item with that text, or shows the text when the list has none.
void SetComboText(zin::TIncCombo* combo, const std::string& text) {
  const int index = combo->IndexOf(text);
  if (index >= 0) {
    combo->SetItemIndex(index);
  } else {
    combo->setText(Q(text));
  }
}

// The notes of the form: the alert and secured columns hold Booleans and
// show them as check boxes.
class NotesModel : public QStandardItemModel {
 public:
  NotesModel(int columns, QObject* parent) : QStandardItemModel(0, columns, parent) {}

  QVariant data(const QModelIndex& index, int role) const override {
    if (!IsFlag(index)) return QStandardItemModel::data(index, role);
    // The Boolean under EditRole is the single source for a flag cell: the check state is worked
    // out from it on each call, and the display text is left empty so that "true" is not painted
    // beside the box.
    const bool set = QStandardItemModel::data(index, Qt::EditRole).toBool();
    if (role == Qt::CheckStateRole) return set ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole) return {};
    return QStandardItemModel::data(index, role);
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (IsFlag(index) && role == Qt::CheckStateRole) {
      // A click on the box arrives as a CheckStateRole value. It is stored as a Boolean under
      // EditRole, where data() looks; kept under its own role, the click would not change what the
      // cell shows.
      return QStandardItemModel::setData(index, value.toInt() == Qt::Checked, Qt::EditRole);
    }
    return QStandardItemModel::setData(index, value, role);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QStandardItemModel::flags(index);
    // Flag cells can be ticked but not edited, so no text editor opens over the check box.
    if (IsFlag(index)) flags = (flags | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable;
    return flags;
  }

 private:
  static bool IsFlag(const QModelIndex& index) {
    return index.isValid() && (index.column() == kAlertCol || index.column() == kSecureCol);
  }
};

// The options row, when the store has one of the options class.
const TCEMOption* OptionsRow(TStorage& store) {
  if (!store.Active()) return nullptr;
  TQvOptions* cache = QvOptionsCache(store);
  // The first cached row is preferred, and the lookup by key runs only when the cache is missing
  // or empty.
  TCustomQvOption* row =
      cache != nullptr && cache->Count() > 0 ? cache->GetItem(0) : TCustomQvOption_ByPK(store);
  // The cast gives null both for no row and for a row of another class, so callers need a default
  // for every option, as FormCreate has.
  return dynamic_cast<const TCEMOption*>(row);
}

int DomainTextLimit(const char* domain) {
  const int size = zin::GlobalZinDaoDomains().GetDomainSize(domain);
  // The limit is two less than the domain's size: a size of 82 gives 80, while 2 or less gives 0
  // instead of a negative limit.
  return size > 2 ? size - 2 : 0;
}

// The occupant column a text control feeds, where its name does not say it.
const std::pair<const char*, const char*> kColumnOfControl[] = {
    {"edtOccTitle", "OCCTITLE"},
    {"edtOccLevelDescr", "OCCLEVELDESCRIPTION"},
    {"edtIntermentNumberStr", "INTERMENT"},
};
// The memorial page becomes the URL of the occupant's first web link.
constexpr const char* kLinkUrlDomain = "TSyMaxUrlDomain";

}  // namespace

int TNewOccOptions::NoteTextLimit() { return DomainTextLimit("TVx4MemoDomain"); }
int TNewOccOptions::CategoryTextLimit() { return DomainTextLimit("TQvAllDescriptionDomain"); }

TQVNewOccupantRecordForm::TQVNewOccupantRecordForm(QWidget* parent, TStorage* store)
    : zin::TQVSecondaryForm(parent, Qt::Dialog),
      FUi(std::make_unique<Ui::QVNewOccupantRecordForm>()),
      FStore(store) {
  // The controls exist only after setupUi, which both later steps depend on. The handlers are
  // connected last, so the set-up in FormCreate does not set them off.
  FUi->setupUi(this);
  FormCreate();
  ConnectHandlers();
}

TQVNewOccupantRecordForm::~TQVNewOccupantRecordForm() = default;

TStorage& TQVNewOccupantRecordForm::Store() const {
  // A form made without a store works on the default one; code here should go through Store() and
  // not FStore, which may be null.
  return FStore != nullptr ? *FStore : DefaultStore();
}

void TQVNewOccupantRecordForm::FormCreate() {
  zin::TQVSecondaryForm::FormCreate();
  FReqAlertTab = std::make_unique<TQVReqAlertTabOrder>();
  FReqAlertTab->SetForm(this);
  FReqAlertTab->Execute();

  FNotesModel = new NotesModel(kNoteColumns, this);
  FNotesModel->setHorizontalHeaderLabels({"Occupant Notes", "Date", "Category", "A", "S", "Created",
                                          "Created By", "Last Edited", "Last Edited By", "System"});
  // The model goes in before the widths are set and before the navigator, combo column and note
  // helper are attached, as these work on the view's columns and rows.
  FUi->cxgvOccNotes->setModel(FNotesModel);
  FUi->cxgvOccNotes->setColumnWidth(kNoteCol, 280);
  FUi->cxgvOccNotes->setColumnWidth(kAlertCol, 28);
  FUi->cxgvOccNotes->setColumnWidth(kSecureCol, 28);
  FUi->navOccNotes->SetView(FUi->cxgvOccNotes);
  auto* category = new zin::GridComboColumn(FUi->cxgvOccNotes, kCategoryCol);
  FQVNoteUtils = std::make_unique<TQVNoteUtils>(FStore);
  FQVNoteUtils->SetBandedTableView(FUi->cxgvOccNotes);
  FQVNoteUtils->SetDoNewRecordEvent(true);
  if (Store().Active()) ComboNoteCategories().Configure(category);
  FQVNoteUtils->AttachToModel();
  NotesHeaderGlyph alert(FUi->cxgvOccNotes, kAlertCol);
  QVNotesDataModule().AssignAlertGlyph(alert);
  NotesHeaderGlyph secure(FUi->cxgvOccNotes, kSecureCol);
  QVNotesDataModule().AssignSecureGlyph(secure);

  FUi->pgcOccInfo->setCurrentIndex(kQuickEntryPage);
  // The tab widget's change signal names only the page being entered, so the form remembers the
  // page on view to know later which one was left.
  FShownPage = kQuickEntryPage;

  FUserFields = std::make_unique<TQVUserFieldControls>();
  if (Store().Active()) FUserFields->Execute(this, table_names::kCemocc);

  SetFieldLengths();
  ConfigureCombos();

  const TCEMOption* options = OptionsRow(Store());
  FOccupantLevelCaption = options != nullptr ? Shown(options->GetOccLevelCaption()) : "";
  // Without an options row, or with a blank caption in it, the label reads "Level:" and the level
  // description can be typed, as automatic assignment is then off.
  if (FOccupantLevelCaption.empty()) FOccupantLevelCaption = "Level";
  FUi->lblOccLevelDescr->setText(Q(FOccupantLevelCaption + ":"));
  FAutoAssignOccupantLevel = options != nullptr && options->GetAutoAssignOccupantLevel();
  FUi->edtOccLevelDescr->setReadOnly(FAutoAssignOccupantLevel);

  UpdateVeteranControls();
  UpdateDateEstBoxes();
  FQVNoteUtils->EnableControls(true);

  FLinksModel = new QStandardItemModel(0, 2, this);
  FLinksModel->setHorizontalHeaderLabels({"URL", "Caption"});
  FUi->cxgvQVOccupantLinks->setModel(FLinksModel);
  FUi->cxgvQVOccupantLinks->setColumnWidth(kUrlCol, 200);
  FUi->navQVOccupantLinks->SetView(FUi->cxgvQVOccupantLinks);
  FGridDM = std::make_unique<TCEMGridsDataModule>();
  FGridDM->DataController = FUi->cxgvQVOccupantLinks;
  FGridDM->SetEditMode(true);
  FGridUtils = std::make_unique<zin::TZinDevExGridUtils>();
  FGridUtils->SetBandedTableView(FUi->cxgvQVOccupantLinks);
  FGridUtils->SetEditMode(true);
  FUi->navQVOccupantLinks->setVisible(zin::TQVUserOptions().ShowGridNavBar());
  // Buttons other than append get true at once. For append the answer comes from the grid helper,
  // which has to be asked before the navigator acts.
  FUi->navQVOccupantLinks->OnBeforeAction = [this](zin::TZinGridNavigator::TNavigatorButton b) {
    return b != zin::TZinGridNavigator::nbAppend || FGridUtils->NewRowOnNavigatorAdd();
  };

  FQvSetColors = std::make_unique<zin::TQVRequiredAlertControlColors>(RequiredAlertRules());
  FQvSetColors->SetViewIndexOverride(3);
  FQvSetColors->AddToIgnoreList(FUi->edtIntermentNumberStr);

  FQVRequiredAlertValidate = std::make_unique<TQVRequiredAlertValidate>();
  // The captions are keyed by view number, which starts at 1, whereas tab pages start at 0.
  // ShowViewPage turns a view number back into a page.
  FQVRequiredAlertValidate->SetIsTabMsg(true);
  FQVRequiredAlertValidate->SetViewCaption(1, "Quick Entry");
  FQVRequiredAlertValidate->SetViewCaption(2, "Genealogy");
  FQVRequiredAlertValidate->SetViewCaption(3, "User Defined Fields");
  FQVRequiredAlertValidate->SetViewCaption(4, "User Defined Fields");
}

// Limits each text field to its column's domain size by finding the column from the control's
// name. Renaming a control in the .ui file can therefore silently drop its limit, unless
// kColumnOfControl maps the new name.
void TQVNewOccupantRecordForm::SetFieldLengths() {
  const TableDescriptor& table = kCemoccTable;
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    const std::string name = S(edit->objectName());
    // rfind from position 0 tests for a prefix only. Controls not named "edt..." are passed over,
    // and so are the level and deed number fields.
    if (name.rfind("edt", 0) != 0 || name.rfind("edtLevel", 0) == 0 || name == "edtDeedNbr")
      continue;
    // These edits hold a date or an amount as formatted text, so a column's size is no measure of
    // how many characters may be typed.
    if (qobject_cast<zin::TZINCalendarEdit*>(edit) ||
        qobject_cast<zin::TZINTestCurrencyEditv3*>(edit))
      continue;
    if (edit == FUi->edtOnlineMemorialPage) {
      const int size = zin::GlobalZinDaoDomains().GetDomainSize(kLinkUrlDomain);
      if (size > 0) edit->setMaxLength(size);
      continue;
    }
    std::string column;
    for (const auto& [control, mapped] : kColumnOfControl) {
      if (name == control) column = mapped;
    }
    // The prefix is cut off and the rest upper-cased: "edtOcclname" gives "OCCLNAME". With the
    // longer prefix "edtt" four characters go instead of three. A result that matches no column
    // leaves the field without a limit.
    if (column.empty()) column = rtl::UpperCase(name.substr(name.rfind("edtt", 0) == 0 ? 4 : 3));
    for (int i = 0; i < table.ColumnCount(); ++i) {
      if (table.columns[i].name != column) continue;
      const int size = zin::GlobalZinDaoDomains().GetDomainSize(table.columns[i].type_name);
      if (size > 0) edit->setMaxLength(size);
    }
  }
}

void TQVNewOccupantRecordForm::ConfigureCombos() {
  // The lists come from the store, so without an open one the combos stay unconfigured.
  if (!Store().Active()) return;
  ComboCemStat().Configure(FUi->cbGraveStatus);
  ComboCemCf().Configure(FUi->cbCemeteryName, false, kCemeteryDropDownWidth);
  ComboCemSBrch().Configure(FUi->cbServicebranchcode);
  ComboQvServiceEra().Configure(FUi->cbOccera);
  ComboCemBrltp().Configure(FUi->cbBurialtypecode);
  ComboCemCvtp().Configure(FUi->cbCvtypecode);
  ComboQvSexton().Configure(FUi->cbOccsexton);
  ComboQvRelationship().Configure(FUi->cbOccrelationtoowner, false);
  ComboCemEthbg().Configure(FUi->cbEthnicbgcode);
  ComboCemFaith().Configure(FUi->cbFaithestcode);
  ComboCemFnrl().Configure(FUi->cbFuneralhomecode);
  ComboCauseofDeath().Configure(FUi->cbOcccauseofdeath);
  // The level 2 list belongs to one cemetery, which is why cbCemeteryNameChange configures it
  // again on every change of cemetery.
  ComboGraveLevels().Configure(FUi->cbLevel2, CemeteryCode(), 2);
}

void TQVNewOccupantRecordForm::ConnectHandlers() {
  // The OK checks refuse by throwing, and an exception must not escape from a Qt slot, so the
  // handler runs inside GuardedSlot.
  connect(FUi->btnOK, &QPushButton::clicked, this, zin::GuardedSlot([this] { btnOKClick(); }));
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrCancel); });
  // The clicked signal comes only from the person's own action, not from setChecked. Code that
  // changes this box must call UpdateVeteranControls itself, as LoadNewOccOptions does.
  connect(FUi->ckbVeteran, &QCheckBox::clicked, this, [this] { UpdateVeteranControls(); });
  connect(FUi->pgcOccInfo, &QTabWidget::currentChanged, this, [this](int page) {
    // The switch has already happened when this runs, so the page being left is taken from
    // FShownPage, which is updated only afterwards. Swapping the two lines would copy the date of
    // birth the wrong way.
    pgcOccInfoChanging(FShownPage);
    FShownPage = page;
  });
  connect(FUi->cbCemeteryName, &QLineEdit::textChanged, this,
          zin::GuardedSlot([this] { cbCemeteryNameChange(); }));
  for (QLineEdit* name : {FUi->edtOcclname, FUi->edtOccfname, FUi->edtOccTitle, FUi->edtSuffix}) {
    connect(name, &QLineEdit::editingFinished, this, zin::GuardedSlot([this] { NameExit(); }));
  }
  // Leaving an edit drops its selection, so that coming back by Tab does
  // not overwrite the text with the first key.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    connect(edit, &QLineEdit::editingFinished, this, [edit] { zin::ClearEditSelection(edit); });
  }
  for (zin::TZINCalendarEdit* date : findChildren<zin::TZINCalendarEdit*>()) {
    // Unlike editingFinished, textChanged also fires when code sets a date, so the estimate boxes
    // follow loaded and copied dates as well as typed ones.
    connect(date, &QLineEdit::textChanged, this, [this] { UpdateDateEstBoxes(); });
  }
  QAction* interment = FUi->edtIntermentNumberStr->addAction(
      style()->standardIcon(QStyle::SP_ArrowRight), QLineEdit::TrailingPosition);
  interment->setObjectName("actIntermentNumber");
  interment->setToolTip("The next interment number of the cemetery");
  connect(interment, &QAction::triggered, this,
          zin::GuardedSlot([this] { edtIntermentNumberStrPropertiesButtonClick(); }));
  FUi->edtOnlineMemorialPage->installEventFilter(this);
  FUi->cxgvQVOccupantLinks->installEventFilter(this);
  // A Qt item view gets its mouse events on the viewport but focus and keys on the view itself, so
  // the links grid needs the filter on both.
  FUi->cxgvQVOccupantLinks->viewport()->installEventFilter(this);
  FUi->cxgvOccNotes->installEventFilter(this);
}

// Handles the double-clicks, focus and keys of the watched controls. The two double-clicks are
// consumed by returning true; focus and key events are acted on and then passed to the base, so
// the grids still receive them.
bool TQVNewOccupantRecordForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == FUi->edtOnlineMemorialPage && type == QEvent::MouseButtonDblClick) {
    // An event filter is no slot, so the guard is built and called on the spot to keep an
    // exception from passing through Qt's event delivery.
    zin::GuardedSlot([this] { edtOnlineMemorialPageDblClick(); })();
    return true;
  }
  if (watched == FUi->cxgvQVOccupantLinks->viewport() && type == QEvent::MouseButtonDblClick) {
    RemoveBlankLinkRows();
    return true;
  }
  if (watched == FUi->cxgvQVOccupantLinks && type == QEvent::FocusIn) OnLinksGridEnter();
  if (watched == FUi->cxgvQVOccupantLinks && type == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The helper sees the key before the grid does, together with the column the cursor is in; the
    // key then goes on to the grid as usual.
    FGridUtils->NewRowWhenAllBlank(key->key(), FUi->cxgvQVOccupantLinks->currentIndex().column());
  }
  if (watched == FUi->cxgvOccNotes && type == QEvent::FocusIn) OnNotesGridEnter();
  return zin::TQVSecondaryForm::eventFilter(watched, event);
}

void TQVNewOccupantRecordForm::OnLinksGridEnter() {
  // With the navigator on view the person can append rows, so only an empty grid is given a first
  // row. With the bar turned off in the user options, entering the grid is the way to get a new
  // one.
  if (FUi->navQVOccupantLinks->isVisible()) {
    if (FLinksModel->rowCount() == 0) FGridUtils->NewRowOnEnter(false);
  } else {
    FGridUtils->AddRowOnEnter();
  }
}

void TQVNewOccupantRecordForm::OnNotesGridEnter() { FQVNoteUtils->OnGridEnter(); }

// --- Loading ---------------------------------------------------------------

void TQVNewOccupantRecordForm::LoadNewOccOptions(const TNewOccOptions& options) {
  std::string first, suffix, last, title;
  // An id of 0 means no contact, and a lookup may also find none. Both leave the pointer null, and
  // the contact's part of the loading is skipped.
  TCEMContact* contact =
      options.ContactID_In != 0 ? TCEMContact::FindByPK(Store(), options.ContactID_In) : nullptr;
  // A name passed in wins over the contact's own: it is split into its four parts, and the contact
  // then supplies only the other details. With neither, the name fields stay empty.
  if (!rtl::Trim(options.NameToAdd).empty()) {
    TQVNameAddrParserExec::SplitFullName(options.NameToAdd, first, suffix, last, title);
  } else if (contact != nullptr) {
    last = Shown(contact->GetLastName());
    first = Shown(contact->GetFirstName());
    title = Shown(contact->GetTitle());
    suffix = Shown(contact->GetSuffix());
  }

  // Everything is emptied before anything is filled, so nothing from an earlier load remains. This
  // also clears a grave status set by SetupPanels, which therefore has to be called after this
  // method.
  ClearControls();
  FNotesModel->removeRows(0, FNotesModel->rowCount());
  FLinksModel->removeRows(0, FLinksModel->rowCount());
  FUi->edtOcclname->setText(Q(last));
  FUi->edtOccfname->setText(Q(first));
  FUi->edtOccTitle->setText(Q(title));
  FUi->edtSuffix->setText(Q(suffix));

  if (!rtl::Trim(options.RelationToOwner).empty()) {
    SetComboText(FUi->cbOccrelationtoowner, options.RelationToOwner);
  }
  if (const TCemPlotPKInfo* grave = options.CemPlotPkInfo) {
    FUi->cbCemeteryName->SetKeyValue(grave->CemeteryCode());
    // The level 2 list must already be that of the grave's cemetery, because SetComboText looks
    // the grave's level 2 up in it on the next line. A level missing from the list is shown as
    // plain text.
    cbCemeteryNameChange();
    SetComboText(FUi->cbLevel2, TCEMGraveUtils::UnPackCemLevel(grave->Level2()));
    FUi->edtLevel3->setText(Q(TCEMGraveUtils::UnPackCemLevel(grave->Level3())));
    FUi->edtLevel4->setText(Q(TCEMGraveUtils::UnPackCemLevel(grave->Level4())));
    FUi->edtLevel5->setText(Q(TCEMGraveUtils::UnPackCemLevel(grave->Level5())));
  }
  // Without a grave, or with one that gives no cemetery, the form starts on the primary cemetery.
  if (CemeteryCode().empty() && Store().Active()) {
    FUi->cbCemeteryName->SetKeyValue(TCEMSetup::PrimaryCemCode(Store()));
  }
  cbCemeteryNameChange();

  if (contact != nullptr) {
    // The contact's present mailing name and address become the occupant's former ones. Each text
    // passes through Shown, so a column holding "n/a" leaves its field empty.
    const std::pair<QLineEdit*, std::string> texts[] = {
        {FUi->edtOccmothersmaidenname, contact->GetMothersMaidenName()},
        {FUi->edtOccmothersmother, contact->GetMothersMother()},
        {FUi->edtOccmothersfather, contact->GetMothersFather()},
        {FUi->edtOccfathersname, contact->GetFathersName()},
        {FUi->edtOccfathersmother, contact->GetFathersMother()},
        {FUi->edtOccfathersfather, contact->GetFathersFather()},
        {FUi->edtOccspouse, contact->GetSpouse()},
        {FUi->edtOccformername, contact->GetMailingName()},
        {FUi->edtOccformernamesuffix, contact->GetSuffix()},
        {FUi->edtOccformeraddr1, contact->GetAddress1()},
        {FUi->edtOccformeraddr2, contact->GetAddress2()},
        {FUi->edtOccformercity, contact->GetCity()},
        {FUi->edtOccformerstate, contact->GetState()},
        {FUi->edtOccformerzipcode, ZipForDisplay(contact->GetZipcode())},
    };
    for (const auto& [edit, value] : texts) edit->setText(Q(Shown(value)));
    FUi->memOccchildren->setPlainText(Q(Shown(contact->GetChildren())));
    FUi->memOccsiblings->setPlainText(Q(Shown(contact->GetSiblings())));
    FUi->memRelatives->setPlainText(Q(Shown(contact->GetRelatives())));
    FUi->memGenealogyNotes->setPlainText(Q(Shown(contact->GetGenealogyNotes())));
    const rtl::TDateTime born = contact->GetBirthDate();
    // Both the blank date and 0 stand for an unknown date of birth and give empty text, not a
    // made-up day.
    const std::string born_text = born == BlankDate() || born == 0 ? "" : rtl::DateToStr(born);
    const bool estimated = YNFlag(contact->GetBirthDateEst(), YNLetters::kEither);
    // Both fields must get the date. OK copies one over the other depending on the page on view,
    // so filling a single field could let the empty one wipe it out.
    for (QLineEdit* date : {static_cast<QLineEdit*>(FUi->edtOccdobStr),
                            static_cast<QLineEdit*>(FUi->edttOccdobStr)}) {
      date->setText(Q(born_text));
    }
    UpdateDateEstBoxes();
    // The estimate ticks are set after the boxes have been matched to the new dates, and only when
    // there is a date: an estimated but blank date of birth leaves both unticked.
    FUi->ckbDateofBirthEst->setChecked(estimated && !born_text.empty());
    FUi->ckbbDateofBirthEst->setChecked(estimated && !born_text.empty());
  }
  // ClearControls unticked the veteran box from code, which sends no clicked signal, so the branch
  // and era combos are brought into line here.
  UpdateVeteranControls();
  UpdateDateEstBoxes();
  ColourRequiredLabels();
}

void TQVNewOccupantRecordForm::ClearControls() {
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    // The user fields' captions are labels, not entries.
    if (TQVUserFieldControls::IsCaptionEdit(edit)) continue;
    // A combo keeps a selected item besides its text, so the selection is dropped as well as the
    // text.
    if (auto* combo = qobject_cast<zin::TIncCombo*>(edit)) combo->SetItemIndex(-1);
    edit->clear();
  }
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->setChecked(false);
  for (QComboBox* box : findChildren<QComboBox*>()) {
    // An editable box can simply be emptied. A fixed list has no text of its own to clear and goes
    // back to its first item.
    if (box->isEditable()) {
      box->clearEditText();
    } else {
      box->setCurrentIndex(0);
    }
  }
  for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>()) memo->clear();
}

void TQVNewOccupantRecordForm::ColourRequiredLabels() {
  if (RequiredAlertRules().StoreOpen()) FQvSetColors->SetTheColors(this, true);
}

// Fits the form to what the caller allows. Hiding a panel also switches off its checks, since
// CheckLocationAndStatus skips the cemetery checks when pnlCemetery is hidden and the status and
// deed checks when pnlOther is.
void TQVNewOccupantRecordForm::SetupPanels(const TNewOccOptions& options) {
  FOtherPanelsShown = options.ShowOtherPanels_In;
  FUi->pnlOther->setHidden(!FOtherPanelsShown);
  FUi->pnlCemetery->setHidden(!FOtherPanelsShown);
  // A status of 0 means none was given, and the combo is then left as it is.
  if (FOtherPanelsShown && options.GraveStatus != 0) {
    FUi->cbGraveStatus->SetKeyValue(std::to_string(options.GraveStatus));
  }
  FUi->pnlWebSites->setHidden(false);
  FUi->edtDeedNbr->setHidden(!options.ShowDeedNbr_In);
  FUi->lblDeedNbr->setHidden(!options.ShowDeedNbr_In);
  for (QLineEdit* edit :
       {static_cast<QLineEdit*>(FUi->cbCemeteryName), static_cast<QLineEdit*>(FUi->cbLevel2),
        FUi->edtLevel3, FUi->edtLevel4, FUi->edtLevel5}) {
    // A read-only location also keeps FormCloseQuery from asking about dashes in the levels, which
    // the person could not change here anyway.
    edit->setReadOnly(!options.CanEditLocation_In);
  }
  for (QLineEdit* name : {FUi->edtOcclname, FUi->edtOccfname, FUi->edtOccTitle, FUi->edtSuffix}) {
    name->setReadOnly(!options.CanEditName_In);
  }
}

// Puts the cursor in the first field that still needs work: the last name if it can be typed, else
// the age when the location is fixed or hidden, else level 2 when a cemetery is already chosen,
// else the cemetery.
void TQVNewOccupantRecordForm::FormShow() {
  zin::TQVSecondaryForm::FormShow();
  QWidget* first = FUi->cbCemeteryName;
  if (!FUi->edtOcclname->isReadOnly()) {
    first = FUi->edtOcclname;
  } else if (FUi->cbCemeteryName->isReadOnly() || !FOtherPanelsShown) {
    first = FUi->edtAge;
  } else if (!CemeteryCode().empty()) {
    first = FUi->cbLevel2;
  }
  first->setFocus(Qt::OtherFocusReason);
}

// --- Handlers --------------------------------------------------------------

std::string TQVNewOccupantRecordForm::CemeteryCode() const {
  return rtl::Trim(SelectedKey(FUi->cbCemeteryName));
}

bool TQVNewOccupantRecordForm::LevelShown(int level) const {
  const QLabel* label = level == 4 ? FUi->lblLevel4 : level == 5 ? FUi->lblLevel5 : nullptr;
  // Levels other than 4 and 5 always count as shown. isHidden reads the label's own setting;
  // isVisible would also be false while the form or its tab is not on screen.
  return label == nullptr || !label->isHidden();
}

// Refits the level fields to the chosen cemetery, loading its level 2 list and taking the captions
// from its setup. It can safely run more than once in a row, as LoadNewOccOptions does.
void TQVNewOccupantRecordForm::cbCemeteryNameChange() {
  const std::string code = CemeteryCode();
  if (Store().Active()) ComboGraveLevels().Configure(FUi->cbLevel2, code, 2);
  // With no code, no open store or an unknown cemetery the setup is null, and each level name
  // below then comes out empty.
  const TCEMSetup* setup =
      code.empty() || !Store().Active() ? nullptr : TCEMSetup::FindByPK(Store(), code);
  auto name_of = [setup](std::string (TCustomCemcf::*get)() const) {
    return setup != nullptr ? rtl::Trim(Shown((setup->*get)())) : std::string();
  };
  const std::string level2 = name_of(&TCustomCemcf::GetLevel2name);
  const std::string level3 = name_of(&TCustomCemcf::GetLevel3name);
  // Levels 2 and 3 always stay on the form and fall back to a general caption. A level named
  // "Section" reads "Section:", an unnamed one "Level 2:".
  FUi->lblLevel2->setText(Q((level2.empty() ? std::string("Level 2") : level2) + ":"));
  FUi->lblLevel3->setText(Q((level3.empty() ? std::string("Level 3") : level3) + ":"));
  const std::pair<QLabel*, QLineEdit*> levels[] = {{FUi->lblLevel4, FUi->edtLevel4},
                                                   {FUi->lblLevel5, FUi->edtLevel5}};
  const std::string names[] = {name_of(&TCustomCemcf::GetLevel4name),
                               name_of(&TCustomCemcf::GetLevel5name)};
  for (int i = 0; i < 2; ++i) {
    // A cemetery uses levels 4 and 5 only if it names them; the label's hidden state is what
    // LevelShown reports.
    levels[i].first->setHidden(names[i].empty());
    levels[i].second->setHidden(names[i].empty());
    if (!names[i].empty()) levels[i].first->setText(Q(names[i] + ":"));
  }
}

void TQVNewOccupantRecordForm::UpdateVeteranControls() {
  const bool veteran = FUi->ckbVeteran->isChecked();
  // Service branch and era belong to veterans only, so unticking the box empties both before they
  // are locked. Ticking it again does not bring the old choices back.
  if (!veteran) {
    FUi->cbServicebranchcode->setText(QString());
    FUi->cbServicebranchcode->SetItemIndex(-1);
    FUi->cbOccera->setText(QString());
    FUi->cbOccera->SetItemIndex(-1);
  }
  FUi->cbServicebranchcode->setReadOnly(!veteran);
  FUi->cbOccera->setReadOnly(!veteran);
}

void TQVNewOccupantRecordForm::UpdateDateEstBoxes() {
  // Each date is paired with its estimate box. A new date field that has such a box needs a row
  // here, or the box will not follow the date.
  const std::pair<zin::TZINCalendarEdit*, zin::TTestZinCheckBoxv3*> pairs[] = {
      {FUi->edtOccDodStr, FUi->ckbDateofDeathEst},
      {FUi->edtOccdateofburialStr, FUi->ckbDateofBurialEst},
      {FUi->edtOccdobStr, FUi->ckbDateofBirthEst},
      {FUi->edttOccdobStr, FUi->ckbbDateofBirthEst},
      {FUi->edtCremationDateStr, FUi->ckbCreationDateIsEst},
      {FUi->edtUdd1, FUi->ckbUdd1estBool},
      {FUi->edtUdd2, FUi->ckbUdd2estBool},
      {FUi->edtUdd3, FUi->ckbUdd3estBool},
      {FUi->edtUdd4, FUi->ckbUdd4estBool},
      {FUi->edtUdd5, FUi->ckbUdd5estBool},
      {FUi->edtUdd6, FUi->ckbUdd6estBool},
      {FUi->edtUdd7, FUi->ckbUdd7estBool},
      {FUi->edtUdd8, FUi->ckbUdd8estBool},
  };
  for (const auto& [date, box] : pairs) zin::UpdateDateEstCheckBox(date, box, true);
}

void TQVNewOccupantRecordForm::CopyDateOfBirthFrom(int page) {
  // The page passed in is the one whose entry counts. Leaving Quick Entry copies edttOccdobStr
  // into edtOccdobStr, leaving Genealogy copies the other way, and other pages copy nothing.
  if (page == kQuickEntryPage) {
    FUi->edtOccdobStr->setText(FUi->edttOccdobStr->text());
    UpdateDateEstBoxes();
    // The tick is copied last, because the change of date has just updated the boxes.
    FUi->ckbDateofBirthEst->setChecked(FUi->ckbbDateofBirthEst->isChecked());
  } else if (page == kGenealogyPage) {
    FUi->edttOccdobStr->setText(FUi->edtOccdobStr->text());
    UpdateDateEstBoxes();
    FUi->ckbbDateofBirthEst->setChecked(FUi->ckbDateofBirthEst->isChecked());
  }
}

void TQVNewOccupantRecordForm::pgcOccInfoChanging(int leaving_page) {
  CopyDateOfBirthFrom(leaving_page);
}

void TQVNewOccupantRecordForm::NameExit() {
  std::string first = S(FUi->edtOccfname->text());
  std::string suffix = S(FUi->edtSuffix->text());
  std::string last = S(FUi->edtOcclname->text());
  std::string title = S(FUi->edtOccTitle->text());
  // All four parts are corrected together whichever field was left, as the parser changes them in
  // place. Writing them back with setText sends no editingFinished, so the handler does not call
  // itself.
  TQVNameAddrParserExec::CorrectNameCase(first, suffix, last, title);
  FUi->edtOccfname->setText(Q(first));
  FUi->edtSuffix->setText(Q(suffix));
  FUi->edtOcclname->setText(Q(last));
  FUi->edtOccTitle->setText(Q(title));
}

void TQVNewOccupantRecordForm::edtIntermentNumberStrPropertiesButtonClick() {
  const std::string number = NextIntermentNumber(Store(), CemeteryCode());
  // When no next number can be given, whatever was typed stays.
  if (!number.empty()) FUi->edtIntermentNumberStr->setText(Q(number));
}

void TQVNewOccupantRecordForm::edtOnlineMemorialPageDblClick() {
  const std::string page = rtl::Trim(S(FUi->edtOnlineMemorialPage->text()));
  if (!page.empty()) zin::OpenInBrowser(page);
}

void TQVNewOccupantRecordForm::RemoveBlankLinkRows() {
  // Rows are removed from the bottom up, because each removal moves the rows below it and a walk
  // downwards would skip some.
  for (int row = FLinksModel->rowCount() - 1; row >= 0; --row) {
    if (rtl::Trim(S(FLinksModel->index(row, kUrlCol).data().toString())).empty()) {
      FLinksModel->removeRow(row);
    }
  }
}

void TQVNewOccupantRecordForm::RemoveBlankNoteRows() {
  // An open cell editor is written to the model first. A note still being typed would otherwise
  // look blank and its row would be removed.
  FUi->cxgvOccNotes->PostEditor();
  for (int row = FNotesModel->rowCount() - 1; row >= 0; --row) {
    if (rtl::Trim(S(FNotesModel->index(row, kNoteCol).data(Qt::EditRole).toString())).empty()) {
      FNotesModel->removeRow(row);
    }
  }
}

// --- OK --------------------------------------------------------------------

void TQVNewOccupantRecordForm::CheckLinkRow(int row) const {
  if (row < 0 || row >= FLinksModel->rowCount()) return;
  const std::string url = rtl::Trim(S(FLinksModel->index(row, kUrlCol).data().toString()));
  const std::string caption = rtl::Trim(S(FLinksModel->index(row, kCaptionCol).data().toString()));
  // A row left entirely blank is dropped at OK, not refused.
  if (url.empty() && caption.empty()) return;
  if (url.empty() || caption.empty()) {
    // The cursor goes to the missing half before the refusal: a row with only a caption puts it in
    // the URL column, one with only a URL in the caption column.
    FUi->cxgvQVOccupantLinks->setCurrentIndex(
        FLinksModel->index(row, url.empty() ? kUrlCol : kCaptionCol));
    throw rtl::Exception(kLinkRowIncomplete);
  }
}

void TQVNewOccupantRecordForm::CheckLinkRow() const {
  // Every row is checked, not only the focused one: a half-filled row
  // elsewhere would otherwise be dropped or kept without its URL or caption.
  for (int row = 0; row < FLinksModel->rowCount(); ++row) CheckLinkRow(row);
}

void TQVNewOccupantRecordForm::CheckDeedNbrUnique() const {
  // The deed number is optional, so a blank one passes without a lookup.
  const std::string typed = rtl::Trim(S(FUi->edtDeedNbr->text()));
  if (typed.empty()) return;
  // The typed number becomes the new deed's certificate number, so it must
  // not be the certificate number of another deed of the cemetery, in the
  // packed form deeds keep.
  if (TCEMded::FindByCodeCertificateNbr(Store(), CemeteryCode(), typed) != nullptr) {
    throw rtl::Exception(kDeedNbrNotUnique);
  }
}

void TQVNewOccupantRecordForm::CheckLocationAndStatus() {
  // The link rows are checked first and whatever panels are shown, since the web sites panel is
  // always there.
  CheckLinkRow();
  if (!FUi->pnlCemetery->isHidden()) {
    if (CemeteryCode().empty()) throw rtl::Exception(kNoCemetery);
    std::string address;
    for (const QLineEdit* level : {static_cast<const QLineEdit*>(FUi->cbLevel2),
                                   static_cast<const QLineEdit*>(FUi->edtLevel3),
                                   static_cast<const QLineEdit*>(FUi->edtLevel4),
                                   static_cast<const QLineEdit*>(FUi->edtLevel5)}) {
      // Joining the levels tests them all at once: a single filled level is enough for an address,
      // and only four blank ones are refused.
      address += S(level->text());
    }
    if (rtl::Trim(address).empty()) throw rtl::Exception(kNoGraveAddress);
  }
  if (!FUi->pnlOther->isHidden()) {
    // A key of 0 means that no status is chosen. The deed number below is checked only when both
    // its panel and its own field are shown.
    if (KeyOf(FUi->cbGraveStatus) == 0) throw rtl::Exception(kNoStatus);
    if (!FUi->edtDeedNbr->isHidden()) CheckDeedNbrUnique();
  }
}

bool TQVNewOccupantRecordForm::ValidateRequiredAndAlerts() {
  TQVRequiredAlertValidate& check = *FQVRequiredAlertValidate;
  // The validator lives as long as the form, so the messages of an earlier OK are cleared;
  // otherwise corrected errors would be reported again.
  check.Errors().Clear();
  check.Alerts().Clear();
  // The row is checked in a list of its own and never joins the store's
  // caches: a key of -1/-1 may belong to a real new occupant there, and
  // removing "the temporary row" by key would take that one instead.
  TCemocc scratch(nullptr, TCEMoc::StaticClassInfo());
  auto* occupant = zin::ItemAs<TCEMoc>(scratch.Add());
  FillOccupant(*occupant);
  check.CheckForRequiredProperties(3, *occupant);
  const bool has_errors = check.Errors().Count() > 0;
  bool has_alerts = false;
  // Alerts are looked for only once no required field is missing, so the person is not asked to
  // accept warnings on a record that would be refused anyway.
  if (!has_errors) {
    check.CheckForAlerts(3, *occupant);
    has_alerts = check.Alerts().Count() > 0;
  }
  if (has_errors) {
    // The page with the fault is opened before the throw, so it is already on view when the errors
    // are reported.
    ShowViewPage(check.ViewToFocusTo());
    throw zin::EZinSimpleOrDetailException("", check.Errors());
  }
  // Errors refuse, but alerts only ask: answering No returns to the page concerned, and any other
  // answer goes on.
  if (has_alerts && zin::ShowAlertDialog(check.Alerts()) == zin::mrNo) {
    ShowViewPage(check.ViewToFocusTo());
    return false;
  }
  return true;
}

void TQVNewOccupantRecordForm::ShowViewPage(int view) {
  // View 1 is page 0 and view 2 is page 1, while view 4 uses the page constant. A number outside 1
  // to 4 leaves the current page on view.
  if (view >= 1 && view <= 3) FUi->pgcOccInfo->setCurrentIndex(view - 1);
  if (view == 4) FUi->pgcOccInfo->setCurrentIndex(kUserFieldsPage);
}

void TQVNewOccupantRecordForm::btnOKClick() {
  // Taking the focus closes an open grid editor, which writes its text first.
  FUi->btnOK->setFocus(Qt::OtherFocusReason);
  // No page change has happened yet, so the date of birth typed on the page on view is copied to
  // its twin now, before any check reads the controls.
  CopyDateOfBirthFrom(FUi->pgcOccInfo->currentIndex());
  CheckLocationAndStatus();
  if (!ValidateRequiredAndAlerts()) return;
  if (!AskAboutUnlikelyEntries()) return;
  // The dialog closes with mrOk only from here, after every check has passed. The earlier steps
  // stop it by throwing or by returning false.
  if (FormCloseQuery()) SetModalResult(zin::mrOk);
}

bool TQVNewOccupantRecordForm::AskAboutUnlikelyEntries() {
  // A fresh scratch row is filled again from the controls, as the one used for the required fields
  // ended with that check.
  TCemocc scratch(nullptr, TCEMoc::StaticClassInfo());
  auto* occupant = zin::ItemAs<TCEMoc>(scratch.Add());
  FillOccupant(*occupant);
  for (const std::string& question : NewOccupantQuestions(Store(), *occupant)) {
    // The questions come one at a time, and each needs a Yes. Any other result drops the remaining
    // ones and returns to Quick Entry.
    if (zin::ShowMessageDialog(question, zin::TMsgDlgType::mtWarning,
                               {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) != zin::mrYes) {
      FUi->pgcOccInfo->setCurrentIndex(kQuickEntryPage);
      return false;
    }
  }
  return true;
}

bool TQVNewOccupantRecordForm::FormCloseQuery() {
  // Blank notes go first, so that an unused row is not refused by CanSave in the loop below.
  RemoveBlankNoteRows();
  for (int row = 0; row < FNotesModel->rowCount(); ++row) {
    if (!FQVNoteUtils->CanSave(row)) {
      // The first note that cannot be saved is brought into view by opening its tab and moving to
      // its row, and OK stops there.
      FUi->pgcOccInfo->setCurrentWidget(FUi->tabNotes);
      FUi->cxgvOccNotes->setCurrentIndex(FNotesModel->index(row, kNoteCol));
      return false;
    }
  }
  if (rtl::Trim(S(FUi->edtOcclname->text())).empty()) {
    zin::ShowWarningDialog(kNoLastName);
    FUi->pgcOccInfo->setCurrentIndex(kQuickEntryPage);
    FUi->edtOcclname->setFocus();
    return false;
  }
  // Dashes in the levels are questioned only when the location can be edited, and anything but Yes
  // keeps the form open.
  if (!FUi->cbLevel2->isReadOnly() && FUi->cbLevel2->isEnabled() &&
      TCEMGraveUtils::GraveLevelsHaveDash(S(FUi->cbLevel2->text()), S(FUi->edtLevel3->text()),
                                          S(FUi->edtLevel4->text()), S(FUi->edtLevel5->text()))) {
    return zin::ShowOptionalMessageDialog(kGraveDashQuestion, zin::TMsgDlgType::mtConfirmation,
                                          {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}, 0,
                                          zin::mrYes, kGraveDashKey) == zin::mrYes;
  }
  return true;
}

}  // namespace cem
