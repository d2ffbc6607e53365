/*
 * Builds the occupants report: the dialog or the option words settle the selection, the parameter
 * step turns it into where and join texts for the stored procedure, and the detail tables are
 * opened around the rows it returns. The totals are not queried but counted in memory from those
 * rows, sorted into buckets by captions read from the template. ResetTotals has to run before
 * ComputeTotals, which looks for the seeded rows. The tables are shared through DetailObjects
 * under user names, so a name used in a later step must be one the constructor added.
 */
#include "cem/reports/QVRptCemOccExecUnit.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/reports/QVRptCemCfExecUnit.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/rules/CEMGraveUtils.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "commons/ibexpress/ZinIbxRowQuery.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem::reports {

namespace {

// Holds the replacement dialog for the whole process; empty until SetOccupantsDialog installs one.
TQVRptCemOcExec::OccupantsDialog& OccupantsDialogHook() {
  static TQVRptCemOcExec::OccupantsDialog dialog;
  return dialog;
}

bool RunOccupantsDialog(const TOccInputOptions& input, TOccOutputOptions& output, TStorage& store) {
  if (OccupantsDialogHook()) return OccupantsDialogHook()(input, output);
  return ShowOccupantsFilter(input, output, &store);
}

// The current check is read by swapping in an empty one and putting the old one straight back.
// With no check installed the answer is false, so secured notes stay hidden.
bool OccUserCanViewSecuredNotes() {
  TQVNoteSearchCriteria::RightCheck check = TQVNoteSearchCriteria::SetSecuredNotesCheck(nullptr);
  // Passed as it is, not moved, because the local copy is still called below.
  TQVNoteSearchCriteria::SetSecuredNotesCheck(check);
  return check && check();
}

// Categories are joined so that notes without one print too.
std::string OccNotesSQL() {
  std::string sql =
      "Select * from qv_notes left join qv_note_categories on qv_notes.qv_category_id = "
      "qv_note_categories.qv_category_id  where qv_notes.Occupant_ID = :Occupant_ID ";
  // Has to be added before the order by clause, as it extends the where condition.
  if (!OccUserCanViewSecuredNotes()) sql += " and qv_notes.Secure_Yn = " + zin::SqlQuote("n");
  return sql + " order by qv_notes.note_date desc, qv_notes.code_upper_dn ";
}

// Counters that were never written are null and count as 0, so a first increment gives 1.
std::int64_t OccIntOf(const rtl::Variant& value) { return value.IsNull() ? 0 : value.AsInt64(); }

// One row more for `key` in a name/count table, appended when missing.
void CountByName(zin::reports::TZinMemTable& table, const std::string& key) {
  const rtl::Variant name(key);
  std::size_t row;
  // The first "Army:" appends a row with 0, which the increment below makes 1; the second finds
  // that row and makes it 2.
  if (auto found = table.Locate({"Name"}, {name})) {
    row = *found;
  } else {
    row = table.Append();
    table.SetValue(row, "Name", name);
    table.SetValue(row, "NbrofRecords", rtl::Variant(std::int64_t{0}));
  }
  table.SetValue(row, "NbrofRecords",
                 rtl::Variant(OccIntOf(table.GetValue(row, "NbrofRecords")) + 1));
}

}  // namespace

TQVRptCemOcExec::OccupantsDialog TQVRptCemOcExec::SetOccupantsDialog(OccupantsDialog dialog) {
  return std::exchange(OccupantsDialogHook(), std::move(dialog));
}

TQVRptCemOcExec::TQVRptCemOcExec(const std::string& report_file_name, TStorage* store)
    : TQVRptMainCommonExec(report_file_name, "TextPipeline", "ppTextPipeline", store),
      UDA4or8SQL(" (Uda4 <> " + zin::SqlQuote("") + ") or (Uda8 <> " + zin::SqlQuote("") + ")"),
      UDN1or5SQL(" (Udn1 <> " + zin::SqlQuote("") + ") or (Udn5 <> " + zin::SqlQuote("") + ")") {
  CountColumn = "NbrofRecords";
  ProcedureName = "qv_rpt_cemocc_exec";
  ParameterList = ":CountOnlyYn, :WhereSQL, :JoinSQL";
  OrderFields = "OccCemCode, OccIDNbr, OccLevel";
  // A run without the dialog selects every occupant (or by its filter lines).
  OutputOptions.SearchCriteria.Clear();
  // The note options are filled after the dialog, and only when the report key holds
  // SHOWPRINTNOTEOPTIONS.
  FilterInfo().SetFields({"MapJPGFilename", "PrintEntireNote", "PrintNoteSummary", "PrintNoNotes",
                          "CanViewSecuredNotes"});

  DetailObjects.NewQuery = zin::DatabaseRowQueries(Store());
  const zin::reports::TZinMemTable* main = &ReportTable();
  // The first name is the one TableByUserName looks up, the second the pipeline name the template
  // knows. They need not match: "Grave" goes with "ppGraves", and it is the second that
  // TemplatePrints is asked about.
  auto add = [&](const std::string& user_name, const std::string& name) {
    zin::reports::TZINRtmTable& table = DetailObjects.Add(user_name, main);
    table.Name = name;
    table.SkipWhenNoRecords = false;
    return &table;
  };
  add("CemOcc2", "ppCemOcc2");
  add("CemCf", "ppCemCf");
  // Kept for templates that name it; this report reads no owners.
  add("Owners", "ppOwners")->Visible = false;
  add("CareTakers", "ppCareTakers");
  add("QvOccupantLinks", "ppQvOccupantLinks");
  add("QvNotes", "ppQvNotes");
  add("LotOccupants", "ppLotOccupants");
  add("Grave", "ppGraves");
  add("InfoForLevels", "ppInfoForLevels");
  auto add_memory = [&](const char* user_name, const char* name) -> zin::reports::TZinMemTable& {
    zin::reports::TZINRtmTable& table = DetailObjects.AddKbMemTable(user_name);
    table.Name = name;
    table.SkipWhenNoRecords = false;
    return table.Data();
  };
  // NbrofCremations exists only here; the branch and era tables share the two fields that
  // CountByName writes.
  add_memory("Totals", "ppDBTotals")
      .SetFields({"Level1", "Description", "NbrofRecords", "NbrofCremations"});
  add_memory("BranchTotals", "ppDBBranchTotals").SetFields({"Name", "NbrofRecords"});
  add_memory("EraTotals", "ppDBEraTotals").SetFields({"Name", "NbrofRecords"});

  // These are pointers into this object's own members. Filling OutputOptions later is seen through
  // them, but a copy of the executor would still point at the original.
  QVRptUDFExec.UDFLabels = &OutputOptions.UDFLabels;
  QVRptUDFExec.UDFValues = &OutputOptions.UDFValues;
  QVRptUDFExec.FilterList = &OutputOptions.FilterList;
  QVRptUDFExec.ReportFilters = &ReportFilters();
}

// The map picture is left where the map export put it, as the viewer may
// still show it.
TQVRptCemOcExec::~TQVRptCemOcExec() = default;

bool TQVRptCemOcExec::AssignReportProperties() {
  if (SkipFilterForm) {
    // Without the dialog the printed selection comes from the filter lines passed with the run.
    // The option words and the template's order below are not read on this path.
    QVRptCemOccFilterCriteriaExec.SetFilterList(FltList);
    return true;
  }
  InputOptions.ShowToPrinter = ShowToPrinter;
  InputOptions.PrintReportTo = PrintReportTo;
  InputOptions.ShowOrderByTab = true;
  InputOptions.IsReport = true;
  InputOptions.DefaultToVet = HasWord("DEFAULTTOVET");
  InputOptions.TableAlias = "cemocc.";
  InputOptions.ShowAddressBookTab = HasWord("SHOWADDRTAB");
  InputOptions.ShowPrintNoteOptions = HasWord("SHOWPRINTNOTEOPTIONS");
  UDNFilterOnly = HasWord("UDN1OR5ONLY");
  UDAFilterOnly = HasWord("UDA4OR8ONLY");
  GenerateEsriImage = HasWord("ESRIIMAGE");

  // A template may fix its own order; the later captions start with their
  // own comma.
  std::string sort_order;
  // The three captions are joined in this order into one field list, so the first component gives
  // the leading sort fields.
  if (rtl::FileExists(ReportFileName())) {
    for (const char* name : {"reportsortorder", "reportsortorder2", "reportsortorder3"})
      sort_order += ReadComponentCaptionAsList(ReportFileName(), name);
  }
  // A fixed order leaves the user nothing to choose, so the dialog's order tab goes away.
  if (!rtl::Trim(sort_order).empty()) InputOptions.ShowOrderByTab = false;

  // Either word fixes the selection by itself, so the dialog is not shown.
  bool result = UDNFilterOnly || UDAFilterOnly;
  if (!result) {
    // A cancelled dialog ends the step before the criteria or the order change.
    if (!RunOccupantsDialog(InputOptions, OutputOptions, Store())) return false;
    QVRptCemOccFilterCriteriaExec.SetFilterList(OutputOptions.FilterList);
    // A blank order from the dialog keeps the default set in the constructor.
    if (!rtl::Trim(OutputOptions.OrderFields).empty()) OrderFields = OutputOptions.OrderFields;
    if (InputOptions.ShowPrintNoteOptions) {
      zin::reports::TZinMemTable& info = FilterInfo();
      info.EmptyTable();
      const std::size_t record = info.Append();
      // Without a picture the field is left unset rather than given an empty text.
      if (!JPGFilename.empty()) info.SetValue(record, "MapJPGFilename", rtl::Variant(JPGFilename));
      const TQVPrintNoteOptions notes = OutputOptions.QVPrintNoteOptions;
      // The single note option is spread over three flags, of which at most one is true.
      info.SetValue(record, "PrintEntireNote",
                    rtl::Variant(notes == TQVPrintNoteOptions::pnoEntire));
      info.SetValue(record, "PrintNoteSummary",
                    rtl::Variant(notes == TQVPrintNoteOptions::pnoSummary));
      info.SetValue(record, "PrintNoNotes",
                    rtl::Variant(notes == TQVPrintNoteOptions::pnoDoNotPrint));
      info.SetValue(record, "CanViewSecuredNotes", rtl::Variant(OccUserCanViewSecuredNotes()));
    }
    result = true;
  }
  // Comes after the dialog's order so that the template's own order wins.
  if (!rtl::Trim(sort_order).empty()) OrderFields = sort_order;
  return result;
}

void TQVRptCemOcExec::AssignReportParameters() {
  TQVRptMainCommonExec::AssignReportParameters();
  // The words only switch totals on; a flag already set by the caller stays set when its word is
  // missing.
  if (HasWord("DOTOTALS")) DoTotals = true;
  if (HasWord("BRANCHTOTALS")) DoBranchTotals = true;
  if (HasWord("ERATOTALS")) DoEraTotals = true;
  if (HasWord("ESRIIMAGE")) GenerateEsriImage = true;

  SkipPreview = OutputOptions.PrintReportTo != zin::TQVPrintReportTo::ptPreview;
  PrintReportTo = OutputOptions.PrintReportTo;
  ToPDFAndShow = PrintReportTo == zin::TQVPrintReportTo::ptPDF;

  std::string where, join;
  // The texts built from the dialog are the starting point, and each later block replaces them
  // whole. The last that applies wins: RTM_SQL over the UDA text, and that over the UDN text.
  OutputOptions.SearchCriteria.GetWhereAndJoin("cemocc", where, join);
  if (UDNFilterOnly) {
    where = UDN1or5SQL;
    // The join belonged to the replaced condition, so it goes with it.
    join.clear();
  }
  if (UDAFilterOnly) {
    where = UDA4or8SQL;
    join.clear();
  }
  const std::string rtm_sql = FltList.Values("RTM_SQL");
  if (!rtl::Trim(rtm_sql).empty()) {
    where = rtm_sql;
    join.clear();
  }
  // Kept so that WhereSQL and JoinSQL report what the procedure was really given.
  FWhereSQL = where;
  FJoinSQL = join;

  zin::RowQuery& query = *qryReport();
  query.SetParamText("countonlyyn", CountOnlyYn);
  query.SetParamText("wheresql", where);
  query.SetParamText("joinsql", join);
}

// Seeds one row for each of the four burial grounds, so a ground without burials still has its
// line. The counts are left unset, which OccIntOf reads as 0. Branches and eras start with no
// rows, since CountByName appends them as they turn up.
void TQVRptCemOcExec::ResetTotals() {
  zin::reports::TZinMemTable& totals = DetailObjects.TableByUserName("Totals").Data();
  totals.EmptyTable();
  for (const auto& [level, description] :
       {std::pair{"GROUND", "GROUND:"}, std::pair{"MAUS-I", "MAUS-I:"},
        std::pair{"MAUS-II", "MAUS-II:"}, std::pair{"MAUS-III", "MAUS-III:"}}) {
    const std::size_t row = totals.Append();
    totals.SetValue(row, "Level1", rtl::Variant(std::string(level)));
    totals.SetValue(row, "Description", rtl::Variant(std::string(description)));
  }
  DetailObjects.TableByUserName("BranchTotals").Data().EmptyTable();
  DetailObjects.TableByUserName("EraTotals").Data().EmptyTable();
}

void TQVRptCemOcExec::LoadReportPackets() {
  ResetTotals();
  TQVRptMainCommonExec::LoadReportPackets();
  ReportFilters().Execute(&QVRptCemOccFilterCriteriaExec);
  // The user-defined fields are handled in two passes, 1 to 4 and 5 to 8. The bounds are plain
  // members, so both must be set before each Execute.
  QVRptUDFExec.LowVal = 1;
  QVRptUDFExec.HighVal = 4;
  QVRptUDFExec.Execute();
  QVRptUDFExec.LowVal = 5;
  QVRptUDFExec.HighVal = 8;
  QVRptUDFExec.Execute();
}

void TQVRptCemOcExec::OpenDetailTables() {
  TQVRptMainCommonExec::OpenDetailTables();
  auto table = [&](const char* user_name) -> zin::reports::TZINRtmTable& {
    return DetailObjects.TableByUserName(user_name);
  };
  table("CemCf").SQLAdd("Select * from cemcf where code = :OccCemCode");
  table("CemOcc2").SQLAdd("Select * from qv_rpt_cemocc2_exec (:OccCemCode, :OccIDNbr, :OccLevel)");
  table("QvOccupantLinks")
      .SQLAdd("Select * from qv_rpt_occupant_links(:OccCemCode, :OccIDNbr, :OccLevel)");
  // One pass over the loaded rows serves all three kinds of totals, so it runs if any is wanted.
  if (DoTotals || DoBranchTotals || DoEraTotals) ComputeTotals();
  table("CareTakers")
      .SQLAdd(
          "Select * from qv_rpt_cemocc_caretakers_exec (:OccCemCode, :OccIDNbr, :OccLevel) order "
          "by caretaker_id");
  table("QvNotes").SQLAdd(OccNotesSQL());
  // Graves, level descriptions and lot occupants get their SQL only if the template prints them;
  // otherwise those tables stay without a query.
  if (TemplatePrints("ppGraves"))
    table("Grave").SQLAdd(
        "Select * from cemplot where Level1 = :OCCLEVEL1DN and Level2 = :OCCLEVEL2DNPACKED and "
        "Level3 = :OCCLEVEL3DNPACKED and Level4 = :OCCLEVEL4DNPACKED and Level5 = "
        ":OCCLEVEL5DNPACKED ");
  if (TemplatePrints("ppInfoForLevels"))
    table("InfoForLevels")
        .SQLAdd(
            "Select * from qv_rpt_info_for_levels(:OccLevel1Dn, :OccLevel2DnPacked, "
            ":OccLevel3DnPacked)");
  // Needs the main rows, as it reads its levels from the current one.
  OpenLotOccupants();
}

// Counts each loaded row into the totals that are switched on. The template's captions LBLGROUND
// and LBLMAUS1 to LBLMAUS3 list the level 2 codes of each ground, and LBLCREMATION lists the
// burial type codes that count as cremations.
void TQVRptCemOcExec::ComputeTotals() {
  const zin::reports::TZinMemTable& main = ReportTable();
  zin::reports::TZinMemTable& totals = DetailObjects.TableByUserName("Totals").Data();
  zin::reports::TZinMemTable& branches = DetailObjects.TableByUserName("BranchTotals").Data();
  zin::reports::TZinMemTable& eras = DetailObjects.TableByUserName("EraTotals").Data();
  // The captions do not change during a run: read once.
  auto caption = [&](const char* user_name) {
    // A missing template file gives empty captions. No level is found in an empty text, so the
    // captions then sort nothing into the four grounds.
    return rtl::FileExists(ReportFileName())
               ? rtl::Trim(ReadComponentCaption(ReportFileName(), user_name))
               : std::string();
  };
  const std::string ground = caption("LBLGROUND");
  const std::string maus1 = caption("LBLMAUS1");
  const std::string maus2 = caption("LBLMAUS2");
  const std::string maus3 = caption("LBLMAUS3");
  const std::string cremation = caption("LBLCREMATION");
  auto contains = [](const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  };

  const std::vector<std::size_t> rows = main.RowsInOrder();
  const int count = static_cast<int>(rows.size());
  const char* const stage = "Calculating Totals, please wait...";
  StepStage(stage, 0, count);
  int done = 0;
  for (std::size_t row : rows) {
    // The bar steps once per row; the totals are not cut short by Cancel.
    StepStage(stage, ++done, count);
    if (DoTotals) {
      // Levels are trimmed, put in upper case and unpacked before the comparison, while captions
      // are only trimmed; codes in a caption therefore have to be in upper case.
      std::string level = TCEMGraveUtils::UnPackCemLevel(
          rtl::UpperCase(rtl::Trim(rtl::VarToStr(main.GetValue(row, "OccLevel2Dn")))));
      // An empty text would be found in every caption, so a blank level gets the mark "<B>", which
      // a caption can list to claim such burials.
      if (level.empty()) level = "<B>";
      std::string bucket = level;
      // The captions are tried in a fixed order and the first hit decides. With LBLGROUND
      // "A,B,<B>", level "B" and a blank level both count as GROUND.
      if (contains(ground, level))
        bucket = "GROUND";
      else if (contains(maus1, level))
        bucket = "MAUS-I";
      else if (contains(maus2, level))
        bucket = "MAUS-II";
      else if (contains(maus3, level))
        bucket = "MAUS-III";
      // A level that no caption lists keeps its own code as bucket; unless that equals one of the
      // seeded names, no row is found and the burial is left out of these totals.
      if (auto found = totals.Locate({"Level1"}, {rtl::Variant(bucket)})) {
        totals.SetValue(*found, "NbrofRecords",
                        rtl::Variant(OccIntOf(totals.GetValue(*found, "NbrofRecords")) + 1));
        // A null burial type is looked up as "0".
        const std::string burial_type =
            std::to_string(OccIntOf(main.GetValue(row, "BurialTypeCode")));
        if (contains(cremation, burial_type))
          totals.SetValue(*found, "NbrofCremations",
                          rtl::Variant(OccIntOf(totals.GetValue(*found, "NbrofCremations")) + 1));
      }
    }
    if (DoBranchTotals) {
      const std::string name = rtl::VarToStr(main.GetValue(row, "ServiceBranchName"));
      // Only blank names are passed over. The name is stored untrimmed with a colon added, ready
      // to print as a label.
      if (!rtl::Trim(name).empty()) CountByName(branches, name + ":");
    }
    if (DoEraTotals) {
      const std::string name = rtl::VarToStr(main.GetValue(row, "OccEra"));
      if (!rtl::Trim(name).empty()) CountByName(eras, name + ":");
    }
  }
}

// Reads one field of the current main row as text; an unknown field or a position past the last
// row gives an empty text.
std::string TQVRptCemOcExec::MainValue(const std::string& field) {
  const zin::reports::TZinMemTable& main = ReportTable();
  const auto pos = main.FieldIndex(field);
  if (!pos || main.RecNo >= main.RecordCount()) return {};
  return rtl::VarToStr(main.Value(main.RecNo, *pos));
}

void TQVRptCemOcExec::OpenLotOccupants() {
  if (!TemplatePrints("ppLotOccupants") || ReportTable().RecordCount() == 0) return;
  // Neighbours are looked up once, for the main row that is current at this moment. The first
  // level is passed as stored, the other four in their packed form.
  const TNeighbourGraves neighbours = ReadNeighbourGraves(
      Store(), MainValue("OccCemCode"),
      {MainValue("OccLevel1Dn"), MainValue("OccLevel2DnPacked"), MainValue("OccLevel3DnPacked"),
       MainValue("OccLevel4DnPacked"), MainValue("OccLevel5DnPacked")});
  DetailObjects.TableByUserName("LotOccupants")
      .SQLAdd(LotOccupantsSQL(neighbours.LevelCount, neighbours.Layer, neighbours.GeoID,
                              neighbours.GeoIDs));
}

void TQVRptCemOcExec::AddReportPipelines(zin::reports::PipelineSet& pipelines) {
  TQVRptMainCommonExec::AddReportPipelines(pipelines);
  DetailObjects.AddVisibleTo(pipelines);
}

void RegisterOccupantAndSetupReportExecutors() {
  // The names registered here are the same texts that ClassName returns.
  RegisterReportExecutorClass<TQVRptCemOcExec>("TQVRptCemOcExec");
  RegisterReportExecutorClass<TQVRptCemCfExec>("TQVRptCemCfExec");
}

}  // namespace cem::reports
