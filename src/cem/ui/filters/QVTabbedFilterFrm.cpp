/*
 * Runs the common part of the tabbed filter dialogs: up to four sort levels, the print
 * destination, and named filters that can be saved, restored and deleted. Saving gathers the
 * controls into lines, lets the derived dialog add its own, encodes them as one text and stores
 * that under the form's class name. Restoring clears the dialog first, decodes the text and
 * applies it, with a flag that keeps the sort combos from reacting meanwhile. The list of filter
 * names is held in shFilter and copied to the combo, and both must change together. A sort level
 * can be chosen only when the level above it has a field.
 */
#include "cem/ui/filters/QVTabbedFilterFrm.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "cem/rules/CEMAppContext.h"
#include "cem/search/QVSavedFilters.h"
#include "cem/ui/base/CEMBusinessRollupFrm.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinSetControlColors.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui_QVTabbedFilterFrm.h"

namespace cem {

namespace {

using zin::TMsgDlgBtn;
using zin::TMsgDlgType;

// The older names of the sort lines, which filters saved by earlier
// versions of the dialogs still carry.
std::string LineOrOlder(const rtl::TStringList& lines, const std::string& name,
                        const std::string& older) {
  // The newer name wins. The older line is used only when the newer one is blank and the older is
  // not, for instance SORTBY1INCCOMBO when CBSORTBY1 is missing.
  std::string value = lines.Values(name);
  if (rtl::Trim(value).empty() && !rtl::Trim(lines.Values(older)).empty())
    value = lines.Values(older);
  return value;
}

// Climbs from the owner through its parents and takes the store of the nearest host that has a
// context; a host without one is passed over. The result is null when the climb ends without a
// find, or when there is no owner.
TStorage* HostStore(QWidget* owner) {
  for (QWidget* widget = owner; widget != nullptr; widget = widget->parentWidget()) {
    const auto* host = dynamic_cast<const ICEMTaskFormHost*>(widget);
    if (AppContext* context = host != nullptr ? host->Context() : nullptr) return &context->Store();
  }
  return nullptr;
}

}  // namespace

TQVTabbedFilterForm::TQVTabbedFilterForm(QWidget* parent, TStorage* store)
    : TQVReportFilterForm(parent),
      FUi(std::make_unique<Ui::QVTabbedFilterForm>()),
      FStore(store != nullptr ? store : HostStore(parent)) {
  // Saved filters are read and written through this store, so a dialog without one stops here. A
  // caller whose parents include no host must pass the store itself.
  ZIN_ASSERT(FStore != nullptr, "The filter dialog was given no cemetery data store");
  FUi->setupUi(this);
  FUi->Panel1->setStyleSheet(
      "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #87ceeb, stop:1 #000080);");
  FSetControls.SetSaveSpacesInListBox(true);
  shScreenContents.SetDuplicates(rtl::TDuplicates::dupIgnore);
  shFilter.SetDuplicates(rtl::TDuplicates::dupIgnore);

  connect(FUi->btnSaveFilter, &QPushButton::clicked, this, [this] { btnSaveFilterClick(); });
  connect(FUi->btnDeleteFilter, &QPushButton::clicked, this, [this] { btnDeleteFilterClick(); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(zin::mrCancel); });
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] {
    // A refusal leaves the dialog open; derived dialogs can add their own checks by overriding
    // CanCloseWithOk.
    if (CanCloseWithOk()) SetModalResult(zin::mrOk);
  });
  zin::TIncCombo* filter = FUi->cbFilter;
  filter->SetStyle(zin::TComboStyle::csIncSearchEdit);
  filter->SetAutoDropDown(zin::TAutoDropDown::adChanged);
  connect(filter, &zin::TsdiCustomEdit::Changed, this, [this] { FormUpdateUIActionExecute(); });
  connect(filter, &zin::TsdiCustomEdit::ClosedUp, this, [this] { cbFilterCloseUp(); });
  // Lets text stay in the combo that matches no listed filter, so that a new filter can be named
  // by typing.
  connect(filter, &zin::TCustomIncListBoxCombo::NewItemRequested, this,
          [](zin::TCustomIncListBoxCombo* sender) { sender->SetAcceptNewItem(true); });
  for (int level = 1; level <= 4; ++level)
    connect(SortCombo(level), &zin::TsdiCustomEdit::Changed, this,
            [this] { SortByIncComboChange(); });

  FormCreate();
  // This name is the key under which filters are listed, read, saved and deleted. A derived dialog
  // with its own filters must set its own name after this constructor has run, and before the list
  // is loaded.
  FClassNameofForm = "TQVTabbedFilterForm";
  zin::ControlColors().SetStandardColors(this);
  // During construction a virtual call does not reach an override in a derived class, so a derived
  // dialog has to load its own sort fields once its part exists.
  TQVTabbedFilterForm::LoadSortByFields();
}

TQVTabbedFilterForm::~TQVTabbedFilterForm() = default;

QTabWidget* TQVTabbedFilterForm::FilterPages() const { return FUi->pgcFilter; }
QWidget* TQVTabbedFilterForm::OrderPage() const { return FUi->tbsOrder; }

// Levels count from 1 to 4; a number other than 1, 2 or 3 gets the fourth combo.
zin::TIncCombo* TQVTabbedFilterForm::SortCombo(int level) const {
  switch (level) {
    case 1:
      return FUi->cbSortBy1;
    case 2:
      return FUi->cbSortBy2;
    case 3:
      return FUi->cbSortBy3;
    default:
      return FUi->cbSortBy4;
  }
}

// The button is found by its object name, so the form must keep the names rbDescending1 to
// rbDescending4. A button that is not found reads as ascending.
bool TQVTabbedFilterForm::Descending(int level) const {
  const auto* button = findChild<QRadioButton*>(QString("rbDescending%1").arg(level));
  return button != nullptr && button->isChecked();
}

// Inserts just before the sort page, so that page stays behind the filter pages and they keep the
// order in which they were added.
void TQVTabbedFilterForm::AddFilterPage(QWidget* page, const QString& title) {
  QTabWidget* pages = FilterPages();
  pages->insertTab(pages->indexOf(OrderPage()), page, title);
}

void TQVTabbedFilterForm::AdoptFilterPages(QTabWidget*& pages) {
  // Removing a page shifts the others down, so the next one is at index 0 each time. The title
  // must be read before removeTab, which drops the tab but does not delete the page.
  while (pages->count() > 0) {
    QWidget* page = pages->widget(0);
    const QString title = pages->tabText(0);
    pages->removeTab(0);
    AddFilterPage(page, title);
  }
  // The pointer is taken by reference so that the caller's copy is cleared too; the pages now live
  // in this dialog's own tab widget.
  pages = nullptr;
  FilterPages()->setCurrentIndex(0);
}

// Takes the larger of hint and current size in each direction and makes it the new minimum: a hint
// of 800 by 500 and a size of 700 by 600 give 800 by 600. The old minimum is lifted first so that
// it plays no part.
void TQVTabbedFilterForm::FitPages() {
  setMinimumSize(0, 0);
  resize(sizeHint().expandedTo(size()));
  setMinimumSize(size());
}

void TQVTabbedFilterForm::SetSectionTitle(const QString& title) {
  setWindowTitle(title);
  FUi->lblSection->setText(title);
}

void TQVTabbedFilterForm::SetShowToPrinter(bool value) {
  FShowToPrinter = value;
  FUi->pnlPrintTo->setVisible(value);
  // With the panel hidden the user could no longer change an earlier choice, so it goes back to
  // preview and PrintTo answers that.
  if (!value) FUi->rbToPreview->setChecked(true);
}

zin::TQVPrintReportTo TQVTabbedFilterForm::PrintTo() const {
  if (FUi->rbToPDF->isChecked()) return zin::TQVPrintReportTo::ptPDF;
  if (FUi->rbToPrinter->isChecked()) return zin::TQVPrintReportTo::ptPrinter;
  return zin::TQVPrintReportTo::ptPreview;
}

void TQVTabbedFilterForm::SetPrintTo(zin::TQVPrintReportTo value) {
  if (value == zin::TQVPrintReportTo::ptPDF) {
    FUi->rbToPDF->setChecked(true);
  } else if (value == zin::TQVPrintReportTo::ptPrinter) {
    FUi->rbToPrinter->setChecked(true);
  } else {
    FUi->rbToPreview->setChecked(true);
  }
}

int TQVTabbedFilterForm::GetFilterId(const std::string& name) {
  return SavedFilterId(Store(), FClassNameofForm, name);
}

// Looks for the text inside each item, with case respected: "Oak" is found in a list that holds
// "Oak Hill". An empty text is ruled out first, because it would be found in every item.
bool TQVTabbedFilterForm::ComboHasItem(const zin::TCustomIncListBoxCombo* combo,
                                       const std::string& text) {
  if (combo == nullptr || text.empty()) return false;
  for (int i = 0; i < combo->Items().Count(); ++i)
    if (combo->Items()[i].find(text) != std::string::npos) return true;
  return false;
}

void TQVTabbedFilterForm::FormStartupActionExecute() {
  TQVReportFilterForm::FormStartupActionExecute();
  FUi->btnOK->setDefault(true);
  SortCombo(1)->SetItemIndex(FDefaultSortBy1Index);
  // A negative index means that the dialog has no default second sort field.
  if (FDefaultSortBy2Index < 0) {
    SelectNone(2);
  } else {
    SortCombo(2)->SetItemIndex(FDefaultSortBy2Index);
  }
  SelectNone(3);
  SelectNone(4);
}

// Sets the text as well as the index, because the tests for an unused level compare the text of
// the combo.
void TQVTabbedFilterForm::SelectNone(int level) {
  zin::TIncCombo* combo = SortCombo(level);
  combo->SetItemIndex(combo->IndexOf(kSortNone));
  combo->setText(kSortNone);
}

void TQVTabbedFilterForm::FormUpdateUIActionExecute() {
  const auto is_none = [this](int level) { return SortCombo(level)->text() == kSortNone; };
  const auto enable_level = [this](int level, bool combo, bool buttons) {
    SortCombo(level)->setEnabled(combo);
    findChild<QWidget*>(QString("rbAscending%1").arg(level))->setEnabled(buttons);
    findChild<QWidget*>(QString("rbDescending%1").arg(level))->setEnabled(buttons);
  };
  FUi->btnOK->setEnabled(!rtl::Trim(SortCombo(1)->text().toStdString()).empty());
  // Each combo is enabled first and then disabled again if the level above it is unused, so the
  // enabling must come before that test. With a field at level 1 and none at 2, 3 and 4, combo 2
  // is open, combos 3 and 4 are closed, and the direction buttons of all three are disabled.
  enable_level(4, true, !is_none(4));
  enable_level(3, true, !is_none(3));
  if (is_none(3)) SortCombo(4)->setEnabled(false);
  enable_level(2, true, !is_none(2));
  if (is_none(2)) SortCombo(3)->setEnabled(false);
  if (is_none(1)) SortCombo(2)->setEnabled(false);
  FUi->btnDeleteFilter->setEnabled(
      ComboHasItem(FUi->cbFilter, FUi->cbFilter->text().toStdString()));
}

void TQVTabbedFilterForm::SortByIncComboChange() {
  // A restore fills the combos one after another. Without this exit a level 3 already filled would
  // be emptied while level 2 still reads as none.
  if (FRestoringFilter) return;
  // The order makes the clearing run downwards: none at level 2 empties level 3, and the next line
  // then sees that and empties level 4.
  if (SortCombo(2)->text() == kSortNone) SelectNone(3);
  if (SortCombo(3)->text() == kSortNone) SelectNone(4);
  FormUpdateUIActionExecute();
}

// Leaves each combo with just the none entry, which SelectNone later looks up by its text. An
// override that fills in sort fields has to keep that entry.
void TQVTabbedFilterForm::LoadSortByFields() {
  for (int level = 1; level <= 4; ++level) {
    zin::TIncCombo* combo = SortCombo(level);
    combo->Clear();
    combo->AddItemValuePair(kSortNone, kSortNone);
  }
}

void TQVTabbedFilterForm::LoadFilterList() {
  shFilter.Clear();
  for (const std::string& name : SavedFilterNames(Store(), FClassNameofForm)) shFilter.Add(name);
  FUi->cbFilter->SetItems(shFilter);
}

void TQVTabbedFilterForm::GetFilterText(const std::string& name, std::string& text) {
  text = SavedFilterText(Store(), FClassNameofForm, name);
}

void TQVTabbedFilterForm::GetScreenContentsText(std::string& text) {
  shScreenContents.Clear();
  FGetControls.GetScreenContents(shScreenContents, this);
  // Drops the line under the older name of the filter combo, which RestoreExtraValues would
  // otherwise fall back on when CBFILTER is blank.
  if (const int old = shScreenContents.IndexOfName("FILTERCOMBOBOX"); old >= 0)
    shScreenContents.Delete(old);
  // Comes after the control values, since the list was cleared at the start, and before the
  // encoding, so that the derived dialog's lines are saved too.
  AddDescriptionLines();
  text = zin::UrlEncodeList(shScreenContents);
}

void TQVTabbedFilterForm::cbFilterCloseUp() {
  zin::TIncCombo* filter = FUi->cbFilter;
  const int index = filter->ItemIndex();
  // Closing the list without a choice gives an empty name; no filter is then restored and the
  // entries stay.
  const std::string name = index >= 0 ? filter->ItemName(index) : std::string();
  if (name == kNewFilterName) {
    ClearFilter();
    filter->setText("");
  } else if (ComboHasItem(filter, name)) {
    RestoreFilter(name);
  }
  FormUpdateUIActionExecute();
}

void TQVTabbedFilterForm::RestoreFilter(const std::string& name) {
  std::string text;
  GetFilterText(name, text);
  // The text is fetched and tested before anything is cleared, so a name without a stored filter
  // leaves the entries as they were.
  if (rtl::LowerCase(text) == kNoFilterText) return;
  ClearFilter();
  zin::UrlDecodeList(text, shScreenContents);
  FRestoringFilter = true;
  try {
    ApplyScreenContents();
  } catch (...) {
    // The flag must fall on failure too, or SortByIncComboChange would ignore the user's changes
    // from then on.
    FRestoringFilter = false;
    throw;
  }
  FRestoringFilter = false;
  // Set last, because ClearFilter blanks it; if applying the lines throws, the name stays empty
  // and the half-filled dialog does not pass for the saved filter.
  FAppliedFilterName = name;
}

// Control values go in first. RestoreExtraValues follows, so that lines under older names and the
// sort levels have the last word.
void TQVTabbedFilterForm::ApplyScreenContents() {
  FSetControls.SetScreenContents(shScreenContents, this);
  RestoreExtraValues();
}

void TQVTabbedFilterForm::SetSortDirection(int level, bool descending_line,
                                           const std::string& value) {
  // A blank or false line does nothing; the line of the partner button does the work. With false
  // for ascending and true for descending, only the descending button is touched. If neither is
  // true, the ascending default set by ClearFilter remains.
  if (rtl::Trim(value).empty() || !zin::TrueFalseToBool(value)) return;
  const QString name = QString(descending_line ? "rbDescending%1" : "rbAscending%1").arg(level);
  findChild<QRadioButton*>(name)->setChecked(true);
}

void TQVTabbedFilterForm::RestoreExtraValues() {
  const rtl::TStringList& lines = shScreenContents;
  if (rtl::Trim(lines.Values("CBFILTER")).empty() &&
      !rtl::Trim(lines.Values("FILTERCOMBOBOX")).empty())
    FUi->cbFilter->setText(QString::fromStdString(lines.Values("FILTERCOMBOBOX")));
  for (int level = 1; level <= 4; ++level) {
    const std::string n = std::to_string(level);
    const std::string sort_by = LineOrOlder(lines, "CBSORTBY" + n, "SORTBY" + n + "INCCOMBO");
    if (!rtl::Trim(sort_by).empty()) {
      zin::TIncCombo* combo = SortCombo(level);
      combo->SetItemIndex(combo->IndexOf(sort_by));
      combo->setText(QString::fromStdString(sort_by));
    }
    SetSortDirection(level, false,
                     LineOrOlder(lines, "RBASCENDING" + n, "ASCENDING" + n + "RADIOBUTTON"));
    SetSortDirection(level, true,
                     LineOrOlder(lines, "RBDESCENDING" + n, "DESCENDING" + n + "RADIOBUTTON"));
  }
  // The change handler returned early throughout the restore, so the enabled states are brought up
  // to date here in one go.
  FormUpdateUIActionExecute();
}

bool TQVTabbedFilterForm::SaveFilter(const std::string& name) {
  bool saved = false;
  try {
    std::string text;
    GetScreenContentsText(text);
    saved = SaveFilterText(Store(), FClassNameofForm, name, text);
    // The name is noted only after a successful save, when the entries and the stored text agree.
    if (saved) FAppliedFilterName = name;
    if (saved)
      zin::ShowMessageDialog("Filter was successfully saved.", TMsgDlgType::mtInformation,
                             {TMsgDlgBtn::mbOK});
  } catch (...) {
    // The buttons are refreshed on failure as well, then the exception goes on to the caller.
    FormUpdateUIActionExecute();
    throw;
  }
  FormUpdateUIActionExecute();
  return saved;
}

void TQVTabbedFilterForm::btnSaveFilterClick() {
  zin::TIncCombo* filter = FUi->cbFilter;
  std::string name = rtl::Trim(filter->text().toStdString());
  // Asks for a name only when the combo is blank; cancelling that question ends the save with
  // nothing changed. The answer is trimmed below, so an answer of spaces alone ends in the
  // empty-name message.
  if (name.empty() &&
      !zin::InputQueryDialog("Save Filter", "Enter a Name for your New Filter", name))
    return;
  name = rtl::Trim(name);
  filter->setText(QString::fromStdString(name));
  bool saved = false;
  if (name == kNewFilterName) {
    zin::ShowMessageDialog(
        "You cannot save a filter with the name \"< New >.\"  Please enter a new one.",
        TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
  } else if (name.empty()) {
    zin::ShowMessageDialog("You have not specified a filter name, please enter one.",
                           TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
  } else if (const std::string problem = FilterNameLengthProblem(Store(), name); !problem.empty()) {
    zin::ShowMessageDialog(problem, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
  } else {
    saved = SaveFilter(name);
  }
  // Only a stored filter is offered for picking.
  if (saved && filter->Items().IndexOf(name) < 0) {
    shFilter.Add(name);
    filter->SetItems(shFilter);
    filter->setText(QString::fromStdString(name));
  }
  FormUpdateUIActionExecute();
}

void TQVTabbedFilterForm::btnDeleteFilterClick() {
  const std::string name = FUi->cbFilter->text().toStdString();
  if (zin::ShowMessageDialog(
          zin::FormatMessageText("Are you sure you wish to delete the selected filter \"%1\"?",
                                 {name}),
          TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == zin::mrYes)
    DeleteFilter(name);
}

bool TQVTabbedFilterForm::DeleteFilter(const std::string& name) {
  // The store comes first: the list and the entries change only when the filter was really
  // deleted, and an unknown name leaves both alone.
  if (!DeleteSavedFilter(Store(), FClassNameofForm, name)) {
    zin::ShowMessageDialog(zin::FormatMessageText("There is no saved filter named \"%1\".", {name}),
                           TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
    FormUpdateUIActionExecute();
    return false;
  }
  zin::TIncCombo* filter = FUi->cbFilter;
  filter->Clear();
  // Removes the name from shFilter before the combo is filled from it again, so that the deleted
  // filter is no longer offered.
  if (const int line = shFilter.IndexOf(name); line >= 0) shFilter.Delete(line);
  filter->SetItems(shFilter);
  ClearFilter();
  zin::ShowMessageDialog("Filter was successfully deleted.", TMsgDlgType::mtInformation,
                         {TMsgDlgBtn::mbOK});
  return true;
}

// The order matters: the controls are emptied before SetDefaults puts the starting choices in, or
// the defaults would be wiped again. SetDefaults is virtual, so a derived dialog's own defaults
// apply here and thus before each restore.
void TQVTabbedFilterForm::ClearFilter() {
  FAppliedFilterName.clear();
  FClearControls.ClearControls(FilterPages());
  ClearScreenContents();
  SetDefaults();
  FormUpdateUIActionExecute();
}

void TQVTabbedFilterForm::SetDefaults() {
  zin::TIncCombo* first = SortCombo(1);
  first->SetItemIndex(FDefaultSortBy1Index);
  // The index is checked against the list before the item's name is read: with two items, 0 and 1
  // are accepted, while -1 and 2 leave the text alone.
  if (FDefaultSortBy1Index >= 0 && FDefaultSortBy1Index < first->Items().Count())
    first->setText(QString::fromStdString(first->ItemName(FDefaultSortBy1Index)));
  FUi->rbAscending1->setChecked(true);
  if (FDefaultSortBy2Index < 0) {
    SelectNone(2);
  } else {
    SortCombo(2)->SetItemIndex(FDefaultSortBy2Index);
  }
  FUi->rbAscending2->setChecked(true);
  // These are starting states only; the update at the end decides again from the combo texts, and
  // opens the level 2 buttons when a default second field is shown.
  FUi->rbAscending2->setEnabled(false);
  FUi->rbDescending2->setEnabled(false);
  for (int level : {3, 4}) {
    SelectNone(level);
    SortCombo(level)->setEnabled(false);
    findChild<QRadioButton*>(QString("rbAscending%1").arg(level))->setChecked(true);
    findChild<QWidget*>(QString("rbAscending%1").arg(level))->setEnabled(false);
    findChild<QWidget*>(QString("rbDescending%1").arg(level))->setEnabled(false);
  }
  FormUpdateUIActionExecute();
  SetPrintTo(zin::TQVPrintReportTo::ptPreview);
}

}  // namespace cem
