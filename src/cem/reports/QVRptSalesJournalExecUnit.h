// The sales journal: the grave and occupant sales recorded in the user-defined
// date and number fields between two dates, as the journal procedure returns
// them, with two summaries built from the loaded lines in exact currency
// sums: "DBUDFs" (one line per description, date and certificate) and
// "Totals" (count and amount per description, with the payment totals beside
// each sale). Asks only the date range and the output.
//
// Option words (substrings of the report key's options): CEMOCC_ODDUDFS reads
// the occupants' odd fields only (the even ones hold payments), DOALLUDFS
// reads every field, SHOWPAYMENTS prints the payment lines. UI thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "cem/reports/QVRptMainCommonExecUnit.h"
#include "rtl/DateTime.h"

namespace cem::reports {

// The condition a journal gives its procedure over the user-defined date
// fields "Udd<n>" of `fields`: per field, its bounds (a bound that is the
// blank date is left out) joined by " and "; the non-empty groups each in
// parentheses, joined by " or ". Empty when both bounds are blank. Dates are
// written by the month-first date literal writer, which the server reads the
// same whatever the desktop's date format.
std::string JournalDateCondition(const std::vector<int>& fields, rtl::TDateTime begin_date,
                                 rtl::TDateTime end_date);
// A date as the journal procedures read their bounds: mm/dd/yyyy, empty for
// the blank date.
std::string JournalBoundText(rtl::TDateTime value);

// The journals' date-range dialog; tests install their own. Returns the one
// it replaces; an empty function restores the dialog.
using JournalDateDialog = std::function<bool(rtl::TDateTime& begin_date, rtl::TDateTime& end_date,
                                             zin::TQVPrintReportTo& print_to)>;
JournalDateDialog SetJournalDateDialog(JournalDateDialog dialog);
bool RunJournalDateDialog(rtl::TDateTime& begin_date, rtl::TDateTime& end_date,
                          zin::TQVPrintReportTo& print_to);

// What the sales and cash journals share: the date range and output the
// journal dialog asks, the summary tables rebuilt from the loaded lines
// (ComputeTotals) and the owners of each summary line's deed.
class TQVRptJournalExec : public TQVRptMainCommonExec {
 public:
  // The zero date until the dialog answers.
  rtl::TDateTime BeginDate = 0;
  rtl::TDateTime EndDate = 0;
  zin::reports::TZINRtmTables DetailObjects;

  // The chosen date range as the report prints it under "Selection:";
  // empty when the report ran without its dialog.
  std::string Date_Range() const;

  // Loads the lines, rebuilds the summaries, then reads the owners.
  void LoadReportPackets() override;
  // Rebuilds the summary tables from the loaded journal lines.
  virtual void ComputeTotals() = 0;

 protected:
  TQVRptJournalExec(const std::string& report_file_name, TStorage* store);
  // Asks the date range and the output (not when the filter form is
  // skipped) and puts the range under "Selection:"; false when cancelled.
  bool AskDateRange();
  // Adds the owners of the deed of each line of `lines`, as "Owners".
  void AddOwnersOf(zin::reports::TZINRtmTable& lines);
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;

  // A loaded text field, empty for NULL; an amount, zero for NULL.
  static std::string TextOf(const zin::reports::TZinMemTable& table, std::size_t row,
                            const char* field);
  static rtl::Currency AmountOf(const zin::reports::TZinMemTable& table, std::size_t row,
                                const char* field);
  // The summary row of `table` whose `fields` hold `values`; a new one, its
  // `zero` fields set to zero amounts, when there is none.
  static std::size_t SummaryRow(zin::reports::TZinMemTable& table,
                                const std::vector<std::string>& fields,
                                const std::vector<rtl::Variant>& values,
                                std::initializer_list<const char*> zero);

 private:
  bool FDatesChosen = false;
};

class TQVRptSalesJournalExec : public TQVRptJournalExec {
 public:
  explicit TQVRptSalesJournalExec(const std::string& report_file_name, TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptSalesJournalExec"; }

  bool DoEvenUDFs = false;
  bool DoAllUDFs = false;
  bool ShowPayments = false;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;

  // The occupants' and graves' date conditions of the current choices.
  std::string CemOccSQL() const;
  std::string CemPlotSQL() const;
  // Rebuilds DBUDFs and Totals from the loaded journal lines.
  void ComputeTotals() override;
};

// Makes the sales and cash journals runnable by the report runner; the
// desktop calls it once at start.
void RegisterJournalReportExecutors();

}  // namespace cem::reports
