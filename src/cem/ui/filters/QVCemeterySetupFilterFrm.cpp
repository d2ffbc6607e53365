/*
 * Asks which cemeteries the setup report covers, and in which state, and hands the answer over as
 * output options. The function at the end runs the dialog modally and has the options filled from
 * the controls only after OK. The constructor moves one designed page into the tabbed base form,
 * then loads the sort fields before it sets the defaults.
 */
#include "cem/ui/filters/QVCemeterySetupFilterFrm.h"

#include <QTabWidget>

#include "cem/ui/lookup/QVComboCemCf.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "commons/utils/ZinStringsUrl.h"
#include "ui_QVCemeterySetupFilterFrm.h"

namespace cem {

TQVCemeterySetupFilterForm::TQVCemeterySetupFilterForm(QWidget* parent, TStorage* store)
    : TQVTabbedFilterForm(parent, store), FUi(std::make_unique<Ui::QVCemeterySetupFilterPages>()) {
  SetClassNameofForm("TQVCemeterySetupFilterForm");
  {
    // The holder deletes whatever it still parents when this block ends, so the page has to be
    // adopted before then.
    QWidget holder;
    FUi->setupUi(&holder);
    QWidget* page = FUi->tbsGeneral;
    FUi->pgcSetup->removeTab(0);
    AddFilterPage(page, "Cemetery Setup");
  }
  // The tab widget went with the holder; clearing the pointer keeps it from dangling.
  FUi->pgcSetup = nullptr;
  FilterPages()->setTabVisible(FilterPages()->indexOf(OrderPage()), false);
  FilterPages()->setCurrentIndex(0);
  FUi->frameCemeteries->SetSelectedCaption("Selected Cemeteries");
  FUi->frameCemeteries->SetAllCaption("All Cemeteries");
  ComboCemCf().Configure(FUi->frameCemeteries);
  TQVCemeterySetupFilterForm::LoadSortByFields();
  TQVCemeterySetupFilterForm::SetDefaults();
  FitPages();
}

TQVCemeterySetupFilterForm::~TQVCemeterySetupFilterForm() = default;

void TQVCemeterySetupFilterForm::LoadSortByFields() {
  TQVTabbedFilterForm::LoadSortByFields();
  zin::TIncCombo* first = SortCombo(1);
  first->Clear();
  first->AddItemValuePair("Name", "Name");
  first->AddItemValuePair("Code", "Code");
}

void TQVCemeterySetupFilterForm::SetDefaults() {
  TQVTabbedFilterForm::SetDefaults();
  FUi->ckbPageBreak->setChecked(true);
  FUi->rbAll->setChecked(true);
  FUi->frameCemeteries->SetInitialStates();
}

void TQVCemeterySetupFilterForm::AddDescriptionLines() {
  shScreenContents.Add("CEMETERYNAMES=" + FUi->frameCemeteries->SelectedItemsNoQuote());
  // With neither button checked the line is still written, with nothing after the "=".
  const char* status = FUi->rbActive->isChecked()     ? "Active"
                       : FUi->rbInactive->isChecked() ? "Inactive"
                                                      : "";
  shScreenContents.Add(std::string("ACTIVEINACTIVE=") + status);
}

void TQVCemeterySetupFilterForm::FillOutputOptions(TCemCfOutputOptions& output) {
  std::string text;
  GetScreenContentsText(text);
  zin::UrlDecodeList(text, output.FilterList);
  // Status is assigned below only for active or inactive, so "all" depends on the value Clear
  // leaves.
  output.SearchCriteria.Clear();
  output.SearchCriteria.CemeteryList = FUi->frameCemeteries->SelectedKeyValues();
  if (FUi->rbActive->isChecked()) output.SearchCriteria.Status = TStatusType::stActive;
  if (FUi->rbInactive->isChecked()) output.SearchCriteria.Status = TStatusType::stInactive;
  output.PageBreak = FUi->ckbPageBreak->isChecked();
  output.PrintReportTo = PrintTo();
}

bool ShowCemeterySetupFilter(const TCemCfInputOptions& input, TCemCfOutputOptions& output,
                             TStorage* store) {
  TQVCemeterySetupFilterForm form(nullptr, store);
  form.SetShowToPrinter(input.ShowToPrinter);
  if (form.ShowModal() != zin::mrOk) return false;
  form.FillOutputOptions(output);
  return true;
}

}  // namespace cem
