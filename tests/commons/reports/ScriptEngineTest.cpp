/*
 * Runs report scripts through the engine, either directly with Evaluate or through LayoutReport,
 * which calls the engine for the computed variables of each record. Scripts read the pipelines,
 * change the engine's report state and the run values shared across engines, and ask the user
 * through a dialogs object that the tests replace. Globals set by one script stay for the next on
 * the same engine, so the order of calls within a test matters. The later tests cover failures:
 * errors must name their place, and scripts that exceed a time, memory or run budget must be
 * stopped, mostly with the engine still usable afterwards.
 */
#include "commons/reports/ScriptEngine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <vector>

#include "commons/reports/ReportModel.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/DateTime.h"

namespace zin::reports {
namespace {

Report ScriptReport(const std::string& bands) {
  return BuildReport(
      ReadTemplate("object Report: TRptReport\n"
                   "  DataPipelineName = 'DBREPORT'\n"
                   "  MarginTop = 10\n"
                   "  MarginBottom = 10\n" +
                   bands + "end\n"));
}

// Quotes inside a template string are doubled, so ''number'' reaches the script as 'number'.
// `total` is never declared: typeof lets the first record test it without an error, and the
// assignment makes it a global that carries the sum to the next record.
const char kScriptDetail[] =
    "  object Detail: TRptDetailBand\n"
    "    Height = 25.94\n"
    "    object Who: TRptVariable\n"
    "      Expression = 'ProperCase(Fields.Name) + '' died on the '' + DateToDayString("
    "Field(''Died''))'\n"
    "    end\n"
    "    object Running: TRptVariable\n"
    "      OnCalc.Strings = (\n"
    "        'total = (typeof total === ''number'' ? total : 0) + Field(''Amount'');'\n"
    "        'Value = GetEnglishIntegerValue(total, true);')\n"
    "    end\n"
    "    object ReportSortOrder: TRptLabel\n"
    "      Caption = 'by name'\n"
    "    end\n"
    "  end\n";

// Gives each test a report over two records and a second pipeline, Owners, that only the export
// functions read.
class ScriptEngineTest : public testing::Test {
 protected:
  ScriptEngineTest() : report_(ScriptReport(kScriptDetail)) {
    owners_.Append({"P1", "Ann", "Aston"});
    owners_.Append({"P2", "Bob", "Brill"});
    rows_.Append({"MARY ANN", rtl::Variant::FromDateTime(rtl::EncodeDate(1931, 5, 22)), 3});
    rows_.Append({"o'neil-smith", rtl::Variant::FromDateTime(rtl::EncodeDate(1940, 1, 12)), 4});
    pipelines_.Add(owners_);
    pipelines_.Add(rows_);
    // These values live outside the engine and would otherwise carry a notation or starting label
    // from one test into the next.
    ScriptRunValues() = {};
  }

  Report report_;
  MemoryPipeline owners_{"Owners", {"Plot", "Name", "Town"}};
  MemoryPipeline rows_{"DBREPORT", {"Name", "Died", "Amount"}};
  // Declared after the pipelines it is filled with, so it is destroyed before them.
  PipelineSet pipelines_;
};

// Answers as a user would, and remembers what it was asked.
class ScriptedDialogs final : public ScriptDialogs {
 public:
  // An empty `answer` stands for a cancelled dialog; the three parts of the question are joined
  // with bars so a test can compare them as one string.
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& default_text) override {
    asked.push_back(caption + "|" + prompt + "|" + default_text);
    return answer;
  }
  // The choice goes back through the two references: row 3 of column 2, whatever the size of the
  // sheet.
  void StartingLabel(int total_rows, int total_columns, int& row, int& column) override {
    asked.push_back("label " + std::to_string(total_rows) + "x" + std::to_string(total_columns));
    row = 3;
    column = 2;
  }
  void EditLetter(const std::string& report_name) override {
    asked.push_back("letter " + report_name);
  }

  std::optional<std::string> answer;
  std::vector<std::string> asked;
};

TEST_F(ScriptEngineTest, TheReportFunctionsGiveWhatTheirNamesPromise) {
  QTemporaryDir dir;
  const std::string existing = dir.filePath("deed.rtm").toStdString();
  QFile file(QString::fromStdString(existing));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  struct Case {
    std::string script;
    std::string expected;
  };
  // Edge cases worth keeping: days outside 1 to 31 give empty text, 11 to 13 take "th", and halves
  // round away from zero (0.125 gives 0.13, -0.125 gives -0.13). StartsWith takes the prefix
  // first, and an empty prefix does not match. Exported fields come in the pipeline's order, not
  // the requested one: 'Name, Plot' gives P1,Ann. An empty separator falls back to a comma.
  const Case cases[] = {
      {"DayToEnglish(22)", "Twenty-Second"},
      {"DayToEnglish(1) + '/' + DayToEnglish(11) + '/' + DayToEnglish(31)",
       "First/Eleventh/Thirty-First"},
      {"DayToEnglish(0) + DayToEnglish(32) + DayToEnglish(-1)", ""},
      {"['2024-03-01', '2024-03-02', '2024-03-03', '2024-03-04', '2024-03-11', '2024-03-12',"
       " '2024-03-13', '2024-03-20', '2024-03-21', '2024-03-22', '2024-03-23', '2024-03-30',"
       " '2024-03-31'].map(function (d) { return DateToDayString(d); }).join(' ')",
       "1st 2nd 3rd 4th 11th 12th 13th 20th 21st 22nd 23rd 30th 31st"},
      {"DateToDayString(new Date(1999, 11, 2))", "2nd"},
      {"DateToDayString(null) + DateToDayString(-657434) + DateToDayString('')", ""},
      {"ProperCase('north-east SIDE of o\\'brien')", "North-East Side Of O'brien"},
      {"Replace('a-b-c', '-', ' + ')", "a + b + c"},
      {"GetEnglishAmount(0, true)", ""},
      {"GetEnglishAmount(0, false)", "ZERO DOLLARS AND 0 CENTS"},
      {"GetEnglishAmount(-5.25, false)", "MINUS FIVE DOLLARS AND 25 CENTS"},
      {"GetEnglishIntegerValue(0, true)", ""},
      {"GetEnglishIntegerValue(19, false)", "NINETEEN"},
      {"[StartsWith('', 'abc'), StartsWith('ab', 'abc'), StartsWith('AB', 'abc'),"
       " StartsWith('abcd', 'abc')].join()",
       "false,true,false,false"},
      {"RoundCurrency(0.125, 2) + ' ' + RoundCurrency(-0.125, 2) + ' ' + RoundCurrency(2.5, 0)",
       "0.13 -0.13 3"},
      {"UnpackZeroCodedStr('000120') + '|' + UnpackZeroCodedStr('0A0') + '|' + "
       "UnpackZeroCodedStr('000')",
       "120|A0|"},
      {"ExtractFilePath('/srv/reports/deed.rtm')", "/srv/reports/"},
      {"FileExists('" + existing + "') + ' ' + FileExists('" + existing + ".missing')",
       "true false"},
      {"ExportSubReportData('Owners', 'Name, Plot')", "P1,Ann,P2,Bob"},
      {"ExportSubReportDataWithSep('Owners', '\"Town\",Name', '; ')", "Ann; Aston; Bob; Brill"},
      {"ExportSubReportDataWithSep('Owners', 'Town', '')", "Aston,Brill"},
      {"ExportSubReportData(null, 'Town')", ""},
      {"InputBox('Caption', 'Prompt', 'as given')", "as given"},
      {"GetReportLetter('" + existing + "')", ""},
      {"ZinRoutines.DayToEnglish(2) + ' ' + typeof ZinRoutines.ExtractFilePath", "Second function"},
      {"[ReportPrintingToCSV(Report), ReportPrintingToExcel(Report)].join()", "false,false"},
  };
  // No dialogs are passed, so InputBox answers with its default text. All cases share this engine,
  // so a case that set a global would affect those after it.
  ScriptEngine engine(report_, pipelines_);
  for (const Case& c : cases) EXPECT_EQ(engine.Evaluate(c.script), c.expected) << c.script;
}

TEST_F(ScriptEngineTest, FunctionsThatAskTheUserAskThroughTheDialogs) {
  ScriptedDialogs dialogs;
  dialogs.answer = "Draft";
  ScriptEngine engine(report_, pipelines_, &dialogs);
  // A template printing the notation twice asks once per run.
  EXPECT_EQ(engine.Evaluate("AssignReportNotation() + '/' + AssignReportNotation()"),
            "Draft/Draft");
  // The second call in the same script got the stored notation, so only one question was recorded;
  // its default text is empty.
  ASSERT_EQ(dialogs.asked,
            (std::vector<std::string>{"Report Notation|If you would like to add a notation to "
                                      "this report, please enter it now.|"}));
  dialogs.answer = "Final";
  // Without this reset the stored "Draft" would be returned and the new answer never asked for.
  ResetNotationForRun();
  EXPECT_EQ(engine.Evaluate("AssignReportNotation()"), "Final");
  // A re-run that reuses the notation does not ask, once.
  ResetNotationForRun();
  ScriptRunValues().reuse_notation = true;
  EXPECT_EQ(engine.Evaluate("AssignReportNotation()"), "Final");
  // Two questions in all, one for "Draft" and one for "Final"; the re-run added none.
  EXPECT_EQ(dialogs.asked.size(), 2u);

  dialogs.answer.reset();  // cancelled: the default stands
  EXPECT_EQ(engine.Evaluate("InputBox('C', 'P', 'kept')"), "kept");

  QTemporaryDir dir;
  const std::string report_file = dir.filePath("letters.rtm").toStdString();
  // No letter lies beside the report yet, so the result is empty.
  EXPECT_EQ(engine.Evaluate("GetReportLetter('" + report_file + "')"), "");
  // The letter is found by name: same folder and base name as the report, with the extension rtf.
  QFile letter(dir.filePath("letters.rtf"));
  ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
  letter.close();
  EXPECT_EQ(engine.Evaluate("GetReportLetter('" + report_file + "')"),
            dir.filePath("letters.rtf").toStdString());
  // The dialog is given the report's file name, while the script gets the path of the letter.
  EXPECT_EQ(dialogs.asked.back(), "letter " + report_file);
}

TEST_F(ScriptEngineTest, StartingLabelsCountDownTheColumnsOfTheSheet) {
  ScriptedDialogs dialogs;
  ScriptEngine engine(report_, pipelines_, &dialogs);
  ScriptReportState& state = engine.ReportState();
  // Set by hand because the template names no columns. The number of rows is worked out from the
  // page: a Letter sheet of 279.4 mm less two margins of 10 mm leaves 259.4 mm.
  state.columns = 3;
  // 259.4 mm of room over 25.94 mm labels: 10 a column; row 3 of column 2 is the 13th.
  EXPECT_EQ(engine.Evaluate("GetStartingLabel(Report)"), "13");
  EXPECT_EQ(dialogs.asked.back(), "label 10x3");
  // Labels are counted down the columns: one full column of 10 plus 3 gives 13. The number is kept
  // both in the report state and in the run values, where a later call can find it.
  EXPECT_EQ(state.bands_per_record, 13);
  EXPECT_EQ(ScriptRunValues().starting_label, 13);
  EXPECT_TRUE(state.top_to_bottom);
  EXPECT_TRUE(state.page_caching);

  state.detail_height = 0;  // no band height: ten rows rather than a division by zero
  engine.Evaluate("GetStartingLabel(Report)");
  EXPECT_EQ(dialogs.asked.back(), "label 10x3");

  // The call above stored 13 again, so a different number shows that SetStartingLabel reads the
  // stored value and does not ask.
  ScriptRunValues().starting_label = 7;
  engine.Evaluate("SetStartingLabel(Report)");
  EXPECT_EQ(state.bands_per_record, 7);
}

TEST_F(ScriptEngineTest, LabelControlsHideUntilTheStartingLabelIsReached) {
  ScriptEngine engine(report_, pipelines_);
  ScriptReportState& state = engine.ReportState();
  state.columns = 2;
  // Hiding sets the band count to the starting label, so the blank labels before it are used up by
  // the first record.
  engine.Evaluate("SetLabelControlsVisible(Report, 5, false)");
  EXPECT_EQ(state.bands_per_record, 5);
  EXPECT_EQ(state.detail_visibility,
            (std::vector<std::pair<std::string, bool>>{
                {"Who", false}, {"Running", false}, {"ReportSortOrder", false}}));

  // The count holds finished labels, so 4 means that start - 1 has been reached.
  state.detail_count = 4;  // the fifth label is next: print
  engine.Evaluate("SetLabelControlsVisible(Report, 5, true)");
  // Once printing starts, the count becomes the whole sheet: 10 rows of 2 columns. ReportSortOrder
  // stays hidden even now, and the list is replaced, not extended, so it still has three entries.
  EXPECT_EQ(state.bands_per_record, 20);
  EXPECT_EQ(state.detail_visibility,
            (std::vector<std::pair<std::string, bool>>{
                {"Who", true}, {"Running", true}, {"ReportSortOrder", false}}));

  ScriptRunValues().starting_label = 9;  // a negative start takes the stored one
  state.detail_count = 0;
  engine.Evaluate("SetLabelControlsVisible(Report, -1, false)");
  EXPECT_EQ(state.bands_per_record, 9);

  state.detail_height = 0;  // no band height: ten a column rather than a division by zero
  state.detail_bottom_offset = 0;
  // Well past the starting label of 5, so the call takes the printing branch and has to work out
  // the rows; ten of them in 2 columns give 20.
  state.detail_count = 12;
  engine.Evaluate("SetLabelControlsVisible(Report, 5, true)");
  EXPECT_EQ(state.bands_per_record, 20);
}

TEST_F(ScriptEngineTest, DeviceTracesAndDrawCommandsReachTheRun) {
  ScriptEngine engine(report_, pipelines_);
  ScriptReportState& state = engine.ReportState();
  // The two functions compare the device name, so exactly one of them is true for each of these
  // names.
  state.print_device = "Comma Separated Values";
  EXPECT_EQ(engine.Evaluate("[ReportPrintingToCSV(Report), ReportPrintingToExcel(Report)].join()"),
            "true,false");
  state.print_device = "Excel File";
  EXPECT_EQ(engine.Evaluate("[ReportPrintingToCSV(Report), ReportPrintingToExcel(Report)].join()"),
            "false,true");

  state.print_right = 200;
  state.print_top = 50;
  // The first call passes an empty text, for which "Continued..." is put in.
  engine.Evaluate("AddDrawCommandToReport('', Report); AddDrawCommandToReport('More', Report)");
  ASSERT_EQ(state.draw_texts.size(), 2u);
  EXPECT_EQ(state.draw_texts[0].text, "Continued...");
  EXPECT_EQ(state.draw_texts[1].text, "More");
  // The text is placed against the right edge: 200 less its width of 20 gives 180.
  EXPECT_DOUBLE_EQ(state.draw_texts[0].left, 180);
  EXPECT_DOUBLE_EQ(state.draw_texts[0].top, 50);
  EXPECT_DOUBLE_EQ(state.draw_texts[0].width, 20);
  EXPECT_DOUBLE_EQ(state.draw_texts[0].height, 10);

  std::vector<std::string> traced;
  // The sink captures a local vector by reference, so the old one must be put back before this
  // test ends.
  const TraceSink old = SetTraceSink([&](int category, std::string_view text) {
    traced.push_back(std::to_string(category) + ":" + std::string(text));
  });
  engine.Evaluate("ZinTrace('reached the summary')");
  SetTraceSink(old);
  EXPECT_EQ(traced, std::vector<std::string>{"0:reached the summary"});
}

TEST_F(ScriptEngineTest, ComputedVariablesPrintWhatTheirScriptsGive) {
  ScriptEngine engine(report_, pipelines_);
  const LaidOutReport laid_out = LayoutReport(report_, pipelines_, {std::nullopt, &engine});
  // Two bands of 25.94 mm fit on one page, so all items can be read from the first.
  ASSERT_EQ(laid_out.pages.size(), 1u);
  std::vector<std::string> texts;
  for (const PlacedItem& item : laid_out.pages[0].items) texts.push_back(item.text);
  // Items come record by record, and within a record in template order. The running total is 3
  // after the first record and 3 + 4 = 7 after the second.
  EXPECT_EQ(texts, (std::vector<std::string>{"Mary Ann died on the 22nd", "THREE", "by name",
                                             "O'neil-Smith died on the 12th", "SEVEN", "by name"}));
}

// Scripts are compiled once and kept by component; a template edited between
// two layouts on one engine (the template editor's preview) must not print
// what the old script computed.
TEST_F(ScriptEngineTest, AVariableWhoseScriptChangedRunsItsNewScript) {
  Report report = ScriptReport(
      "  object Detail: TRptDetailBand\n    Height = 10\n    object Calc: TRptVariable\n"
      "      OnCalc.Strings = ( 'n = (typeof n === ''number'' ? n : 0) + 1;' 'Value = ''old '' + "
      "n;' )\n"
      "    end\n  end\n");
  ScriptEngine engine(report, pipelines_);
  // Each call lays the report out again on the same engine, so both the compiled scripts and the
  // globals of the earlier call are still there.
  const auto texts = [&] {
    const LaidOutReport laid_out = LayoutReport(report, pipelines_, {std::nullopt, &engine});
    std::vector<std::string> printed;
    for (const PlacedItem& item : laid_out.pages.at(0).items) printed.push_back(item.text);
    return printed;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"old 1", "old 2"}));
  // The component is edited in place, so only its script text tells the engine that the compiled
  // one is out of date. The new script no longer counts, so `n` stays at 2 for both records.
  report.detail->components[0].script = "Value = 'new ' + n;";
  // The globals of the run carry on; only the script is new.
  EXPECT_EQ(texts(), (std::vector<std::string>{"new 2", "new 2"}));
}

TEST_F(ScriptEngineTest, ScriptErrorsNameTheComponentAndTheLine) {
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"      OnCalc.Strings = ( 'Value = 1;' 'Value = (;' )\n",
       "The script of 'Calc' in band 'Detail' (template line 7), script line 2: "},
      {"      OnCalc.Strings = ( 'var a = 1;' '' 'Value = nothing + a;' )\n",
       "The script of 'Calc' in band 'Detail' (template line 7), script line 3: "
       "ReferenceError: nothing is not defined"},
      {"      Expression = 'Fields.Nmae'\n",
       "The script of 'Calc' in band 'Detail' (template line 7), script line 1: "
       "Report 'Report' prints the field 'Nmae', which the pipeline 'DBREPORT' lacks"},
      {"      Expression = 'ExportSubReportData(''Plots'', ''Plot'')'\n",
       "(template line 7), script line 1: ExportSubReportData: no pipeline 'Plots' in this run"},
      // Regression: values thrown that are no error objects were printed as
      // the variable's text.
      {"      OnCalc.Strings = ( 'Value = 1;' 'throw ''no date given'';' )\n",
       "The script of 'Calc' in band 'Detail' (template line 7), script line 2: no date given"},
      {"      OnCalc.Strings = ( 'function check() {' '  throw 42;' '}' 'check();' )\n",
       "(template line 7), script line 2: 42"},
      // A plain value thrown by code the script made out of pieces still
      // stops the run, though at no known line.
      {"      OnCalc.Strings = ( 'const make = Reflect.get(Object.getPrototypeOf(Math.max),'"
       " '  ''constr'' + ''uctor'');' 'make(''thr'' + ''ow 7'')();' )\n",
       "The script of 'Calc' in band 'Detail' (template line 7): 7"},
  };
  for (const Case& c : cases) {
    const Report report = ScriptReport(
        "  object Detail: TRptDetailBand\n    Height = 10\n    object Calc: TRptVariable\n" +
        c.script + "    end\n  end\n");
    // A fresh engine for each case keeps the globals of one script, such as `a`, from hiding an
    // error in another.
    ScriptEngine engine(report, pipelines_);
    try {
      LayoutReport(report, pipelines_, {std::nullopt, &engine});
      // ADD_FAILURE notes the failure without leaving the function, so the remaining cases still
      // run.
      ADD_FAILURE() << c.script << " ran";
    } catch (const EReportError& e) {
      // Only a part of the message is searched for, since the wording of a syntax error comes from
      // the script engine.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what() << "\n  wanted: " << c.message;
    }
  }
}

TEST_F(ScriptEngineTest, AThrownValueStopsAScriptRunOutsideALayout) {
  ScriptEngine engine(report_, pipelines_);
  try {
    // The second argument names the script in messages; outside a layout there is no component or
    // template line to give.
    engine.Evaluate("var a = 1;\nthrow 'stop here';", "check");
    FAIL() << "the thrown value was taken for the script's value";
  } catch (const EReportError& e) {
    EXPECT_STREQ(e.what(), "The check, script line 2: stop here");
  }
  // The engine runs on, and a value caught inside the script is no error.
  EXPECT_EQ(engine.Evaluate("try { throw 'x'; } catch (e) { 'caught ' + e; }"), "caught x");
}

TEST_F(ScriptEngineTest, ScriptsReachNeitherFilesNorProcessesNorTheNetwork) {
  ScriptEngine engine(report_, pipelines_);
  // typeof on an undeclared name gives "undefined" and does not throw, so one script can ask for
  // all six.
  EXPECT_EQ(engine.Evaluate("[typeof require, typeof XMLHttpRequest, typeof Qt, typeof console,"
                            " typeof process, typeof fetch].join()"),
            "undefined,undefined,undefined,undefined,undefined,undefined");
  // Scripts are no modules: neither form of import is open to them.
  EXPECT_THROW(engine.Evaluate("import x from '/etc/hostname';"), EReportError);
  EXPECT_THROW(engine.Evaluate("import('/etc/hostname').then(function (m) { leaked = m; })"),
               EReportError);
  // The import's callback would have set this global, so its absence shows that the callback never
  // ran.
  EXPECT_EQ(engine.Evaluate("typeof leaked"), "undefined");
  // A script that drops the engine's objects, then makes garbage enough to be
  // collected, leaves the functions working.
  engine.Evaluate("ZinRoutines = null; for (var i = 0; i < 300000; i++) ({ a: [i] }); 0");
  EXPECT_EQ(engine.Evaluate("DayToEnglish(3)"), "Third");
}

TEST_F(ScriptEngineTest, ARunawayScriptIsStoppedAndTheEngineRunsOn) {
  // A short limit replaces the default so that the endless loop ends the test quickly.
  ScriptEngine engine(report_, pipelines_, nullptr, std::chrono::milliseconds(200));
  try {
    engine.Evaluate("for (;;) {}", "endless loop");
    FAIL() << "the loop was not stopped";
  } catch (const EReportError& e) {
    EXPECT_STREQ(e.what(), "The endless loop was stopped: it ran longer than 200 ms");
  }
  EXPECT_EQ(engine.Evaluate("6 * 7"), "42");
  // The addition after the call keeps every frame on the stack, so the recursion cannot run on in
  // constant space; it has to end as a report error and not take the process down.
  EXPECT_THROW(engine.Evaluate("function deeper(n) { return deeper(n + 1) + 1; } deeper(0)"),
               EReportError);

  const Report report = ScriptReport(
      "  object Detail: TRptDetailBand\n    Height = 10\n    object Spin: TRptVariable\n"
      "      OnCalc.Strings = ( 'while (Field(''Amount'') > 0) {}' )\n    end\n  end\n");
  // Every Amount is above zero, so the loop never ends by itself. Each turn calls back into the
  // engine's Field function, so the stop has to work across such calls during a layout too.
  ScriptEngine layout_engine(report, pipelines_, nullptr, std::chrono::milliseconds(200));
  EXPECT_THROW(LayoutReport(report, pipelines_, {std::nullopt, &layout_engine}), EReportError);
}

// Regression: a direct call of a compiled script crashed now and then when
// the watchdog stopped it, depending on where in the script the stop fell.
TEST_F(ScriptEngineTest, ScriptsStoppedAtAnyPointLeaveTheEngineSound) {
  const Report report = ScriptReport(
      "  object Detail: TRptDetailBand\n    Height = 10\n    object Spin: TRptVariable\n"
      "      OnCalc.Strings = ( 'var t = Date.now();' 'while (Date.now() - t < 1000) {}' )\n"
      "    end\n  end\n");
  // The script would run for 1000 ms against a limit of 10 ms, so every layout is stopped at its
  // first record. Because the loop does end by itself, a watchdog that failed would show as a
  // missing exception and not as a hanging test.
  ScriptEngine engine(report, pipelines_, nullptr, std::chrono::milliseconds(10));
  // Forty stops fall at varying points of the loop, since timing differs from run to run.
  for (int stop = 0; stop < 40; ++stop)
    EXPECT_THROW(LayoutReport(report, pipelines_, {std::nullopt, &engine}), EReportError);
  EXPECT_EQ(engine.Evaluate("6 * 7"), "42");
}

// Regression: each doubling of a string is one step the engine cannot
// interrupt and lasts as long as all the steps before it, so the time limit
// alone stopped the script at about twice the limit.
TEST_F(ScriptEngineTest, AStringThatKeepsDoublingIsStoppedWithinTheTimeLimit) {
  const auto limit = std::chrono::milliseconds(5000);
  // The last argument is the memory limit in bytes. It is small and the time limit long, so that
  // memory is what runs out first.
  ScriptEngine engine(report_, pipelines_, nullptr, limit, 16 * 1024 * 1024);
  const auto start = std::chrono::steady_clock::now();
  try {
    // The length doubles each turn, so 24 turns already make 16,777,216 characters, as many as the
    // limit has bytes.
    engine.Evaluate("var s = 'x'; for (;;) s += s;", "doubling");
    FAIL() << "the doubling was not stopped";
  } catch (const EReportError& e) {
    EXPECT_STREQ(e.what(), "The doubling was stopped: it used more than 16 MB of memory");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, limit);
  // `s` is a global and still holds the long string; emptying it first lets the memory be released
  // before the engine is used again.
  EXPECT_EQ(engine.Evaluate("s = ''; 6 * 7"), "42");
}

// The time limit holds for one call; a script slow on every record must
// still not hold a long report for hours.
TEST_F(ScriptEngineTest, TheRunWideBudgetStopsAScriptSlowOnEveryRecord) {
  // Each record keeps the script busy for about 20 ms, far too short to look like a runaway, while
  // 400 records would add up to about 8 seconds.
  const Report report = ScriptReport(
      "  object Detail: TRptDetailBand\n    Height = 5\n    object Slow: TRptVariable\n"
      "      OnCalc.Strings = ( 'var t = Date.now();' 'while (Date.now() - t < 20) {}'"
      " 'Value = Field(''Name'');' )\n    end\n  end\n");
  MemoryPipeline many("DBREPORT", {"Name"});
  for (int i = 0; i < 400; ++i) many.Append({"row " + std::to_string(i)});
  PipelineSet pipelines;
  pipelines.Add(many);
  ScriptEngine engine(report, pipelines);
  // With 20 ms a record the 150 ms are used up at about the eighth. The text is a hint for the
  // user and appears in brackets at the end of the message.
  engine.SetRunBudget(std::chrono::milliseconds(150), "raise it in the options");
  try {
    LayoutReport(report, pipelines, {std::nullopt, &engine});
    FAIL() << "the slow script ran to the end";
  } catch (const EReportError& e) {
    EXPECT_STREQ(e.what(),
                 "The script of 'Slow' in band 'Detail' (template line 7) was stopped: the "
                 "report's scripts have run for more than 150 ms in all, the most one run of a "
                 "report may take (raise it in the options)");
  }
  // Every further script is refused, however short.
  EXPECT_THROW(engine.Evaluate("1"), EReportError);

  // The same scripts within the budget print.
  MemoryPipeline few("DBREPORT", {"Name"});
  for (int i = 0; i < 3; ++i) few.Append({"row " + std::to_string(i)});
  PipelineSet few_pipelines;
  few_pipelines.Add(few);
  // SetRunBudget is not called on this engine, so the three records, about 60 ms of script, run
  // under its default budget.
  ScriptEngine roomy(report, few_pipelines);
  EXPECT_NO_THROW(LayoutReport(report, few_pipelines, {std::nullopt, &roomy}));
}

TEST_F(ScriptEngineTest, FieldsOutsideARecordAreAnError) {
  ScriptEngine engine(report_, pipelines_);
  try {
    // Evaluate runs outside a layout, so no record is current. No name is given either, and the
    // message then says just "The script".
    engine.Evaluate("Field('Name')");
    FAIL();
  } catch (const EReportError& e) {
    EXPECT_STREQ(e.what(),
                 "The script, script line 1: No record is being printed to read 'Name' from");
  }
}

}  // namespace
}  // namespace zin::reports
