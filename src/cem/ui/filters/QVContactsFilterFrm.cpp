/*
 * Lets the user narrow down contacts for a report or the address book and turns the controls into
 * search criteria. The controls are kept as name=value lines in the shared shScreenContents:
 * saving appends description and frame lines, and restoring reads them back into the same
 * controls. The chosen cemetery decides whether the owner, reserved and interested-party buttons
 * can be used, so changes of that choice lead back to the form's update method. Before OK is
 * accepted, a trial run of the same criteria code may count the matching records. The caller's
 * input options have to be applied before the dialog is shown, and the output is read after it
 * closes.
 */
#include "cem/ui/filters/QVContactsFilterFrm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <tuple>
#include <utility>

#include "cem/ddl/CEMTableNames.h"
#include "cem/search/FilterSqlText.h"
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "cem/ui/filters/QVFilterFormParts.h"
#include "cem/ui/filters/QVFilterUDFFrame.h"
#include "cem/ui/filters/QVReportNotesFrame.h"
#include "cem/ui/lookup/QVComboCEMSales.h"
#include "cem/ui/lookup/QVComboQvRoles.h"
#include "cem/ui/lookup/QVComboQvServiceItems.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/SysUtils.h"
#include "ui_QVContactsFilterFrm.h"

namespace cem {

namespace {

using zin::TMsgDlgBtn;
using zin::TMsgDlgType;

// Contacts with equal names are told apart by ContactID, which gives them a definite order.
constexpr const char* kNameKey = "Last_Name_Upper;First_Name_Upper;Suffix_Upper;ContactID";

}  // namespace

TQVContactsFilterForm::TQVContactsFilterForm(QWidget* parent, TStorage* store)
    : TQVTabbedFilterForm(parent, store), FUi(std::make_unique<Ui::QVContactsFilterPages>()) {
  SetClassNameofForm("TQVContactsFilterForm");
  {
    // The holder destroys its remaining children at the end of the block, so the pages must be
    // adopted inside it for the FUi control pointers to stay usable.
    QWidget holder;
    FUi->setupUi(&holder);
    AdoptFilterPages(FUi->pgcContacts);
  }
  FUi->frameUDFGeneral->SetStore(Store());
  CopyBeginIntoEmptyEnd(this, {{FUi->edtBeginLastName, FUi->edtEndLastName},
                               {FUi->edtBeginFirstName, FUi->edtEndFirstName},
                               {FUi->edtBeginDeedNbr, FUi->edtEndDeedNbr},
                               {FUi->edtBeginDeedDate, FUi->edtEndDeedDate},
                               {FUi->edtBeginPurchaseDate, FUi->edtEndPurchaseDate},
                               {FUi->edtBeginPayDate, FUi->edtEndPayDate}});
  LimitToDomain(
      {FUi->edtBeginLastName, FUi->edtEndLastName, FUi->edtBeginFirstName, FUi->edtEndFirstName},
      "TQvAllNamesDomain");
  LimitToDomain({FUi->edtBeginDeedNbr, FUi->edtEndDeedNbr}, "TVx4Alpha16Domain");

  for (const char* status : {"Living", "Deceased", "Both"})
    FUi->cbContactStatus->AddItemValuePair(status, status);
  SetUpActiveAndPaid(FUi->rgActive, FUi->rgPaid);
  CaptionListFrames({{FUi->frameSalesAgents, "Sales Agents"},
                     {FUi->frameRoles, "Roles"},
                     {FUi->frameServiceItems, "Service Items"}});

  ComboCemSales().Configure(FUi->frameSalesAgents);
  LoadFilterList();
  FUi->frameUDFGeneral->SetTableName(table_names::kQvContacts);
  for (TQVCemeteryRangeFilterFrame* cem : {FUi->frameCem, FUi->frameServPlanCems}) {
    cem->SetStore(&Store());
    cem->SetDefaultToPrimary(false);
    cem->SetActiveOnly(false);
  }
  // Only this frame gets its own code column, already qualified with "cd.", which is why its
  // GetSQL is later called without an alias. The service plan frame is queried through the
  // overload on level-1 names and doesn't use the code column.
  FUi->frameCem->SetCemCodeFieldName("cd.DeedCemCode");
  FUi->frameCem->LoadCems();
  FUi->frameServPlanCems->LoadCems();
  ComboServiceItems().Configure(FUi->frameServiceItems);
  ComboQvRoles().Configure(FUi->frameRoles);
  TQVContactsFilterForm::LoadSortByFields();
  TQVContactsFilterForm::SetDefaults();
  // The handler is attached after loading and defaults, so those steps don't trigger it. The
  // explicit call that follows then brings the buttons into line once: SetDefaults has checked
  // rbOwner, and with no cemetery chosen it is unchecked again.
  FUi->frameCem->SetOnCemeteryChanged([this](QObject*) { FormUpdateUIActionExecute(); });
  TQVContactsFilterForm::FormUpdateUIActionExecute();
  FitPages();
}

TQVContactsFilterForm::~TQVContactsFilterForm() = default;

// FInput has to be stored first, because LoadSortByFields reads the ordering flags from it. The
// constructor already loaded the sort fields with default options, so they are loaded again here.
void TQVContactsFilterForm::ApplyInputOptions(const TContactInputOptions& options) {
  FInput = options;
  FilterPages()->setCurrentIndex(options.ActivePageIndexDefault);
  if (options.AllSPlansSelected) FUi->frameServiceItems->SelectAll();
  if (options.IsReport) FUi->frameUDFGeneral->SetTableNameForSQL("qv_contacts");
  if (!options.ShowOrderByTab)
    FilterPages()->setTabVisible(FilterPages()->indexOf(OrderPage()), false);
  SetShowToPrinter(options.ShowToPrinter);
  // This overrides the caller's printer choice: ShowToPrinter true with IsReport false still ends
  // as false.
  if (!options.IsReport) {
    SetSectionTitle("Address Book Filter");
    SetShowToPrinter(false);
  }
  LoadSortByFields();
  // Hiding the box also switches its condition off, since FillOutputOptions ignores the check mark
  // of a hidden box.
  if (!options.ShowDupSwitch) FUi->ckbShowOnlyDups->setVisible(false);
  FUi->frameNotes->SetShowPrintNoteOptions(options.ShowPrintNoteOptions);
}

// Keeps the association buttons in step with the cemetery choice. An existing choice survives
// while a cemetery is selected, but clearing the cemeteries loses it: Reserved, then no cemetery,
// then a cemetery again ends on Owner.
void TQVContactsFilterForm::FormUpdateUIActionExecute() {
  TQVTabbedFilterForm::FormUpdateUIActionExecute();
  if (FUi == nullptr || FUi->frameCem == nullptr) return;
  const bool chosen = FUi->frameCem->NbrofCems() > 0;
  QRadioButton* buttons[] = {FUi->rbOwner, FUi->rbReserved, FUi->rbInterestedParty};
  if (chosen) {
    bool any = false;
    for (QRadioButton* button : buttons) {
      button->setEnabled(true);
      any |= button->isChecked();
    }
    if (!any) FUi->rbOwner->setChecked(true);
    return;
  }
  // Without a cemetery the association means nothing: none is chosen.
  for (QRadioButton* button : buttons) {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
    // lifted for the moment of the change.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
    button->setEnabled(false);
  }
}

// Reads the controls without changing the user's choices, so it can serve both the trial count in
// CanCloseWithOk and the final result. The criteria are cleared before they are filled, because
// some fields below are set only in certain cases.
void TQVContactsFilterForm::FillOutputOptions(TContactOutputOptions& output) {
  output.FilterName = AppliedFilterName();
  std::string text;
  GetScreenContentsText(text);
  zin::UrlDecodeList(text, output.FilterList);
  output.UDFLabels.Clear();
  FUi->frameUDFGeneral->SaveUDFLabels(output.UDFLabels, 1);
  FUi->frameUDFGeneral->SaveUDFValues(output.UDFValues, 1);
  output.PrintReportTo = PrintTo();
  output.ShowDetail = FDetail;
  output.ShowSummary = FSummary;
  TQVMCWSearchCriteria& c = output.SearchCriteria;
  c.Clear();
  output.OrderFields = SortKeyText(zin::GetComboKeyValue(SortCombo(1)), Descending(1));
  // The second key is left out when the combo shows the "none" text. Otherwise it is appended
  // without a direction of its own; "Grave Address", for instance, adds " , Location".
  if (SortCombo(2)->text() != kSortNone)
    output.OrderFields += " , " + zin::GetComboKeyValue(SortCombo(2));
  output.OrderByField1 = SortCombo(1)->text().toStdString();

  c.BeginLastName = FilterEditText(FUi->edtBeginLastName);
  c.EndLastName = FilterEditText(FUi->edtEndLastName);
  c.BeginFirstName = FilterEditText(FUi->edtBeginFirstName);
  c.EndFirstName = FilterEditText(FUi->edtEndFirstName);
  c.BeginDeedNbr = FilterEditText(FUi->edtBeginDeedNbr);
  c.EndDeedNbr = FilterEditText(FUi->edtEndDeedNbr);
  c.BeginDateofDeed = FUi->edtBeginDeedDate->Date();
  c.EndDateofDeed = FUi->edtEndDeedDate->Date();
  c.BeginPurchaseDate = FUi->edtBeginPurchaseDate->Date();
  c.EndPurchaseDate = FUi->edtEndPurchaseDate->Date();
  c.BeginPaymentDate = FUi->edtBeginPayDate->Date();
  c.EndPaymentDate = FUi->edtEndPayDate->Date();
  c.SalesAgentList = FUi->frameSalesAgents->SelectedKeyValues();
  c.EmailAddr = FUi->ckbEMailAddress->isChecked();
  c.Resident = FUi->ckbResident->isChecked();
  // isHidden tells whether the box itself was hidden. isVisible would not do, as it is also false
  // once the dialog has closed, which is when the final output is read.
  c.ShowDuplicatesOnly = !FUi->ckbShowOnlyDups->isHidden() && FUi->ckbShowOnlyDups->isChecked();
  c.RoleIDs = FUi->frameRoles->SelectedKeyValues();
  // Case and outer blanks don't matter, so " Living " counts as living. "Both", or other text,
  // leaves the status as Clear set it.
  const std::string status = rtl::LowerCase(rtl::Trim(FilterEditText(FUi->cbContactStatus)));
  if (status == "living") c.ContactStatus = TQVContactStatus::csLiving;
  if (status == "deceased") c.ContactStatus = TQVContactStatus::csDeceased;
  c.FormerName = FilterEditText(FUi->edtFormerName);
  c.CemRangeCemCode = FUi->frameCem->CemCode();
  FUi->frameCem->GetSQL(c.CemRangeSQL, c.CemRangeDoJoin);
  // None of the buttons is checked while no cemetery is chosen, which gives gltNone.
  c.GraveLocationType = FUi->rbOwner->isChecked()             ? TQVGraveLocationType::gltOwner
                        : FUi->rbReserved->isChecked()        ? TQVGraveLocationType::gltReserved
                        : FUi->rbInterestedParty->isChecked() ? TQVGraveLocationType::gltIntParty
                                                              : TQVGraveLocationType::gltNone;
  c.ServiceItemsList = FUi->frameServiceItems->SelectedKeyValues();
  FUi->frameServPlanCems->GetSQL("", c.ServPlanCemRangeSQL);
  c.Paid = YesNoAllOf(FUi->rgPaid);
  c.Active = YesNoAllOf(FUi->rgActive);
  // The notes are a reference into the criteria, so filling them fills the output too. The print
  // options can be copied out only after SaveFilterInformation has run.
  TQVNoteSearchCriteria& notes = *c.NoteSearchCriteria();
  notes.Clear();
  notes.DoContactJoin = true;
  FUi->frameNotes->SaveFilterInformation(notes);
  c.UDFSQL = FUi->frameUDFGeneral->GetSQL();
  output.QVPrintNoteOptions = notes.QVPrintNoteOptions;
}

void TQVContactsFilterForm::LoadSortByFields() {
  TQVTabbedFilterForm::LoadSortByFields();
  zin::TIncCombo* first = SortCombo(1);
  zin::TIncCombo* second = SortCombo(2);
  first->Clear();
  first->AddItemValuePair("Name", kNameKey);
  // OrderByServicePlan wins if both flags are set: the service fields then go into the second
  // combo and the first offers only the name. With OrderByNameOrSPlan alone they become further
  // choices in the first combo.
  if (FInput.OrderByServicePlan) {
    second->Clear();
    second->AddItemValuePair("Grave Address", "Location");
    second->AddItemValuePair("Service Item", "Service_Name_Upper");
    second->SetItemIndex(0);
    second->setText(QString::fromStdString(second->ItemName(0)));
    FDefaultSortBy2Index = 0;
  } else if (FInput.OrderByNameOrSPlan) {
    first->AddItemValuePair("Grave Address", "Location");
    first->AddItemValuePair("Service Item", "Service_Name_Upper");
  }
  first->SetItemIndex(0);
  first->setText(QString::fromStdString(first->ItemName(0)));
}

// Writes two kinds of line: names and locations as readable text, and the LB lines with key
// values, which RestoreExtraValues uses to select the same rows again.
void TQVContactsFilterForm::AddDescriptionLines() {
  rtl::TStringList& lines = shScreenContents;
  lines.Add("SALESAGENTNAMES=" + FUi->frameSalesAgents->SelectedItemsNoQuote());
  lines.Add("LBSALESAGENTS=" + FUi->frameSalesAgents->SelectedKeyValues());
  lines.Add("ROLENAMES=" + FUi->frameRoles->SelectedItemsNoQuote());
  lines.Add("LBROLES=" + FUi->frameRoles->SelectedKeyValues());
  lines.SetValues("SITEMNAMES", FUi->frameServiceItems->SelectedItemsNoQuote());
  lines.SetValues("LBSPLANS", FUi->frameServiceItems->SelectedKeyValues());
  lines.Add("GRAVECEMNAME=" + FUi->frameCem->CemName());
  lines.Add("BEGGRAVECEMLOC=" + FUi->frameCem->BeginLocation());
  lines.Add("ENDGRAVECEMLOC=" + FUi->frameCem->EndLocation());
  lines.Add("SERVCEMNAME=" + FUi->frameServPlanCems->CemName());
  lines.Add("BEGSERVCEMLOC=" + FUi->frameServPlanCems->BeginLocation());
  lines.Add("ENDSERVCEMLOC=" + FUi->frameServPlanCems->EndLocation());
  FUi->frameNotes->GetSpecificControlsValues(lines);
}

// The base text is built before the three frames have added their lines, so the whole list is
// encoded again and replaces it. A frame whose lines are added here needs its counterpart in
// ApplyScreenContents.
void TQVContactsFilterForm::GetScreenContentsText(std::string& text) {
  TQVTabbedFilterForm::GetScreenContentsText(text);
  FUi->frameCem->SaveUIToStringHolder(shScreenContents);
  FUi->frameUDFGeneral->SaveUIToStringHolder(shScreenContents);
  FUi->frameServPlanCems->SaveUIToStringHolder(shScreenContents);
  text = zin::UrlEncodeList(shScreenContents);
}

void TQVContactsFilterForm::ApplyScreenContents() {
  TQVTabbedFilterForm::ApplyScreenContents();
  FUi->frameCem->SaveStringHoldertoUI(shScreenContents);
  FUi->frameUDFGeneral->SaveStringHoldertoUI(shScreenContents);
  FUi->frameServPlanCems->SaveStringHoldertoUI(shScreenContents);
}

void TQVContactsFilterForm::RestoreExtraValues() {
  TQVTabbedFilterForm::RestoreExtraValues();
  const rtl::TStringList& lines = shScreenContents;
  // A missing or empty line leaves the control as it stands, here and for the lists below; it
  // doesn't clear a selection.
  if (const std::string status = lines.Values("cbContactStatus"); !status.empty())
    FUi->cbContactStatus->setText(QString::fromStdString(status));
  if (const std::string agents = lines.Values("LBSALESAGENTS"); !agents.empty())
    FUi->frameSalesAgents->SetSelectedKeyValues(agents);
  if (const std::string roles = lines.Values("LBROLES"); !roles.empty())
    FUi->frameRoles->SetSelectedKeyValues(roles);
  if (const std::string plans = lines.Values("LBSPLANS"); !plans.empty()) {
    // The list is reset before the saved plans are selected, since AllSPlansSelected may have
    // selected all of them by default.
    FUi->frameServiceItems->SetInitialStates();
    FUi->frameServiceItems->SetSelectedKeyValues(plans);
  }
  FUi->frameNotes->SetSpecificControlsValues(lines);
}

void TQVContactsFilterForm::RestoreFilter(const std::string& name) {
  // The guard covers the base restore and both refreshes, and is ended before the buttons are
  // matched to the restored cemeteries.
  PrimaryCemeteryOffGuard primary_off({FUi->frameCem, FUi->frameServPlanCems});
  TQVTabbedFilterForm::RestoreFilter(name);
  FUi->frameCem->Refresh();
  FUi->frameServPlanCems->Refresh();
  primary_off.Restore();
  FormUpdateUIActionExecute();
}

bool TQVContactsFilterForm::DeleteFilter(const std::string& name) {
  const bool deleted = TQVTabbedFilterForm::DeleteFilter(name);
  if (deleted) {
    FUi->frameCem->Refresh();
    FUi->frameServPlanCems->Refresh();
  }
  return deleted;
}

void TQVContactsFilterForm::SetDefaults() {
  TQVTabbedFilterForm::SetDefaults();
  for (zin::TZinListBoxFilterFrame* frame :
       {FUi->frameSalesAgents, FUi->frameRoles, FUi->frameServiceItems})
    frame->SetInitialStates();
  FUi->cbContactStatus->SetItemIndex(0);
  FUi->cbContactStatus->setText("Living");
  FUi->frameCem->SetInitialStates();
  FUi->frameServPlanCems->SetInitialStates();
  SortCombo(1)->SetItemIndex(0);
  // The second combo may have no items, in which case there is no first entry to select.
  if (SortCombo(2)->Items().Count() > 0) SortCombo(2)->SetItemIndex(0);
  // This must follow the SetInitialStates loop above, which would otherwise undo the selection.
  if (FInput.AllSPlansSelected) FUi->frameServiceItems->SelectAll();
  FUi->rgPaid->SetItemIndex(2);
  FUi->rgActive->SetItemIndex(2);
  FUi->rbOwner->setChecked(true);
  FUi->frameNotes->SetInitialStates();
}

// Two checks can keep the dialog open. The first warns when a cemetery condition meets a checked
// association, and any answer but Yes stops the closing. The second counts the matching records,
// but only when a note filter was entered.
bool TQVContactsFilterForm::CanCloseWithOk() {
  std::string range;
  bool do_join = false;
  FUi->frameCem->GetSQL(range, do_join);
  const bool associated = FUi->rbOwner->isChecked() || FUi->rbReserved->isChecked() ||
                          FUi->rbInterestedParty->isChecked();
  if (!rtl::Trim(range).empty() && associated &&
      zin::ShowOptionalMessageDialog(
          "Filtering for owner, reserved or interested party could result in a long wait for "
          "the results to be found.  Do you want to continue with this filter?",
          TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0, zin::mrYes,
          "OWNER_RSVD_INTPARTY") != zin::mrYes)
    return false;
  if (!FUi->frameNotes->AnyNoteFilterEntered()) return true;
  TContactOutputOptions output;
  const TContactInputOptions saved = FInput;
  const std::string udf_table = FUi->frameUDFGeneral->TableNameForSQL();
  // The count reads the contact list view, whose columns are not qualified.
  FUi->frameUDFGeneral->SetTableNameForSQL("");
  FInput = TContactInputOptions();
  // The altered input options and table name must be put back on failure as well as success,
  // because the same form fills the real output later. A report's "qv_contacts" qualifier, for
  // example, would otherwise be missing there.
  try {
    FillOutputOptions(output);
  } catch (...) {
    FInput = saved;
    FUi->frameUDFGeneral->SetTableNameForSQL(udf_table);
    throw;
  }
  FInput = saved;
  FUi->frameUDFGeneral->SetTableNameForSQL(udf_table);
  return NoteSearchMayGoOn(output.SearchCriteria.RecordCountIs(&Store()));
}

// The detail or summary question comes before the dialog and only if the caller supplied one. A
// summary switches off ShowPrintNoteOptions in the caller's own input, which must happen before
// ApplyInputOptions reads it and remains so after a cancel. The output is left untouched unless
// the dialog ends with OK.
bool ShowContactsFilter(TContactInputOptions& input, TContactOutputOptions& output,
                        const TDetailSummaryQuestion& ask_detail_summary, TStorage* store) {
  TQVContactsFilterForm form(nullptr, store);
  if (input.ShowPrintBy && ask_detail_summary) {
    bool detail = false;
    bool summary = true;
    ask_detail_summary(detail, summary);
    form.SetDetailSummary(detail, summary);
    if (summary) input.ShowPrintNoteOptions = false;
  }
  form.ApplyInputOptions(input);
  if (form.ShowModal() != zin::mrOk) return false;
  form.FillOutputOptions(output);
  return true;
}

}  // namespace cem
