// Runs the scripts of a template's computed variables (`TRptVariable` with
// `OnCalc.Strings` or `Expression`, see README.md) in a JavaScript engine.
//
// Every script sees the report functions (ReportFunctions below) both bare and
// as members of `ZinRoutines`, the fields of the record being printed as
// `Field('Name')`, `Field('Name', 'Pipeline')` or `Fields.Name`, and `Report`,
// the object the label and device functions take. The engine has no
// extensions: scripts reach no files (beyond asking whether one exists), no
// network and no processes. A script that runs longer than its time limit, or
// grows the program's memory by more than its memory limit, is stopped and
// reported as an error, as is any error or other value a script throws.
//
// Functions that take a `var` argument in their declared signature return it
// instead: `GetEnglishAmount(12.5, true)` gives the words, and
// `GetStartingLabel(Report)` gives the starting label value.
//
// One ScriptEngine serves one layout on the thread that made it.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commons/reports/DataPipeline.h"
#include "commons/reports/ReportLayout.h"

namespace zin::reports {

// The questions some functions put to the user. The desktop shows its
// dialogs; without one (the exporter, tests) the defaults below apply.
class ScriptDialogs {
 public:
  ScriptDialogs() = default;
  ScriptDialogs(const ScriptDialogs&) = delete;
  ScriptDialogs& operator=(const ScriptDialogs&) = delete;
  virtual ~ScriptDialogs();

  // `InputBox` and `AssignReportNotation`: the answer; nullopt when cancelled
  // (the default, then, is kept).
  virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                              const std::string& default_text) = 0;
  // `GetStartingLabel`: row and column are 1 on entry.
  virtual void StartingLabel(int total_rows, int total_columns, int& row, int& column) = 0;
  // `GetReportLetter`: lets the user edit "<report_name>.rtf".
  virtual void EditLetter(const std::string& report_name) = 0;
};

// What the label and device functions read and set on the report being run.
// Measures in millimetres; the engine's draw-command unit is the micrometre.
struct ScriptReportState {
  double paper_height = 279.4;
  double margin_top = 6.35;
  double margin_bottom = 6.35;
  double detail_height = 0;
  double detail_bottom_offset = 0;
  int columns = 1;
  int current_column = 1;
  int page_no = 1;
  int detail_count = 0;  // records the detail band printed so far
  // Set by the label functions.
  int bands_per_record = 1;
  bool top_to_bottom = false;
  bool page_caching = false;
  std::vector<std::pair<std::string, bool>> detail_visibility;  // component name, visible
  // The print dialog's device type ("Comma Separated Values", "Excel File");
  // nullopt when the report shows no print dialog.
  std::optional<std::string> print_device;
  // `AddDrawCommandToReport`: the print position's right and top edge on input.
  double print_right = 0;
  double print_top = 0;
  struct DrawText {
    std::string text;
    double left = 0, top = 0, width = 0, height = 0;  // mm
  };
  std::vector<DrawText> draw_texts;
};

// The run-wide values of the report functions: the notation asked once per
// run, and the starting label last chosen in GetStartingLabel.
struct ReportScriptRunValues {
  std::string notation;
  int notation_count = 0;
  bool reuse_notation = false;
  int starting_label = 0;
};
// The one set of run-wide values of the program.
ReportScriptRunValues& ScriptRunValues();
// The runner calls this before each report run, so the notation is asked again.
void ResetNotationForRun();

class ScriptEngine final : public ScriptHook {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeLimit{5000};
  // Small enough that no single step of a script (one that builds a string,
  // say) runs on long past the time limit.
  static constexpr std::size_t kDefaultMemoryLimit = std::size_t{128} * 1024 * 1024;
  // What all the scripts of one run may take together: the time limit holds
  // for one call, so a script slow on every record would otherwise hold the
  // program for hours over a long report.
  static constexpr std::chrono::milliseconds kDefaultRunBudget{120000};

  // Borrows the pipelines (for `ExportSubReportData`) and the dialogs (null:
  // the defaults); they must outlive the engine. The memory limit counts the
  // growth of the whole program's resident memory while a script runs.
  explicit ScriptEngine(const Report& report, const PipelineSet& pipelines,
                        ScriptDialogs* dialogs = nullptr,
                        std::chrono::milliseconds time_limit = kDefaultTimeLimit,
                        std::size_t memory_limit = kDefaultMemoryLimit);
  ~ScriptEngine() override;

  // Throws EReportError naming the component, its template line and (but
  // for a plain value thrown by code the script built out of pieces) the
  // script's line when the script fails or throws, or when it runs past the
  // time or memory limit.
  std::string VariableText(const Component& variable, const Band& band,
                           const FieldReader& field) override;
  // `ExportSubReportData` reads the records `records` gives; all of them
  // without one.
  void SetRecordsReader(const RecordsReader* records) override;

  // Runs one script outside a layout (no record: `Field` raises); for the
  // functions' own checks and tools. Returns the value as text.
  std::string Evaluate(const std::string& script, const std::string& name = "script");

  ScriptReportState& ReportState();

  // The run-wide budget of script time (kDefaultRunBudget unless set); once
  // the scripts have used it up, the script running is stopped and every
  // further one refused, with an EReportError that says so, names the
  // component and its template line, and ends with `hint` (where the
  // setting lives). Set it before the layout starts.
  void SetRunBudget(std::chrono::milliseconds budget, std::string hint = {});
  // The time the scripts took so far.
  std::chrono::milliseconds ScriptTime() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zin::reports
