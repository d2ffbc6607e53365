// The criteria a report was run with, offered to its template as the
// pipeline "Filters" (fields FieldNames and FieldValues).
//
// `Execute` describes the published properties of a criteria object (or of
// an executor) as printed name/value lines; executors rename properties
// through `FieldNameChangeList`, add lines of their own with
// `AddLineToFilter`, and keep the rows across a re-run with the save and
// load pair. The range helpers format the "from to" texts the criteria
// objects print. One thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commons/reports/DataPipeline.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace rtl {
class Currency;
class TObject;
}  // namespace rtl

namespace zin::reports {

class TZinReportFilters {
 public:
  TZinReportFilters();
  TZinReportFilters(const TZinReportFilters&) = delete;
  TZinReportFilters& operator=(const TZinReportFilters&) = delete;
  ~TZinReportFilters();

  // Rebuilds the rows from the object's published properties (events left
  // out); null gives the empty description. Raises what the property
  // getters raise.
  void Execute(const rtl::TObject* an_object);
  // Adds the line when name and value are both not blank: to the current
  // row's texts with `LoadIntoMemo`, else as a row of its own.
  void AddLineToFilter(const std::string& field_name, const std::string& field_value);

  // Keep the rows in a file of our own (nothing for a blank name) and read
  // them back; a missing file leaves the rows as they are. Writing raises
  // rtl::EFCreateError when the file cannot be written; a file that is not
  // one of ours raises rtl::EFOpenError.
  void SaveDataToFile(const std::string& file_name) const;
  void LoadDataFromFile(const std::string& file_name);

  // "Lower to Upper", empty when both ends are empty (see the .cpp).
  static std::string GetRange(const std::string& lower, const std::string& upper);
  static std::string GetRange(double lower, double upper, const std::string& format);
  static std::string GetRange(rtl::TDateTime lower, rtl::TDateTime upper);
  static std::string GetCurrencyRange(const rtl::Currency& lower, const rtl::Currency& upper);

  // The pipeline the template reads, user name "Filters".
  const DataPipeline& Pipeline() const;
  // Hidden until the first description.
  bool IsVisible() const { return FVisible; }
  // The name=value lines of the last description.
  const rtl::TStringList& FieldInfo() const { return FFieldInfo; }

  // Lines "PropertyName=Printed name"; the first matching one wins.
  rtl::TStringList FieldNameChangeList;
  bool AddColon = true;
  bool RemoveUnderscore = true;
  bool RemoveIn = true;
  bool LoadIntoMemo = true;
  // May change the printed name last.
  std::function<void(std::string& field_name)> OnChangeFieldName;

 private:
  class Rows;
  std::string PrintedName(const std::string& property_name) const;

  std::unique_ptr<Rows> FRows;
  rtl::TStringList FFieldInfo;
  bool FVisible = false;
};

}  // namespace zin::reports
