// The occupants report: the occupants the occupants filter selects, with
// the rest of each record, its cemetery, caretakers, web links, notes, grave
// and level descriptions, and on request burial totals by ground and
// mausoleum, by service branch and by era.
//
// The option words of the report key switch it (tested as substrings, as
// the keys have always been read): DEFAULTTOVET, SHOWADDRTAB and
// SHOWPRINTNOTEOPTIONS preset the dialog; UDN1OR5ONLY and UDA4OR8ONLY run
// without it for the occupants with those user-defined fields filled;
// DOTOTALS, BRANCHTOTALS and ERATOTALS fill the totals tables; ESRIIMAGE
// asks for the map picture. A template may fix its own order in components
// "reportsortorder" (and "...2", "...3"). UI thread only.
#pragma once

#include <functional>
#include <string>

#include "cem/reports/QVRptCemOccFilterCriteriaExecUnit.h"
#include "cem/reports/QVRptConvertReportsExec.h"
#include "cem/reports/QVRptMainCommonExecUnit.h"
#include "cem/ui/filters/QVOccupantsFilterFrm.h"

namespace cem::reports {

class TQVRptCemOcExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptCemOcExec(const std::string& report_file_name, TStorage* store = nullptr);
  ~TQVRptCemOcExec() override;

  std::string ClassName() const override { return "TQVRptCemOcExec"; }

  TOccInputOptions InputOptions;
  TOccOutputOptions OutputOptions;
  TQVRptCemOccFilterCriteriaExec QVRptCemOccFilterCriteriaExec;
  TQVRptUDFExec QVRptUDFExec;
  // The detail queries, then the memory tables Totals, BranchTotals and
  // EraTotals.
  zin::reports::TZINRtmTables DetailObjects;

  bool GenerateEsriImage = false;
  bool DoTotals = false;
  bool DoBranchTotals = false;
  bool DoEraTotals = false;
  bool UDAFilterOnly = false;
  bool UDNFilterOnly = false;
  const std::string UDA4or8SQL;
  const std::string UDN1or5SQL;
  // The map picture of this run; stays empty until the map export exists,
  // and the template then shows its empty picture.
  std::string JPGFilename;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;
  void OpenDetailTables() override;
  void LoadReportPackets() override;

  // The texts the last parameter step gave the procedure.
  const std::string& WhereSQL() const { return FWhereSQL; }
  const std::string& JoinSQL() const { return FJoinSQL; }

  // Fills the totals tables the option words ask for from the loaded rows.
  void ComputeTotals();

  // The occupants filter dialog; tests install their own. Returns the one
  // it replaces; an empty function restores the dialog.
  using OccupantsDialog = std::function<bool(const TOccInputOptions&, TOccOutputOptions&)>;
  static OccupantsDialog SetOccupantsDialog(OccupantsDialog dialog);

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;

 private:
  std::string MainValue(const std::string& field);
  void OpenLotOccupants();
  void ResetTotals();

  std::string FWhereSQL;
  std::string FJoinSQL;
};

// Makes the occupants and cemetery setup reports runnable by the report
// runner; the desktop calls it once at start.
void RegisterOccupantAndSetupReportExecutors();

}  // namespace cem::reports
