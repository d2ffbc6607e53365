/*
 * Lets the user choose cemeteries and a begin and end grave address, and turns the choice into SQL
 * or saved filter lines. LoadCems fills the visible list and two string lists row for row, so one
 * row number serves all three. A click goes through rbCemClick or lbCemClick to RefreshLevels,
 * which relabels the address boxes for the chosen cemetery. The boxes are enabled only while
 * exactly one cemetery is chosen. The store must be set before LoadCems or RefreshLevels runs,
 * since Store raises without one.
 */
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"

#include <QEvent>
#include <QListWidget>
#include <QRadioButton>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/search/FilterSqlText.h"
#include "cem/ui/filters/QVFilterFormParts.h"
#include "cem/ui/lookup/QVComboGraveLevels.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui_QVCemeteryRangeFilterFrame.h"

namespace cem {

namespace {

// In the order of LevelBoxes, as saving and restoring pair key and box by index. Changing a key
// leaves the values saved under the old one unread.
const char* const kLevelKeys[8] = {"BEGINLEVEL2", "BEGINLEVEL3", "BEGINLEVEL4", "BEGINLEVEL5",
                                   "ENDLEVEL2",   "ENDLEVEL3",   "ENDLEVEL4",   "ENDLEVEL5"};

}  // namespace

TQVCemeteryRangeFilterFrame::TQVCemeteryRangeFilterFrame(QWidget* parent)
    : zin::TZINFrame(parent), FUi(std::make_unique<Ui::QVCemeteryRangeFilterFrame>()) {
  FUi->setupUi(this);
  const auto boxes = LevelBoxes();
  const QLabel* labels[8] = {FUi->lblBeginLabel2, FUi->lblBeginLabel3, FUi->lblBeginLabel4,
                             FUi->lblBeginLabel5, FUi->lblEndLabel2,   FUi->lblEndLabel3,
                             FUi->lblEndLabel4,   FUi->lblEndLabel5};
  const int size = zin::GlobalZinDaoDomains().GetDomainSize("TQvPlotLevelDomain");
  for (int i = 0; i < 8; ++i) {
    // The designed captions are kept before RefreshLevels overwrites them with a cemetery's own
    // level names.
    FOrigLevelNames[i] = labels[i]->text().toStdString();
    // A size of zero or less sets no limit, so the box keeps the one it has.
    if (size > 0) boxes[i]->setMaxLength(size);
  }
  // An end box entered empty takes the begin box's text; every box entered
  // selects its text.
  const EndFieldCopy how{.enabled_and_empty_only = true};
  for (int i = 0; i < 4; ++i) CopyBeginIntoEmptyEnd(this, boxes[i], boxes[4 + i], how);
  for (int i = 0; i < 4; ++i) CopyBeginIntoEmptyEnd(this, boxes[i], boxes[i], how);
  // Qt emits clicked for the user's clicks but not for setChecked, so code that checks a button
  // has to call rbCemClick itself.
  connect(FUi->rbAllCem, &QRadioButton::clicked, this, [this] { rbCemClick(FUi->rbAllCem); });
  connect(FUi->rbSelectedCem, &QRadioButton::clicked, this,
          [this] { rbCemClick(FUi->rbSelectedCem); });
  connect(FUi->lbCem, &QListWidget::itemClicked, this, [this] { lbCemClick(); });
}

TQVCemeteryRangeFilterFrame::~TQVCemeteryRangeFilterFrame() = default;

QListWidget* TQVCemeteryRangeFilterFrame::CemList() const { return FUi->lbCem; }

// The order is a contract: 0 to 3 are begin levels 2 to 5 and 4 to 7 the end levels, so the end
// partner of box i is box 4 + i.
std::array<QLineEdit*, 8> TQVCemeteryRangeFilterFrame::LevelBoxes() const {
  return {FUi->cbBeginLevel2, FUi->edtBeginLevel3, FUi->edtBeginLevel4, FUi->edtBeginLevel5,
          FUi->cbEndLevel2,   FUi->edtEndLevel3,   FUi->edtEndLevel4,   FUi->edtEndLevel5};
}

void TQVCemeteryRangeFilterFrame::SetLevelFieldName(int level, std::string value) {
  // Level 2 is stored at index 0 and level 5 at index 3; other levels are ignored.
  if (level >= 2 && level <= 5) FLevelFieldNames[level - 2] = std::move(value);
}

// When one cemetery at most is allowed, no selection answers -1 instead of 0. Test for exactly 1,
// which means a single choice in both modes.
int TQVCemeteryRangeFilterFrame::NbrofCems() const {
  const int selected = static_cast<int>(FUi->lbCem->selectedItems().size());
  if (FAllowOneCemOnly) return selected > 0 ? 1 : -1;
  return selected;
}

int TQVCemeteryRangeFilterFrame::SingleSelectedIndex() const {
  const QList<QListWidgetItem*> selected = FUi->lbCem->selectedItems();
  return selected.size() == 1 ? FUi->lbCem->row(selected.front()) : -1;
}

std::vector<std::string> TQVCemeteryRangeFilterFrame::SelectedKeys(
    const rtl::TStringList& keys) const {
  std::vector<std::string> result;
  // List rows and keys are parallel; the double bound keeps the loop inside the shorter of the
  // two.
  for (int row = 0; row < FUi->lbCem->count() && row < keys.Count(); ++row)
    if (FUi->lbCem->item(row)->isSelected()) result.push_back(keys[row]);
  return result;
}

std::string TQVCemeteryRangeFilterFrame::CemCode() const {
  const int row = SingleSelectedIndex();
  // The row is tested as well as the count, because -1 must never index the parallel list.
  return NbrofCems() == 1 && row >= 0 ? shCemCodes[row] : std::string();
}

std::string TQVCemeteryRangeFilterFrame::CemName() const {
  const int row = SingleSelectedIndex();
  return NbrofCems() == 1 && row >= 0 ? FUi->lbCem->item(row)->text().toStdString() : std::string();
}

std::string TQVCemeteryRangeFilterFrame::Level1Name() const {
  const int row = SingleSelectedIndex();
  return NbrofCems() == 1 && row >= 0 ? shCemLevels[row] : std::string();
}

// Joins the filled begin boxes with hyphens and skips blank ones: "A", "", "12", "" gives "A-12",
// which no longer shows which level was left out. The answer is empty unless one cemetery with a
// level 1 name is chosen.
std::string TQVCemeteryRangeFilterFrame::BeginLocation() const {
  if (rtl::Trim(Level1Name()).empty()) return {};
  std::string result;
  const auto boxes = LevelBoxes();
  for (int i = 0; i < 4; ++i) {
    const std::string text = boxes[i]->text().toStdString();
    if (rtl::Trim(text).empty()) continue;
    if (!result.empty()) result += "-";
    result += text;
  }
  return result;
}

std::string TQVCemeteryRangeFilterFrame::EndLocation() const {
  if (rtl::Trim(Level1Name()).empty()) return {};
  std::string result;
  const auto boxes = LevelBoxes();
  for (int i = 4; i < 8; ++i) {
    const std::string text = boxes[i]->text().toStdString();
    if (rtl::Trim(text).empty()) continue;
    if (!result.empty()) result += "-";
    result += text;
  }
  return result;
}

bool TQVCemeteryRangeFilterFrame::GraveAddressEntered() const {
  for (const QLineEdit* box : LevelBoxes())
    if (!rtl::Trim(box->text().toStdString()).empty()) return true;
  return false;
}

TStorage& TQVCemeteryRangeFilterFrame::Store() const {
  ZIN_ASSERT(FStore != nullptr, "The cemetery range was given no cemetery data store");
  return *FStore;
}

// Reloads the cemeteries and brings the selection, captions and boxes in line with them. With a
// closed store the lists stay empty, but the steps after the loop still run. Anything that skips a
// row must skip it in all three lists.
void TQVCemeteryRangeFilterFrame::LoadCems() {
  FPrimaryCemIndex = -1;
  FUi->lbCem->clear();
  shCemCodes.Clear();
  shCemLevels.Clear();
  TStorage& store = Store();
  const bool open = store.GetActive();
  if (open) {
    TCemcf* rows = TCemcf_ByCreateFirstPage(store, kAllRows, "", "Name");
    for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
      const TCustomCemcf& row = *rows->GetItem(i);
      if (FActiveOnly && !YNFlag(row.GetIsactive(), YNLetters::kUpper)) continue;
      // The count before addItem is the row this cemetery will take. The loop counter would not
      // do: with one inactive row skipped, the row read at i = 3 lands in list row 2. If several
      // are marked primary, the last one wins.
      if (YNFlag(row.GetIsprimarycemetery(), YNLetters::kUpper))
        FPrimaryCemIndex = FUi->lbCem->count();
      FUi->lbCem->addItem(QString::fromStdString(row.GetName()));
      shCemCodes.Add(row.GetCode());
      shCemLevels.Add(row.GetLevel1name());
    }
  }
  RefreshLevels();
  actUpdateUIExecute();
  rbCemClick(FUi->rbSelectedCem);
  DefaultToPrimaryStep();
  actUpdateUIExecute();
}

// Starts from the designed captions with all boxes visible, then applies the setup of the single
// chosen cemetery. With none or several chosen the defaults stay and the level 2 drop-down buttons
// are not displayed. Call it after every change of selection, as it reads the selection only once,
// at the start.
void TQVCemeteryRangeFilterFrame::RefreshLevels() {
  const int index = SingleSelectedIndex();
  {
    zin::ScreenLock lock;
    QLabel* labels[8] = {FUi->lblBeginLabel2, FUi->lblBeginLabel3, FUi->lblBeginLabel4,
                         FUi->lblBeginLabel5, FUi->lblEndLabel2,   FUi->lblEndLabel3,
                         FUi->lblEndLabel4,   FUi->lblEndLabel5};
    // Reset first, or the captions and hidden boxes of the cemetery chosen before would remain.
    for (int i = 0; i < 8; ++i) labels[i]->setText(QString::fromStdString(FOrigLevelNames[i]));
    for (QWidget* box :
         {FUi->edtBeginLevel4, FUi->edtBeginLevel5, FUi->edtEndLevel4, FUi->edtEndLevel5})
      box->setVisible(true);
    TStorage& store = Store();
    const bool open = store.GetActive();
    const std::string code = index >= 0 ? shCemCodes[index] : std::string();
    if (open) {
      ComboGraveLevels().Configure(FUi->cbBeginLevel2, code, 2);
      // The end box is set up from the begin box, so the begin box must be configured first.
      ComboGraveLevels().ConfigureFrom(FUi->cbBeginLevel2, FUi->cbEndLevel2);
    }
    const auto display = index >= 0 ? zin::TButtonDisplay::bdAlways : zin::TButtonDisplay::bdNever;
    FUi->cbBeginLevel2->SetButtonDisplay(display);
    FUi->cbEndLevel2->SetButtonDisplay(display);
    if (index >= 0 && open) {
      if (const TCustomCemcf* setup = TCustomCemcf_ByPK(store, code)) {
        const std::string names[4] = {setup->GetLevel2name(), setup->GetLevel3name(),
                                      setup->GetLevel4name(), setup->GetLevel5name()};
        for (int i = 0; i < 4; ++i) {
          labels[i]->setText(QString::fromStdString(names[i]));
          labels[4 + i]->setText(QString::fromStdString(names[i]));
        }
        // A blank level name means the cemetery does not use that level. With names "Section",
        // "Lot", "", "Grave" only the level 4 boxes are hidden.
        if (rtl::Trim(names[2]).empty()) {
          FUi->edtBeginLevel4->setVisible(false);
          FUi->edtEndLevel4->setVisible(false);
        }
        if (rtl::Trim(names[3]).empty()) {
          FUi->edtBeginLevel5->setVisible(false);
          FUi->edtEndLevel5->setVisible(false);
        }
      }
    }
  }
  actUpdateUIExecute();
}

// An address only makes sense within one cemetery, so the boxes are emptied as well as disabled
// otherwise. Text put in them while the selection is not single is lost at the next call.
void TQVCemeteryRangeFilterFrame::actUpdateUIExecute() {
  const bool one = NbrofCems() == 1;
  for (QLineEdit* box : LevelBoxes()) {
    box->setEnabled(one);
    if (!one) box->clear();
  }
}

void TQVCemeteryRangeFilterFrame::SelectRow(int row) {
  if (row < 0 || row >= FUi->lbCem->count()) return;
  FUi->lbCem->item(row)->setSelected(true);
  // NoUpdate moves the current row without touching the selection made above.
  FUi->lbCem->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

void TQVCemeteryRangeFilterFrame::CemeteryChanged() {
  if (FOnCemeteryChanged) FOnCemeteryChanged(this);
}

// Works from the state of the radio buttons, not from the sender, so it can be called with any
// button or null. The selection is cleared unless a filter is being restored.
void TQVCemeteryRangeFilterFrame::rbCemClick(QObject* /*sender*/) {
  FUi->lbCem->setEnabled(FUi->rbSelectedCem->isChecked());
  if (!FRestoringFilter) zin::ClearListBoxSelection(FUi->lbCem);
  RefreshLevels();
  if (FUi->rbSelectedCem->isChecked() && FDefaultToPrimaryOnSelect && FPrimaryCemIndex >= 0) {
    // The first refresh saw the cleared selection, so captions and boxes need a second one once
    // the primary row is selected.
    SelectRow(FPrimaryCemIndex);
    RefreshLevels();
  }
  CemeteryChanged();
}

void TQVCemeteryRangeFilterFrame::lbCemClick() {
  RefreshLevels();
  CemeteryChanged();
}

// Selects the primary cemetery when that default is on. Without a primary row it stops after
// resetting the selection and leaves the radio buttons as they are.
void TQVCemeteryRangeFilterFrame::DefaultToPrimaryStep() {
  if (!FDefaultToPrimary) return;
  rbCemClick(FUi->rbAllCem);
  if (FPrimaryCemIndex == -1) return;
  if (!FUi->rbSelectedCem->isChecked()) {
    FUi->rbSelectedCem->setChecked(true);
    rbCemClick(FUi->rbSelectedCem);
  }
  rbCemClick(FUi->rbSelectedCem);
  // Selected after the click handler, because the handler clears the selection.
  SelectRow(FPrimaryCemIndex);
  RefreshLevels();
}

void TQVCemeteryRangeFilterFrame::SetInitialStates() {
  if (!FUi->rbAllCem->isChecked()) {
    FUi->rbAllCem->setChecked(true);
    rbCemClick(FUi->rbAllCem);
  }
  // Run even if the button was already checked, so that an old selection is cleared in that case
  // too.
  rbCemClick(nullptr);
  DefaultToPrimaryStep();
  actUpdateUIExecute();
}

void TQVCemeteryRangeFilterFrame::SetAllowOneCemOnly(bool value) {
  FAllowOneCemOnly = value;
  FDefaultToPrimary = false;
  FDefaultToPrimaryOnSelect = false;
  FUi->lbCem->setSelectionMode(QAbstractItemView::SingleSelection);
  FUi->rbAllCem->setVisible(false);
  FUi->rbSelectedCem->setVisible(false);
  if (!FUi->rbSelectedCem->isChecked()) {
    FUi->rbSelectedCem->setChecked(true);
    rbCemClick(FUi->rbSelectedCem);
  }
  FUi->lbCem->clearSelection();
  // With a single cemetery there is nothing to choose, so it is selected at once.
  if (FUi->lbCem->count() == 1) SelectRow(0);
  RefreshLevels();
}

// Filters by cemetery code, using the column names set on this frame. do_join is handed on to
// CemeteryRangeSQL for the caller's use.
void TQVCemeteryRangeFilterFrame::GetSQL(const std::string& table_alias, std::string& result,
                                         bool& do_join) const {
  CemeteryRangeChoice choice;
  choice.keys = SelectedKeys(shCemCodes);
  const auto boxes = LevelBoxes();
  for (int i = 0; i < 4; ++i) {
    choice.begin_levels[i] = boxes[i]->text().toStdString();
    choice.end_levels[i] = boxes[4 + i]->text().toStdString();
  }
  result = CemeteryRangeSQL(choice, table_alias, {FCemCodeFieldName, FLevelFieldNames}, do_join);
}

// Filters by level 1 name instead of code, against the fixed columns Level1 to Level5. This form
// has no way to report the join flag, so it is dropped.
void TQVCemeteryRangeFilterFrame::GetSQL(const std::string& table_alias,
                                         std::string& result) const {
  CemeteryRangeChoice choice;
  choice.keys = SelectedKeys(shCemLevels);
  const auto boxes = LevelBoxes();
  for (int i = 0; i < 4; ++i) {
    choice.begin_levels[i] = boxes[i]->text().toStdString();
    choice.end_levels[i] = boxes[4 + i]->text().toStdString();
  }
  bool do_join = false;
  result = CemeteryRangeSQL(choice, table_alias,
                            {"Level1", {"Level2", "Level3", "Level4", "Level5"}}, do_join);
}

// Keys start with the object name, so several of these frames can share one list if their names
// differ. A frame named "Range" with codes A and B writes "RangeCEMCODES=A,B", then eight level
// lines, blank ones included.
void TQVCemeteryRangeFilterFrame::SaveUIToStringHolder(rtl::TStringList& lines) const {
  const std::string name = objectName().toStdString();
  std::string codes;
  for (const std::string& code : SelectedKeys(shCemCodes)) {
    if (!codes.empty()) codes += ",";
    codes += code;
  }
  lines.Add(name + "CEMCODES=" + codes);
  const auto boxes = LevelBoxes();
  for (int i = 0; i < 8; ++i)
    lines.Add(name + kLevelKeys[i] + "=" + boxes[i]->text().toStdString());
}

void TQVCemeteryRangeFilterFrame::SaveStringHoldertoUI(const rtl::TStringList& lines) {
  const std::string name = objectName().toStdString();
  const std::string value = lines.Values(name + "CEMCODES");
  rtl::TStringList codes;
  zin::SplitQuoted(value, ",", codes);
  bool chosen = false;
  for (int i = 0; i < codes.Count(); ++i) {
    const int row = shCemCodes.IndexOf(rtl::Trim(codes[i]));
    if (row < 0) continue;  // a cemetery deleted since the filter was saved
    // Done once, at the first code still known, because a later click call could clear the rows
    // already selected. If no code is known, the radio buttons stay as they are.
    if (!chosen) {
      FUi->rbSelectedCem->setChecked(true);
      rbCemClick(FUi->rbSelectedCem);
      chosen = true;
    }
    FUi->lbCem->item(row)->setSelected(true);
  }
  // Filled last, since the click handler above refreshes the boxes and may empty them.
  const auto boxes = LevelBoxes();
  for (int i = 0; i < 8; ++i)
    boxes[i]->setText(QString::fromStdString(lines.Values(name + kLevelKeys[i])));
}

}  // namespace cem
