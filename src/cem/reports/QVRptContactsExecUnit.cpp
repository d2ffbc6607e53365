/*
 * Runs the contact reports: address book, service items, service invoice and duplicate contacts.
 * The first three share one path: AssignReportProperties shows the contacts dialog unless it is to
 * be skipped, AssignReportParameters turns the resulting OutputOptions into SQL text for a stored
 * procedure, and LoadReportPackets prints the chosen criteria. OutputOptions is the state that
 * links these steps, so the dialog has to finish before the later ones read it. Address book and
 * invoice also open detail tables under the main rows. The duplicates report groups the contact
 * table with its own query and counts by walking the result.
 */
#include "cem/reports/QVRptContactsExecUnit.h"

#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/reports/QVReportDetailSummaryFrm.h"
#include "cem/reports/RptFilterReadings.h"
#include "cem/search/CEMSearchCriteria.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// Holds the replaceable dialog in a function-local static, so it exists from first use whatever
// the start-up order. It returns a reference because SetContactsReportDialog exchanges the value
// in place.
ContactsDialog& ContactsDialogHook() {
  static ContactsDialog dialog;
  return dialog;
}

bool RunContactsReportDialog(TContactInputOptions& input, TContactOutputOptions& output,
                             TStorage& store) {
  // An installed hook replaces the standard filter form completely and is not given the store. A
  // false result from either one makes the calling AssignReportProperties return false before it
  // copies any dialog choice.
  if (ContactsDialogHook()) return ContactsDialogHook()(input, output);
  return ShowContactsFilter(input, output, &AskReportDetailSummary, &store);
}

bool ContactReportCanViewSecuredNotes() {
  // The current check is read by exchanging it for null and putting it straight back. Without the
  // second call the right would stay switched off for the rest of the program. With no check
  // installed the answer is no, so secured notes stay hidden.
  TQVNoteSearchCriteria::RightCheck check = TQVNoteSearchCriteria::SetSecuredNotesCheck(nullptr);
  TQVNoteSearchCriteria::SetSecuredNotesCheck(check);
  return check && check();
}

std::string ContactReportYN(bool value) { return value ? "Y" : "N"; }

// Text made only of spaces counts as blank, so such a condition never produces a dangling "where"
// or "and".
bool ContactReportBlank(const std::string& text) { return rtl::Trim(text).empty(); }

// A contact's notes, newest first; secured notes only for a user with the
// right. Notes without a category print too.
std::string ContactNotesSQL() {
  // The trailing space in the text matters, because the order clause or the secured-notes
  // condition is appended directly.
  std::string sql =
      "Select * from qv_notes left join qv_note_categories on qv_notes.qv_category_id = "
      "qv_note_categories.qv_category_id  where qv_notes.Contact_ID = :ContactID ";
  // This compares for equality, so a note whose Secure_Yn is null is left out as well for a user
  // without the right.
  if (!ContactReportCanViewSecuredNotes()) sql += " and qv_notes.Secure_Yn = " + zin::SqlQuote("n");
  return sql + " order by qv_notes.note_date desc, qv_notes.code_upper_dn ";
}

void SetContactReportParam(TQVRptMainCommonExec& exec, const char* name, const std::string& value) {
  exec.qryReport()->SetParamText(name, value);
}

// The output target the dialog chose.
void TakeContactReportTarget(TQVRptMainCommonExec& exec, zin::TQVPrintReportTo target,
                             bool& to_pdf_and_show) {
  // Only a preview target keeps the preview: ptPDF gives SkipPreview true and to_pdf_and_show
  // true. Callers run this even when the dialog was skipped, and then the target is whatever
  // OutputOptions already held.
  exec.SkipPreview = target != zin::TQVPrintReportTo::ptPreview;
  exec.PrintReportTo = target;
  to_pdf_and_show = target == zin::TQVPrintReportTo::ptPDF;
}

// The note choice of the dialog, in the "FilterInfo" record.
void SetContactReportNoteInfo(zin::reports::TZinMemTable& info, std::size_t record,
                              TQVPrintNoteOptions notes) {
  // The choice is spread over three flags, of which at most one is true, so a template can test a
  // single field.
  info.SetValue(record, "PrintEntireNote", rtl::Variant(notes == TQVPrintNoteOptions::pnoEntire));
  info.SetValue(record, "PrintNoteSummary", rtl::Variant(notes == TQVPrintNoteOptions::pnoSummary));
  info.SetValue(record, "PrintNoNotes", rtl::Variant(notes == TQVPrintNoteOptions::pnoDoNotPrint));
  info.SetValue(record, "CanViewSecuredNotes", rtl::Variant(ContactReportCanViewSecuredNotes()));
}

zin::reports::TZINRtmTable& AddContactDetail(zin::reports::TZINRtmTables& tables,
                                             const std::string& user_name,
                                             const zin::reports::TZinMemTable* master) {
  // The component name is derived from the user name, "Owners" becoming "ppOwners".
  // ContactTemplatePrints later looks for that component name in the template, while
  // TableByUserName needs the plain one.
  zin::reports::TZINRtmTable& table = tables.Add(user_name, master);
  table.Name = "pp" + user_name;
  table.SkipWhenNoRecords = false;
  return table;
}

// While a report is being edited every detail counts as printed, whatever the template holds so
// far. Otherwise the file must exist before it is searched, and a missing template means the
// detail is not used.
bool ContactTemplatePrints(const TQVReportExecutor& exec, const std::string& component_name) {
  return exec.EditingReport || (rtl::FileExists(exec.ReportFileName()) &&
                                TemplateUsesPipeline(component_name, exec.ReportFileName()));
}

// ContactID comes last to separate contacts whose name and suffix are equal, which keeps their
// order the same from run to run.
constexpr const char* kContactsOrder = "Last_Name_Upper, First_Name_Upper, Suffix_Upper, ContactID";
constexpr const char* kGraveOrder = "Level1, Level2, Level3, Level4, Level5";

}  // namespace

// Returns the dialog that was installed before, so a caller can put it back afterwards. Passing an
// empty one restores the standard filter form.
ContactsDialog SetContactsReportDialog(ContactsDialog dialog) {
  return std::exchange(ContactsDialogHook(), std::move(dialog));
}

// Folds criteria that need a join into one condition, for statements that have no place for join
// text. Without a join the plain condition is returned, possibly blank. With join J and condition
// W, key "Contact_ID" gives "Contact_ID in (select qv_contacts.Contact_ID from QV_CONTACTS
// qv_contacts J where W)". Since this is an "in" test, a contact that matches several joined rows
// is not repeated.
std::string ContactsConditionWithoutJoin(TQVMCWSearchCriteria& criteria, const std::string& alias,
                                         const std::string& outer_key) {
  const std::string where = criteria.GetWhere(alias);
  if (ContactReportBlank(criteria.GetJoin(alias))) return where;
  // The criteria are rendered again for the sub-select, because its table is named qv_contacts
  // whatever alias the outer statement uses.
  const std::string inner_where = criteria.GetWhere("qv_contacts");
  const std::string inner_join = criteria.GetJoin("qv_contacts");
  // The join can do the selecting by itself, so "where" is added only when there is a condition to
  // follow it.
  return outer_key + " in (select qv_contacts.Contact_ID from QV_CONTACTS qv_contacts " +
         inner_join + (ContactReportBlank(inner_where) ? "" : " where " + inner_where) + ")";
}

// --- Address book -----------------------------------------------------------

TQVRptQvContactsExec::TQVRptQvContactsExec(const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "TextPipeline", "ppTextPipeline", store) {
  CountColumn = "NbrofRecords";
  ProcedureName = "qv_rpt_qvcontacts_exec";
  // AssignReportParameters sets all five of these by their lower-case names; the list and those
  // calls have to change together.
  ParameterList = ":CountOnlyYn, :WhereSQL, :JoinSQL, :PrintDetail_In, :PrintSummary_In";
  // The order index takes a comma list.
  OrderFields = kContactsOrder;
  // A run without the dialog selects every contact.
  OutputOptions.SearchCriteria.Clear();
  // These are the fields AssignReportParameters fills in its single record. A value set there
  // under a new name needs its field here first.
  FilterInfo().SetFields({"PrintDetail", "PrintSummary", "PrintEntireNote", "PrintNoteSummary",
                          "PrintNoNotes", "CanViewSecuredNotes"});

  DetailObjects.NewQuery = zin::DatabaseRowQueries(Store());
  const zin::reports::TZinMemTable* main = &ReportTable();
  AddContactDetail(DetailObjects, "Owners", main);
  AddContactDetail(DetailObjects, "Informants", main);
  AddContactDetail(DetailObjects, "InformantsFor", main);
  AddContactDetail(DetailObjects, "CareTakerSites", main);
  // The reference is kept because the service plans are themselves the master of the two occupant
  // tables below. It is still used after "Roles" has been added, so it relies on Add leaving
  // earlier tables in place.
  const zin::reports::TZINRtmTable& plans = AddContactDetail(DetailObjects, "ServicePlans", main);
  AddContactDetail(DetailObjects, "Roles", main);
  // Nested one level deeper than the other details: these rows follow the current service plan,
  // not the current contact.
  AddContactDetail(DetailObjects, "SPlanOccs", &plans.Data());
  AddContactDetail(DetailObjects, "SPlanOccs2", &plans.Data());
  AddContactDetail(DetailObjects, "QvNotes", main);
}

TQVRptQvContactsExec::~TQVRptQvContactsExec() = default;

bool TQVRptQvContactsExec::AssignReportProperties() {
  // The three words tested before the skip check also count for runs without the dialog; those
  // tested after it affect only the dialog path.
  if (HasWord("SHOWPRINTBY")) InputOptions.ShowPrintBy = true;
  if (HasWord("SERVICEPLANS")) InputOptions.AllSPlansSelected = true;
  if (HasWord("FILTERSPLANS")) FilterSPLans = true;
  if (SkipFilterForm) return true;
  // Set only when the dialog is going to be shown. AssignReportParameters reads the same flag to
  // decide whether the note fields are filled.
  InputOptions.ShowPrintNoteOptions = HasWord("SHOWPRINTNOTEOPTIONS");
  InputOptions.ShowToPrinter = ShowToPrinter;
  InputOptions.PrintReportTo = PrintReportTo;
  InputOptions.ShowOrderByTab = false;
  InputOptions.IsReport = true;
  if (!RunContactsReportDialog(InputOptions, OutputOptions, Store())) return false;
  // The printed criteria come from this list. It is handed over only after the dialog was
  // accepted, so a cancelled dialog leaves the earlier list in place.
  QVRptContactsFilterCriteriaExec.SetFilterList(OutputOptions.FilterList);
  return true;
}

void TQVRptQvContactsExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  TakeContactReportTarget(*this, OutputOptions.PrintReportTo, ToPDFAndShow);
  SetContactReportParam(*this, "countonlyyn", CountOnlyYn);

  // A run from a list prints its contacts in detail, whatever the dialog
  // said last.
  const std::string rtm_sql = FltList.Values("RTM_SQL");
  // A non-blank RTM_SQL marks a run started from a list. It then yields PrintDetail "Y" and
  // PrintSummary "N", even if the dialog options say the opposite.
  const bool from_list = !ContactReportBlank(rtm_sql);
  const bool detail = from_list || OutputOptions.ShowDetail;
  const bool summary = !from_list && OutputOptions.ShowSummary;
  zin::reports::TZinMemTable& info = FilterInfo();
  // Emptying first keeps the table at one record when the parameters are assigned more than once
  // for the same executor.
  info.EmptyTable();
  const std::size_t record = info.Append();
  info.SetValue(record, "PrintDetail", rtl::Variant(ContactReportYN(detail)));
  info.SetValue(record, "PrintSummary", rtl::Variant(ContactReportYN(summary)));
  if (InputOptions.ShowPrintNoteOptions)
    SetContactReportNoteInfo(info, record, OutputOptions.QVPrintNoteOptions);

  if (from_list) {
    // The list's condition replaces the dialog criteria as a whole. The join is cleared too, since
    // a join left from an earlier run would restrict the list further.
    FWhereSQL = rtm_sql;
    FJoinSQL.clear();
  } else {
    // This procedure accepts join text as its own parameter, so condition and join are passed
    // separately and no sub-select is needed. Both must be rendered with the same alias, or the
    // condition would name a table the join does not.
    FWhereSQL = OutputOptions.SearchCriteria.GetWhere("qv_contacts");
    FJoinSQL = OutputOptions.SearchCriteria.GetJoin("qv_contacts");
  }
  SetContactReportParam(*this, "wheresql", FWhereSQL);
  SetContactReportParam(*this, "joinsql", FJoinSQL);
  // The procedure gets the same two values that were stored in FilterInfo, so the rows it returns
  // agree with what the template is told to print.
  SetContactReportParam(*this, "printdetail_in", ContactReportYN(detail));
  SetContactReportParam(*this, "printsummary_in", ContactReportYN(summary));
}

// Chooses the service lines of a contact. Unless FILTERSPLANS was given, all of them are returned.
// With it, the list's RTM_SPLANSQL comes first, then the dialog's service criteria, and with both
// blank the lines stay unfiltered. A line condition X gives "Select * from
// qv_rpt_contact_service_items(:ContactID, null) where X".
std::string TQVRptQvContactsExec::ServicePlansSQL() {
  const std::string plain = "Select * from qv_rpt_contact_service_items(:ContactID, null)";
  if (!FilterSPLans) return plain;
  const std::string line = FltList.Values("RTM_SPLANSQL");
  if (!ContactReportBlank(line)) return plain + " where " + line;
  const std::string plans = OutputOptions.SearchCriteria.GetServicePlanSQL("");
  if (!ContactReportBlank(plans)) return plain + " where " + plans;
  return plain + "  ";
}

void TQVRptQvContactsExec::OpenDetailTables() {
  TQVRptMainCommonExec::OpenDetailTables();
  // Gives a detail table its SQL either unconditionally or only when the template prints it.
  // Owners, both informant tables and notes are unconditional; the other five get no SQL when the
  // template does not use them, which saves a query for each master row.
  auto open = [&](const char* user_name, const std::string& sql, bool always) {
    zin::reports::TZINRtmTable& table = DetailObjects.TableByUserName(user_name);
    if (always || ContactTemplatePrints(*this, table.Name)) table.SQLAdd(sql);
  };
  open("Owners", "Select * from qv_rpt_qvcontacts_owners_exec(:contactid)", true);
  open("Informants", "Select * from qv_rpt_qvcontacts_infs_exec(:contactid)", true);
  open("InformantsFor", "Select * from qv_rpt_qvcontacts_infsfor_exec(:contactid)", true);
  open("CareTakerSites", "Select * from qv_rpt_cnt_caretakers_exec(:ContactID)", false);
  open("ServicePlans", ServicePlansSQL(), false);
  open("Roles",
       "Select * from qv_contact_roles join qv_roles on qv_contact_roles.role_id = "
       "qv_roles.role_id  where contact_id = :contactid",
       false);
  // :Code and :OccIDNbr have to come from the service plan row, the master set for this table in
  // the constructor.
  open("SPlanOccs",
       "Select * from QV_RPT_CEMOCCFORID_EXEC(:Code, :OccIDNbr, " + zin::SqlQuote("y") + ")",
       false);
  // The grave's occupant names through a selectable wrapper: the grave
  // procedure itself cannot be selected from.
  open("SPlanOccs2", "Select * from qv_rpt_contact_splan_occupants(:Code, :OccIDNbr)", false);
  open("QvNotes", ContactNotesSQL(), true);
}

void TQVRptQvContactsExec::LoadReportPackets() {
  TQVRptMainCommonExec::LoadReportPackets();
  ReportFilters().Execute(&QVRptContactsFilterCriteriaExec);
  zin::reports::TZinReportFilters& filters = ReportFilters();
  // Lines for user-defined fields are added after the regular criteria. The callback refers to the
  // local filters reference, so it is meant to be used only during this call.
  QVRptContactsFilterCriteriaExec.SaveUDFFilterValues(
      OutputOptions.UDFLabels,
      [&filters](const std::string& n, const std::string& v) { filters.AddLineToFilter(n, v); });
}

void TQVRptQvContactsExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptMainCommonExec::AddReportPipelines(pipelines);
  DetailObjects.AddVisibleTo(pipelines);
}

// --- Service items: printed criteria ---------------------------------------

std::string TQVRptContactServiceItemsCriteria::Line(const char* name) const {
  // Returns empty text until a filter list has been set, so callers need no check of their own.
  return FFilterList ? filter_readings::Value(*FFilterList, name) : std::string();
}

namespace {

std::string ContactReportDateRange(rtl::TDateTime begin, rtl::TDateTime end) {
  // Criteria that were never filled hold 0, cleared ones the blank date.
  const auto blank = [](rtl::TDateTime date) {
    // Brings both forms of "no date" to one value before the range is built: a begin of 0 and an
    // end already blank both reach GetRange as BlankDate().
    return date == 0 ? TCEMSearchCriteria::BlankDate() : date;
  };
  return zin::reports::TZinReportFilters::GetRange(blank(begin), blank(end));
}

}  // namespace

// This and the getters below read the criteria through a pointer at the moment they are called, so
// they show the dialog's latest state. Without criteria they return empty text.
std::string TQVRptContactServiceItemsCriteria::Last_Name_Range() const {
  return FCriteria ? zin::reports::TZinReportFilters::GetRange(FCriteria->BeginLastName,
                                                               FCriteria->EndLastName)
                   : std::string();
}
std::string TQVRptContactServiceItemsCriteria::First_Name_Range() const {
  return FCriteria ? zin::reports::TZinReportFilters::GetRange(FCriteria->BeginFirstName,
                                                               FCriteria->EndFirstName)
                   : std::string();
}
std::string TQVRptContactServiceItemsCriteria::Deed_Number_Range() const {
  return FCriteria ? zin::reports::TZinReportFilters::GetRange(FCriteria->BeginDeedNbr,
                                                               FCriteria->EndDeedNbr)
                   : std::string();
}
std::string TQVRptContactServiceItemsCriteria::Date_of_Deed_Range() const {
  return FCriteria ? ContactReportDateRange(FCriteria->BeginDateofDeed, FCriteria->EndDateofDeed)
                   : std::string();
}
std::string TQVRptContactServiceItemsCriteria::Purchase_Date_Range() const {
  return FCriteria
             ? ContactReportDateRange(FCriteria->BeginPurchaseDate, FCriteria->EndPurchaseDate)
             : std::string();
}
std::string TQVRptContactServiceItemsCriteria::Payment_Date_Range() const {
  return FCriteria ? ContactReportDateRange(FCriteria->BeginPaymentDate, FCriteria->EndPaymentDate)
                   : std::string();
}
// Names are taken from the filter list by key, as the dialog left them for display, and not from
// the search criteria.
std::string TQVRptContactServiceItemsCriteria::Sales_Agents() const {
  return Line("SALESAGENTNAMES");
}
std::string TQVRptContactServiceItemsCriteria::Roles() const { return Line("ROLENAMES"); }
std::string TQVRptContactServiceItemsCriteria::Email_Address() const {
  return FCriteria && FCriteria->EmailAddr ? "Yes" : "";
}
std::string TQVRptContactServiceItemsCriteria::Resident() const {
  return FCriteria && FCriteria->Resident ? "Yes" : "";
}
std::string TQVRptContactServiceItemsCriteria::Contact_Status() const {
  // A status other than living or deceased restricts nothing, so it returns empty text just as
  // missing criteria do.
  if (!FCriteria) return {};
  if (FCriteria->ContactStatus == TQVContactStatus::csLiving) return "Living";
  if (FCriteria->ContactStatus == TQVContactStatus::csDeceased) return "Deceased";
  return {};
}
std::string TQVRptContactServiceItemsCriteria::Former_Name() const {
  return FCriteria ? FCriteria->FormerName : std::string();
}
std::string TQVRptContactServiceItemsCriteria::Cemeteries() const { return Line("GRAVECEMNAME"); }
std::string TQVRptContactServiceItemsCriteria::Location_Range() const {
  // Needs no check for missing criteria, because Line already answers with empty text when there
  // is no list.
  return zin::reports::TZinReportFilters::GetRange(Line("BEGGRAVECEMLOC"), Line("ENDGRAVECEMLOC"));
}
// Answers "Yes" for the one relation chosen in the dialog. With gltOwner and a cemetery selected,
// Owner gives "Yes" while Reserved and Interested_Party stay empty. With neither cemetery nor
// location range, all three are empty.
std::string TQVRptContactServiceItemsCriteria::LocationAs(TQVGraveLocationType type) const {
  if (!FCriteria || FCriteria->GraveLocationType != type) return {};
  // How a contact is tied to graves means nothing until graves are chosen.
  if (ContactReportBlank(Cemeteries()) && ContactReportBlank(Location_Range())) return {};
  return "Yes";
}
std::string TQVRptContactServiceItemsCriteria::Owner() const {
  return LocationAs(TQVGraveLocationType::gltOwner);
}
std::string TQVRptContactServiceItemsCriteria::Reserved() const {
  return LocationAs(TQVGraveLocationType::gltReserved);
}
std::string TQVRptContactServiceItemsCriteria::Interested_Party() const {
  return LocationAs(TQVGraveLocationType::gltIntParty);
}
std::string TQVRptContactServiceItemsCriteria::Service_Items() const { return Line("SITEMNAMES"); }

using SIC = TQVRptContactServiceItemsCriteria;
// Publishes the getters as read-only properties under these names. A new getter has to be listed
// here as well, or it cannot be found by name.
RTL_IMPLEMENT_CLASS(TQVRptContactServiceItemsCriteria, rtl::TPersistent,
                    rtl::ReadOnlyProp("Last_Name_Range", &SIC::Last_Name_Range),
                    rtl::ReadOnlyProp("First_Name_Range", &SIC::First_Name_Range),
                    rtl::ReadOnlyProp("Deed_Number_Range", &SIC::Deed_Number_Range),
                    rtl::ReadOnlyProp("Date_of_Deed_Range", &SIC::Date_of_Deed_Range),
                    rtl::ReadOnlyProp("Purchase_Date_Range", &SIC::Purchase_Date_Range),
                    rtl::ReadOnlyProp("Payment_Date_Range", &SIC::Payment_Date_Range),
                    rtl::ReadOnlyProp("Sales_Agents", &SIC::Sales_Agents),
                    rtl::ReadOnlyProp("Roles", &SIC::Roles),
                    rtl::ReadOnlyProp("Email_Address", &SIC::Email_Address),
                    rtl::ReadOnlyProp("Resident", &SIC::Resident),
                    rtl::ReadOnlyProp("Contact_Status", &SIC::Contact_Status),
                    rtl::ReadOnlyProp("Former_Name", &SIC::Former_Name),
                    rtl::ReadOnlyProp("Cemeteries", &SIC::Cemeteries),
                    rtl::ReadOnlyProp("Location_Range", &SIC::Location_Range),
                    rtl::ReadOnlyProp("Owner", &SIC::Owner),
                    rtl::ReadOnlyProp("Reserved", &SIC::Reserved),
                    rtl::ReadOnlyProp("Interested_Party", &SIC::Interested_Party),
                    rtl::ReadOnlyProp("Service_Items", &SIC::Service_Items))

// --- Service items -----------------------------------------------------------

TQVRptQvContactServiceItemsExec::TQVRptQvContactServiceItemsExec(
    const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "ContactServiceItems", "ppContactServiceItems",
                           store) {
  CountColumn = "NbrofRecords";
  ProcedureName = "qv_rpt_qvcontact_sitems_exec";
  // Unlike the address book, this procedure takes no join text but has a separate parameter for
  // the service item condition.
  ParameterList = ":CountOnlyYn, :WhereSQL, :ServiceItemSQL";
  OrderFields = kContactsOrder;
  OutputOptions.SearchCriteria.Clear();
  FilterInfo().SetFields({"OrderByField"});
  DetailObjects.NewQuery = zin::DatabaseRowQueries(Store());
  // Points the printed criteria at this executor's own options. What the dialog writes there later
  // is seen without another hand-over, and the two objects have to live equally long.
  Criteria.SetSources(&OutputOptions.SearchCriteria, &OutputOptions.FilterList);
}

TQVRptQvContactServiceItemsExec::~TQVRptQvContactServiceItemsExec() = default;

bool TQVRptQvContactServiceItemsExec::AssignReportProperties() {
  if (HasWord("SHOWPRINTBY")) InputOptions.ShowPrintBy = true;
  if (SkipFilterForm) return true;
  InputOptions.ShowToPrinter = ShowToPrinter;
  InputOptions.ShowOrderByTab = true;
  InputOptions.IsReport = true;
  // Ordering by service plan is the default offer; the word ORDERBYNAMESPLAN exchanges it for the
  // choice between name and plan.
  InputOptions.OrderByServicePlan = true;
  InputOptions.ActivePageIndexDefault = 1;
  const bool by_grave = HasWord("ORDERBYGRAVE");
  if (HasWord("ORDERBYNAMESPLAN")) {
    InputOptions.OrderByServicePlan = false;
    InputOptions.OrderByNameOrSPlan = true;
  }
  // With ORDERBYGRAVE the order is fixed, so the dialog does not offer one.
  if (by_grave) InputOptions.ShowOrderByTab = false;
  if (!RunContactsReportDialog(InputOptions, OutputOptions, Store())) return false;
  // Applied after the dialog, so the grave order wins over any order left in OutputOptions. Both
  // members are set: one sorts the rows and the other tells the template which order is in use.
  if (by_grave) {
    OrderFields = kGraveOrder;
    OrderByField = kGraveOrder;
  } else {
    // A blank order from the dialog keeps the name order set in the constructor.
    if (!ContactReportBlank(OutputOptions.OrderFields)) OrderFields = OutputOptions.OrderFields;
    OrderByField = OutputOptions.OrderByField1;
  }
  return true;
}

void TQVRptQvContactServiceItemsExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  TakeContactReportTarget(*this, OutputOptions.PrintReportTo, ToPDFAndShow);
  SetContactReportParam(*this, "countonlyyn", CountOnlyYn);
  const std::string rtm_sql = FltList.Values("RTM_SQL");
  if (!ContactReportBlank(rtm_sql)) {
    FWhereSQL = rtm_sql;
    // A run from a list selects by its own condition alone, so service criteria from an earlier
    // dialog must not narrow it.
    FServiceItemSQL.clear();
  } else {
    // The procedure takes no join text: criteria that need one (graves,
    // notes) still select through a sub-select.
    FWhereSQL = ContactsConditionWithoutJoin(OutputOptions.SearchCriteria, "", "Contact_ID");
    // The service condition goes into its own parameter and is not merged into the contact
    // condition, as the invoice has to do.
    FServiceItemSQL = OutputOptions.SearchCriteria.GetServicePlanSQL("");
  }
  SetContactReportParam(*this, "wheresql", FWhereSQL);
  SetContactReportParam(*this, "serviceitemsql", FServiceItemSQL);
  zin::reports::TZinMemTable& info = FilterInfo();
  info.EmptyTable();
  // The order field is stored for the template in a single fresh record; the sorting itself
  // follows OrderFields.
  info.SetValue(info.Append(), "OrderByField", rtl::Variant(OrderByField));
}

void TQVRptQvContactServiceItemsExec::LoadReportPackets() {
  TQVRptMainCommonExec::LoadReportPackets();
  ReportFilters().Execute(&Criteria);
  // A local helper used only for the user-defined field lines. It is not passed to Execute,
  // because Criteria has already printed the regular lines and they would appear twice.
  TQVRptCemContactsFilterCriteriaExec udf_lines;
  udf_lines.SetFilterList(OutputOptions.FilterList);
  zin::reports::TZinReportFilters& filters = ReportFilters();
  udf_lines.SaveUDFFilterValues(
      OutputOptions.UDFLabels,
      [&filters](const std::string& n, const std::string& v) { filters.AddLineToFilter(n, v); });
}

// --- Service invoice ---------------------------------------------------------

TQVRptServiceInvoiceExec::TQVRptServiceInvoiceExec(const std::string& report_file_name,
                                                   TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "DBREPORT", "ppDBReport", store) {
  // The base starts with "DBREPORT" and the report's own name replaces it here, as for the other
  // reports on this pipeline.
  SetReportUserName("ServiceInvoice");
  CountColumn = "NbrofRecords";
  ProcedureName = "qv_rpt_service_invoice_exec";
  ParameterList = ":countonlyyn, :wheresql ";
  OrderFields = "Service_Name_Upper, SortName_Upper";
  OutputOptions.SearchCriteria.Clear();
  DetailObjects.NewQuery = zin::DatabaseRowQueries(Store());
  AddContactDetail(DetailObjects, "Occupants", &ReportTable());
}

TQVRptServiceInvoiceExec::~TQVRptServiceInvoiceExec() = default;

bool TQVRptServiceInvoiceExec::AssignReportProperties() {
  // Set before the skip check, so it holds with and without the dialog.
  InputOptions.ShowPrintBy = false;
  if (SkipFilterForm) return true;
  InputOptions.ShowToPrinter = ShowToPrinter;
  InputOptions.PrintReportTo = PrintReportTo;
  InputOptions.ShowOrderByTab = true;
  InputOptions.IsReport = true;
  if (!RunContactsReportDialog(InputOptions, OutputOptions, Store())) return false;
  QVRptContactsFilterCriteriaExec.SetFilterList(OutputOptions.FilterList);
  return true;
}

void TQVRptServiceInvoiceExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  TakeContactReportTarget(*this, OutputOptions.PrintReportTo, ToPDFAndShow);
  SetContactReportParam(*this, "countonlyyn", CountOnlyYn);
  // The invoice bills what the dialog chose: the contacts and, of their
  // items, those the service criteria select.
  TQVMCWSearchCriteria& criteria = OutputOptions.SearchCriteria;
  // The key is qualified with its table, because the service condition may be joined to the same
  // text below.
  FWhereSQL = ContactsConditionWithoutJoin(criteria, "qv_contacts", "qv_contacts.Contact_ID");
  const std::string items = criteria.GetServicePlanSQL("");
  if (!ContactReportBlank(items)) {
    // The procedure has one condition parameter, so both parts share it. Contact condition A and
    // item condition B give "A and B"; if only one of them is filled, it stands alone without
    // "and".
    FWhereSQL = ContactReportBlank(FWhereSQL) ? items : FWhereSQL + " and " + items;
  }
  SetContactReportParam(*this, "wheresql", FWhereSQL);
}

void TQVRptServiceInvoiceExec::OpenDetailTables() {
  TQVRptMainCommonExec::OpenDetailTables();
  // Looks up the table added in the constructor, so both names must match. The placeholders take
  // the occupants of the current invoice row.
  DetailObjects.TableByUserName("Occupants")
      .SQLAdd("Select * from QV_RPT_CEMOCCFORID_EXEC(:Code, :OccIDNbr, " + zin::SqlQuote("Y") +
              ")");
}

void TQVRptServiceInvoiceExec::LoadReportPackets() {
  TQVRptMainCommonExec::LoadReportPackets();
  // Prints the criteria from the filter list that AssignReportProperties handed over; the
  // user-defined fields follow.
  ReportFilters().Execute(&QVRptContactsFilterCriteriaExec);
  zin::reports::TZinReportFilters& filters = ReportFilters();
  QVRptContactsFilterCriteriaExec.SaveUDFFilterValues(
      OutputOptions.UDFLabels,
      [&filters](const std::string& n, const std::string& v) { filters.AddLineToFilter(n, v); });
}

void TQVRptServiceInvoiceExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptMainCommonExec::AddReportPipelines(pipelines);
  DetailObjects.AddVisibleTo(pipelines);
}

// --- Duplicate contacts --------------------------------------------------------

TQVRptDuplicateContactsExec::TQVRptDuplicateContactsExec(const std::string& report_file_name,
                                                         TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "DupContacts", "ppDupContacts", store) {
  // One string serves both the select list and the group by, which SQL requires to agree. Its
  // trailing space separates the last column from "having".
  const std::string columns =
      "Last_Name_Upper, First_Name_Upper, Address1_Upper, Address2_Upper, City_Upper, "
      "State_Upper, ZipCode_Upper, Title_Upper, Suffix_Upper ";
  // Contacts are duplicates when all nine columns are equal; grouping also treats nulls as equal.
  // Two such contacts give one row with DuplicateNbr 2, while a differing zip code keeps them
  // apart and out of the report.
  QuerySQL = "select " + columns + ", count(*) as DuplicateNbr " + " from qv_contacts " +
             " group by " + columns + "having count(*) > 1";
  OrderFields = "Last_Name_Upper";
  EnableAutoSearch = false;
}

// Counts the groups by reading through them, since a count(*) inside the grouped query gives the
// size of each group and not their number. Groups of 2, 2 and 5 contacts give 3.
int TQVRptDuplicateContactsExec::CountReportRecords() {
  zin::RowQuery& query = *qryReport();
  // The query object is the one the report itself uses, so it is closed before its SQL is
  // replaced.
  query.Close();
  query.SetSQL(QuerySQL);
  int count = 0;
  try {
    query.Open();
    for (; !query.Eof(); query.Next()) ++count;
  } catch (...) {
    // On failure the query is closed and its SQL cleared just as on success, and then the error is
    // passed on. Otherwise the counting statement would remain in the shared query.
    query.Close();
    query.SetSQL("");
    throw;
  }
  query.Close();
  query.SetSQL("");
  return count;
}

// Links each executor class to the name it is created by; a new contact report has to be added
// here before it can be run by name.
void RegisterContactReportExecutors() {
  RegisterReportExecutorClass<TQVRptQvContactsExec>("TQVRptQvContactsExec");
  RegisterReportExecutorClass<TQVRptQvContactServiceItemsExec>("TQVRptQvContactServiceItemsExec");
  RegisterReportExecutorClass<TQVRptServiceInvoiceExec>("TQVRptServiceInvoiceExec");
  RegisterReportExecutorClass<TQVRptDuplicateContactsExec>("TQVRptDuplicateContactsExec");
}

}  // namespace cem::reports
