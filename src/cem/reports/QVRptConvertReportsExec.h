// Two helpers of the report executors.
//
// `TQVRptConvertReportsExec` lets grave templates made for the older data
// layout, where the deed's columns and the owners' names came in the grave
// row, print with the current one: after a template is loaded it re-binds
// the data-aware components that name a deed or owner column to the
// "CemDeed" and "GraveOwners" detail pipelines and the new owner-name
// columns of the main row. Only the report in memory changes; the template
// file is never rewritten.
//
// `TQVRptUDFExec` adds the printed criteria lines of the user-defined fields
// a filter dialog offered (texts "UDA", numbers "UDN", dates "UDD" with a
// begin and end date) to a report's "Filters" rows. UI thread only.
#pragma once

#include <string>

#include "rtl/StringList.h"

namespace zin::reports {
struct Report;
class TZinReportFilters;
}  // namespace zin::reports

namespace cem {
class TStorage;
}  // namespace cem

namespace cem::reports {

class TQVRptConvertReportsExec {
 public:
  // The lists as given (upper-cased column names, in order).
  TQVRptConvertReportsExec(rtl::TStringList deed_fields, rtl::TStringList grave_owner_fields);
  // Reads both lists from the store's deed and owner procedures, each on a
  // new transaction that is rolled back; database errors propagate.
  explicit TQVRptConvertReportsExec(TStorage& store);

  // The upper-cased column names of a selectable procedure's result, once
  // each, in column order; read on a transaction that is rolled back.
  static rtl::TStringList ReadResultFieldNames(TStorage& store, const std::string& select_sql);

  // Re-binds the loaded report's data-aware components; nothing when
  // `CheckVersion` is set and the template's "VERSION" is 11 or more.
  void ConvertGraveReports(zin::reports::Report& report, const std::string& template_file) const;
  // Whether ConvertGraveReports would re-bind anything of that template.
  bool Converts(const std::string& template_file) const;

  bool CheckVersion = false;
  // The user names of the pipelines to bind to.
  std::string CemPlotPipeline = "CemPlot";
  std::string CemDeedPipeline = "CemDeed";
  std::string GraveOwnersPipeline = "GraveOwners";

  const rtl::TStringList& DeedFieldList() const { return FDeedFieldList; }
  const rtl::TStringList& GraveOwnerFieldList() const { return FGraveOwnerFieldList; }

 private:
  rtl::TStringList FDeedFieldList;
  rtl::TStringList FGraveOwnerFieldList;
};

class TQVRptUDFExec {
 public:
  TQVRptUDFExec();

  // Adds the lines (nothing without `ReportFilters`); see the .cpp.
  void Execute() const;

  // The executor may point these at its output options' lists, which it
  // keeps alive; they start at lists of the describer's own.
  rtl::TStringList* UDFLabels;
  rtl::TStringList* UDFValues;
  rtl::TStringList* FilterList;  // kept for the executor; Execute does not read it
  zin::reports::TZinReportFilters* ReportFilters = nullptr;
  int LowVal = 1;
  int HighVal = 4;

 private:
  rtl::TStringList FOwnLabels, FOwnValues, FOwnFilters;
};

}  // namespace cem::reports
