// The "Filters" pipeline: printed names from published properties, added
// lines, the save and load pair, and the range texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commons/reports/ZinReportFilters.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/ClassInfo.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace zin::reports {
namespace {

// A criteria object: texts in declaration order and one event.
class FiltersCriteria : public rtl::TPersistent {
  // Status_In and Owner_Inf_Both differ on purpose in where "_In" stands. As an ending it is
  // dropped from the printed name; inside "_Inf" it stays, and just the underscores turn into
  // blanks.
  RTL_DECLARE_CLASS(FiltersCriteria)
  std::string Status_In = "Sold";
  std::string Owner_Inf_Both = "Both";
  std::string Section;  // empty: prints nothing
  std::string Level = "12";
};

// Makes a published text property whose reader goes through a member pointer, so one function
// serves the four fields. The cast is unchecked: the property may be read from a FiltersCriteria
// alone.
rtl::PropInfo FiltersText(std::string_view name, std::string FiltersCriteria::*field) {
  return rtl::PropInfo(
      name, rtl::PropType{rtl::PropKind::kUString, "string"},
      [field](const rtl::TObject& o) {
        return rtl::PropValue(static_cast<const FiltersCriteria&>(o).*field);
      },
      nullptr);
}

// Rows print in the order of this list. The event stands between two texts and its reader returns
// "handler", so an event that was not skipped would show up as a row of its own.
RTL_IMPLEMENT_CLASS(FiltersCriteria, rtl::TPersistent,
                    FiltersText("Status_In", &FiltersCriteria::Status_In),
                    rtl::PropInfo(
                        "OnChange", rtl::PropType{rtl::PropKind::kMethod, "TNotifyEvent"},
                        [](const rtl::TObject&) { return rtl::PropValue("handler"); }, nullptr),
                    FiltersText("Owner_Inf_Both", &FiltersCriteria::Owner_Inf_Both),
                    FiltersText("Section", &FiltersCriteria::Section),
                    FiltersText("Level", &FiltersCriteria::Level))

using FiltersRows = std::vector<std::pair<std::string, std::string>>;

// Field 0 is FieldNames and field 1 is FieldValues, as the first test checks, so a pair holds the
// printed name and its value.
FiltersRows FiltersRowsOf(const TZinReportFilters& filters) {
  FiltersRows rows;
  const DataPipeline& p = filters.Pipeline();
  for (std::size_t r = 0; r < p.RecordCount(); ++r)
    rows.emplace_back(p.Value(r, 0).AsString(), p.Value(r, 1).AsString());
  return rows;
}

TEST(ReportFiltersTest, PropertiesPrintAsNamedRowsOrAsOneMemoRow) {
  FiltersCriteria criteria;
  TZinReportFilters filters;
  EXPECT_FALSE(filters.IsVisible());
  EXPECT_EQ(filters.Pipeline().UserName(), "Filters");
  EXPECT_EQ(filters.Pipeline().FieldNames(),
            (std::vector<std::string>{"FieldNames", "FieldValues"}));

  // Without the memo mode each printed property makes a row. "Status_In" loses its ending and
  // gains a colon; Section is empty and gives no row.
  filters.LoadIntoMemo = false;
  filters.Execute(&criteria);
  EXPECT_TRUE(filters.IsVisible());
  EXPECT_EQ(FiltersRowsOf(filters),
            (FiltersRows{{"Status:", "Sold"}, {"Owner Inf Both:", "Both"}, {"Level:", "12"}}))
      << "the event and the empty text print nothing";

  // An entry reads property=printed name and matches without regard to case. The colon is still
  // added after the replacement. In memo mode the names go into one field and the values into the
  // other, joined by CR LF, so the n-th line of one belongs to the n-th line of the other.
  filters.FieldNameChangeList.Add("owner_inf_both=Owner/Inf/Both");
  filters.LoadIntoMemo = true;
  filters.Execute(&criteria);
  EXPECT_EQ(FiltersRowsOf(filters),
            (FiltersRows{{"Status:\r\nOwner/Inf/Both:\r\nLevel:", "Sold\r\nBoth\r\n12"}}));

  // No object gives no lines, yet memo mode keeps its single row with two empty texts. The rows of
  // the run before are gone, so Execute starts afresh.
  filters.Execute(nullptr);
  EXPECT_EQ(FiltersRowsOf(filters), (FiltersRows{{"", ""}})) << "one row also when empty";
}

// With the three switches off the property names print raw. The hook receives the name by
// reference and changes it in place; names it does not touch pass through.
TEST(ReportFiltersTest, NameShapingSwitchesAndTheRenameHook) {
  FiltersCriteria criteria;
  TZinReportFilters filters;
  filters.LoadIntoMemo = false;
  filters.AddColon = false;
  filters.RemoveUnderscore = false;
  filters.RemoveIn = false;
  filters.OnChangeFieldName = [](std::string& name) {
    if (name == "Level") name = "Row";
  };
  filters.Execute(&criteria);
  EXPECT_EQ(FiltersRowsOf(filters),
            (FiltersRows{{"Status_In", "Sold"}, {"Owner_Inf_Both", "Both"}, {"Row", "12"}}));
}

TEST(ReportFiltersTest, AddedLinesJoinTheMemoRowOrMakeRowsAndBlanksAddNothing) {
  TZinReportFilters filters;
  // Gives the memo its one blank row. A line added later is joined with a leading CR LF even
  // though the row is blank, which is why the expected texts start with a line break. A blank
  // value or a blank name adds nothing to either field.
  filters.Execute(nullptr);
  filters.AddLineToFilter("Section:", "North");
  filters.AddLineToFilter("Empty:", " ");
  filters.AddLineToFilter("", "lost");
  EXPECT_EQ(FiltersRowsOf(filters), (FiltersRows{{"\r\nSection:", "\r\nNorth"}}));

  // From here a line becomes a row of its own after the memo row, which stays as it was.
  filters.LoadIntoMemo = false;
  filters.AddLineToFilter("Row:", "3");
  EXPECT_EQ(FiltersRowsOf(filters).back(), (std::pair<std::string, std::string>{"Row:", "3"}));
}

TEST(ReportFiltersTest, SavedRowsComeBackAndAMissingFileChangesNothing) {
  std::string pattern = (std::filesystem::temp_directory_path() / "report-filters-XXXXXX").string();
  // mkdtemp writes the real name over the X characters, so it needs the string's own buffer and
  // not a constant.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string file = (folder / "filters.dat").string();
  FiltersCriteria criteria;
  TZinReportFilters saved;
  saved.Execute(&criteria);
  // Quotes, a comma and a line break in the value would betray a file format that does not escape
  // them.
  saved.AddLineToFilter("Note:", "a \"quoted\", long\nvalue");
  saved.SaveDataToFile(file);
  // A blank file name must pass without an exception.
  saved.SaveDataToFile("  ");

  TZinReportFilters loaded;
  // A missing file is no error and leaves the rows alone, here none. A file that exists but holds
  // something else raises EFOpenError further down, and must do so before the loaded rows are
  // replaced.
  loaded.LoadDataFromFile((folder / "missing.dat").string());
  EXPECT_TRUE(FiltersRowsOf(loaded).empty());
  loaded.LoadDataFromFile(file);
  EXPECT_EQ(FiltersRowsOf(loaded), FiltersRowsOf(saved));

  std::filesystem::path other = folder / "other.dat";
  {
    std::FILE* f = std::fopen(other.c_str(), "w");
    std::fputs("not filters", f);
    std::fclose(f);
  }
  EXPECT_THROW(loaded.LoadDataFromFile(other.string()), rtl::EFOpenError);
  EXPECT_EQ(FiltersRowsOf(loaded), FiltersRowsOf(saved)) << "a bad file keeps the rows";
  EXPECT_THROW(saved.SaveDataToFile((folder / "no-folder" / "x.dat").string()), rtl::EFCreateError);
  std::filesystem::remove_all(folder);
}

// Two blank ends give an empty text; one filled end is enough to print both sides around " to ".
// Blank means empty after trimming for texts, zero for numbers and currency, and kBlankDate for
// dates. So 1.5 and 0 print as "1.5 to 0", while a blank date leaves its side empty.
TEST(ReportFiltersTest, RangeTexts) {
  EXPECT_EQ(TZinReportFilters::GetRange(std::string(" "), std::string("")), "");
  EXPECT_EQ(TZinReportFilters::GetRange(std::string(" A "), std::string("")), "A to ");
  EXPECT_EQ(TZinReportFilters::GetRange(std::string("A"), std::string("C")), "A to C");
  EXPECT_EQ(TZinReportFilters::GetRange(0.0, 0.0, ""), "");
  EXPECT_EQ(TZinReportFilters::GetRange(1.5, 0.0, ""), "1.5 to 0");
  EXPECT_EQ(TZinReportFilters::GetRange(1.5, 2.0, "0.00"), "1.50 to 2.00");
  EXPECT_EQ(TZinReportFilters::GetRange(kBlankDate, kBlankDate), "");
  const rtl::TDateTime day = rtl::EncodeDate(2024, 3, 9);
  EXPECT_EQ(TZinReportFilters::GetRange(kBlankDate, day), " to " + DateToTextBlank(day));
  EXPECT_EQ(TZinReportFilters::GetCurrencyRange(rtl::Currency(0), rtl::Currency(0)), "");
  EXPECT_EQ(TZinReportFilters::GetCurrencyRange(rtl::Currency(0), rtl::Currency(5)),
            CurrToText(rtl::Currency(0)) + " to " + CurrToText(rtl::Currency(5)));
}

}  // namespace
}  // namespace zin::reports
