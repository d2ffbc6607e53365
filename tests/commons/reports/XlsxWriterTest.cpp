/*
 * Writes report tables to xlsx files in temporary folders and reads them back with openpyxl in a
 * Python process, so that a separate library judges the result. Some tests hand WriteXlsx a
 * finished table; others take the whole path from template text through BuildReport, a pipeline of
 * rows and LayoutReport to WriteReportXlsx. The rest check the helpers that recognise numbers and
 * mend texts, and what is left on disk after a failed write. Running them needs /usr/bin/python3
 * with openpyxl installed.
 */
#include "commons/reports/XlsxWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "commons/reports/TemplateReader.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace zin::reports {
namespace {

// Every cell of the first sheet, row by row, as Python's repr() of the value
// openpyxl reads back: numbers stay numbers, text is quoted.
QStringList XlsxTestCells(const QString& file_name) {
  QProcess python;
  // The arguments go to Python as a list with no shell between, so a path with spaces needs no
  // quoting. After "-c" and its script the file name is sys.argv[1].
  python.start("/usr/bin/python3", {"-c",
                                    "import sys, openpyxl\n"
                                    "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                    "for row in sheet.iter_rows(values_only=True):\n"
                                    "    print('|'.join(repr(v) for v in row))\n",
                                    file_name});
  // The checks here are EXPECT because the ASSERT macros can't be used in a function that returns
  // a value. After a failure the caller still gets whatever was printed, and its own comparison
  // fails too.
  EXPECT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  // repr() writes a line break inside a text as an escape, so each sheet row stays on one output
  // line. Skipping empty parts drops the piece after the last newline. A '|' inside a text is not
  // escaped, so test values should avoid it.
  return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The number format of each cell of the sheet's row `row` (1 is the first).
QStringList XlsxTestFormats(const QString& file_name, int row) {
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import sys, openpyxl\n"
                "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                "print('|'.join(c.number_format for c in sheet[int(sys.argv[2])]))\n",
                file_name, QString::number(row)});
  EXPECT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  // The newline that print() adds is trimmed first, or it would stick to the last cell's format.
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('|');
}

// Commas count only as thousands separators with exactly three digits after each: "1,234.50" gives
// 1234.5, while "1,23" and "1,2345" stay text. A leading zero is fine before a decimal point or
// alone, as in "0.25" and "0", but not in "007".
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
  // Both sides are optionals, so a text that must not convert passes only when the result is empty
  // as well.
  for (const auto& c : cases) EXPECT_EQ(TextAsNumber(c.text), c.number) << c.text;
}

TEST(XlsxWriterTest, CellsAreNumbersOnlyWhenTheConversionIsOn) {
  QTemporaryDir dir;
  // The first list holds the headings and the second the rows. The values mix a code with leading
  // zeros, a grouped number, a negative number and a blank, so that one table shows what the last
  // argument of WriteXlsx changes.
  const ReportTable table{{"Plot", "Owner", "Price"},
                          {{"007", "Åsa Öberg", "1,234.50"}, {"12", "", "-3"}}};
  const QString converted = dir.filePath("converted.xlsx");
  const QString as_text = dir.filePath("text.xlsx");
  WriteXlsx(converted.toStdString(), table, true);
  WriteXlsx(as_text.toStdString(), table, false);
  // With the conversion on, "12" and "-3" come back without quotes, while "007" stays text. The
  // blank owner reads as None in both files, so an empty text leaves an empty cell.
  EXPECT_EQ(XlsxTestCells(converted),
            QStringList({"'Plot'|'Owner'|'Price'", "'007'|'Åsa Öberg'|1234.5", "12|None|-3"}));
  EXPECT_EQ(
      XlsxTestCells(as_text),
      QStringList({"'Plot'|'Owner'|'Price'", "'007'|'Åsa Öberg'|'1,234.50'", "'12'|None|'-3'"}));
  // The folder must hold the two workbooks and nothing else, which shows that no part file stays
  // behind after a good write.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"converted.xlsx", "text.xlsx"}));
}

TEST(XlsxWriterTest, AFailedWriteSaysSoAndLeavesNoFile) {
  QTemporaryDir dir;
  // The folder "missing" is never created, so no file can be opened under it.
  const std::string target = dir.filePath("missing/report.xlsx").toStdString();
  try {
    WriteXlsx(target, ReportTable{{"A"}, {{"1"}}}, true);
    // FAIL leaves the test at once, so the checks on the files below run only after the expected
    // error.
    FAIL() << "no error";
  } catch (const EReportError& e) {
    // Only this piece of the message is compared, so the rest of the wording may change. The full
    // target path has to be in it, between quotes.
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
  // This first write must succeed, since its content is what the failed one has to leave alone.
  WriteXlsx(target.toStdString(), ReportTable{{"A"}, {{"first"}}}, true);
  // A folder where the part file would go makes the write fail at its end.
  ASSERT_TRUE(QDir().mkpath(target + ".part/blocked"));
  // The subfolder "blocked" keeps the folder from being empty, so it can't simply be removed to
  // make room for the part file.
  EXPECT_THROW(WriteXlsx(target.toStdString(), ReportTable{{"A"}, {{"second"}}}, true),
               EReportError);
  // The old content reads back in full, so the target is not touched before the new workbook is
  // complete.
  EXPECT_EQ(XlsxTestCells(target), QStringList({"'A'", "'first'"}));
}

TEST(XlsxWriterTest, AReportMarkingNothingGivesEveryTextOfItsDetailBand) {
  // The template has no header band and no captions, so the columns and their headings come from
  // the detail band alone. The line gives no column, nor does the field with Visible = False,
  // though it names the same field as the first one. PriceText is headed 'Price', the text of its
  // UserName and DataField, not its component name.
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
  // The pipeline carries the name that the template gives as DataPipelineName, and each appended
  // row lists its values in the order of these fields.
  MemoryPipeline rows("DBREPORT", {"Plot", "Price"});
  rows.Append({"A-1", 1250});
  rows.Append({"A-2", 75.5});
  PipelineSet pipelines;
  pipelines.Add(rows);
  QTemporaryDir dir;
  const QString file = dir.filePath("report.xlsx");
  WriteReportXlsx(LayoutReport(report, pipelines), file.toStdString(), true);
  // The price arrives as the number 1250, not as the text "1,250.00" that its DisplayFormat would
  // print.
  EXPECT_EQ(XlsxTestCells(file), QStringList({"'Plot'|'Price'", "'A-1'|1250", "'A-2'|75.5"}));
}

TEST(XlsxWriterTest, OverlongAndInvalidTextsAreMendedAndTheWorkbookOpens) {
  EXPECT_EQ(SheetText("Åsa"), "Åsa");
  // The literals are split because a hex escape runs on as long as hex digits follow, and the B
  // would be read as part of it. FF can't occur in UTF-8, and C3 opens a two-byte character that
  // never ends; each becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(SheetText("A\xff"
                      "B\xc3"),
            "A\xef\xbf\xbd"
            "B\xef\xbf\xbd");
  const std::string cut = SheetText(std::string(40000, 'x'));
  // The ellipsis counts towards the limit: one character less than the maximum is kept, and the
  // result is exactly kMaxCellChars long.
  EXPECT_EQ(cut, std::string(kMaxCellChars - 1, 'x') + "…");
  // A text of exactly the maximum length is not cut; only one beyond it is.
  EXPECT_EQ(SheetText(std::string(kMaxCellChars, 'x')), std::string(kMaxCellChars, 'x'));
  // A pair of surrogates at the cut goes whole.
  std::string emoji = "a";  // puts a pair across the cut
  for (int i = 0; i < kMaxCellChars; ++i) emoji += "\xf0\x9f\x98\x80";
  // QString counts UTF-16 units, two for each emoji. The 'a' and the ellipsis take one each, so
  // the length is always even, and the result ends one unit short of the limit rather than with
  // half a pair.
  EXPECT_EQ(QString::fromStdString(SheetText(emoji)).size(), kMaxCellChars - 1);

  QTemporaryDir dir;
  const QString file = dir.filePath("long.xlsx");
  // The heading carries a bad byte as well, since headings must be mended like the cells under
  // them.
  WriteXlsx(file.toStdString(),
            ReportTable{{"Note", "Name\xfe"}, {{std::string(40000, 'n'), "Bad\xff"}}}, true);
  const QStringList cells = XlsxTestCells(file);
  // A sheet that came back with fewer lines would make the indexing below read past the end.
  ASSERT_EQ(cells.size(), 2);
  EXPECT_EQ(cells[0], "'Note'|'Name\uFFFD'");
  EXPECT_EQ(cells[1], "'" + QString(kMaxCellChars - 1, 'n') + "…'|'Bad\uFFFD'");
}

TEST(XlsxWriterTest, TheSheetHasCaptionsGroupColumnsAndTypedCells) {
  // The positions matter here. The captions 'Grave' and 'Price' stand in the group header at the
  // same Left, 0 and 60, as the fields they head. The fields at 30 and 90 have no caption above
  // them and are headed by their field names, Sold and Depth. The group header's own field becomes
  // the first column. The title and the tiny variable must not show up in the sheet.
  const Report report =
      BuildReport(ReadTemplate("object Report: TRptReport\n"
                               "  DataPipelineName = 'DBREPORT'\n"
                               "  object Header: TRptHeaderBand\n"
                               "    Height = 10\n"
                               "    object Title: TRptLabel\n"
                               "      Caption = 'Sales'\n"
                               "      Left = 0\n"
                               "      Top = 0\n"
                               "      Width = 50\n"
                               "      Height = 5\n"
                               "    end\n"
                               "  end\n"
                               "  object G: TRptGroup\n"
                               "    BreakName = 'Cemetery'\n"
                               "    object GH: TRptGroupHeaderBand\n"
                               "      Height = 12\n"
                               "      object Cemetery: TRptDBText\n"
                               "        DataField = 'Cemetery'\n"
                               "        Left = 0\n"
                               "        Top = 0\n"
                               "        Width = 60\n"
                               "        Height = 5\n"
                               "      end\n"
                               "      object GraveCaption: TRptLabel\n"
                               "        Caption = 'Grave'\n"
                               "        Left = 0\n"
                               "        Top = 6\n"
                               "        Width = 20\n"
                               "        Height = 5\n"
                               "      end\n"
                               "      object PriceCaption: TRptLabel\n"
                               "        Caption = 'Price'\n"
                               "        Left = 60\n"
                               "        Top = 6\n"
                               "        Width = 20\n"
                               "        Height = 5\n"
                               "      end\n"
                               "    end\n"
                               "  end\n"
                               "  object Detail: TRptDetailBand\n"
                               "    Height = 6\n"
                               "    object Field0: TRptDBText\n"
                               "      DataField = 'Grave'\n"
                               "      Left = 0\n"
                               "      Top = 0\n"
                               "      Width = 20\n"
                               "      Height = 5\n"
                               "    end\n"
                               "    object Field1: TRptDBText\n"
                               "      DataField = 'Sold'\n"
                               "      Left = 30\n"
                               "      Top = 0\n"
                               "      Width = 20\n"
                               "      Height = 5\n"
                               "    end\n"
                               "    object Field2: TRptDBText\n"
                               "      DataField = 'Price'\n"
                               "      DisplayFormat = '#,0.00'\n"
                               "      Left = 60\n"
                               "      Top = 0\n"
                               "      Width = 20\n"
                               "      Height = 5\n"
                               "    end\n"
                               "    object Field3: TRptDBText\n"
                               "      DataField = 'Depth'\n"
                               "      Left = 90\n"
                               "      Top = 0\n"
                               "      Width = 20\n"
                               "      Height = 5\n"
                               "    end\n"
                               "    object Counter: TRptVariable\n"
                               "      Left = 0\n"
                               "      Top = 0\n"
                               "      Width = 1\n"
                               "      Height = 1\n"
                               "    end\n"
                               "  end\n"
                               "end\n"));
  MemoryPipeline rows("DBREPORT", {"Cemetery", "Grave", "Sold", "Price", "Depth"});
  rows.Append({"Oak Hill", "A-1", rtl::Variant::FromDateTime(rtl::EncodeDate(2024, 3, 5)),
               rtl::Currency(1250), 6});
  // Excel's day numbers begin in 1900, so the 1850 date can't be a date cell and is expected as
  // its printed text, 1/2/1850.
  rows.Append({"Oak Hill", "007", rtl::Variant::FromDateTime(rtl::EncodeDate(1850, 1, 2)),
               rtl::Currency::FromDouble(75.5), 4.5});
  // Empty variants must give empty cells, not zeros or blank texts, whatever the type of the other
  // values in the column.
  rows.Append({"Elm Grove", "B-2", rtl::Variant(), rtl::Variant(), rtl::Variant()});
  PipelineSet pipelines;
  pipelines.Add(rows);
  const rtl::FormatSettingsGuard settings;
  // The expected cell formats follow from these settings: the short date gives m/d/yyyy, and the
  // currency sign goes before the amount as "$"#,##0.00.
  rtl::FormatSettings().ShortDateFormat = "M/d/yyyy";
  rtl::FormatSettings().CurrencyString = "$";
  rtl::FormatSettings().CurrencyFormat = 0;
  QTemporaryDir dir;
  const QString file = dir.filePath("report.xlsx");
  WriteReportXlsx(LayoutReport(report, pipelines), file.toStdString(), true);
  // The group is printed once per break, but the sheet repeats 'Oak Hill' on both of its rows, so
  // that each row can be read by itself.
  EXPECT_EQ(
      XlsxTestCells(file),
      QStringList({"'Cemetery'|'Grave'|'Sold'|'Price'|'Depth'",
                   "'Oak Hill'|'A-1'|datetime.datetime(2024, 3, 5, 0, 0)|1250|6",
                   "'Oak Hill'|'007'|'1/2/1850'|75.5|4.5", "'Elm Grove'|'B-2'|None|None|None"}));
  // Row 1 holds the headings, so row 2 is the first one with data. Price is the only currency
  // value in it and the only cell with the dollar sign.
  EXPECT_EQ(XlsxTestFormats(file, 2),
            QStringList({"General", "General", "m/d/yyyy", "\"$\"#,##0.00", "General"}));
  // As text, the same sheet keeps every printed text.
  WriteReportXlsx(LayoutReport(report, pipelines), file.toStdString(), false);
  // This write replaces the typed workbook under the same name. The price now follows its
  // DisplayFormat, '#,0.00', which has no currency sign.
  EXPECT_EQ(XlsxTestCells(file)[1], "'Oak Hill'|'A-1'|'3/5/2024'|'1,250.00'|'6'");
}

}  // namespace
}  // namespace zin::reports
