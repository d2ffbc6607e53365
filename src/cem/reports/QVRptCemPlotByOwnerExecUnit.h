// Graves listed by owner: one row per grave and owner of its deed, for the
// graves the graves filter selects and the owners inside the dialog's owner
// name range, ordered as the dialog chose (owner name or deed number) and
// then by location. Does not run without its dialog. UI thread only.
#pragma once

#include <string>

#include "cem/reports/QVRptMainCommonExecUnit.h"
#include "cem/ui/filters/QVGravesFilterFrm.h"

namespace cem::reports {

class TQVRptCemPlotByOwnerExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptCemPlotByOwnerExec(const std::string& report_file_name, TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptCemPlotByOwnerExec"; }

  TGraveInputOptions InputOptions;
  TGraveOutputOptions OutputOptions;
  // The lines that describe the chosen criteria on the first page.
  rtl::TStringList CriteriaFilterList;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;
  void OpenDetailTables() override;

  // The texts the last parameter step gave the procedure.
  const std::string& WhereSQL() const { return FWhereSQL; }
  const std::string& JoinSQL() const { return FJoinSQL; }

 private:
  std::string FWhereSQL;
  std::string FJoinSQL;
};

}  // namespace cem::reports
