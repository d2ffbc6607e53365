#include "commons/reports/ReportLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "commons/reports/ScriptEngine.h"

namespace zin::reports {
namespace {

// Letter paper with 10 mm top and bottom margins: 259.4 mm of room, less a
// 10 mm page header and a 10 mm page footer, holds 23 detail bands of 10 mm.
std::string LayoutTemplate(const std::string& bands) {
  return "object Report: TRptReport\n"
         "  DataPipelineName = 'DBREPORT'\n"
         "  MarginTop = 10\n"
         "  MarginBottom = 10\n"
         "  object Header: TRptHeaderBand\n"
         "    Height = 10\n"
         "    object HeaderText: TRptLabel\n"
         "      Caption = 'Graves'\n"
         "    end\n"
         "  end\n" +
         bands +
         "  object Footer: TRptFooterBand\n"
         "    Height = 10\n"
         "    object PageText: TRptSystemVariable\n"
         "      VarType = vtPageSetDesc\n"
         "    end\n"
         "  end\n"
         "end\n";
}

const char kLayoutDetail[] =
    "  object Detail: TRptDetailBand\n"
    "    Height = 10\n"
    "    object NameText: TRptDBText\n"
    "      DataField = 'Name'\n"
    "    end\n"
    "  end\n";

std::unique_ptr<MemoryPipeline> LayoutRows(int count) {
  auto rows = std::make_unique<MemoryPipeline>(
      "DBREPORT", std::vector<std::string>{"Section", "Name", "Amount"});
  for (int i = 1; i <= count; ++i) {
    rows->Append({i <= 2 ? "A" : "B", "row " + std::to_string(i), i * 1.5});
  }
  return rows;
}

std::vector<std::string> LayoutTexts(const LaidOutPage& page) {
  std::vector<PlacedItem> items = page.items;
  std::stable_sort(items.begin(), items.end(),
                   [](const PlacedItem& a, const PlacedItem& b) { return a.top < b.top; });
  std::vector<std::string> texts;
  for (const PlacedItem& item : items) texts.push_back(item.text);
  return texts;
}

LaidOutReport LayOut(const std::string& text, const PipelineSet& pipelines,
                     const LayoutOptions& options = {}) {
  static Report report;  // the result points into it; one layout alive at a time
  report = BuildReport(ReadTemplate(text));
  return LayoutReport(report, pipelines, options);
}

TEST(ReportLayoutTest, DetailBandsBreakPagesAndEveryPageKnowsTheCount) {
  const auto rows = LayoutRows(50);
  PipelineSet pipelines;
  pipelines.Add(*rows);
  const LaidOutReport laid_out = LayOut(LayoutTemplate(kLayoutDetail), pipelines);
  ASSERT_EQ(laid_out.pages.size(), 3u);
  const std::size_t details[] = {23, 23, 4};
  for (std::size_t p = 0; p < 3; ++p) {
    const std::vector<std::string> texts = LayoutTexts(laid_out.pages[p]);
    ASSERT_EQ(texts.size(), details[p] + 2);
    EXPECT_EQ(texts.front(), "Graves");
    EXPECT_EQ(texts.back(), "Page " + std::to_string(p + 1) + " of 3");
    EXPECT_DOUBLE_EQ(laid_out.pages[p].items.back().top, 279.4 - 10 - 10);
  }
  EXPECT_EQ(LayoutTexts(laid_out.pages[1])[1], "row 24");
  EXPECT_EQ(LayoutTexts(laid_out.pages[2])[4], "row 50");
  EXPECT_DOUBLE_EQ(laid_out.pages[0].items[1].top, 20);
  EXPECT_DOUBLE_EQ(laid_out.pages[0].items[1].left, 6.35);
}

const char kLayoutGroup[] =
    "  object Title: TRptTitleBand\n"
    "    Height = 10\n"
    "    object Filter: TRptDBText\n"
    "      DataPipelineName = 'FilterInfo'\n"
    "      DataField = 'Text'\n"
    "    end\n"
    "  end\n"
    "  object SectionGroup: TRptGroup\n"
    "    BreakName = 'section'\n"
    "    object SectionHeader: TRptGroupHeaderBand\n"
    "      Height = 10\n"
    "      object SectionText: TRptDBText\n"
    "        DataField = 'Section'\n"
    "      end\n"
    "    end\n"
    "    object SectionFooter: TRptGroupFooterBand\n"
    "      Height = 10\n"
    "      object SectionTotal: TRptVariable\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object Detail: TRptDetailBand\n"
    "    Height = 10\n"
    "    object NameText: TRptDBText\n"
    "      DataField = 'Name'\n"
    "    end\n"
    "    object AmountText: TRptDBText\n"
    "      DataField = 'Amount'\n"
    "      DisplayFormat = '0.00'\n"
    "    end\n"
    "  end\n"
    "  object Summary: TRptSummaryBand\n"
    "    Height = 10\n"
    "    object EndText: TRptLabel\n"
    "      Caption = 'End'\n"
    "    end\n"
    "  end\n";

// Stands in for a template script: names the section that closes.
class SectionEndHook final : public ScriptHook {
 public:
  std::string VariableText(const Component& variable, const Band& band,
                           const FieldReader& field) override {
    return variable.name + " in " + band.name + ": " + rtl::VarToStr(field("", "Section"));
  }
};

TEST(ReportLayoutTest, GroupsOpenAndCloseWhereTheBreakFieldChanges) {
  const auto rows = LayoutRows(3);
  MemoryPipeline filter("FilterInfo", {"Text"});
  filter.Append({"All sections"});
  PipelineSet pipelines;
  pipelines.Add(*rows);
  pipelines.Add(filter);
  SectionEndHook hook;
  const LaidOutReport laid_out =
      LayOut(LayoutTemplate(kLayoutGroup), pipelines, {std::nullopt, &hook});
  ASSERT_EQ(laid_out.pages.size(), 1u);
  EXPECT_EQ(
      LayoutTexts(laid_out.pages[0]),
      (std::vector<std::string>{"Graves", "All sections", "A", "row 1", "1.50", "row 2", "3.00",
                                "SectionTotal in SectionFooter: A", "B", "row 3", "4.50",
                                "SectionTotal in SectionFooter: B", "End", "Page 1 of 1"}));
}

TEST(ReportLayoutTest, AGroupMarkedNewPageStartsEachValueOnAPage) {
  std::string bands = kLayoutGroup;
  bands.replace(bands.find("    BreakName"), 0, "    NewPage = True\n");
  const auto rows = LayoutRows(3);
  const MemoryPipeline filter("FilterInfo", {"Text"});  // no record: prints blank
  PipelineSet pipelines;
  pipelines.Add(*rows);
  pipelines.Add(filter);
  const LaidOutReport laid_out = LayOut(LayoutTemplate(bands), pipelines);
  ASSERT_EQ(laid_out.pages.size(), 2u);
  EXPECT_EQ(LayoutTexts(laid_out.pages[1]),
            (std::vector<std::string>{"Graves", "B", "row 3", "4.50", "", "End", "Page 2 of 2"}));
  EXPECT_EQ(LayoutTexts(laid_out.pages[0])[1], "");
}

// Rows of sections in order: {"A", 15} gives 15 rows of section A.
std::unique_ptr<MemoryPipeline> SectionRows(
    const std::vector<std::pair<std::string, int>>& sections) {
  auto rows = std::make_unique<MemoryPipeline>(
      "DBREPORT", std::vector<std::string>{"Section", "Name", "Amount"});
  int n = 0;
  for (const auto& [section, count] : sections)
    for (int i = 0; i < count; ++i) rows->Append({section, "row " + std::to_string(++n), 1.0});
  return rows;
}

// The first text below the page header of each page.
std::vector<std::string> PageOpenings(const LaidOutReport& laid_out) {
  std::vector<std::string> openings;
  for (const LaidOutPage& page : laid_out.pages) openings.push_back(LayoutTexts(page).at(1));
  return openings;
}

TEST(ReportLayoutTest, GroupHeadersReprintOnFollowingPagesWhenMarked) {
  // Page 1 holds the title, A's header, two rows and footer, B's header and
  // rows 3 to 19; B runs on over two more pages.
  const auto rows = SectionRows({{"A", 2}, {"B", 40}});
  const MemoryPipeline filter("FilterInfo", {"Text"});
  PipelineSet pipelines;
  pipelines.Add(*rows);
  pipelines.Add(filter);
  struct Case {
    const char* property;
    std::vector<std::string> openings;
  };
  const Case cases[] = {
      {"", {"", "row 20", ""}},  // page 3: B's footer and the summary
      {"    ReprintOnSubsequentPage = True\n", {"", "B", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    std::string bands = kLayoutGroup;
    bands.replace(bands.find("    BreakName"), 0, c.property);
    const LaidOutReport laid_out = LayOut(LayoutTemplate(bands), pipelines);
    ASSERT_EQ(laid_out.pages.size(), 3u);
    EXPECT_EQ(PageOpenings(laid_out), c.openings);
  }
  std::string bands = kLayoutGroup;
  bands.replace(bands.find("    BreakName"), 0, "    ReprintOnSubsequentPage = True\n");
  const LaidOutReport laid_out = LayOut(LayoutTemplate(bands), pipelines);
  // The repeated header takes a band's room: page 2 lists rows 20 to 41.
  EXPECT_EQ(LayoutTexts(laid_out.pages[1]).at(2), "row 20");
  EXPECT_EQ(LayoutTexts(laid_out.pages[2]).at(2), "row 42");
}

TEST(ReportLayoutTest, AGroupKeptTogetherMovesToANewPageOnlyWhenAPageHoldsIt) {
  const MemoryPipeline filter("FilterInfo", {"Text"});
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> sections;
    std::string property;
    std::vector<std::string> openings;
  };
  // A takes 18 bands of page 1 with the title; B needs 12 and 5 are left.
  const Case cases[] = {
      {"flows when not kept", {{"A", 15}, {"B", 10}}, "", {"", "row 20"}},
      {"moves when kept", {{"A", 15}, {"B", 10}}, "    KeepTogether = True\n", {"", "B"}},
      {"fits and stays", {{"A", 15}, {"B", 2}}, "    KeepTogether = True\n", {""}},
      {"flows when no page holds it",
       {{"A", 15}, {"B", 30}},
       "    KeepTogether = True\n",
       {"", "row 20", "row 43"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = SectionRows(c.sections);
    PipelineSet pipelines;
    pipelines.Add(*rows);
    pipelines.Add(filter);
    std::string bands = kLayoutGroup;
    bands.replace(bands.find("    BreakName"), 0, c.property);
    const LaidOutReport laid_out = LayOut(LayoutTemplate(bands), pipelines);
    EXPECT_EQ(PageOpenings(laid_out), c.openings);
  }
}

TEST(ReportLayoutTest, NoRowsStillPrintsTitleAndSummaryOnOnePage) {
  const auto rows = LayoutRows(0);
  MemoryPipeline filter("FilterInfo", {"Text"});
  PipelineSet pipelines;
  pipelines.Add(*rows);
  pipelines.Add(filter);
  const LaidOutReport laid_out = LayOut(LayoutTemplate(kLayoutGroup), pipelines);
  ASSERT_EQ(laid_out.pages.size(), 1u);
  EXPECT_EQ(LayoutTexts(laid_out.pages[0]),
            (std::vector<std::string>{"Graves", "", "End", "Page 1 of 1"}));
}

TEST(ReportLayoutTest, RefusesWhatCannotBePrinted) {
  const auto rows = LayoutRows(2);
  PipelineSet pipelines;
  pipelines.Add(*rows);
  struct Case {
    std::string bands;
    const char* message;
  };
  const Case cases[] = {
      {"  object Detail: TRptDetailBand\n    Height = 240\n  end\n",
       "Band 'Detail' of report 'Report' is taller than the room a page leaves it"},
      {"  object Detail: TRptDetailBand\n    object T: TRptDBText\n      DataField = 'Nmae'\n"
       "    end\n  end\n",
       "Report 'Report' prints the field 'Nmae' on template line 12, which the pipeline "
       "'DBREPORT' lacks"},
      {"  object Detail: TRptDetailBand\n    DataPipelineName = 'Owners'\n  end\n",
       "Report 'Report' prints the pipeline 'Owners', which the run did not supply"},
      {"  object G: TRptGroup\n    BreakName = 'Plot'\n  end\n"
       "  object Detail: TRptDetailBand\n  end\n",
       "Group 'G' breaks on the field 'Plot', which the pipeline 'DBREPORT' lacks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      LayOut(LayoutTemplate(c.bands), pipelines);
      ADD_FAILURE() << "no error";
    } catch (const EReportError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// A grave's occupants under each grave; the occupant rows also print the
// grave's own name, read from the main pipeline.
std::string SubReportTemplate(const std::string& link) {
  return LayoutTemplate(
      "  object Detail: TRptDetailBand\n"
      "    Height = 10\n"
      "    object NameText: TRptDBText\n"
      "      DataField = 'Name'\n"
      "    end\n"
      "    object Occupants: TRptSubReport\n"
      "      DataPipelineName = 'Occupants'\n" +
      link +
      "      object OccupantsTitle: TRptTitleBand\n"
      "        Height = 10\n"
      "        object TitleText: TRptLabel\n"
      "          Caption = 'Occupants'\n"
      "        end\n"
      "      end\n"
      "      object OccupantsDetail: TRptDetailBand\n"
      "        Height = 10\n"
      "        object OccupantText: TRptDBText\n"
      "          DataField = 'Occupant'\n"
      "        end\n"
      "        object GraveText: TRptDBText\n"
      "          DataPipelineName = 'DBREPORT'\n"
      "          DataField = 'Name'\n"
      "        end\n"
      "      end\n"
      "      object OccupantsSummary: TRptSummaryBand\n"
      "        Height = 10\n"
      "        object CountText: TRptDBText\n"
      "          DataField = 'Occupant'\n"
      "        end\n"
      "      end\n"
      "    end\n"
      "  end\n");
}

TEST(ReportLayoutTest, SubReportsListTheirRowsUnderEachRecord) {
  const char kLinked[] = "      MasterFields = 'Name'\n      DetailFields = 'Grave'\n";
  struct Case {
    const char* name;
    std::string link;
    int graves;
    std::vector<std::pair<rtl::Variant, std::string>> occupants;  // grave, occupant
    std::vector<std::vector<std::string>> pages;
  };
  std::vector<std::pair<rtl::Variant, std::string>> many;
  for (int i = 1; i <= 30; ++i) many.emplace_back("row 1", "o" + std::to_string(i));
  std::vector<std::string> first_page = {"Graves", "row 1", "Occupants"};
  std::vector<std::string> second_page = {"Graves"};
  for (int i = 1; i <= 30; ++i) {
    std::vector<std::string>& page = i <= 21 ? first_page : second_page;
    page.push_back("o" + std::to_string(i));
    page.push_back("row 1");
  }
  first_page.push_back("Page 1 of 2");
  second_page.insert(second_page.end(), {"o30", "Page 2 of 2"});
  const Case cases[] = {
      {"linked rows, a null link matching nothing",
       kLinked,
       3,
       {{"row 1", "Ann"}, {"row 3", "Cy"}, {rtl::Variant::Null(), "Nobody"}, {"row 1", "Bo"}},
       {{"Graves", "row 1", "Occupants", "Ann", "row 1", "Bo", "row 1", "Bo", "row 2", "row 3",
         "Occupants", "Cy", "row 3", "Cy", "Page 1 of 1"}}},
      {"all rows",
       "",
       2,
       {{"row 9", "Ann"}, {"row 9", "Bo"}},
       {{"Graves", "row 1", "Occupants", "Ann", "row 1", "Bo", "row 1", "Bo", "row 2", "Occupants",
         "Ann", "row 2", "Bo", "row 2", "Bo", "Page 1 of 1"}}},
      {"no rows", kLinked, 2, {{"row 9", "Ann"}}, {{"Graves", "row 1", "row 2", "Page 1 of 1"}}},
      {"rows flowing onto a second page", kLinked, 1, many, {first_page, second_page}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto graves = LayoutRows(c.graves);
    MemoryPipeline occupants("Occupants", {"Grave", "Occupant"});
    for (const auto& [grave, occupant] : c.occupants) occupants.Append({grave, occupant});
    PipelineSet pipelines;
    pipelines.Add(*graves);
    pipelines.Add(occupants);
    const LaidOutReport laid_out = LayOut(SubReportTemplate(c.link), pipelines);
    ASSERT_EQ(laid_out.pages.size(), c.pages.size());
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
      EXPECT_EQ(LayoutTexts(laid_out.pages[p]), c.pages[p]) << "page " << p + 1;
    }
  }
}

// Detail tables read per master record: the sub-report lists only the rows
// read for the holding record, a linked field outside a sub-report reads the
// first of them, and a detail table of a detail table follows its own master.
TEST(ReportLayoutTest, ADetailTableReadPerRecordPrintsEachRecordsOwnRows) {
  const auto graves = LayoutRows(3);
  MemoryPipeline occupants("Occupants", {"Grave", "Occupant"});
  for (const char* occupant : {"Ann", "Bo", "Cy"}) occupants.Append({"any", occupant});
  occupants.SetMaster(graves.get(), {{0, 1}, {}, {2}});
  MemoryPipeline notes("Notes", {"Note"});
  for (const char* note : {"Ann's note", "Cy's note"}) notes.Append({note});
  notes.SetMaster(&occupants, {{0}, {}, {1}});
  PipelineSet pipelines;
  pipelines.Add(*graves);
  pipelines.Add(occupants);
  pipelines.Add(notes);
  struct Case {
    const char* name;
    std::string link;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"per record",
       "",
       {"Graves", "row 1", "Ann", "Occupants", "Ann", "row 1", "Bo", "row 1", "Bo", "row 2", "",
        "row 3", "Cy", "Occupants", "Cy", "row 3", "Cy", "Page 1 of 1"}},
      // Link fields narrow the record's rows further (none of them is "row 1").
      {"per record and linked",
       "      MasterFields = 'Name'\n      DetailFields = 'Grave'\n",
       {"Graves", "row 1", "Ann", "row 2", "", "row 3", "Cy", "Page 1 of 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = SubReportTemplate(c.link);
    // The grave's first occupant beside its name.
    text.replace(text.find("    object Occupants: TRptSubReport"), 0,
                 "    object FirstOccupant: TRptDBText\n"
                 "      DataPipelineName = 'Occupants'\n"
                 "      DataField = 'Occupant'\n"
                 "    end\n");
    const LaidOutReport laid_out = LayOut(text, pipelines);
    ASSERT_EQ(laid_out.pages.size(), 1u);
    EXPECT_EQ(LayoutTexts(laid_out.pages[0]), c.texts);
  }
  // A note sub-report inside the occupant rows: each occupant's own note.
  const std::string nested = LayoutTemplate(
      "  object Detail: TRptDetailBand\n"
      "    Height = 10\n"
      "    object Occupants: TRptSubReport\n"
      "      DataPipelineName = 'Occupants'\n"
      "      object OccupantsDetail: TRptDetailBand\n"
      "        Height = 10\n"
      "        object OccupantText: TRptDBText\n"
      "          DataField = 'Occupant'\n"
      "        end\n"
      "        object Notes: TRptSubReport\n"
      "          DataPipelineName = 'Notes'\n"
      "          object NoteRow: TRptDetailBand\n"
      "            Height = 10\n"
      "            object NoteText: TRptDBText\n"
      "              DataField = 'Note'\n"
      "            end\n"
      "          end\n"
      "        end\n"
      "      end\n"
      "    end\n"
      "  end\n");
  const LaidOutReport laid_out = LayOut(nested, pipelines);
  ASSERT_EQ(laid_out.pages.size(), 1u);
  EXPECT_EQ(LayoutTexts(laid_out.pages[0]),
            (std::vector<std::string>{"Graves", "Ann", "Ann's note", "Bo", "Cy", "Cy's note",
                                      "Page 1 of 1"}));
}

TEST(ReportLayoutTest, ScriptsExportOnlyTheRowsReadForTheRecordBeingPrinted) {
  const Report report =
      BuildReport(ReadTemplate(LayoutTemplate("  object Detail: TRptDetailBand\n"
                                              "    Height = 10\n"
                                              "    object Names: TRptVariable\n"
                                              "      Expression = 'Fields.Name + '': '' + "
                                              "ExportSubReportData(''Occupants'', ''Occupant'')'\n"
                                              "    end\n"
                                              "  end\n")));
  const auto graves = LayoutRows(3);
  MemoryPipeline occupants("Occupants", {"Occupant"});
  for (const char* occupant : {"Ann", "Bo", "Cy"}) occupants.Append({occupant});
  occupants.SetMaster(graves.get(), {{0, 1}, {}, {2}});
  PipelineSet pipelines;
  pipelines.Add(*graves);
  pipelines.Add(occupants);
  ScriptEngine engine(report, pipelines);
  const LaidOutReport laid_out = LayoutReport(report, pipelines, {std::nullopt, &engine});
  ASSERT_EQ(laid_out.pages.size(), 1u);
  EXPECT_EQ(
      LayoutTexts(laid_out.pages[0]),
      (std::vector<std::string>{"Graves", "row 1: Ann,Bo", "row 2: ", "row 3: Cy", "Page 1 of 1"}));
}

TEST(ReportLayoutTest, ScriptsAndPageNumbersInASubReportSeeItsRow) {
  const Report report = BuildReport(ReadTemplate(LayoutTemplate(
      "  object Detail: TRptDetailBand\n"
      "    Height = 10\n"
      "    object Occupants: TRptSubReport\n"
      "      DataPipelineName = 'Occupants'\n"
      "      object OccupantsDetail: TRptDetailBand\n"
      "        Height = 10\n"
      "        object Who: TRptVariable\n"
      "          Expression = 'Fields.Occupant + '' in '' + Field(''Name'', ''DBREPORT'')'\n"
      "        end\n"
      "        object Page: TRptSystemVariable\n"
      "          VarType = vtPageNo\n"
      "        end\n"
      "      end\n"
      "    end\n"
      "  end\n")));
  const auto graves = LayoutRows(2);
  MemoryPipeline occupants("Occupants", {"Occupant"});
  occupants.Append({"Ann"});
  occupants.Append({"Bo"});
  PipelineSet pipelines;
  pipelines.Add(*graves);
  pipelines.Add(occupants);
  ScriptEngine engine(report, pipelines);
  const LaidOutReport laid_out = LayoutReport(report, pipelines, {std::nullopt, &engine});
  ASSERT_EQ(laid_out.pages.size(), 1u);
  EXPECT_EQ(LayoutTexts(laid_out.pages[0]),
            (std::vector<std::string>{"Graves", "Ann in row 1", "1", "Bo in row 1", "1",
                                      "Ann in row 2", "1", "Bo in row 2", "1", "Page 1 of 1"}));
}

TEST(ReportLayoutTest, SubReportRefusesALinkFieldItsPipelineLacks) {
  const auto graves = LayoutRows(1);
  MemoryPipeline occupants("Occupants", {"Grave", "Occupant"});
  PipelineSet pipelines;
  pipelines.Add(*graves);
  pipelines.Add(occupants);
  try {
    LayOut(SubReportTemplate("      MasterFields = 'Name'\n      DetailFields = 'Plot'\n"),
           pipelines);
    ADD_FAILURE() << "no error";
  } catch (const EReportError& e) {
    EXPECT_EQ(e.Message(),
              "Sub-report 'Occupants' links on the field 'Plot', which the pipeline 'Occupants' "
              "lacks");
  }
}

TEST(ReportLayoutTest, DisplayFormatShapesNumbersAndDatesOnly) {
  struct Case {
    rtl::Variant value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {1234.5, "#,0.00", "1,234.50"},
      {std::int32_t{7}, "000", "007"},
      {rtl::Variant::FromDateTime(45000), "yyyy-mm-dd", "2023-03-15"},
      {"12.5", "0.00", "12.5"},  // text prints as it is
      {rtl::Null, "0.00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MemoryPipeline rows("DBREPORT", {"Value"});
    rows.Append({c.value});
    PipelineSet pipelines;
    pipelines.Add(rows);
    const LaidOutReport laid_out =
        LayOut(LayoutTemplate(std::string("  object Detail: TRptDetailBand\n"
                                          "    object T: TRptDBText\n"
                                          "      DataField = 'Value'\n"
                                          "      DisplayFormat = '") +
                              c.format + "'\n    end\n  end\n"),
               pipelines);
    EXPECT_EQ(LayoutTexts(laid_out.pages[0])[1], c.text);
  }
}

TEST(ReportLayoutTest, MemoryPipelineRefusesARowOfTheWrongWidth) {
  MemoryPipeline rows("DBREPORT", {"A", "B"});
  EXPECT_THROW(rows.Append({1}), EReportError);
  EXPECT_EQ(rows.RecordCount(), 0u);
  EXPECT_EQ(rows.FieldIndex("b"), 1u);
  EXPECT_FALSE(rows.FieldIndex("C"));
}

}  // namespace
}  // namespace zin::reports
