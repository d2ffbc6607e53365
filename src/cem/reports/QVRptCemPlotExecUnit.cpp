/*
 * Runs the grave reports and the census built on them. A run first collects the user's choices,
 * then turns them into where and join texts for the main query, and then gives SQL to those detail
 * tables the template can use. OutputOptions and FltList carry the choices between these steps,
 * and the FilterInfo record passes them on to the template. The census adds a report options step
 * around the same methods and fills its own statistics tables from a second query. The order
 * matters: the map picture needs the size read in the parameter step and a loaded main row.
 */
#include "cem/reports/QVRptCemPlotExecUnit.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/reports/QVRptCemPlotByOwnerExecUnit.h"
#include "cem/reports/QVRptCemPlotFilterCriteriaExecUnit.h"
#include "cem/reports/QVRptMapPicture.h"
#include "cem/reports/QVRptSalesFinancialExecUnit.h"
#include "cem/reports/ZinRptReportUnit.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// Holds the replaceable dialog in a function-local static, created on first use, and returns it by
// reference so that SetGravesDialog can swap it in place.
TQVRptCemPlotExec::GravesDialog& GravesDialogHook() {
  static TQVRptCemPlotExec::GravesDialog dialog;
  return dialog;
}

// The secured-notes right as the note criteria read it.
bool UserCanViewSecuredNotes() {
  // The setter hands back the check it replaces, so the current one is read by putting null in and
  // restoring it at once. With no check installed the answer is false, and secured notes stay out.
  TQVNoteSearchCriteria::RightCheck check = TQVNoteSearchCriteria::SetSecuredNotesCheck(nullptr);
  TQVNoteSearchCriteria::SetSecuredNotesCheck(check);
  return check && check();
}

std::string YN(bool value) { return value ? "Y" : "N"; }

// The notes of a report's rows, newest first; secured notes only for a user
// with the right. Categories are joined so that notes without one print too.
std::string NotesSQL(const std::string& key_test) {
  // The key test is glued directly behind "qv_notes.", so it must begin with a bare column name,
  // as in "Plot_ID = :Plot_ID ".
  std::string sql =
      "Select * from qv_notes left join qv_note_categories on qv_notes.qv_category_id = "
      "qv_note_categories.qv_category_id  where qv_notes." +
      key_test;
  // This has to come before the order by clause is appended, because it extends the where clause.
  if (!UserCanViewSecuredNotes()) sql += " and qv_notes.Secure_Yn = " + zin::SqlQuote("n");
  return sql + " order by qv_notes.note_date desc, qv_notes.code_upper_dn ";
}

// A correlated subquery: it counts the reserved contacts whose five levels equal those of the
// outer cemplot row. The caller wraps it in brackets and compares it with 0, so the outer query
// must expose the table under the name cemplot.
constexpr const char* kReservedOnlySQL =
    " select count(*) from qv_plot_reserved_contacts where qv_plot_reserved_contacts.Level1 = "
    "cemplot.level1 and qv_plot_reserved_contacts.Level2 = cemplot.level2 and "
    "qv_plot_reserved_contacts.Level3 = cemplot.level3 and qv_plot_reserved_contacts.Level4 = "
    "cemplot.level4 and qv_plot_reserved_contacts.Level5 = cemplot.level5 ";

// Joins conditions without a dangling "and": an empty text becomes the condition itself, while "a"
// and "b" become "a and b".
void AndCondition(std::string& where, const std::string& condition) {
  if (!where.empty()) where += " and ";
  where += condition;
}

}  // namespace

// Returns the dialog that was installed before, so a caller can put it back afterwards.
TQVRptCemPlotExec::GravesDialog TQVRptCemPlotExec::SetGravesDialog(GravesDialog dialog) {
  return std::exchange(GravesDialogHook(), std::move(dialog));
}

// An installed dialog takes precedence and gets no store; otherwise the built-in filter form runs
// with it. A false result makes the callers in these reports give up the run.
bool TQVRptCemPlotExec::RunGravesDialog(const TGraveInputOptions& input,
                                        TGraveOutputOptions& output, TStorage& store) {
  if (GravesDialogHook()) return GravesDialogHook()(input, output);
  return ShowGravesFilter(input, output, &store);
}

// Turns order keys into the level fields as shown: "Level1UnP, Level2UnP" becomes "Level1,
// Level2". The search runs on a lowered copy, but the pieces are cut from the original text, so
// its letter case survives.
std::string LocationOrderFields(const std::string& order_fields) {
  // Drops "UnP" after "Level1" .. "Level5" when it ends the word.
  const std::string lower = rtl::LowerCase(order_fields);
  // The cast to unsigned char is needed because isalnum is undefined for negative char values.
  auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = lower.find("level"); at != std::string::npos;
       at = lower.find("level", at + 1)) {
    // "level" has five letters and the digit makes six, so "unp" would start at at + 6. For
    // "Level1UnP" at position 0 that is 6, and the word ends at 9.
    const std::size_t unp = at + 6;
    // The length test stands before the character reads and so keeps them inside the text. The
    // word tests on both sides leave names such as MyLevel1UnP or Level1UnPX as they are, and the
    // digit test does the same for Level6UnP.
    const bool shown_level = (at == 0 || !is_word(lower[at - 1])) && unp + 3 <= lower.size() &&
                             lower[at + 5] >= '1' && lower[at + 5] <= '5' &&
                             lower.compare(unp, 3, "unp") == 0 &&
                             (unp + 3 == lower.size() || !is_word(lower[unp + 3]));
    if (!shown_level) continue;
    // Copies up to and including the digit; the next copy starts after "unp", which is how the
    // suffix drops out.
    result += order_fields.substr(from, unp - from);
    from = unp + 3;
  }
  // Adds what follows the last dropped suffix, or the whole input when nothing matched.
  return result + order_fields.substr(from);
}

TQVRptCemPlotExec::TQVRptCemPlotExec(const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "TextPipeline", "ppTextPipeline", store) {
  CountColumn = "NbrofRecords";
  ProcedureName = "qv_rpt_cemplot_exec";
  ParameterList = ":CountOnlyYn, :WhereSQL, :JoinSQL";
  // This order stays in force when the dialog is skipped or returns no order keys.
  OrderFields = "Level1, Level2, Level3, Level4, Level5";
  // A run without the dialog selects by its filter lines alone.
  OutputOptions.SearchCriteria.Clear();
  FilterInfo().SetFields({"PrintImages", "MapJPGFilename", "PrintEntireNote", "PrintNoteSummary",
                          "PrintNoNotes", "CanViewSecuredNotes"});

  // Detail tables read through queries on the report's own store.
  DetailObjects.NewQuery = zin::DatabaseRowQueries(Store());
  const zin::reports::TZinMemTable* main = &ReportTable();
  // Adds a detail table whose queries take their parameters from the master's current row. The
  // pipeline name is "pp" plus the user name, and OpenDetailTables finds the tables again by that
  // user name.
  auto add = [&](const std::string& user_name, const zin::reports::TZinMemTable* master) {
    zin::reports::TZINRtmTable& table = DetailObjects.Add(user_name, master);
    table.Name = "pp" + user_name;
    table.SkipWhenNoRecords = false;
    return &table;
  };
  add("CemDeed", main);
  add("GraveOwners", main);
  add("CemCf", main);
  add("Owners", main);
  add("Informants", main);
  // Occupants, caretakers and service items form a chain: each later table has the earlier one as
  // master, so they must be added in this order.
  const auto* occupants = add("Occupants", main);
  add("LotOccupants", main);
  const auto* caretakers = add("CareTakers", &occupants->Data());
  add("ServiceItems", &caretakers->Data());
  add("SItemForGrave", main);
  // The name is set by hand because the letter case differs from "pp" plus the user name.
  add("Cemmemco", main)->Name = "ppCemmemCo";
  add("CemImage", main);
  add("ReservedFor", main);
  add("QvNotes", main);

  ConvertRTMS = std::make_unique<TQVRptConvertReportsExec>(Store());
  ConvertRTMS->CheckVersion = true;
  // The converter needs the pipeline names used here to re-bind older templates; a renamed table
  // has to be renamed here as well.
  ConvertRTMS->CemPlotPipeline = ReportUserName();
  ConvertRTMS->CemDeedPipeline = "CemDeed";
  ConvertRTMS->GraveOwnersPipeline = "GraveOwners";
}

// The conversion works on the loaded template, after the base class has finished its own step.
void TQVRptCemPlotExec::AfterTemplateLoad(zin::reports::Report& report) {
  TQVRptMainCommonExec::AfterTemplateLoad(report);
  ConvertRTMS->ConvertGraveReports(report, ReportFileName());
}

// The map picture file belongs to this object while JPGFilename names it, so it is removed with
// the report.
TQVRptCemPlotExec::~TQVRptCemPlotExec() {
  if (!JPGFilename.empty() && rtl::FileExists(JPGFilename)) rtl::DeleteFile(JPGFilename);
}

bool TQVRptCemPlotExec::AssignReportProperties() {
  // Cleared first so that a second run does not inherit the choices of the one before.
  CertOnly = DeedOnly = PrintImages = false;
  DeedOnly = HasWord("DEEDONLY");
  CertOnly = HasWord("CERTONLY");
  PrintImages = HasWord("PRINTIMAGES");
  if (HasWord("SORTBYDEED")) InputOptions.DefaultOrderBy = "DEED";
  GenerateEsriImage = HasWord("ESRIIMAGE");
  ReservedOnly = HasWord("RESERVEDONLY");
  // Without the dialog the filter lines given to the run are the criteria to print. Order and
  // destination keep their present values.
  if (SkipFilterForm) {
    CriteriaFilterList.Assign(FltList);
    DescribeCriteria();
    return true;
  }
  InputOptions.ShowPrintNoteOptions = HasWord("SHOWPRINTNOTEOPTIONS");
  InputOptions.ShowToPrinter = ShowToPrinter;
  InputOptions.PrintReportTo = PrintReportTo;
  InputOptions.ShowOrderByTab = !ReservedOnly;
  InputOptions.IsReport = true;
  InputOptions.ShowMapInfo = false;
  InputOptions.ShowImageCheckbox = PrintImages;
  if (TCEMOption* options = TCEMOption::find())
    InputOptions.DefaultToPrimaryCem = rtl::UpperCase(options->GetDefaulttoprimary()) == "Y";
  // Cancelling ends here, before the criteria or the order are replaced.
  if (!RunGravesDialog(InputOptions, OutputOptions, Store())) return false;
  CriteriaFilterList.Assign(OutputOptions.FilterList);
  if (!rtl::Trim(OutputOptions.OrderFields).empty())
    OrderFields = LocationOrderFields(OutputOptions.OrderFields);
  DescribeCriteria();
  return true;
}

// Both ways through AssignReportProperties end here, and CriteriaFilterList must be filled
// beforehand because the texts are computed from a copy of it.
void TQVRptCemPlotExec::DescribeCriteria() {
  // The "Filters" pipeline prints the chosen criteria under "Selection:",
  // the owner choice under the label the graves-by-owner report gives it.
  zin::reports::TZinReportFilters& filters = ReportFilters();
  // Cleared first because a repeated run would otherwise add the same renaming again.
  filters.FieldNameChangeList.Clear();
  filters.FieldNameChangeList.Add("Owner_Inf_Both=Owner/Inf/Both");
  TQVRptCemPlotFilterCriteriaExec criteria;
  criteria.SetFilterList(CriteriaFilterList);
  filters.Execute(&criteria);
}

void TQVRptCemPlotExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  // The picture size comes from the template file and is needed later by OpenLotOccupants, which
  // makes no picture while width or height is 0.
  if (GenerateEsriImage && rtl::FileExists(ReportFileName()))
    MapPictureSize(zin::reports::LoadReport(ReportFileName()), ImageWidth, ImageHeight);
  // One record describes the run's choices (the map picture edits it).
  zin::reports::TZinMemTable& info = FilterInfo();
  // Emptied before the append, so a re-run still leaves exactly one record, at index 0, where
  // OpenLotOccupants updates the picture name.
  info.EmptyTable();
  const std::size_t record = info.Append();
  info.SetValue(record, "PrintImages", rtl::Variant(YN(OutputOptions.PrintImages)));
  if (!JPGFilename.empty()) info.SetValue(record, "MapJPGFilename", rtl::Variant(JPGFilename));
  // The note fields stay unset when the dialog was not asked to offer note options.
  if (InputOptions.ShowPrintNoteOptions) {
    const TQVPrintNoteOptions notes = OutputOptions.QVPrintNoteOptions;
    info.SetValue(record, "PrintEntireNote", rtl::Variant(notes == TQVPrintNoteOptions::pnoEntire));
    info.SetValue(record, "PrintNoteSummary",
                  rtl::Variant(notes == TQVPrintNoteOptions::pnoSummary));
    info.SetValue(record, "PrintNoNotes",
                  rtl::Variant(notes == TQVPrintNoteOptions::pnoDoNotPrint));
    info.SetValue(record, "CanViewSecuredNotes", rtl::Variant(UserCanViewSecuredNotes()));
  }

  // Only the preview destination shows a preview; PDF output sets ToPDFAndShow in addition to
  // skipping it.
  SkipPreview = OutputOptions.PrintReportTo != zin::TQVPrintReportTo::ptPreview;
  PrintReportTo = OutputOptions.PrintReportTo;
  ToPDFAndShow = PrintReportTo == zin::TQVPrintReportTo::ptPDF;

  std::string where, join;
  OutputOptions.SearchCriteria.GetWhereAndJoin("cemplot", where, join, true);
  if (CertOnly) AndCondition(where, "CertificateNbr_Dn <> " + zin::SqlQuote(""));
  if (DeedOnly) AndCondition(where, "DeedNbr <> " + zin::SqlQuote(""));
  // An RTM_SQL line replaces the whole condition, including the certificate and deed tests just
  // added, and drops the join that belonged to it.
  const std::string rtm_sql = FltList.Values("RTM_SQL");
  if (!rtl::Trim(rtm_sql).empty()) {
    where = rtm_sql;
    join.clear();
  }
  // Added after the replacement above, so the restriction to reserved graves also holds for a
  // condition given by RTM_SQL.
  if (ReservedOnly) AndCondition(where, std::string(" (") + kReservedOnlySQL + ") > 0 ");
  // RTM_JOIN replaces the join whether or not RTM_SQL was given, and it has to follow the clearing
  // above to survive it.
  const std::string rtm_join = FltList.Values("RTM_JOIN");
  if (!rtl::Trim(rtm_join).empty()) join = rtm_join;
  // Kept as members so that the texts given to the query can still be read after this step.
  FWhereSQL = where;
  FJoinSQL = join;

  zin::RowQuery& query = *qryReport();
  query.SetParamText("countonlyyn", CountOnlyYn);
  query.SetParamText("wheresql", where);
  query.SetParamText("joinsql", join);
}

void TQVRptCemPlotExec::OpenDetailTables() {
  TQVRptMainCommonExec::OpenDetailTables();
  // The tables read whatever the template binds are read for every grave, so
  // a template that cannot reach one (it names it nowhere, and no re-binding
  // of an older template can point at it) skips those statements: its pages
  // are the same. The pipeline is still offered, without rows.
  const std::string& file_name = ReportFileName();
  // True when skipping a table could lose something: the report is being edited, there is no
  // template file to inspect, or the converter may re-bind the template's pipelines.
  const bool reaches_all = EditingReport || !rtl::FileExists(file_name) || ConvertRTMS == nullptr ||
                           ConvertRTMS->Converts(file_name);
  // Tables opened with always set are judged by whether the template mentions them at all, the
  // others by whether it prints their pipeline. A table that fails its test gets no SQL.
  auto open = [&](const char* user_name, const std::string& sql, bool always) {
    zin::reports::TZINRtmTable& table = DetailObjects.TableByUserName(user_name);
    if (always ? reaches_all || TemplateMentions(table.UserName(), file_name)
               : TemplatePrints(table.Name)) {
      table.SQLAdd(sql);
    } else if (always) {
      // Keeps the pipeline on offer but drops rows that an earlier run may have left in it.
      table.Visible = true;
      table.Data().Clear();
    }
  };
  const std::string service_items =
      "Select * from qv_contact_service_items join qv_service_items on "
      "qv_contact_service_items.QV_SERVICE_ITEM_ID = qv_service_items.QV_SERVICE_ITEM_ID";
  // Turns the service item choice into an appendable piece: nothing when it is blank, otherwise "
  // and " plus the condition. Both service item queries already have a where clause to attach it
  // to.
  std::string item_condition = OutputOptions.SearchCriteria.ServiceItemSQL();
  item_condition = rtl::Trim(item_condition).empty() ? "" : " and " + item_condition;
  open("CemDeed", "Select * from qv_rpt_cemdeed_exec(:Code, :DeedNbr)", true);
  open("GraveOwners", "Select * from qv_rpt_grave_owners_exec(:Code, :DeedNbr)", true);
  open("CemCf", "Select * from cemcf where code = :Code", false);
  open("Occupants",
       "Select * from QV_RPT_CEMOCCFORID_EXEC(:Code, :OccIDNbr, " + zin::SqlQuote("Y") + ")",
       false);
  // These parameters are fields of the occupant row, the master of this table, not of the grave.
  open("CareTakers",
       "select * from QV_RPT_CEMOCC_CARETAKERS_EXEC(:OccCemCode, :occoccidnbr, :OccLevel)", false);
  // Owners and informants come from the same procedure and differ only in the last argument, N
  // here and Y for informants.
  open("Owners",
       "Select * from QV_RPT_CONTACTFORGRAVE_EXEC(:Code, :DeedNbr, " + zin::SqlQuote("N") + ") ",
       false);
  open("ServiceItems", service_items + " where Contact_ID = :Contact_ID" + item_condition, false);
  open("SItemForGrave",
       service_items +
           " where Level1 = :Level1Unp and  Level2 = :Level2Unp and  Level3 = :Level3Unp and  "
           "Level4 = :Level4Unp and  Level5 = :Level5Unp " +
           item_condition,
       false);
  open("Informants",
       "Select * from QV_RPT_CONTACTFORGRAVE_EXEC(:Code, :DeedNbr, " + zin::SqlQuote("Y") + ") ",
       false);
  open("Cemmemco", "Select * from CemMemCo where MemCompanyCode = :MemCompanyCode ", false);
  open("CemImage",
       "Select * from qv_rpt_cemplot_images_exec(:Level1UnP, :Level2UnP, :Level3UnP, :Level4UnP, "
       ":Level5UnP)",
       false);
  open("ReservedFor",
       "Select * from qv_rpt_reserved_graves_exec(:Level1UnP, :Level2UnP, :Level3UnP, :Level4UnP, "
       ":Level5UnP)",
       false);
  OpenLotOccupants();
  open("QvNotes", NotesSQL("Plot_ID = :Plot_ID "), true);
}

// Reads a field of the current main row as text. An unknown field, or a record number past the
// last row, gives an empty string. The cast is there because ReportTable is not const; nothing is
// changed through it.
std::string TQVRptCemPlotExec::MainValue(const std::string& field) const {
  const zin::reports::TZinMemTable& main = const_cast<TQVRptCemPlotExec*>(this)->ReportTable();
  const auto pos = main.FieldIndex(field);
  if (!pos || main.RecNo >= main.RecordCount()) return {};
  return rtl::VarToStr(main.Value(main.RecNo, *pos));
}

TNeighbourGraves ReadNeighbourGraves(TStorage& store, const std::string& cemetery_code,
                                     const std::array<std::string, 5>& levels) {
  // The level count is one less than the levels the cemetery uses. Without a setup record it keeps
  // the default of the result type.
  TNeighbourGraves result;
  if (TCEMSetup* setup = TCEMSetup::FindByPK(store, cemetery_code))
    result.LevelCount = setup->UsedLevelCount() - 1;
  // Levels are numbered from 1 and the array from 0. The values go into the SQL as quoted
  // literals.
  auto q = [&](int level) { return zin::SqlQuote(levels[level - 1]); };
  // Selects the graves that share every used level but the last, with levels 1 and 2 fixed in any
  // case. With five used levels the count is 4, so levels 3 and 4 are added and level 5 stays
  // open; with three used levels nothing is added. The case column marks the requested grave
  // itself with 1.
  std::string sql = "select p.code, g.geoid,  case when p.level1=" + q(1) +
                    " and p.level2=" + q(2) + " and p.level3=" + q(3) + " and p.level4=" + q(4) +
                    " and p.level5=" + q(5) +
                    " then 1 else 0 end, g.qv_map_cemetery_layer_id from cemplot p left join "
                    "qv_map_plot_geoids g on g.cemplot_plotid=p.plot_id where  p.level1=" +
                    q(1) + " and p.level2=" + q(2);
  for (int level = 3; level <= 5; ++level)
    if (result.LevelCount > level - 1)
      sql += " and p.level" + std::to_string(level) + "=" + q(level);
  const std::unique_ptr<zin::RowQuery> query = zin::NewStoreRowQuery(store);
  // The text holds literals and no parameters, so a colon inside a level value must not be parsed
  // as one.
  query->SetParamCheck(false);
  query->SetSQL(sql);
  query->StartTransaction();
  query->Open();
  bool first = true;
  for (; !query->Eof(); query->Next()) {
    // The layer is taken from the first row alone; if that grave is not mapped, the default stays.
    if (first && !query->IsNull(3)) result.Layer = query->AsInteger(3);
    first = false;
    // The requested grave gets 0 when it has no map entry. Unmapped neighbours appear as rows
    // because of the left join, but add nothing to the list.
    if (query->AsInteger(2) == 1) result.GeoID = query->IsNull(1) ? 0 : query->AsInteger(1);
    if (!query->IsNull(1))
      result.GeoIDs += (result.GeoIDs.empty() ? "" : ",") + zin::SqlInt64(query->AsInt64(1));
  }
  query->Close();
  if (query->InTransaction()) query->Commit();
  return result;
}

std::string LotOccupantsSQL(int level_count, int layer, int geo_id,
                            const std::string& geo_id_list) {
  // Adds back the one that ReadNeighbourGraves took off, giving the last used level, and caps it
  // at 5. A count of 3 therefore unpacks p.level4.
  const int level = level_count + 1 > 5 ? 5 : level_count + 1;
  std::string sql =
      "Select u.aresult as graveno, trim(trim(o.occfname) || ' ' || "
      "trim(o.occlname)) as occfullname, o.occlname, o.occfname, o.occdateofburial, case "
      "when o.occdateofburial='1/1/0100' then null else o.occdateofburial end as dateofburial "
      "from qv_map_plot_geoids g left join cemplot p on g.cemplot_plotid=p.plot_id left join "
      "cemocc o on o.occidnbr=p.occidnbr left join string_unpackna(p.level" +
      std::to_string(level) +
      ") u on 1=1 where g.qv_map_cemetery_layer_id=" + std::to_string(layer);
  // An empty list would produce invalid SQL in the "in" test, so the single grave's number is used
  // instead.
  sql += geo_id_list.empty() ? " and g.geoid = " + std::to_string(geo_id)
                             : " and g.geoid in (" + geo_id_list + ")";
  return sql + " order by p.code, p.level2, p.level3, p.level4, p.level5";
}

// Serves two users of the same neighbour query: the lot occupants table and the map picture. It
// returns before touching the database when neither is wanted or when there is no main row to take
// the location from.
void TQVRptCemPlotExec::OpenLotOccupants() {
  const bool needed = TemplatePrints("ppLotOccupants");
  // Relies on GenerateEsriImage from the properties step and on the size from the parameter step.
  const bool picture =
      GenerateEsriImage && MapPictureMakerInstalled() && ImageWidth > 0 && ImageHeight > 0;
  if (!needed && !picture) return;
  if (ReportTable().RecordCount() == 0) return;
  const TNeighbourGraves neighbours =
      ReadNeighbourGraves(Store(), MainValue("Code"),
                          {MainValue("level1"), MainValue("level2"), MainValue("level3"),
                           MainValue("level4"), MainValue("level5")});
  if (picture) {
    // The map source is the grave's cemetery, as its detail queries read it.
    TMapPictureRequest request;
    request.Code = MainValue("Code");
    request.GeoID = neighbours.GeoID;
    request.DefinitionQuery = neighbours.GeoIDs;
    request.Width = ImageWidth;
    request.Height = ImageHeight;
    // An empty name means no picture was made; the previous file and its name are then left alone.
    const std::string file_name = MakeMapPicture(request);
    if (!file_name.empty()) {
      // A re-run's picture replaces the last one, which must not stay behind.
      if (!JPGFilename.empty() && JPGFilename != file_name && rtl::FileExists(JPGFilename))
        rtl::DeleteFile(JPGFilename);
      JPGFilename = file_name;
      // The filter record was written before this picture existed, so its file name has to be
      // corrected now.
      zin::reports::TZinMemTable& info = FilterInfo();
      if (info.RecordCount() > 0) info.SetValue(0, "MapJPGFilename", rtl::Variant(JPGFilename));
    }
  }
  if (needed)
    DetailObjects.TableByUserName("LotOccupants")
        .SQLAdd(LotOccupantsSQL(neighbours.LevelCount, neighbours.Layer, neighbours.GeoID,
                                neighbours.GeoIDs));
}

void TQVRptCemPlotExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptMainCommonExec::AddReportPipelines(pipelines);
  DetailObjects.AddVisibleTo(pipelines);
}

// --- Census ----------------------------------------------------------------

void ComputeCensusPercentages(const zin::reports::TZinMemTable& master,
                              zin::reports::TZinMemTable& detail) {
  // Both fields must exist in the master, since their positions are used without a test.
  const auto master_code = master.FieldIndex("CemCode");
  const auto master_count = master.FieldIndex("NbrLocations");
  for (std::size_t m = 0; m < master.RecordCount(); ++m) {
    const rtl::Variant code = master.Value(m, *master_code);
    const rtl::Variant total_value = master.Value(m, *master_count);
    const std::int64_t total = total_value.IsNull() ? 0 : total_value.AsInt64();
    // Shares are counted in hundredths of a percent, so 10000 stands for 100.00 %. Each row's
    // share is subtracted, and what is left is the rounding loss.
    std::int64_t remainder_cents = 100 * 100;
    std::optional<std::size_t> last;
    std::int64_t counted = 0;
    for (std::size_t row : detail.RowsInOrder()) {
      // The detail table mixes cemeteries; rows of other ones are passed over.
      if (zin::reports::CompareReportValues(detail.GetValue(row, "CemCode"), code) != 0) continue;
      std::int64_t cents = 0;
      if (total > 0) {
        const rtl::Variant count_value = detail.GetValue(row, "NbrLocations");
        const std::int64_t whole = count_value.IsNull() ? 0 : count_value.AsInt64();
        counted += whole;
        const double count = static_cast<double>(whole);
        // As a currency amount of four places, then half away from zero to two.
        const std::int64_t raw = std::llround(count / static_cast<double>(total) * 100.0 * 10000.0);
        // With 1 grave of 3, raw is 333333, and (333333 + 50) / 100 gives 3333, shown as 33.33.
        // Three such rows add up to 9999 and leave a remainder of 1.
        cents = raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
      }
      detail.SetValue(row, "PctOfTotal", rtl::Variant(static_cast<double>(cents) / 100.0));
      remainder_cents -= cents;
      last = row;
    }
    // Without graves there is nothing to share out: every row shows 0 %. The
    // remainder is only what rounding lost: graves the rows do not cover (a
    // status no row lists) must not swell the last row's share.
    if (last && total > 0 && counted == total && remainder_cents != 0) {
      // The last row takes the remainder, so 33.33 becomes 33.34 and the three shares total 100.
      // Rounding again removes the binary fraction error of pct * 100.
      const double pct = detail.GetValue(*last, "PctOfTotal").AsDouble();
      detail.SetValue(
          *last, "PctOfTotal",
          rtl::Variant(std::round(pct * 100.0 + static_cast<double>(remainder_cents)) / 100.0));
    }
  }
}

TQVRptCensusExec::TQVRptCensusExec(const std::string& report_file_name, TStorage* store)
    : TQVRptCemPlotExec(report_file_name, store) {
  // The statistics tables are kept apart from DetailObjects because ComputeStatistics fills them
  // in code instead of a query per grave.
  StatsTables.NewQuery = zin::DatabaseRowQueries(Store());
  auto add = [&](const char* user_name) -> zin::reports::TZinMemTable& {
    zin::reports::TZINRtmTable& table = StatsTables.AddKbMemTable(user_name);
    table.Name = std::string("pp") + user_name;
    return table.Data();
  };
  zin::reports::TZinMemTable& master = add("StatsMstr");
  master.SetFields({"RecordID", "CemCode", "CemName", "NbrLocations", "NbrOccupants",
                    "ReportNotation", "DetailTotalsBoth"});
  master.SetIndex("idxCemCode", {"CemCode"}, {});
  zin::reports::TZinMemTable& status = add("StatusStats");
  // CemName lets a template name the cemetery of each group of shares.
  status.SetFields({"CemCode", "StatusCode", "StatusNameOrder", "StatusName", "NbrLocations",
                    "PctOfTotal", "CemName"});
  status.SetIndex("idxCemCode", {"CemCode", "StatusCode"}, {});
  zin::reports::TZinMemTable& site = add("SiteStats");
  site.SetFields({"CemCode", "SiteTypeCode", "SiteTypeNameOrder", "SiteTypeName", "NbrLocations",
                  "PctOfTotal", "CemName"});
  site.SetIndex("idxCemCode", {"CemCode", "SiteTypeCode"}, {});
}

// Wraps the normal property step in the report options dialog. Without an open ini file the
// options keep the values they came with, and nothing is saved.
bool TQVRptCemPlotExec::AssignReportPropertiesWithOptions(report_options::TReportOptions& options) {
  // The destinations are remembered per template file, not per folder.
  const std::string key = rtl::ExtractFileName(ReportFileName());
  const bool have_ini = zin::AppIniOpen();
  if (have_ini) {
    options.ToPrinter = zin::AppIni().ReadBool("Reports", key, true);
    options.ToPDF = zin::AppIni().ReadBool("ReportPDF", key, false);
  }
  ShowReportOptions(options);
  // Saved before the graves dialog appears, so the choice is remembered even if that dialog is
  // cancelled.
  if (have_ini) {
    zin::AppIni().WriteBool("Reports", key, options.ToPrinter);
    zin::AppIni().WriteBool("ReportPDF", key, options.ToPDF);
    zin::AppIni().UpdateFile();
  }
  ShowToPrinter = false;
  // The class name is needed: the census override calls this method, and a virtual call would come
  // back here without end.
  const bool answer = TQVRptCemPlotExec::AssignReportProperties();
  ToPDFAndShow = options.ToPDF;
  return answer;
}

void TQVRptCemPlotExec::AssignReportParametersWithOptions(
    const report_options::TReportOptions& options) {
  // The parameter step sets ToPDFAndShow from the graves dialog's destination, so the value from
  // the report options is saved and restored around it.
  const bool to_pdf = ToPDFAndShow;
  TQVRptCemPlotExec::AssignReportParameters();
  ToPDFAndShow = to_pdf;
  // The graves dialog hid its destination and answered the preview; the
  // printer chosen in the report options prints without one.
  if (options.ToPrinter && !options.ToPDF) {
    // Reached only without PDF output, so PDF wins when both destinations are ticked.
    SkipPreview = true;
    PrintReportTo = zin::TQVPrintReportTo::ptPrinter;
  }
}

// Both is tested first and therefore wins over totals only; detail is the fallback.
std::string TQVRptCemPlotExec::DetailTotalsBoth(const report_options::TReportOptions& options) {
  return options.DoBoth ? "B" : (options.DoTotalsOnly ? "T" : "D");
}

bool TQVRptCensusExec::AssignReportProperties() {
  return AssignReportPropertiesWithOptions(ReportOptions);
}

void TQVRptCensusExec::AssignReportParameters() {
  AssignReportParametersWithOptions(ReportOptions);
  // A condition that is never true keeps grave rows out of a totals-only run. It replaces just the
  // query parameters, after the normal step has set them.
  if (ReportOptions.DoTotalsOnly) {
    zin::RowQuery& query = *qryReport();
    query.SetParamText("wheresql", "1=0");
    query.SetParamText("joinsql", "");
  }
}

void TQVRptCensusExec::LoadReportPackets() {
  TQVRptCemPlotExec::LoadReportPackets();
  // The main table has no rows to fetch in a totals-only run, so loading is declared finished
  // before the statistics are computed.
  if (ReportOptions.DoTotalsOnly) ReportFinished = true;
  ComputeStatistics();
}

bool TQVRptCensusExec::IsEmpty() const {
  // Totals only prints the statistics without grave rows.
  return !ReportOptions.DoTotalsOnly && TQVRptCemPlotExec::IsEmpty();
}

void TQVRptCensusExec::ComputeStatistics() {
  zin::reports::TZinMemTable& master = StatsTables.TableByUserName("StatsMstr").Data();
  zin::reports::TZinMemTable& status = StatsTables.TableByUserName("StatusStats").Data();
  zin::reports::TZinMemTable& site = StatsTables.TableByUserName("SiteStats").Data();
  // Rows are found or appended below, so figures of an earlier call must go first.
  master.EmptyTable();
  status.EmptyTable();
  site.EmptyTable();
  std::string where, join;
  // The filter is asked again here because a totals-only run has put "1=0" into the main query.
  OutputOptions.SearchCriteria.GetWhereAndJoin("cemplot", where, join, true);
  const std::string detail_totals_both = DetailTotalsBoth(ReportOptions);

  const std::unique_ptr<zin::RowQuery> query = zin::NewStoreRowQuery(Store());
  query->SetParamCheck(true);
  query->SetSQL(
      "select CEMETERYCODE, CEMETERYNAME, NBRLOCATIONS, NBROCCUPANTS, STATSTYPE, STATSORDER, "
      "DESCRIPTION, NBROFLOCATIONS from QV_RPT_CENSUS_EXEC(:WhereSQL, :JoinSQL)");
  query->SetParamTextByName("WhereSQL", where);
  query->SetParamTextByName("JoinSQL", join);
  query->StartTransaction();
  query->Open();
  // Each result row carries the cemetery's totals together with one statistic. The master row is
  // therefore found or created by code and its totals are written again each time, with the same
  // code linking it to the statistic.
  for (; !query->Eof(); query->Next()) {
    const rtl::Variant code(query->AsString(query->FieldIndex("CEMETERYCODE")));
    std::size_t row;
    if (auto found = master.Locate({"CemCode"}, {code})) {
      row = *found;
    } else {
      row = master.Append();
      master.SetValue(row, "RecordID", rtl::Variant(std::int64_t{1}));
      master.SetValue(row, "CemCode", code);
      master.SetValue(row, "CemName",
                      rtl::Variant(query->AsString(query->FieldIndex("CEMETERYNAME"))));
    }
    master.SetValue(row, "NbrLocations",
                    rtl::Variant(query->AsInt64(query->FieldIndex("NBRLOCATIONS"))));
    master.SetValue(row, "NbrOccupants",
                    rtl::Variant(query->AsInt64(query->FieldIndex("NBROCCUPANTS"))));
    master.SetValue(row, "ReportNotation", rtl::Variant(ReportOptions.ReportNotation));
    master.SetValue(row, "DetailTotalsBoth", rtl::Variant(detail_totals_both));

    // The census procedure names the site types "SITE"; older ones "SITETYPE".
    const std::string type =
        rtl::UpperCase(rtl::Trim(query->AsString(query->FieldIndex("STATSTYPE"))));
    const bool is_site = type == "SITETYPE" || type == "SITE";
    // Types other than the two site names are counted as status rows.
    zin::reports::TZinMemTable& detail = is_site ? site : status;
    const std::string name_field = is_site ? "SiteTypeName" : "StatusName";
    const std::string code_field = is_site ? "SiteTypeCode" : "StatusCode";
    const rtl::Variant description(query->AsString(query->FieldIndex("DESCRIPTION")));
    std::size_t stat;
    // Statistics are matched by cemetery and description, so a repeated description overwrites the
    // earlier count instead of adding to it.
    if (auto found = detail.Locate({"CemCode", name_field}, {code, description})) {
      stat = *found;
    } else {
      stat = detail.Append();
      detail.SetValue(stat, "PctOfTotal", rtl::Variant(0.0));
      detail.SetValue(stat, "CemCode", code);
      detail.SetValue(stat, name_field, description);
      detail.SetValue(stat, "CemName", master.GetValue(row, "CemName"));
    }
    const std::int64_t order = query->AsInt64(query->FieldIndex("STATSORDER"));
    detail.SetValue(stat, "NbrLocations",
                    rtl::Variant(query->AsInt64(query->FieldIndex("NBROFLOCATIONS"))));
    // The field name is built from the name field, giving StatusNameOrder or SiteTypeNameOrder;
    // the field lists in the constructor must keep that pattern. The order number also fills the
    // code field, on which the tables are indexed.
    detail.SetValue(stat, name_field + "Order", rtl::Variant(std::to_string(order)));
    detail.SetValue(stat, code_field, rtl::Variant(order));
  }
  query->Close();
  if (query->InTransaction()) query->Commit();
  // Runs after the loop because a share needs the cemetery's total and the complete set of its
  // rows to place the rounding remainder.
  ComputeCensusPercentages(master, site);
  ComputeCensusPercentages(master, status);
}

// The statistics join the pipelines of the grave report, so a census template can use both.
void TQVRptCensusExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptCemPlotExec::AddReportPipelines(pipelines);
  StatsTables.AddVisibleTo(pipelines);
}

// Ties each class to the name under which it is looked up, including report classes implemented
// elsewhere. The text must stay equal to the name callers ask for.
void RegisterGraveReportExecutors() {
  RegisterReportExecutorClass<TQVRptCemPlotExec>("TQVRptCemPlotExec");
  RegisterReportExecutorClass<TQVRptCensusExec>("TQVRptCensusExec");
  RegisterReportExecutorClass<TQVRptSalesFinancialExec>("TQVRptSalesFinancialExec");
  RegisterReportExecutorClass<TQVRptCemPlotByOwnerExec>("TQVRptCemPlotByOwnerExec");
}

}  // namespace cem::reports
