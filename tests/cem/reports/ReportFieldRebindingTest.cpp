// Grave templates of the older layout re-bound to the deed and owner
// pipelines, and the printed lines of user-defined field criteria.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/reports/QVRptConvertReportsExec.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/TemplateReader.h"
#include "commons/reports/ZinReportFilters.h"
#include "commons/utils/PlatformSandbox.h"
#include "rtl/SysUtils.h"
#include "support/TestDatabase.h"

namespace cem::reports {
namespace {

// None of the components names a pipeline, so any pipeline found after the conversion was put
// there by it. The field names mix upper and lower case, and the label's caption spells a deed
// field without being bound to one. version_line is empty or one whole line with its line end.
std::string RebindingTemplate(const std::string& version_line) {
  return "object Report: TRptReport\n" + version_line +
         "  DataPipelineName = 'CemPlot'\n"
         "  object Header: TRptHeaderBand\n"
         "    Height = 10\n"
         "    object Mail: TRptDBText\n"
         "      DataField = 'MailingName'\n"
         "    end\n"
         "  end\n"
         "  object Detail: TRptDetailBand\n"
         "    Height = 10\n"
         "    object Names: TRptDBMemo\n"
         "      DataField = 'OwnerSortName'\n"
         "    end\n"
         "    object Sort: TRptDBText\n"
         "      DataField = 'SORTNAME'\n"
         "    end\n"
         "    object Deed: TRptDBText\n"
         "      DataField = 'deeddate'\n"
         "    end\n"
         "    object Nested: TRptDBText\n"
         "      DataField = 'DEEDNBR_TEXT'\n"
         "    end\n"
         "    object Plain: TRptDBText\n"
         "      DataField = 'Level2'\n"
         "    end\n"
         "    object Caption: TRptLabel\n"
         "      Caption = 'DEEDDATE'\n"
         "    end\n"
         "  end\n"
         "end\n";
}

class ReportFieldRebindingTest : public ::testing::Test {
 protected:
  // Loads the template and converts it; returns "pipeline.field" of each
  // detail component (and the header's text first).
  std::vector<std::string> Converted(const std::string& version_line, bool check_version) {
    const std::string file = sandbox_.Root().Write("grave.rtm", RebindingTemplate(version_line));
    zin::reports::Report report = zin::reports::LoadReport(file);
    // DEEDNBR is part of DEEDNBR_TEXT, so both entries find a match in the Nested component.
    rtl::TStringList deed_fields;
    deed_fields.Add("DEEDNBR_TEXT");
    deed_fields.Add("DEEDDATE");
    deed_fields.Add("DEEDNBR");
    rtl::TStringList owner_fields;
    owner_fields.Add("OWNERSORTNAME");
    TQVRptConvertReportsExec converter(deed_fields, owner_fields);
    converter.CheckVersion = check_version;
    converter.ConvertGraveReports(report, file);
    std::vector<std::string> bound;
    // Both bands are read without a check, so the template must have them. The result is the
    // header's one entry followed by six from the detail band.
    for (const auto* band : {&*report.page_header, &*report.detail})
      for (const zin::reports::Component& c : band->components)
        bound.push_back(c.pipeline + "." + c.field);
    return bound;
  }

  zin::testing::PlatformSandbox sandbox_;
};

TEST_F(ReportFieldRebindingTest, OlderFieldsMoveToTheOwnerAndDeedPipelines) {
  // MailingName and SORTNAME are in neither list and still move, so their targets do not come from
  // the lists. deeddate takes the list's spelling. Level2 matches nothing and the label has no
  // field, so both keep an empty pipeline.
  const std::vector<std::string> converted = {
      "CemPlot.first_ownermailname",
      "CemPlot.owner_names_with_crlf",
      "CemPlot.first_ownername",
      "CemDeed.DEEDDATE",
      // Bound as DEEDNBR_TEXT, then DEEDNBR, found inside that, binds again.
      "CemDeed.DEEDNBR",
      ".Level2",
      ".",
  };
  EXPECT_EQ(Converted("", true), converted) << "no VERSION line: converted";
  // 10.5 counts as older and 11.04 does not, so only the second is left alone, and then only with
  // the check on.
  EXPECT_EQ(Converted("  Version = '10.5'\n", true), converted);
  EXPECT_EQ(Converted("  Version = '11.04'\n", false), converted) << "the check is off";
  const std::vector<std::string> untouched = {
      ".MailingName", ".OwnerSortName", ".SORTNAME", ".deeddate", ".DEEDNBR_TEXT", ".Level2", "."};
  EXPECT_EQ(Converted("  Version = '11.04'\n", true), untouched);
}

TEST(ReportUdfLinesTest, LabelledChosenFieldsPrintOnceEach) {
  zin::reports::TZinReportFilters filters;
  filters.LoadIntoMemo = false;
  filters.Execute(nullptr);
  TQVRptUDFExec describer;
  describer.Execute();  // no filters: nothing, no crash
  describer.ReportFilters = &filters;
  // A line needs a label, a value and a number in range. UDA2 has no value, UDA3 no label, and
  // UDA5 has both but is out of range, so none of the three prints. "Rows:" already ends in a
  // colon and gets no second one. UDD2 has only an end date and prints with nothing before the
  // "to".
  for (const char* line : {"UDA1=Plot colour", "UDA2=Unchosen", "UDN1=Rows:", "UDD2=Planted",
                           "UDD3=Blessed", "UDA5=Beyond the range"})
    describer.UDFLabels->Add(line);
  for (const char* line : {"UDA1=Red", "UDA3=No label", "UDN1=4", "ENDDATE2=05/01/2020",
                           "BEGINDATE3=01/01/2019", "ENDDATE3=12/31/2019", "UDA5=Five"})
    describer.UDFValues->Add(line);
  describer.Execute();
  const zin::reports::DataPipeline& p = filters.Pipeline();
  std::vector<std::string> lines;
  for (std::size_t r = 0; r < p.RecordCount(); ++r)
    lines.push_back(p.Value(r, 0).AsString() + "|" + p.Value(r, 1).AsString());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Plot colour:|Red", "Rows:|4", "Planted:| to 05/01/2020",
                                      "Blessed:|01/01/2019 to 12/31/2019"}));
}

class ReportFieldListTest : public testsupport::DatabaseTest {
 protected:
  void TearDown() override {
    // The store is connected to the test's database, so it is let go before the base class clears
    // up.
    store_.reset();
    DatabaseTest::TearDown();
  }
  TStorage& OpenStore() {
    store_ = std::make_unique<TStorage>();
    // Name and user have to be in place before Open(), which connects with them.
    store_->Database().SetDatabaseName(DatabasePath());
    store_->Database().Params().Add("user_name=SYSDBA");
    store_->Open();
    return *store_;
  }
  std::unique_ptr<TStorage> store_;
};

TEST_F(ReportFieldListTest, AProcedureGivesItsUpperCaseColumnsAndAMissingOneRaises) {
  TStorage& store = OpenStore();
  const rtl::TStringList owners =
      TQVRptConvertReportsExec::ReadResultFieldNames(store, "select * from qv_count_deeds('','')");
  ASSERT_EQ(owners.Count(), 1);
  EXPECT_EQ(owners[0], "NROWS");
  EXPECT_ANY_THROW(TQVRptConvertReportsExec::ReadResultFieldNames(
      store, "select * from no_such_procedure('','')"));
  // The store is still usable: the failed read left no transaction open.
  EXPECT_EQ(
      TQVRptConvertReportsExec::ReadResultFieldNames(store, "select * from qv_count_deeds('','')")
          .Count(),
      owners.Count());
}

TEST_F(ReportFieldListTest, TheStoreGivesTheDeedAndOwnerColumnsTheGravePipelinesRead) {
  const TQVRptConvertReportsExec converter(OpenStore());
  // IndexOf gives -1 for a missing name, so 0 or more means the column is there. Here the lists
  // come from the database and not from the test, as they do in the conversion above.
  EXPECT_GE(converter.DeedFieldList().IndexOf("CERTIFICATENBR"), 0);
  EXPECT_GE(converter.DeedFieldList().IndexOf("SALESAGENTNAME"), 0);
  EXPECT_GE(converter.GraveOwnerFieldList().IndexOf("OWNER_NAMES_WITH_CRLF"), 0);
  EXPECT_GE(converter.GraveOwnerFieldList().IndexOf("FIRST_OWNERMAILNAME"), 0);
}

}  // namespace
}  // namespace cem::reports
