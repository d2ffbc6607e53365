/*
 * Checks the CSV text made from reports, from a single line up to a file on disk. CsvLine is tried
 * alone first, then PipelineCsv over raw records, then ReportCsv over a laid-out report, and last
 * WriteCsvFile with its failure path. For the report cases a template text goes through
 * ReadTemplate and BuildReport, and a PipelineSet supplies the rows under the pipeline name the
 * template asks for. Expected strings spell out quotes and CR LF pairs, so a change in escaping or
 * line ends breaks a comparison here.
 */
#include "commons/reports/CsvWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "commons/reports/ScriptEngine.h"

namespace zin::reports {
namespace {

// A comma, a quote, a CR or an LF forces quotes around a field, and a quote inside is doubled.
// Blanks at the ends do not force them and are kept. An empty list still yields a line end, so a
// record without fields remains a line of its own.
TEST(CsvWriterTest, FieldsAreQuotedOnlyWhenTheyMustBe) {
  struct Case {
    std::vector<std::string> fields;
    std::string line;
  };
  const Case cases[] = {
      {{"plain", "", "Åsa Öberg"}, "plain,,Åsa Öberg\r\n"},
      {{"Smith, John"}, "\"Smith, John\"\r\n"},
      {{"the \"Old\" plot", "x"}, "\"the \"\"Old\"\" plot\",x\r\n"},
      {{"line one\nline two", "cr\r"}, "\"line one\nline two\",\"cr\r\"\r\n"},
      {{" spaced "}, " spaced \r\n"},
      {{}, "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvLine(c.fields), c.line);
}

// A field that starts with =, +, -, @ or a tab and is no number gets an apostrophe in front and is
// quoted even without a comma: "-" becomes "'-" inside quotes. Only the start counts, so "a=b"
// passes unchanged.
TEST(CsvWriterTest, TextsThatWouldRunAsFormulasAreWrittenAsQuotedText) {
  struct Case {
    std::string field, written;
  };
  // The blank in "- 5" stops it from being a number, so it gets the apostrophe. "-1,250.00" is a
  // number and gets none; its quotes come from the comma alone.
  const Case cases[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"+cmd|' /C calc'!A0", "\"'+cmd|' /C calc'!A0\""},
      {"-2+3", "\"'-2+3\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\t=1", "\"'\t=1\""},
      {"-", "\"'-\""},
      {"- 5", "\"'- 5\""},
      {"=1,2", "\"'=1,2\""},
      // Numbers stay numbers, also signed, with thousands or an exponent.
      {"-12.50", "-12.50"},
      {"+3", "+3"},
      {"-.5", "-.5"},
      {"-1.5e-3", "-1.5e-3"},
      {"-1,250.00", "\"-1,250.00\""},
      {"a=b", "a=b"},
      {"O'Brien", "O'Brien"},
  };
  // The written texts in the table leave out the line end, which CsvLine adds after the last
  // field.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(CsvLine({c.field}), c.written + "\r\n");
  }
}

// Field names come first in pipeline order. A null leaves nothing between its commas, and the
// numbers come out in their short form: 1.5 and 20, without padding.
TEST(CsvWriterTest, APipelineGivesItsFieldNamesThenItsRecords) {
  MemoryPipeline rows("Graves", {"Plot", "Owner", "Price"});
  rows.Append({"A-1", "Smith, Jo", 1.5});
  rows.Append({"A-2", rtl::Variant::Null(), 20});
  EXPECT_EQ(PipelineCsv(rows), "Plot,Owner,Price\r\nA-1,\"Smith, Jo\",1.5\r\nA-2,,20\r\n");
}

// A group header, a page header and footer and a detail band over many rows,
// so that the records spread over several pages.
std::string CsvTemplate(const std::string& detail_components) {
  // The header's Title carries Save = True as well, yet the report test expects no 'Graves' in its
  // output: a saved text counts only when it stands in the detail band. The argument is spliced
  // into that band, so it must bring whole objects with their own "end" lines.
  return "object Report: TRptReport\n"
         "  DataPipelineName = 'DBREPORT'\n"
         "  object Header: TRptHeaderBand\n"
         "    Height = 10\n"
         "    object Title: TRptLabel\n"
         "      Caption = 'Graves'\n"
         "      Save = True\n"
         "    end\n"
         "  end\n"
         "  object G: TRptGroup\n"
         "    BreakName = 'Section'\n"
         "    object GH: TRptGroupHeaderBand\n"
         "      Height = 8\n"
         "      object SectionText: TRptDBText\n"
         "        DataField = 'Section'\n"
         "      end\n"
         "    end\n"
         "  end\n"
         "  object Detail: TRptDetailBand\n"
         "    Height = 10\n" +
         detail_components +
         "  end\n"
         "  object Footer: TRptFooterBand\n"
         "    Height = 10\n"
         "    object PageText: TRptSystemVariable\n"
         "      VarType = vtPageSetDesc\n"
         "    end\n"
         "  end\n"
         "end\n";
}

TEST(CsvWriterTest, AReportGivesTheSavedDetailTextsOfEveryRecord) {
  // Five components, three columns: Note lacks Save and Hidden is not visible, so both drop out. A
  // column is headed by UserName when there is one ('Owner' for NameText) and otherwise by the
  // component's name. AmountText prints through its DisplayFormat, so the CSV holds the formatted
  // text and not the raw number.
  const Report report =
      BuildReport(ReadTemplate(CsvTemplate("    object NameText: TRptDBText\n"
                                           "      UserName = 'Owner'\n"
                                           "      DataField = 'Name'\n"
                                           "      Save = True\n"
                                           "    end\n"
                                           "    object Note: TRptLabel\n"
                                           "      Caption = 'not saved'\n"
                                           "    end\n"
                                           "    object Hidden: TRptDBText\n"
                                           "      DataField = 'Name'\n"
                                           "      Save = True\n"
                                           "      Visible = False\n"
                                           "    end\n"
                                           "    object Doubled: TRptVariable\n"
                                           "      Expression = 'Fields.Amount * 2'\n"
                                           "      Save = True\n"
                                           "    end\n"
                                           "    object AmountText: TRptDBText\n"
                                           "      DataField = 'Amount'\n"
                                           "      DisplayFormat = '0.00'\n"
                                           "      Save = True\n"
                                           "    end\n")));
  MemoryPipeline rows("DBREPORT", {"Section", "Name", "Amount"});
  std::string expected = "Owner,Doubled,AmountText\r\n";
  // Row 3 gives "Grave, 3",600,300.00 with the name quoted for its comma. The section changes at
  // row 31, which opens a second group but must add no line to the CSV.
  for (int i = 1; i <= 60; ++i) {
    rows.Append({i <= 30 ? "A" : "B", "Grave, " + std::to_string(i), i * 100});
    expected += "\"Grave, " + std::to_string(i) + "\"," + std::to_string(i * 200) + "," +
                std::to_string(i * 100) + ".00\r\n";
  }
  PipelineSet pipelines;
  pipelines.Add(rows);
  // Doubled has an Expression, so the layout needs a script engine built on the same report and
  // pipelines. Both calls below share the options that carry it.
  ScriptEngine engine(report, pipelines);
  const LayoutOptions options{std::nullopt, &engine};
  // Guards the comparison that follows: with more than two pages, headers and footers do repeat in
  // the layout, and the exact match then shows that page breaks leave no trace in the CSV.
  ASSERT_GT(LayoutReport(report, pipelines, options).pages.size(), 2u);
  EXPECT_EQ(ReportCsv(report, pipelines, options), expected);
}

TEST(CsvWriterTest, AReportWithNothingToSaveIsRefusedAndNoFileIsWritten) {
  std::string text =
      CsvTemplate("    object NameText: TRptDBText\n      DataField = 'Name'\n    end\n");
  // The Title's Save line is the sole one in this text, as the detail given above has none. The 18
  // is its length: six blanks, eleven characters and the line break.
  text.erase(text.find("      Save = True\n"), 18);
  const Report report = BuildReport(ReadTemplate(text));
  MemoryPipeline rows("DBREPORT", {"Section", "Name"});
  PipelineSet pipelines;
  pipelines.Add(rows);
  try {
    ReportCsv(report, pipelines);
    FAIL() << "a report without saved fields gave a CSV";
  } catch (const EReportError& e) {
    EXPECT_STREQ(e.what(), "Report is not setup to print to a csv file.");
  }
}

// The second write must replace the first instead of adding to it. The file is read back as bytes,
// so the test also fixes that "Å" is stored in UTF-8 and that CR LF is not changed on the way. The
// directory goes away with the QTemporaryDir.
TEST(CsvWriterTest, FilesAreWrittenWholeOrLeftAsTheyWere) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("graves.csv").toStdString();
  WriteCsvFile(file, "old\r\n");
  WriteCsvFile(file, "Plot\r\nÅ-1\r\n");
  QFile written(QString::fromStdString(file));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().toStdString(), "Plot\r\nÅ-1\r\n");

  // The reason after the colon depends on the system, so just the part with the path is compared.
  const std::string missing = dir.filePath("no such folder/graves.csv").toStdString();
  try {
    WriteCsvFile(missing, "Plot\r\n");
    FAIL() << "wrote into a missing folder";
  } catch (const EReportError& e) {
    EXPECT_NE(std::string(e.what()).find("The CSV file '" + missing + "' could not be written: "),
              std::string::npos)
        << e.what();
  }
  // No half-written or temporary file may remain beside the finished one, neither from the two
  // good writes nor from the refused one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"graves.csv"});
}

}  // namespace
}  // namespace zin::reports
