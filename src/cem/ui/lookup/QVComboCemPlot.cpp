/*
 * Offers grave locations in combos and grid columns, choosing by the total number of graves
 * between a full list and a page read on demand. Grid configuration stores the column and contact,
 * fills the first rows and hooks the editor; opening the list or typing then reads again through
 * SetGridItems. The column's items, the stored grave levels and the live editor are refilled
 * together there. Leaving a cell can run ValidateGrave, which checks the text against the store.
 */
#include "cem/ui/lookup/QVComboCemPlot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include "cem/ddl/CEMTableNames.h"
#include "cem/ui/lookup/QVComboObservers.h"

#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboCemPlotSql.h"
#include "cem/ui/lookup/ComboBoxHooks.h"
#include "cem/ui/lookup/QVComboCemPlotList.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinGridComboColumn.h"

namespace cem {

namespace {

constexpr int kPageSize = 100;

// Packs the five levels in fixed order as the item key, so a grave is identified by its levels and
// not by its display text.
QStringList KeyOf(const TCemLevels& levels) {
  return {QString::fromStdString(levels.Level1), QString::fromStdString(levels.Level2),
          QString::fromStdString(levels.Level3), QString::fromStdString(levels.Level4),
          QString::fromStdString(levels.Level5)};
}

}  // namespace

TQVComboConfigureCemPlot::TQVComboConfigureCemPlot()
    : LookupComboConfigure(table_events::kCemplot) {}

void TQVComboConfigureCemPlot::LoadConfiguration() {
  zin::TZinComboConfigure::LoadConfiguration();
  SetRecordCount(CountGraves(Store()));
}

void TQVComboConfigureCemPlot::Configure(zin::TCustomIncCombo* combo) {
  zin::TZinComboConfigure::Configure(combo);
  auto* inc = dynamic_cast<zin::TIncCombo*>(combo);
  if (inc == nullptr) return;
  inc->SetAutoDropDown(zin::TAutoDropDown::adChanged);
  zin::TListBoxOptions& options = inc->DropDownOptions();
  options.Titles = false;
  options.TitleText.clear();
  options.ColWidths = "30";
  options.Width = 300;
  if (RecordCount() >= kThreshold) {
    // The filler keeps its own store, so it is given this one before it is installed; otherwise it
    // could search other data than was counted.
    ComboListCemPlot().SetStore(&Store());
    inc->SetZinComboList(&ComboListCemPlot());
    inc->SetSorted(false);
  } else {
    inc->SetZinComboList(nullptr);
    rtl::TStringList items;
    for (const TGraveListRow& row : ReadGraveList(Store(), "", 0, 0)) {
      items.Add(row.Location);
    }
    inc->ClearItems();
    inc->SetItems(items);
    // A location serves as its own key, so items and keys are the same list.
    inc->KeyValues() = items;
    inc->SetSorted(true);
    inc->SetStyle(zin::TComboStyle::csIncSearch);
    inc->SetCanBeBlank(true);
  }
  inc->SetZinComboAdd(nullptr);
  inc->SetZinComboValidate(nullptr);
}

void TQVComboConfigureCemPlot::Configure(zin::GridComboColumn* column, int contact_id) {
  if (column == nullptr) return;
  FGridColumn = column;
  FContactID = contact_id;
  // The graves are counted afresh before the threshold is tested, so the choice below follows the
  // current number.
  ResetRecordCount();
  LoadConfiguration();
  column->SetDropDownAutoWidth(false);
  column->SetDropDownWidth(230);
  column->SetDropDownSizeable(false);
  // The count covers all graves, not just the contact's: with 250 graves, a contact who has 3
  // still takes the paged path. With 80 graves the page size is 0, which reads without a limit.
  const bool paged = RecordCount() >= kThreshold;
  SetGridItems(ReadGraveList(Store(), "", paged ? kPageSize : 0, FContactID));
  column->SetDropDownListStyle(zin::TDropDownListStyle::lsEditList);
  // FValidate is looked at only now, so a later SetValidate takes effect at the next grid
  // configuration.
  if (FValidate) {
    column->SetOnValidate([this](std::string& display_value, std::string& error_text, bool& error) {
      ValidateGrave(display_value, error_text, error);
    });
  } else {
    column->SetOnValidate(nullptr);
  }
  column->SetImmediatePopup(true);
  column->SetOnInitEditor([this](QComboBox* editor) { InitEditor(editor); });
}

void TQVComboConfigureCemPlot::InitEditor(QComboBox* editor) {
  FEditor = editor;
  // Item i belongs to FGridLevels[i]; the double bound keeps the loop inside both when their
  // counts differ.
  for (int i = 0; i < editor->count() && i < static_cast<int>(FGridLevels.size()); ++i) {
    editor->setItemData(i, KeyOf(FGridLevels[i]), Qt::UserRole);
  }
  if (RecordCount() < kThreshold) {
    SetComboPopupHandler(editor, nullptr);
    return;
  }
  // Each opening starts again from the first page for the contact, dropping what earlier typing
  // had narrowed the list to.
  SetComboPopupHandler(editor, [this](QComboBox*) {
    SetGridItems(ReadGraveList(Store(), "", kPageSize, FContactID));
  });
  if (editor->lineEdit() != nullptr) {
    // With the editor as context object, Qt drops the connection when the editor is destroyed, so
    // the captured pointer is not used after that.
    QObject::connect(editor->lineEdit(), &QLineEdit::textEdited, editor,
                     zin::GuardedSlot([this, editor] { FillWhileTyping(editor); }));
  }
}

void TQVComboConfigureCemPlot::FillWhileTyping(QComboBox* editor) {
  const QLineEdit* edit = editor->lineEdit();
  const int position = edit->cursorPosition();
  // Text after the cursor is left out of the search: "A-12" with the cursor at 3 searches "A-1".
  // At position 0 or 1 the whole text is used.
  const std::string typed =
      (position > 1 ? edit->text().left(position) : edit->text()).toStdString();
  // Blank text leaves the present list as it is.
  if (rtl::Trim(typed).empty()) return;
  SetGridItems(ReadGraveList(Store(), typed, kPageSize, FContactID));
}

void TQVComboConfigureCemPlot::SetGridItems(const std::vector<TGraveListRow>& rows) {
  if (FGridColumn == nullptr) return;
  // Items and levels are cleared and filled in step, because InitEditor later pairs them by index.
  rtl::TStringList& items = FGridColumn->Items();
  items.Clear();
  FGridLevels.clear();
  for (const TGraveListRow& row : rows) {
    items.Add(row.Location);
    FGridLevels.push_back(row.Levels);
  }
  std::vector<std::pair<QString, QVariant>> entries;
  for (const TGraveListRow& row : rows) {
    entries.emplace_back(QString::fromStdString(row.Location), KeyOf(row.Levels));
  }
  // FEditor is a QPointer, so it yields null before an editor exists and after the last one is
  // destroyed.
  ReplaceComboItems(FEditor.data(), entries);
}

void TQVComboConfigureCemPlot::ValidateGrave(std::string& display_value, std::string& error_text,
                                             bool& error) const {
  error = false;
  // A blank cell passes, which lets the person clear the grave.
  if (rtl::Trim(display_value).empty()) return;
  const TCemLevels levels = TCEMGraveUtils::GetPackedCemLevels(display_value);
  const TCEMPlt* grave = TCEMPlt::FindByPK(Store(), levels.Level1, levels.Level2, levels.Level3,
                                           levels.Level4, levels.Level5);
  if (grave == nullptr) {
    error = true;
    error_text = "Please enter a valid grave from the drop down.";
    return;
  }
  // The accepted text is rebuilt from the levels of the grave found, so differently typed forms
  // end up alike. A refused text stays as typed.
  display_value = TCEMGraveUtils::GetUnPackedLocation(Store(), grave->GetLevel1(),
                                                      grave->GetLevel2(), grave->GetLevel3(),
                                                      grave->GetLevel4(), grave->GetLevel5());
}

TQVComboConfigureCemPlot& ComboCemPlot() {
  static TQVComboConfigureCemPlot configuration;
  return configuration;
}

namespace {
// Created with the program, as the lists registered after a log-in must be.
[[maybe_unused]] const bool kJoinedComboCemPlot =
    TQVComboObservers::Join("ComboCemPlot", &ComboCemPlot());
}  // namespace

}  // namespace cem
