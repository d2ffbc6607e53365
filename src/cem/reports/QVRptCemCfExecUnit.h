// The cemetery setup report: the cemeteries the cemetery setup filter
// selects, each with its images and maps, optionally one to a page. It runs
// only through its dialog. UI thread only.
#pragma once

#include <functional>
#include <string>

#include "cem/reports/QVRptMainCommonExecUnit.h"
#include "cem/ui/filters/QVCemeterySetupFilterFrm.h"
#include "rtl/ClassInfo.h"

namespace cem::reports {

// What the cemetery setup report prints under "Selection:": the chosen
// cemeteries and the active/inactive choice, read from the dialog's lines.
class TQVRptCemCfCriteria : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TQVRptCemCfCriteria)

 public:
  TQVRptCemCfCriteria() = default;

  std::string Cemeteries() const { return FCemeteries; }
  std::string Active_Or_Inactive() const { return FActiveOrInactive; }
  void SetFrom(const rtl::TStringList& filter_list);

 private:
  std::string FCemeteries;
  std::string FActiveOrInactive;
};

class TQVRptCemCfExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptCemCfExec(const std::string& report_file_name, TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptCemCfExec"; }

  TCemCfInputOptions InputOptions;
  TCemCfOutputOptions OutputOptions;
  TQVRptCemCfCriteria Criteria;
  zin::reports::TZINRtmTables DetailObjects;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;
  void OpenDetailTables() override;
  void LoadReportPackets() override;

  // The text the last parameter step gave the procedure.
  const std::string& WhereSQL() const { return FWhereSQL; }

  // The cemetery setup dialog; tests install their own. Returns the one it
  // replaces; an empty function restores the dialog.
  using CemeterySetupDialog = std::function<bool(const TCemCfInputOptions&, TCemCfOutputOptions&)>;
  static CemeterySetupDialog SetCemeterySetupDialog(CemeterySetupDialog dialog);

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;

 private:
  std::string FWhereSQL;
};

}  // namespace cem::reports
