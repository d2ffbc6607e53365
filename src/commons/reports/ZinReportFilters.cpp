/*
 * Turns an object's properties into printed name and value rows that a report reads through a
 * DataPipeline. Execute collects name=value lines in FFieldInfo, passes the names through
 * PrintedName and fills FRows. AddLineToFilter extends those rows, so it belongs after Execute,
 * which clears them. With LoadIntoMemo the lines are gathered in the two texts of one row;
 * otherwise each line has its own row. The save and load pair carries the rows alone, not
 * FFieldInfo or FVisible, and the range helpers touch no state.
 */
#include "commons/reports/ZinReportFilters.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QString>
#include <memory>

#include "commons/utils/ZinSysUtils.h"
#include "commons/utils/ZinTypInfo.h"
#include "rtl/ClassInfo.h"
#include "rtl/Currency.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin::reports {

namespace {

constexpr const char* kFiltersCrLf = "\r\n";
// Key of the row array when saving and proof of the file's kind when loading, so files written
// under another key are refused.
constexpr const char* kFiltersFileMark = "ZinReportFilters";

}  // namespace

// The rows of the pipeline; the two texts of a row may hold several lines.
class TZinReportFilters::Rows final : public DataPipeline {
 public:
  const std::string& UserName() const override { return user_name_; }
  const std::vector<std::string>& FieldNames() const override { return field_names_; }
  std::size_t RecordCount() const override { return rows_.size(); }
  // Index 0 gives the name and any other index the value, which ties this to the order of
  // field_names_. The record must be below RecordCount(), as it is not checked here.
  rtl::Variant Value(std::size_t record, std::size_t field) const override {
    return rtl::Variant(field == 0 ? rows_[record].first : rows_[record].second);
  }

  std::vector<std::pair<std::string, std::string>> rows_;

 private:
  std::string user_name_ = "Filters";
  std::vector<std::string> field_names_ = {"FieldNames", "FieldValues"};
};

TZinReportFilters::TZinReportFilters() : FRows(std::make_unique<Rows>()) {}

TZinReportFilters::~TZinReportFilters() = default;

// The Rows object is created once and only refilled, so this reference stays good for the life of
// the filters.
const DataPipeline& TZinReportFilters::Pipeline() const { return *FRows; }

std::string TZinReportFilters::PrintedName(const std::string& property_name) const {
  // With all three switches on, no entry in the change list and no callback, "Sale_Date_In"
  // becomes "Sale_Date", then "Sale Date" and finally "Sale Date:".
  std::string name = property_name;
  if (RemoveIn && name.size() >= 3 && name.ends_with("_In"))
    name = name.substr(0, name.find("_In"));
  // Names are looked up after the RemoveIn step but before underscores are replaced, so with
  // RemoveIn on a key reads "Sale_Date". The replacement text still goes through the underscore
  // and colon steps.
  for (int i = 0; i < FieldNameChangeList.Count(); ++i) {
    if (rtl::SameText(FieldNameChangeList.Names(i), name)) {
      name = FieldNameChangeList.ValueFromIndex(i);
      break;
    }
  }
  if (RemoveUnderscore) name = rtl::StringReplace(name, "_", " ", rtl::rfReplaceAll);
  if (AddColon) name = rtl::Trim(name) + ":";
  if (OnChangeFieldName) OnChangeFieldName(name);
  return name;
}

void TZinReportFilters::Execute(const rtl::TObject* an_object) {
  FRows->rows_.clear();
  FFieldInfo.Clear();
  FVisible = true;
  if (an_object != nullptr) {
    for (const rtl::PropInfo& prop : an_object->ClassType().Properties()) {
      if (prop.Kind() == rtl::PropKind::kMethod) continue;
      const std::string value = GetPropAsText(*an_object, &prop, false);
      // Properties whose text is empty are left out, so they take up no line in the report.
      if (!value.empty()) FFieldInfo.Add(prop.Name() + "=" + value);
    }
  }
  std::string names;
  std::string values;
  // FFieldInfo keeps the property names unchanged; only the rows carry the printed ones.
  for (int i = 0; i < FFieldInfo.Count(); ++i) {
    const std::string printed = PrintedName(FFieldInfo.Names(i));
    const std::string value = FFieldInfo.ValueFromIndex(i);
    if (LoadIntoMemo) {
      // The break goes before each line but the first, so neither text ends in an empty line.
      if (i > 0) {
        names += kFiltersCrLf;
        values += kFiltersCrLf;
      }
      names += printed;
      values += value;
    } else {
      FRows->rows_.emplace_back(printed, value);
    }
  }
  // Runs even when nothing was collected: a null object leaves one row of two empty texts here,
  // and no row at all without LoadIntoMemo.
  if (LoadIntoMemo) FRows->rows_.emplace_back(names, values);
}

void TZinReportFilters::AddLineToFilter(const std::string& field_name,
                                        const std::string& field_value) {
  // Trimming serves this test only. The texts are stored as given, without the renaming or the
  // colon that PrintedName applies.
  if (rtl::Trim(field_name).empty() || rtl::Trim(field_value).empty()) return;
  if (LoadIntoMemo && !FRows->rows_.empty()) {
    auto& [names, values] = FRows->rows_.back();
    names += kFiltersCrLf + field_name;
    values += kFiltersCrLf + field_value;
  } else {
    FRows->rows_.emplace_back(field_name, field_value);
  }
}

void TZinReportFilters::SaveDataToFile(const std::string& file_name) const {
  if (rtl::Trim(file_name).empty()) return;
  QJsonArray rows;
  for (const auto& [names, values] : FRows->rows_) {
    QJsonObject row;
    row.insert("FieldNames", QString::fromStdString(names));
    row.insert("FieldValues", QString::fromStdString(values));
    rows.append(row);
  }
  QJsonObject document;
  document.insert(kFiltersFileMark, rows);
  // Written aside and moved into place, so a failed write keeps the old file.
  QSaveFile file(QString::fromStdString(file_name));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QJsonDocument(document).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
    throw rtl::EFCreateError("Cannot create file \"" + file_name + "\". " +
                             file.errorString().toStdString());
}

void TZinReportFilters::LoadDataFromFile(const std::string& file_name) {
  if (!rtl::FileExists(file_name)) return;
  QFile file(QString::fromStdString(file_name));
  if (!file.open(QIODevice::ReadOnly))
    throw rtl::EFOpenError("Cannot open file \"" + file_name + "\". " +
                           file.errorString().toStdString());
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  // Malformed JSON parses to a null document, which is not an object, so broken files are refused
  // here along with foreign ones.
  if (!document.isObject() || !document.object().value(kFiltersFileMark).isArray())
    throw rtl::EFOpenError("The file \"" + file_name + "\" holds no report filters.");
  // Cleared only after the file has passed its checks, so an exception above leaves the current
  // rows in place.
  FRows->rows_.clear();
  for (const QJsonValue& row : document.object().value(kFiltersFileMark).toArray())
    FRows->rows_.emplace_back(row.toObject().value("FieldNames").toString().toStdString(),
                              row.toObject().value("FieldValues").toString().toStdString());
}

std::string TZinReportFilters::GetRange(const std::string& lower, const std::string& upper) {
  // Only two blank ends give an empty text; "5" with a blank upper end gives "5 to ".
  if (rtl::Trim(lower + upper).empty()) return {};
  return rtl::Trim(lower) + " to " + rtl::Trim(upper);
}

std::string TZinReportFilters::GetRange(double lower, double upper, const std::string& format) {
  // Zero counts as not set only when both ends are zero: 0 and 10 with a blank format give "0 to
  // 10".
  if (lower == 0 && upper == 0) return {};
  const auto text = [&format](double value) {
    return rtl::Trim(format).empty() ? rtl::FloatToStr(value) : rtl::FormatFloat(format, value);
  };
  return text(lower) + " to " + text(upper);
}

std::string TZinReportFilters::GetRange(rtl::TDateTime lower, rtl::TDateTime upper) {
  // A single blank end still prints a range, its text left to DateToTextBlank.
  if (lower == kBlankDate && upper == kBlankDate) return {};
  return DateToTextBlank(lower) + " to " + DateToTextBlank(upper);
}

std::string TZinReportFilters::GetCurrencyRange(const rtl::Currency& lower,
                                                const rtl::Currency& upper) {
  // Same rule as for numbers: two zero amounts mean no range, one zero is printed.
  if (lower == rtl::Currency(0) && upper == rtl::Currency(0)) return {};
  return CurrToText(lower) + " to " + CurrToText(upper);
}

}  // namespace zin::reports
