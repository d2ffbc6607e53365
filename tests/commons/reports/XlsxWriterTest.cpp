#include "commons/reports/XlsxWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "commons/reports/TemplateReader.h"

namespace zin::reports {
namespace {

// Every cell of the first sheet, row by row, as Python's repr() of the value
// openpyxl reads back: numbers stay numbers, text is quoted.
QStringList XlsxTestCells(const QString& file_name) {
  QProcess python;
  python.start("/usr/bin/python3", {"-c",
                                    "import sys, openpyxl\n"
                                    "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                    "for row in sheet.iter_rows(values_only=True):\n"
                                    "    print('|'.join(repr(v) for v in row))\n",
                                    file_name});
  EXPECT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(XlsxWriterTest, OnlyPlainNumbersReadAsNumbers) {
  const struct {
    const char* text;
    std::optional<double> number;
  } cases[] = {
      {"12", 12},
      {"-3.5", -3.5},
      {"0", 0},
      {"0.25", 0.25},
      {"1,234.50", 1234.5},
      {"12,345,678", 12345678},
      {"007", std::nullopt},  // a code: its zeros would be lost
      {"1,23", std::nullopt},
      {"1,2345", std::nullopt},
      {" 12", std::nullopt},
      {"12 ", std::nullopt},
      {"", std::nullopt},
      {"1e5", std::nullopt},
      {"A-12", std::nullopt},
      {"12.", std::nullopt},
      {"-", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TextAsNumber(c.text), c.number) << c.text;
}

TEST(XlsxWriterTest, CellsAreNumbersOnlyWhenTheConversionIsOn) {
  QTemporaryDir dir;
  const ReportTable table{{"Plot", "Owner", "Price"},
                          {{"007", "Åsa Öberg", "1,234.50"}, {"12", "", "-3"}}};
  const QString converted = dir.filePath("converted.xlsx");
  const QString as_text = dir.filePath("text.xlsx");
  WriteXlsx(converted.toStdString(), table, true);
  WriteXlsx(as_text.toStdString(), table, false);
  EXPECT_EQ(XlsxTestCells(converted),
            QStringList({"'Plot'|'Owner'|'Price'", "'007'|'Åsa Öberg'|1234.5", "12|None|-3"}));
  EXPECT_EQ(
      XlsxTestCells(as_text),
      QStringList({"'Plot'|'Owner'|'Price'", "'007'|'Åsa Öberg'|'1,234.50'", "'12'|None|'-3'"}));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"converted.xlsx", "text.xlsx"}));
}

TEST(XlsxWriterTest, AFailedWriteSaysSoAndLeavesNoFile) {
  QTemporaryDir dir;
  const std::string target = dir.filePath("missing/report.xlsx").toStdString();
  try {
    WriteXlsx(target, ReportTable{{"A"}, {{"1"}}}, true);
    FAIL() << "no error";
  } catch (const EReportError& e) {
    EXPECT_NE(std::string(e.what()).find("'" + target + "' could not be written"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(target + ".part")));
}

TEST(XlsxWriterTest, AFailedWriteKeepsTheEarlierFile) {
  QTemporaryDir dir;
  const QString target = dir.filePath("report.xlsx");
  WriteXlsx(target.toStdString(), ReportTable{{"A"}, {{"first"}}}, true);
  // A folder where the part file would go makes the write fail at its end.
  ASSERT_TRUE(QDir().mkpath(target + ".part/blocked"));
  EXPECT_THROW(WriteXlsx(target.toStdString(), ReportTable{{"A"}, {{"second"}}}, true),
               EReportError);
  EXPECT_EQ(XlsxTestCells(target), QStringList({"'A'", "'first'"}));
}

TEST(XlsxWriterTest, AReportMarkingNothingGivesEveryTextOfItsDetailBand) {
  const Report report =
      BuildReport(ReadTemplate("object Report: TRptReport\n"
                               "  DataPipelineName = 'DBREPORT'\n"
                               "  object Detail: TRptDetailBand\n"
                               "    Height = 6\n"
                               "    object Plot: TRptDBText\n"
                               "      DataField = 'Plot'\n"
                               "    end\n"
                               "    object Rule: TRptLine\n"
                               "    end\n"
                               "    object Hidden: TRptDBText\n"
                               "      DataField = 'Plot'\n"
                               "      Visible = False\n"
                               "    end\n"
                               "    object PriceText: TRptDBText\n"
                               "      UserName = 'Price'\n"
                               "      DataField = 'Price'\n"
                               "      DisplayFormat = '#,0.00'\n"
                               "    end\n"
                               "  end\n"
                               "end\n"));
  MemoryPipeline rows("DBREPORT", {"Plot", "Price"});
  rows.Append({"A-1", 1250});
  rows.Append({"A-2", 75.5});
  PipelineSet pipelines;
  pipelines.Add(rows);
  QTemporaryDir dir;
  const QString file = dir.filePath("report.xlsx");
  WriteReportXlsx(LayoutReport(report, pipelines), file.toStdString(), true);
  EXPECT_EQ(XlsxTestCells(file), QStringList({"'Plot'|'Price'", "'A-1'|1250", "'A-2'|75.5"}));
}

}  // namespace
}  // namespace zin::reports
