// A grouped report over graves read from a real database, written to PDF, CSV
// and spreadsheet files and read back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/reports/CsvWriter.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ScriptEngine.h"
#include "commons/reports/TemplateReader.h"
#include "commons/reports/XlsxWriter.h"
#include "support/TestDatabase.h"

namespace zin::reports {
namespace {

// Page header, a group on the cemetery whose footer counts its graves, a
// numbered detail line per grave, a grand total and "Page n of m" below.
constexpr const char* kGroupedGravesTemplate = R"(object Report: TRptReport
  PaperName = 'Letter'
  DataPipelineName = 'DBREPORT'
  object Header: TRptHeaderBand
    Height = 12
    object ReportTitle: TRptLabel
      Caption = 'Graves by Cemetery'
      Font.Size = 14
      Width = 120
      Height = 8
    end
  end
  object Group1: TRptGroup
    BreakName = 'CEMETERY'
    object GroupHeader1: TRptGroupHeaderBand
      Height = 8
      object CemeteryName: TRptDBText
        DataField = 'CEMETERY'
        Font.Style = [fsBold]
        Width = 100
        Height = 6
      end
    end
    object GroupFooter1: TRptGroupFooterBand
      Height = 10
      object GroupCount: TRptVariable
        OnCalc.Strings = (
          'Value = ''Graves in '' + Field(''CEMETERY'') + '': '' + inGroup;'
          'inGroup = 0;')
        Width = 120
        Height = 6
      end
    end
  end
  object Detail: TRptDetailBand
    Height = 6
    object LineNo: TRptVariable
      OnCalc.Strings = (
        'inGroup = (typeof inGroup === ''number'' ? inGroup : 0) + 1;'
        'total = (typeof total === ''number'' ? total : 0) + 1;'
        'Value = inGroup;')
      Width = 12
      Height = 5
      Alignment = taRightJustify
    end
    object CemeteryText: TRptDBText
      UserName = 'Cemetery'
      DataField = 'CEMETERY'
      Left = 15
      Width = 60
      Height = 5
      Save = True
    end
    object PlotText: TRptDBText
      UserName = 'Plot'
      DataField = 'PLOT'
      Left = 80
      Width = 40
      Height = 5
      Save = True
    end
    object IdText: TRptDBText
      UserName = 'Id'
      DataField = 'PLOT_ID'
      Left = 125
      Width = 20
      Height = 5
      Save = True
    end
  end
  object Summary: TRptSummaryBand
    Height = 10
    object GrandTotal: TRptVariable
      Expression = '''Total graves: '' + total'
      Width = 120
      Height = 6
    end
  end
  object Footer: TRptFooterBand
    Height = 8
    object PageText: TRptSystemVariable
      VarType = vtPageSetDesc
      Left = 150
      Width = 50
      Height = 5
    end
  end
end
)";

// Fixture that fills a temporary database with graves, reads them back joined to their cemeteries
// once, and keeps the result in two forms: rows_ feeds the report, and query_rows_ holds the same
// values as text for the expectations. After SetUp the tests work from memory alone.
class GroupedReportOutputTest : public testsupport::DatabaseTest {
 protected:
  // The base SetUp comes first because Database() and DatabasePath() are used below. The inserts
  // run before database_ opens its own connection, so the query finds the rows in place.
  void SetUp() override {
    DatabaseTest::SetUp();
    std::string sql;
    for (const auto& [code, name] : kCemeteries) {
      sql += "insert into CEMCF (CODE, NAME, LEVEL1NAME) values ('" + code + "', '" + name +
             "', 'Section');";
    }
    // 120, 90 and 53 graves: 263 rows.
    const std::map<std::string, int> graves{{"OAK", 120}, {"ELM", 90}, {"PIN", 53}};
    // The id runs on across cemeteries. The map iterates in key order, so ELM gets ids 1 to 90,
    // OAK 91 to 210 and PIN 211 to 263. Plot names start again at R1 in each cemetery, which
    // leaves PLOT_ID as the unique column.
    int id = 0;
    for (const auto& [code, count] : graves) {
      for (int i = 1; i <= count; ++i) {
        sql +=
            "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID) values "
            "('" +
            code + "', '" + code + "', 'R" + std::to_string(i) + "', '0', '0', '0', " +
            std::to_string(++id) + ");";
      }
    }
    Database().RunSql(sql);

    database_.SetDatabaseName(DatabasePath());
    database_.Params().Add("user_name=SYSDBA");
    // The query below is given no transaction of its own, so the database receives one before it
    // opens.
    database_.SetDefaultTransaction(&transaction_);
    database_.Open();
    ibx::TIBQuery query(&database_);
    // Ordering by name keeps the rows of a cemetery next to each other. The report's group breaks
    // when CEMETERY changes, so mixed rows would produce several headers and footers for one
    // cemetery.
    query.SetSQLText(
        "select c.NAME as CEMETERY, p.LEVEL2 as PLOT, p.PLOT_ID from CEMPLOT p"
        " join CEMCF c on c.CODE = p.CODE order by c.NAME, p.PLOT_ID");
    query.Open();
    for (; !query.Eof(); query.Next()) {
      const std::vector<std::string> row{query.FieldByName("CEMETERY").AsString(),
                                         query.FieldByName("PLOT").AsString(),
                                         std::to_string(query.FieldByName("PLOT_ID").AsInteger())};
      // The id goes into the pipeline as an integer and into query_rows_ as text. The spreadsheet
      // test relies on this: the number must arrive there as a number, while the CSV expectation
      // needs its text.
      rows_.Append({row[0], row[1], std::stoi(row[2])});
      query_rows_.push_back(row);
    }
    query.Close();
    database_.Close();
    pipelines_.Add(rows_);
  }

  // A fresh script engine per output: its globals are the running counts.
  LaidOutReport Lay(ScriptEngine& engine) const {
    // The template's scripts reset inGroup in the group footer but leave total running. A second
    // layout with the same engine would therefore go on from 263 and print 526. The engine is
    // passed by pointer and has to outlive the call.
    return LayoutReport(report_, pipelines_, LayoutOptions{std::nullopt, &engine});
  }

  // Extracts the text through pdftotext: "-layout" keeps words of one printed line on one line,
  // and "-" sends the text to standard output. A missing program fails the expectation but does
  // not stop the test, which then goes on with empty text.
  static std::string GroupedOutputPdfText(const QString& file_name) {
    QProcess text;
    text.start("pdftotext", {"-layout", file_name, "-"});
    EXPECT_TRUE(text.waitForFinished(60000)) << "pdftotext (poppler-utils) is missing";
    return QString::fromUtf8(text.readAllStandardOutput()).toStdString();
  }

  // The search resumes one character after the last hit, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  static std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
    return count;
  }

  // The codes must match the keys of the graves map in SetUp, because the query joins on them and
  // a grave without its cemetery would drop out of the result.
  const std::vector<std::pair<std::string, std::string>> kCemeteries{
      {"OAK", "Oakwood"}, {"ELM", "Elmwood"}, {"PIN", "Pinecrest"}};
  ibx::TIBDatabase database_;
  ibx::TIBTransaction transaction_;
  // Built before SetUp runs and constant afterwards, so the engines and layouts of a test share
  // one report.
  const Report report_ = BuildReport(ReadTemplate(kGroupedGravesTemplate));
  // The pipeline name has to equal the template's DataPipelineName, and the columns have to cover
  // its DataField and BreakName entries.
  MemoryPipeline rows_{"DBREPORT", {"CEMETERY", "PLOT", "PLOT_ID"}};
  std::vector<std::vector<std::string>> query_rows_;
  PipelineSet pipelines_;
  QTemporaryDir dir_;
};

TEST_F(GroupedReportOutputTest, ThePdfHasHeadersGroupCountsATotalAndPageNofMOnEveryPage) {
  // 90 + 120 + 53 graves. Stopping here keeps a seeding problem from showing up as a layout
  // failure.
  ASSERT_EQ(query_rows_.size(), 263u);
  ScriptEngine engine(report_, pipelines_);
  const LaidOutReport laid_out = Lay(engine);
  const std::size_t pages = laid_out.pages.size();
  ASSERT_GT(pages, 3u);
  const QString pdf = dir_.filePath("graves.pdf");
  WritePdf(laid_out, pdf);

  std::string text = GroupedOutputPdfText(pdf);
  std::vector<std::string> page_texts;
  // Splits at form feeds, which pdftotext writes after a page. With "a\fb\f" the pieces are "a"
  // and "b"; text without a final form feed still yields its last piece because next falls back to
  // the text's size.
  for (std::size_t at = 0, next; at < text.size(); at = next + 1) {
    next = text.find('\f', at);
    if (next == std::string::npos) next = text.size();
    page_texts.push_back(text.substr(at, next - at));
  }
  // Blank pieces are dropped at the end only. A blank page in the middle stays and fails the
  // checks below.
  while (!page_texts.empty() && page_texts.back().find_first_not_of(" \n") == std::string::npos)
    page_texts.pop_back();
  // Must stop the test on a mismatch, since the loop indexes page_texts by the layout's page
  // numbers.
  ASSERT_EQ(page_texts.size(), pages);
  for (std::size_t page = 0; page < pages; ++page) {
    const std::string& on_page = page_texts[page];
    EXPECT_EQ(Occurrences(on_page, "Graves by Cemetery"), 1u) << "page " << page + 1;
    EXPECT_EQ(
        Occurrences(on_page, "Page " + std::to_string(page + 1) + " of " + std::to_string(pages)),
        1u)
        << "page " << page + 1;
  }
  // The footer script prints inGroup and then sets it to 0. Without that reset Oakwood would show
  // 90 + 120 = 210 and Pinecrest 263.
  EXPECT_EQ(Occurrences(text, "Graves in Elmwood: 90"), 1u);
  EXPECT_EQ(Occurrences(text, "Graves in Oakwood: 120"), 1u);
  EXPECT_EQ(Occurrences(text, "Graves in Pinecrest: 53"), 1u);
  EXPECT_EQ(Occurrences(text, "Total graves: 263"), 1u);
  EXPECT_NE(page_texts.back().find("Total graves: 263"), std::string::npos);
  // The footers follow their groups: Elmwood's before Oakwood's header.
  EXPECT_LT(text.find("Graves in Elmwood: 90"), text.find("Oakwood"));
}

TEST_F(GroupedReportOutputTest, TheCsvAndTheSpreadsheetHoldTheQuerysRows) {
  // The headings are the UserName values of the elements marked Save = True, not the database
  // column names. The line number has no such mark and so does not appear.
  std::string expected_csv = CsvLine({"Cemetery", "Plot", "Id"});
  for (const auto& row : query_rows_) expected_csv += CsvLine(row);
  {
    // This engine lives in its own block; the spreadsheet below gets a new one with fresh counts.
    ScriptEngine engine(report_, pipelines_);
    EXPECT_EQ(ReportCsv(Lay(engine)), expected_csv);
  }

  ScriptEngine engine(report_, pipelines_);
  const QString xlsx = dir_.filePath("graves.xlsx");
  WriteReportXlsx(Lay(engine), xlsx.toStdString(), true);
  QProcess python;
  // openpyxl reads the file back independently of the writer. Printing repr() keeps cell types
  // visible: text comes out quoted and a number bare, so the first grave reads 'Elmwood'|'R1'|1,
  // and an id stored as text would show as '1'.
  python.start("/usr/bin/python3", {"-c",
                                    "import sys, openpyxl\n"
                                    "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                    "for row in sheet.iter_rows(values_only=True):\n"
                                    "    print('|'.join(repr(v) for v in row))\n",
                                    xlsx});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList lines =
      QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  QStringList expected{"'Cemetery'|'Plot'|'Id'"};
  for (const auto& row : query_rows_) {
    expected << QString::fromStdString("'" + row[0] + "'|'" + row[1] + "'|" + row[2]);
  }
  // Compares order and number of lines as well as content: one heading and 263 rows.
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace zin::reports
