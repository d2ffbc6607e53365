/*
 * Prepares a process to run reports with nobody at the screen. It installs a dialog service that
 * writes messages to the error output and cancels, registers the report executors, and replaces
 * the filter dialogs with functions that answer at once. ReportNeedsItsDialog tells a caller which
 * templates must go through those answers.
 */
#include "cem/reports/QVUnattendedReports.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cem/reports/QVRptCemCfExecUnit.h"
#include "cem/reports/QVRptCemOccExecUnit.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QVRptCodeTableExecUnit.h"
#include "cem/reports/QVRptContactsExecUnit.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/QVRptSalesJournalExecUnit.h"
#include "commons/ui/ZinDialogService.h"
#include "rtl/DateTime.h"

namespace cem::reports {

namespace {

class UnattendedDialogs : public zin::DialogService {
 public:
  explicit UnattendedDialogs(std::string tool) : FTool(std::move(tool)) {}
  int MessageDialog(const zin::MessageDialogRequest& request) override {
    std::fprintf(stderr, "%s: %s\n", FTool.c_str(), request.text.c_str());
    return zin::mrCancel;
  }
  // The flag is left untouched, so the caller keeps the value it passed in.
  int OptionalMessageDialog(const zin::MessageDialogRequest& request, bool&) override {
    return MessageDialog(request);
  }
  int InputDialog(const zin::InputDialogRequest& request, std::string&) override {
    std::fprintf(stderr, "%s: %s\n", FTool.c_str(), request.prompt.c_str());
    return zin::mrCancel;
  }
  std::optional<std::string> OpenFileName(const zin::FileDialogRequest&) override { return {}; }
  std::optional<std::string> SaveFileName(const zin::FileDialogRequest&) override { return {}; }

 private:
  std::string FTool;
};

}  // namespace

void InstallUnattendedReportRuns(const std::string& tool) {
  zin::InstallDialogService(std::make_shared<UnattendedDialogs>(tool));
  RegisterGraveReportExecutors();
  RegisterListReportExecutors();
  RegisterOccupantAndSetupReportExecutors();
  RegisterJournalReportExecutors();
  RegisterContactReportExecutors();
  // Accepts without writing to the output options, so their initial values are the answer.
  TQVRptCemCfExec::SetCemeterySetupDialog(
      [](const TCemCfInputOptions&, TCemCfOutputOptions&) { return true; });
  SetReportOptionsDialog([](report_options::TReportOptions&) {});
  TQVRptCemPlotExec::SetGravesDialog(
      [](const TGraveInputOptions& input, TGraveOutputOptions& output) {
        if (input.DefaultOrderBy == "OWNER") output.OrderFields = "LAST_NAME, FIRST_NAME,";
        return true;
      });
  SetJournalDateDialog(
      [](rtl::TDateTime& begin_date, rtl::TDateTime& end_date, zin::TQVPrintReportTo&) {
        // Only the dates are filled in; the output target stays as the report had it, since
        // AskDateRange passes in its current one.
        begin_date = rtl::EncodeDate(2000, 1, 1);
        end_date = rtl::EncodeDate(2030, 12, 31);
        return true;
      });
}

bool ReportNeedsItsDialog(const std::string& template_file) {
  // The three names must match the template's key exactly, in upper case, while CEMCF may stand
  // anywhere in it.
  const std::string key = ReadComponentCaption(template_file, "RTMDMNAME");
  return key == "QV_RPT_GRAVEBYOWNER_EXEC" || key == "SALESJOURNAL" || key == "CASHJOURNAL" ||
         key.find("CEMCF") != std::string::npos;
}

}  // namespace cem::reports
