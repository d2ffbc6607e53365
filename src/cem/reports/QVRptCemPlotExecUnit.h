// The grave reports: `TQVRptCemPlotExec` lists the graves the graves filter
// selects (also the grave and deed cards of the workspace's one-click
// buttons), with the detail tables its templates print; `TQVRptCensusExec`
// adds grave statistics per cemetery with each status's and site type's
// share of the cemetery's graves.
//
// The option words of the report key switch it (tested as substrings, as
// the keys have always been read): DEEDONLY and CERTONLY keep graves with a
// deed or certificate number, RESERVEDONLY those with a reservation,
// PRINTIMAGES offers the images, SORTBYDEED orders by deed, ESRIIMAGE asks
// for the map picture, SHOWPRINTNOTEOPTIONS offers the note choice.
// UI thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "cem/reports/QVReportOptionsFrm.h"
#include "cem/reports/QVRptConvertReportsExec.h"
#include "cem/reports/QVRptMainCommonExecUnit.h"
#include "cem/ui/filters/QVGravesFilterFrm.h"

namespace cem::reports {

// A grave and its neighbours on the cemetery map: every grave that shares
// its levels above the cemetery's last used one. The grave and occupant
// reports read them for the map picture and the neighbours' occupants.
struct TNeighbourGraves {
  int LevelCount = 5;  // levels in use below the cemetery
  int Layer = 0;       // the map layer of the first neighbour that has one
  int GeoID = 0;       // the grave's own geo id (0: none)
  std::string GeoIDs;  // every neighbour's geo id, as integer literals
};
TNeighbourGraves ReadNeighbourGraves(TStorage& store, const std::string& cemetery_code,
                                     const std::array<std::string, 5>& levels);

// The SQL of the neighbouring graves' occupants.
std::string LotOccupantsSQL(int level_count, int layer, int geo_id, const std::string& geo_id_list);

class TQVRptCemPlotExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptCemPlotExec(const std::string& report_file_name, TStorage* store = nullptr);
  ~TQVRptCemPlotExec() override;

  std::string ClassName() const override { return "TQVRptCemPlotExec"; }

  TGraveInputOptions InputOptions;
  TGraveOutputOptions OutputOptions;
  // The lines that describe the chosen criteria on the first page.
  rtl::TStringList CriteriaFilterList;
  bool CertOnly = false;
  bool DeedOnly = false;
  bool PrintImages = false;
  bool ReservedOnly = false;
  bool GenerateEsriImage = false;
  // The size, in inches, of the template's map picture (QVRptMapPicture.h).
  double ImageWidth = 0;
  double ImageHeight = 0;
  // The map picture of this run, deleted with the executor; empty without
  // one (no map maker installed, or the template has no picture).
  std::string JPGFilename;
  zin::reports::TZINRtmTables DetailObjects;
  // Re-binds older templates' owner and deed fields to the current pipelines
  // after each template load; its field lists are read at construction.
  std::unique_ptr<TQVRptConvertReportsExec> ConvertRTMS;

  bool AssignReportProperties() override;
  // Hands the chosen criteria to the report's "Filters" pipeline.
  void DescribeCriteria();
  void AssignReportParameters() override;
  void OpenDetailTables() override;

  // The texts the last parameter step gave the procedure.
  const std::string& WhereSQL() const { return FWhereSQL; }
  const std::string& JoinSQL() const { return FJoinSQL; }

  // The graves filter dialog; tests install their own. Returns the one it
  // replaces; an empty function restores the dialog.
  using GravesDialog = std::function<bool(const TGraveInputOptions&, TGraveOutputOptions&)>;
  static GravesDialog SetGravesDialog(GravesDialog dialog);
  // Shows the installed graves dialog (the real one, over `store`, when none
  // is installed).
  static bool RunGravesDialog(const TGraveInputOptions& input, TGraveOutputOptions& output,
                              TStorage& store);

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;
  void AfterTemplateLoad(zin::reports::Report& report) override;

  // The filter step of the reports with report options (census, sales
  // figures): the options dialog with the printer and PDF choices remembered
  // per template file name, shown also without the filter form and taken
  // however it closes; then the graves step, whose dialog hides its own
  // destination.
  bool AssignReportPropertiesWithOptions(report_options::TReportOptions& options);
  // Their parameter step: the graves one, keeping the destination the
  // report options chose (the printer prints without a preview).
  void AssignReportParametersWithOptions(const report_options::TReportOptions& options);
  // "D" detail only, "T" totals only, "B" both, as the templates test it.
  static std::string DetailTotalsBoth(const report_options::TReportOptions& options);

 private:
  void OpenLotOccupants();
  std::string MainValue(const std::string& field) const;

  std::string FWhereSQL;
  std::string FJoinSQL;
};

// An order list with every shown level ("Level3UnP", as the filter dialog's
// "Location" order names them) replaced by its stored level ("Level3"):
// stored levels are zero-padded, so grave 1-1-2 sorts before 1-1-10, where
// the shown texts would sort "10" before "2".
std::string LocationOrderFields(const std::string& order_fields);

// Census figures: for each cemetery row of `master` (fields CemCode,
// NbrLocations), the `detail` rows of that cemetery (fields CemCode,
// NbrLocations, PctOfTotal), in index order, get their share of the
// cemetery's graves in percent, rounded half away from zero to two places;
// when the rows cover every grave, the rounding remainder goes to the last
// row so that the shares add up to 100. A cemetery without graves gives
// every row 0 %, and one without rows is left alone.
void ComputeCensusPercentages(const zin::reports::TZinMemTable& master,
                              zin::reports::TZinMemTable& detail);

class TQVRptCensusExec : public TQVRptCemPlotExec {
 public:
  explicit TQVRptCensusExec(const std::string& report_file_name, TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptCensusExec"; }

  // Detail, totals only (no grave rows) or both; the destination; the
  // notation printed with the figures.
  report_options::TReportOptions ReportOptions;
  zin::reports::TZINRtmTables StatsTables;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;
  void LoadReportPackets() override;
  bool IsEmpty() const override;
  // Fills StatsMstr, StatusStats and SiteStats from the census procedure
  // over the dialog's criteria, with the shares.
  void ComputeStatistics();

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;
};

// Makes the grave executors runnable by the report runner (graves, census,
// sales figures, graves by owner); the desktop calls it once at start.
void RegisterGraveReportExecutors();

}  // namespace cem::reports
