/*
 * Checks how templates and rows become pages: where bands land, how groups, stretching texts and
 * sub-reports flow, and what is refused. Helpers assemble template texts around a fixed page
 * header and footer; LayOut parses them, builds the report and runs LayoutReport over a
 * PipelineSet. Results are read back as texts sorted from top to bottom, or as single items found
 * by component name. A fixed text measure replaces real fonts, so heights and line breaks can be
 * worked out by hand. LayOut keeps its report in one static object, so an older result must not be
 * read through its components after a new call.
 */
#include "commons/reports/ReportLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commons/reports/PageSpool.h"
#include "commons/reports/ReportTable.h"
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

// Rows 1 and 2 belong to section A and the later ones to B, so three rows already give one group
// change. Amount is 1.5 times the row number: row 3 has 4.5.
std::unique_ptr<MemoryPipeline> LayoutRows(int count) {
  auto rows = std::make_unique<MemoryPipeline>(
      "DBREPORT", std::vector<std::string>{"Section", "Name", "Amount"});
  for (int i = 1; i <= count; ++i) {
    rows->Append({i <= 2 ? "A" : "B", "row " + std::to_string(i), i * 1.5});
  }
  return rows;
}

// Sorts a copy by the top edge. The sort is stable, so texts at the same height keep the order in
// which the layout placed them, and a band's name text comes before its amount.
std::vector<std::string> LayoutTexts(const LaidOutPage& page) {
  std::vector<PlacedItem> items = page.items;
  std::stable_sort(items.begin(), items.end(),
                   [](const PlacedItem& a, const PlacedItem& b) { return a.top < b.top; });
  std::vector<std::string> texts;
  for (const PlacedItem& item : items) texts.push_back(item.text);
  return texts;
}

// Errors of reading, building and laying out reach the caller alike, which the refusal tests use.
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
  // 50 rows at 23 a page leave 4 for the third. The + 2 in the loop counts the page header's and
  // the footer's text.
  const std::size_t details[] = {23, 23, 4};
  for (std::size_t p = 0; p < 3; ++p) {
    const std::vector<std::string> texts = LayoutTexts(laid_out.pages[p]);
    ASSERT_EQ(texts.size(), details[p] + 2);
    EXPECT_EQ(texts.front(), "Graves");
    EXPECT_EQ(texts.back(), "Page " + std::to_string(p + 1) + " of 3");
    // The footer is the last item placed on its page. Its band sits directly above the bottom
    // margin: 279.4 less 10 for the margin and 10 for the band is 259.4, however few rows the page
    // has.
    EXPECT_DOUBLE_EQ(laid_out.pages[p].items.back().top, 279.4 - 10 - 10);
  }
  EXPECT_EQ(LayoutTexts(laid_out.pages[1])[1], "row 24");
  // Index 0 is the page header, so the four rows 47 to 50 stand at 1 to 4.
  EXPECT_EQ(LayoutTexts(laid_out.pages[2])[4], "row 50");
  // Margin and page header take 10 mm each, so the first row's text starts at 20. The template
  // sets no left margin, and 6.35 is what such a report gets.
  EXPECT_DOUBLE_EQ(laid_out.pages[0].items[1].top, 20);
  EXPECT_DOUBLE_EQ(laid_out.pages[0].items[1].left, 6.35);
}

// A title fed from a second pipeline, a group with header and footer around two detail texts, and
// a summary, with each band 10 mm high. BreakName is written 'section' while the field is
// 'Section', so field names must match without regard to case. Tests insert further group
// properties in front of the BreakName line. SectionTotal has no expression: its text comes from a
// script hook and is blank without one.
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
  // The section read here shows which record the layout stands on. A group footer must still see
  // the last record of the group that closes, although the change shows up at the record after it.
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
  // The order fixes the nesting: title after the page header, group footer before the next group's
  // header, the last footer before the summary. A closes under row 2 and still names "A".
  EXPECT_EQ(
      LayoutTexts(laid_out.pages[0]),
      (std::vector<std::string>{"Graves", "All sections", "A", "row 1", "1.50", "row 2", "3.00",
                                "SectionTotal in SectionFooter: A", "B", "row 3", "4.50",
                                "SectionTotal in SectionFooter: B", "End", "Page 1 of 1"}));
}

// The first value does not ask for a page of its own: A stays below the title on page 1 and just B
// moves, so two sections give two pages and not three.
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
  // The blank text is SectionTotal, for which no hook is given here.
  EXPECT_EQ(LayoutTexts(laid_out.pages[1]),
            (std::vector<std::string>{"Graves", "B", "row 3", "4.50", "", "End", "Page 2 of 2"}));
  EXPECT_EQ(LayoutTexts(laid_out.pages[0])[1], "");
}

TEST(ReportLayoutTest, AGroupStartsAPagePerValueWhenItsNewPageFieldSaysSo) {
  struct Case {
    const char* field;     // NewPageField
    const char* pipeline;  // NewPagePipelineName
    const char* value;     // FilterInfo's DoPageBreak
    std::size_t pages;
  };
  // Just "Y" among these values starts a page; "N" and an empty text do not. With no
  // NewPagePipelineName the field is looked up in the detail pipeline.
  const Case kCases[] = {{"DoPageBreak", "FilterInfo", "Y", 2},
                         {"DoPageBreak", "FilterInfo", "N", 1},
                         {"DoPageBreak", "FilterInfo", "", 1},
                         // The detail pipeline's own field: "A" and "B" are no yes.
                         {"Section", "", "Y", 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.value);
    std::string bands = kLayoutGroup;
    std::string properties = std::string("    NewPageField = '") + c.field + "'\n";
    if (*c.pipeline) properties += std::string("    NewPagePipelineName = '") + c.pipeline + "'\n";
    // A replace of length 0 inserts the text, so the properties become part of SectionGroup.
    bands.replace(bands.find("    BreakName"), 0, properties);
    const auto rows = LayoutRows(3);
    MemoryPipeline filter("FilterInfo", {"Text", "DoPageBreak"});
    filter.Append({"All sections", std::string(c.value)});
    PipelineSet pipelines;
    pipelines.Add(*rows);
    pipelines.Add(filter);
    const LaidOutReport laid_out = LayOut(LayoutTemplate(bands), pipelines);
    ASSERT_EQ(laid_out.pages.size(), c.pages);
    if (c.pages == 2) {
      // Index 0 is the page header, so the group header "B" opens the second page.
      EXPECT_EQ(LayoutTexts(laid_out.pages[1])[1], "B");
    }
  }
  std::string bands = kLayoutGroup;
  // An unknown NewPageField is an error and not a silent "no".
  bands.replace(bands.find("    BreakName"), 0, "    NewPageField = 'Missing'\n");
  const auto rows = LayoutRows(3);
  const MemoryPipeline filter("FilterInfo", {"Text"});
  PipelineSet pipelines;
  pipelines.Add(*rows);
  pipelines.Add(filter);
  EXPECT_THROW(LayOut(LayoutTemplate(bands), pipelines), EReportError);
}

// Every character 2 mm wide, lines 5 mm apart.
class FixedMeasure final : public TextMeasure {
 public:
  // Counts characters, not bytes: in UTF-8 a byte of the form 10xxxxxx continues a character, so
  // "é" with its two bytes adds 2 mm once. The font is ignored.
  double TextWidth(const FontSpec&, const std::string& text) const override {
    double width = 0;
    for (const char ch : text) {
      if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) width += 2;
    }
    return width;
  }
  double LineHeight(const FontSpec&) const override { return 5; }
};

// The options hold a pointer to the measure, so the measure must outlive the layout run.
LayoutOptions Measured(const TextMeasure& measure) {
  LayoutOptions options;
  options.measure = &measure;
  return options;
}

TEST(ReportLayoutTest, WrapLinesBreaksAtBlanksLineBreaksAndWithinLongWords) {
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  // At 2 mm a character, a width of 20 takes ten characters: "aaaa bbbb" is 18 mm and " cc" would
  // make 24, so cc moves down. Blanks at a break vanish, two as well as one. A word too long for
  // the width starts on a new line and is then cut into pieces. A line break at the end adds no
  // empty line, while one in the middle does. At width 1 not even one character fits, yet a line
  // still takes one, or the breaking would not end.
  const Case kCases[] = {
      {"", 20, {}},
      {"ab cd", 20, {"ab cd"}},
      {"aaaa bbbb cc", 20, {"aaaa bbbb", "cc"}},
      {"aaaa  bbbb", 8, {"aaaa", "bbbb"}},
      {"abcdefghij", 6, {"abc", "def", "ghi", "j"}},
      {"ab abcdefgh", 6, {"ab", "abc", "def", "gh"}},
      {"a\nb", 20, {"a", "b"}},
      {"a\r\n\r\nb\r\n", 20, {"a", "", "b"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
      {"wide", 1, {"w", "i", "d", "e"}},
  };
  const FixedMeasure measure;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapLines(measure, FontSpec{}, c.width, c.text), c.lines);
  }
}

// A band whose memo of width 20 mm (ten characters a line) may stretch, with
// a label below it, one beside it and a line along the band's bottom.
std::string StretchTemplate(const std::string& memo_properties, double band_height = 20) {
  // The memo covers 2 to 7 mm of the band. Below starts at 8 and BottomLine at 18, so both move
  // when the memo grows; Beside starts at 4, above the memo's lower edge, and stays. The given
  // properties land inside the memo, after its size.
  return LayoutTemplate(
      "  object Detail: TRptDetailBand\n"
      "    Height = " +
      std::to_string(band_height) +
      "\n"
      "    object NoteMemo: TRptDBMemo\n"
      "      DataField = 'Name'\n"
      "      Top = 2\n"
      "      Width = 20\n"
      "      Height = 5\n" +
      memo_properties +
      "    end\n"
      "    object Below: TRptLabel\n"
      "      Caption = 'below'\n"
      "      Top = 8\n"
      "      Height = 5\n"
      "    end\n"
      "    object Beside: TRptLabel\n"
      "      Caption = 'beside'\n"
      "      Left = 30\n"
      "      Top = 4\n"
      "    end\n"
      "    object BottomLine: TRptLine\n"
      "      Top = 18\n"
      "      Height = 1\n"
      "    end\n"
      "  end\n");
}

// nth is counted down on name matches alone, because the second condition is not evaluated for
// other items. The result refers into the page, which must stay alive. A missing item throws, so
// the test fails with its name instead of reading nothing.
const PlacedItem& ItemNamed(const LaidOutPage& page, const std::string& name, int nth = 0) {
  for (const PlacedItem& item : page.items)
    if (item.component->name == name && nth-- == 0) return item;
  throw std::runtime_error("no item " + name);
}

std::unique_ptr<MemoryPipeline> NameRows(const std::vector<std::string>& names) {
  auto rows = std::make_unique<MemoryPipeline>("DBREPORT", std::vector<std::string>{"Name"});
  for (const std::string& name : names) rows->Append({name});
  return rows;
}

TEST(ReportLayoutTest, AStretchingMemoGrowsItsBandAndMovesWhatLiesBelowIt) {
  // Three lines of ten characters: 15 mm where the box has 5.
  const auto rows = NameRows({"aaaaaaaaa bbbbbbbbb ccccccccc", "short"});
  PipelineSet pipelines;
  pipelines.Add(*rows);
  const FixedMeasure measure;
  const double body_top = 10 + 10;  // margin and page header
  struct Case {
    const char* properties;
    double grown;  // by how much the first band grew
  };
  // Both cases break the memo's lines, but without Stretch its box and the items below stay where
  // the template put them.
  const Case kCases[] = {{"      Stretch = True\n", 10}, {"", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.properties);
    const LaidOutReport laid_out =
        LayOut(StretchTemplate(c.properties), pipelines, Measured(measure));
    ASSERT_EQ(laid_out.pages.size(), 1u);
    const LaidOutPage& page = laid_out.pages[0];
    const PlacedItem& memo = ItemNamed(page, "NoteMemo");
    EXPECT_EQ(memo.lines, (std::vector<std::string>{"aaaaaaaaa", "bbbbbbbbb", "ccccccccc"}));
    EXPECT_DOUBLE_EQ(memo.line_height, 5);
    // The height is filled in just when the box differs from the template, hence the fallback to
    // 5.
    EXPECT_DOUBLE_EQ(memo.height.value_or(5), 5 + c.grown);
    // With Stretch this is 20 + 8 + 10 = 38. The bottom line moves by the same 10 and stays at the
    // lower edge of the grown band.
    EXPECT_DOUBLE_EQ(ItemNamed(page, "Below").top, body_top + 8 + c.grown);
    EXPECT_DOUBLE_EQ(ItemNamed(page, "Beside").top, body_top + 4);
    EXPECT_DOUBLE_EQ(ItemNamed(page, "BottomLine").top, body_top + 18 + c.grown);
    // The second band starts below the grown one, and a short text does not shrink its box.
    EXPECT_DOUBLE_EQ(ItemNamed(page, "NoteMemo", 1).top, body_top + 20 + c.grown + 2);
    EXPECT_FALSE(ItemNamed(page, "NoteMemo", 1).height);
  }
  // Without a measure nothing stretches and the painter breaks the lines.
  const LaidOutReport unmeasured = LayOut(StretchTemplate("      Stretch = True\n"), pipelines);
  EXPECT_TRUE(ItemNamed(unmeasured.pages[0], "NoteMemo").lines.empty());
  EXPECT_DOUBLE_EQ(ItemNamed(unmeasured.pages[0], "Below").top, body_top + 8);
}

// Growth adds up downwards: First grows by 5 and pushes Second from 6 to 11 within the band;
// Second grows by 5 too, so Last moves by 10, from 12 to 22. Adding the 20 mm of margin and page
// header gives tops of 31 and 42.
TEST(ReportLayoutTest, StretchingTextsBelowOneAnotherAddTheirGrowth) {
  const auto rows = NameRows({"aaaaaaaaa bbbbbbbbb"});  // two lines: 5 mm more
  PipelineSet pipelines;
  pipelines.Add(*rows);
  const FixedMeasure measure;
  const LaidOutReport laid_out = LayOut(LayoutTemplate("  object Detail: TRptDetailBand\n"
                                                       "    Height = 20\n"
                                                       "    object First: TRptDBMemo\n"
                                                       "      DataField = 'Name'\n"
                                                       "      Width = 20\n"
                                                       "      Height = 5\n"
                                                       "      Stretch = True\n"
                                                       "    end\n"
                                                       "    object Second: TRptDBText\n"
                                                       "      DataField = 'Name'\n"
                                                       "      Top = 6\n"
                                                       "      Width = 20\n"
                                                       "      Height = 5\n"
                                                       "      WordWrap = True\n"
                                                       "      Stretch = True\n"
                                                       "    end\n"
                                                       "    object Last: TRptLabel\n"
                                                       "      Caption = 'last'\n"
                                                       "      Top = 12\n"
                                                       "    end\n"
                                                       "  end\n"),
                                        pipelines, Measured(measure));
  const LaidOutPage& page = laid_out.pages[0];
  EXPECT_DOUBLE_EQ(ItemNamed(page, "Second").top, 20 + 6 + 5);
  EXPECT_EQ(ItemNamed(page, "Second").lines.size(), 2u);
  EXPECT_DOUBLE_EQ(ItemNamed(page, "Last").top, 20 + 12 + 10);
}

TEST(ReportLayoutTest, AGrownBandMovesToTheNextPageAndOneTallerThanAPageSplits) {
  // Bands have 239.4 mm of room below the page header (20 to 259.4 mm); the
  // first band takes 20 mm of it. Each word of the memo fills a line.
  std::string long_text;
  for (int i = 0; i < 80; ++i) long_text += "ninechars ";
  const FixedMeasure measure;
  // The pipeline and its rows end with the lambda, so what is read afterwards must come from the
  // layout itself or from the static report in LayOut.
  const auto lay_out = [&](const std::string& second) {
    const auto rows = NameRows({"first", second, "third"});
    PipelineSet pipelines;
    pipelines.Add(*rows);
    return LayOut(StretchTemplate("      Stretch = True\n"), pipelines, Measured(measure));
  };
  {
    // 44 lines, 220 mm: the band of 235 mm no longer fits below the first.
    const LaidOutReport laid_out = lay_out(long_text.substr(0, 440));
    ASSERT_EQ(laid_out.pages.size(), 3u);
    const PlacedItem& memo = ItemNamed(laid_out.pages[1], "NoteMemo");
    EXPECT_DOUBLE_EQ(memo.top, 20 + 2);
    EXPECT_DOUBLE_EQ(*memo.height, 220);
    EXPECT_DOUBLE_EQ(ItemNamed(laid_out.pages[1], "Below").top, 20 + 8 + 215);
    EXPECT_EQ(ItemNamed(laid_out.pages[2], "NoteMemo").text, "third");
  }
  // 80 lines, 400 mm: no page holds the band of 415 mm, so it starts below
  // the first and splits after the 43 lines that fit there; the rest and
  // what lies below go on the next page, where the next record follows them.
  const LaidOutReport laid_out = lay_out(long_text);
  ASSERT_EQ(laid_out.pages.size(), 2u);
  // The memo starts at 42, which leaves 217.4 mm: 43 lines take 215 and a 44th would need 220.
  const PlacedItem& first_part = ItemNamed(laid_out.pages[0], "NoteMemo", 1);
  EXPECT_EQ(first_part.lines.size(), 43u);
  EXPECT_FALSE(first_part.continued);
  // The item keeps the whole text although its lines hold just the first 43. The spreadsheet check
  // below relies on that.
  EXPECT_EQ(first_part.text, long_text);
  EXPECT_DOUBLE_EQ(first_part.top, 40 + 2);
  // The box runs down to the end of the room, 259.4, and not just to its last line at 257. The sum
  // is made of rounded steps, hence the tolerance.
  EXPECT_NEAR(first_part.top + *first_part.height, 259.4, 1e-9);
  EXPECT_EQ(ItemNamed(laid_out.pages[0], "Beside", 1).top, 40 + 4);
  // The one Below on page 1 belongs to the first record; the second record's lies below the split
  // and moves on.
  EXPECT_EQ(std::count_if(laid_out.pages[0].items.begin(), laid_out.pages[0].items.end(),
                          [](const PlacedItem& item) { return item.component->name == "Below"; }),
            1);
  const PlacedItem& rest = ItemNamed(laid_out.pages[1], "NoteMemo");
  EXPECT_TRUE(rest.continued);
  // The other 37 of the 80 lines follow at the top of the body, with the top offset of 2 mm not
  // repeated.
  EXPECT_EQ(rest.lines.size(), 37u);
  EXPECT_DOUBLE_EQ(rest.top, 20);
  // Page 1 took 219.4 mm of the band, from 40 to 259.4. The memo grew by 395, so Below lies at 8 +
  // 395 in the band and at 203.6 on page 2.
  EXPECT_NEAR(ItemNamed(laid_out.pages[1], "Below").top, 20 + 8 + 395 - 219.4, 1e-9);
  const PlacedItem& third = ItemNamed(laid_out.pages[1], "NoteMemo", 1);
  EXPECT_EQ(third.text, "third");
  // The band of 415 mm ends 195.6 mm below the page header, and the third record's memo stands 2
  // mm into the band that follows.
  EXPECT_NEAR(third.top, 20 + 415 - 219.4 + 2, 1e-9);
  // A spreadsheet still has a row per record, the split text whole in its cell.
  const ReportTable sheet = SheetTable(*laid_out.report, laid_out);
  ASSERT_EQ(sheet.rows.size(), 3u);
  EXPECT_EQ(sheet.rows[1][0], long_text);
  EXPECT_EQ(sheet.rows[1][1], "below");
}

// What painting reads of a page, by component name, so that pages of two
// layouts compare.
std::vector<std::string> PaintedItems(const LaidOutPage& page) {
  std::vector<std::string> items;
  for (const PlacedItem& item : page.items) {
    std::string lines;
    for (const std::string& line : item.lines) lines += line + "|";
    items.push_back(item.component->name + " " + std::to_string(item.left) + " " +
                    std::to_string(item.top) + " " + std::to_string(item.height.value_or(-1)) +
                    " " + std::to_string(item.line_height) + (item.continued ? " cont " : " ") +
                    item.text + " [" + lines + "]");
  }
  return items;
}

// Keeps what it is handed and when: the records the layout had stepped
// through when each page arrived.
class RecordingSink final : public PageSink {
 public:
  // Keeps a reference to the counter, not its value, so that Take sees how far the layout has come
  // at that moment. The counter must outlive the sink.
  explicit RecordingSink(const std::size_t& records_stepped) : stepped_(records_stepped) {}
  // A page count of 0 says that the count is not known yet; a spool calls with the real one.
  void Begin(const LaidOutReport& report, std::size_t page_count) override {
    ++begins;
    paper_width = report.page.width;
    announced = page_count;
  }
  void Take(LaidOutPage& page, std::size_t index) override {
    // Pages must arrive in order and without gaps, starting at 0.
    EXPECT_EQ(index, pages.size());
    pages.push_back(PaintedItems(page));
    stepped_when_taken.push_back(stepped_);
  }
  void End(std::size_t page_count) override { ended = page_count; }

  int begins = 0;
  double paper_width = 0;
  std::size_t announced = 0, ended = 0;
  std::vector<std::vector<std::string>> pages;
  std::vector<std::size_t> stepped_when_taken;

 private:
  const std::size_t& stepped_;
};

class CountingProgress final : public ReportProgress {
 public:
  bool Step(ReportPhase phase, std::size_t done, std::size_t) override {
    // Steps of other phases are ignored, or their counts would overwrite the number of records
    // laid out.
    if (phase == ReportPhase::Layout) stepped = done;
    return true;
  }
  std::size_t stepped = 0;
};

TEST(ReportLayoutTest, ASinkTakesEachPageWhenFinishedAndThroughASpoolGetsThePageCount) {
  // Pages that split a memo and carry "Page n of m" in their footers.
  std::string long_text;
  for (int i = 0; i < 80; ++i) long_text += "ninechars ";
  std::vector<std::string> names;
  // Records 3, 13, 23 and 33 get the 80-line text; the other 36 are short.
  for (int i = 0; i < 40; ++i)
    names.push_back(i % 10 == 3 ? long_text : "row " + std::to_string(i));
  const auto rows = NameRows(names);
  PipelineSet pipelines;
  pipelines.Add(*rows);
  const FixedMeasure measure;
  const std::string text = StretchTemplate("      Stretch = True\n");
  std::vector<std::vector<std::string>> kept;
  // The loop's range is bound to a member of the temporary layout, which keeps that layout alive
  // until the loop ends. The strings collected here are the measure for both runs below.
  for (const LaidOutPage& page : LayOut(text, pipelines, Measured(measure)).pages)
    kept.push_back(PaintedItems(page));
  ASSERT_GT(kept.size(), 4u);

  CountingProgress progress;
  LayoutOptions options = Measured(measure);
  options.progress = &progress;
  {
    // Straight to a sink: every page as soon as it is full, its number known
    // but not yet the count.
    RecordingSink sink(progress.stepped);
    options.sink = &sink;
    const LaidOutReport laid_out = LayOut(text, pipelines, options);
    // The finished pages went to the sink, so the result has none left. Callers that set a sink
    // cannot read pages from the return value.
    EXPECT_TRUE(laid_out.pages.empty());
    EXPECT_EQ(sink.begins, 1);
    EXPECT_EQ(sink.announced, 0u);
    ASSERT_EQ(sink.pages.size(), kept.size());
    EXPECT_EQ(sink.ended, kept.size());
    // The first page arrives before 10 of the 40 records were stepped through, which shows that
    // the layout hands pages over while it runs and does not gather them first. The sorted check
    // then shows that later pages do not report fewer records.
    EXPECT_LT(sink.stepped_when_taken.front(), names.size() / 4);
    EXPECT_TRUE(std::is_sorted(sink.stepped_when_taken.begin(), sink.stepped_when_taken.end()));
    // The footer's text needs the total as well as the page number, so on this path page 2 must
    // not carry a finished "Page 2".
    for (const std::string& item : sink.pages[1]) {
      if (item.rfind("PageText ", 0) == 0) {
        EXPECT_EQ(item.find("Page 2"), std::string::npos) << item;
      }
    }
  }
  // Through a spool: the same pages as a layout that keeps them, counts and all.
  RecordingSink sink(progress.stepped);
  // The spool stands between layout and sink: it takes the pages as they come and hands them on
  // when the total is known. That is why the sink is told the full count at Begin here and 0 in
  // the run above.
  PageSpool spool(sink);
  options.sink = &spool;
  LayOut(text, pipelines, options);
  EXPECT_EQ(sink.begins, 1);
  EXPECT_EQ(sink.announced, kept.size());
  // The template names no paper size, and this is the width of letter paper.
  EXPECT_DOUBLE_EQ(sink.paper_width, 215.9);
  EXPECT_EQ(sink.ended, kept.size());
  EXPECT_EQ(sink.pages, kept);
  // The footer is the last item of the second page. Without this check, equal pages would also
  // pass if both paths lacked the count.
  EXPECT_NE(kept[1].back().find("Page 2 of " + std::to_string(kept.size())), std::string::npos);
}

// A TRptDBText is a one-line kind. Its 19 characters need 38 mm in a box of 20, yet without
// WordWrap it gets no lines and is left as one text. With it, two lines of 5 mm fill the 10 mm box
// exactly.
TEST(ReportLayoutTest, WordWrapBreaksOneLineKindsOnlyWhenAsked) {
  const auto rows = NameRows({"aaaaaaaaa bbbbbbbbb"});
  PipelineSet pipelines;
  pipelines.Add(*rows);
  const FixedMeasure measure;
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap);
    const LaidOutReport laid_out =
        LayOut(LayoutTemplate(std::string("  object Detail: TRptDetailBand\n"
                                          "    Height = 10\n"
                                          "    object NameText: TRptDBText\n"
                                          "      DataField = 'Name'\n"
                                          "      Width = 20\n"
                                          "      Height = 10\n") +
                              (wrap ? "      WordWrap = True\n" : "") +
                              "    end\n"
                              "  end\n"),
               pipelines, Measured(measure));
    const PlacedItem& item = ItemNamed(laid_out.pages[0], "NameText");
    EXPECT_EQ(item.lines.size(), wrap ? 2u : 0u);
    EXPECT_FALSE(item.height);  // it wraps within its box and does not grow
  }
}

// Rows of sections in order: {"A", 15} gives 15 rows of section A.
std::unique_ptr<MemoryPipeline> SectionRows(
    const std::vector<std::pair<std::string, int>>& sections) {
  auto rows = std::make_unique<MemoryPipeline>(
      "DBREPORT", std::vector<std::string>{"Section", "Name", "Amount"});
  // The row number runs on across sections: after {"A", 2} section B begins with "row 3".
  int n = 0;
  for (const auto& [section, count] : sections)
    for (int i = 0; i < count; ++i) rows->Append({section, "row " + std::to_string(++n), 1.0});
  return rows;
}

// The first text below the page header of each page.
std::vector<std::string> PageOpenings(const LaidOutReport& laid_out) {
  std::vector<std::string> openings;
  // Index 0 is the page header. A page with nothing below it would make at() throw and so fail the
  // test. The first page opens with the title, whose text is blank when FilterInfo has no record.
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
  // Page 1 has room for 23 bands, six of them taken by title, headers, rows 1 and 2 and A's
  // footer, so 17 rows of B fit. Unmarked, page 2 takes rows 20 to 42, and page 3 opens with B's
  // footer, whose text is blank without a hook.
  const Case cases[] = {
      {"", {"", "row 20", ""}},  // page 3: B's footer and the summary
      {"    ReprintOnSubsequentPage = True\n", {"", "B", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    std::string bands = kLayoutGroup;
    // The empty property of the first case inserts nothing, so the group stays as written.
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
  // Row 42 moves to page 3 because the repeated header took its place on page 2; there it follows
  // another repeated header.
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

// Without a record no group opens, so neither its header nor its footer prints. The summary then
// follows the title directly, and there is still one page with its count.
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
      // ADD_FAILURE notes the failure and goes on, so the other cases still run; FAIL would leave
      // the test.
      ADD_FAILURE() << "no error";
    } catch (const EReportError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// A grave's occupants under each grave; the occupant rows also print the
// grave's own name, read from the main pipeline.
std::string SubReportTemplate(const std::string& link) {
  // The link text goes among the sub-report's own properties, before its first band. GraveText
  // names DBREPORT, so it reads the outer record while the rows around it come from Occupants.
  // CountText in the summary prints a plain field and so shows the last row listed, not a count.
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
  // Joins the grave's Name to the occupant's Grave, so an occupant of "row 1" is listed under the
  // first grave.
  const char kLinked[] = "      MasterFields = 'Name'\n      DetailFields = 'Grave'\n";
  struct Case {
    const char* name;
    std::string link;
    int graves;
    std::vector<std::pair<rtl::Variant, std::string>> occupants;  // grave, occupant
    std::vector<std::vector<std::string>> pages;
  };
  std::vector<std::pair<rtl::Variant, std::string>> many;
  // On page 1 the grave's band and the sub-report's title leave room for 21 of the 30 occupants.
  // The other nine go to page 2, where neither the grave's name nor the title is printed again.
  for (int i = 1; i <= 30; ++i) many.emplace_back("row 1", "o" + std::to_string(i));
  std::vector<std::string> first_page = {"Graves", "row 1", "Occupants"};
  std::vector<std::string> second_page = {"Graves"};
  for (int i = 1; i <= 30; ++i) {
    std::vector<std::string>& page = i <= 21 ? first_page : second_page;
    page.push_back("o" + std::to_string(i));
    page.push_back("row 1");
  }
  first_page.push_back("Page 1 of 2");
  // The second "o30" is the summary, which repeats the last occupant.
  second_page.insert(second_page.end(), {"o30", "Page 2 of 2"});
  // In the first case the two occupants of "row 1" do not stand side by side in the pipeline, so
  // the link must look through all rows and not stop at the first mismatch. Grave "row 2" has no
  // occupants, and then the title and summary of the sub-report are left out too. Without a link
  // each grave lists the whole pipeline, even rows whose Grave fits none.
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
  // The n-th list holds the occupant rows of the n-th grave: rows 0 and 1 for the first, none for
  // the second, row 2 for the third.
  occupants.SetMaster(graves.get(), {{0, 1}, {}, {2}});
  MemoryPipeline notes("Notes", {"Note"});
  for (const char* note : {"Ann's note", "Cy's note"}) notes.Append({note});
  // The notes hang on the occupants and not on the graves: Ann has note 0, Bo has none, Cy has
  // note 1.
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
  // The grave without occupants prints a blank FirstOccupant and no sub-report. In the linked case
  // Grave holds "any", which matches no grave's name, so the sub-report vanishes, while
  // FirstOccupant stands outside it and still prints Ann and Cy.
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
  // Cy's note appears under Cy, the third occupant but the first of the third grave. This fails if
  // notes are picked by the place within the grave instead of by the occupant's own row.
  EXPECT_EQ(LayoutTexts(laid_out.pages[0]),
            (std::vector<std::string>{"Graves", "Ann", "Ann's note", "Bo", "Cy", "Cy's note",
                                      "Page 1 of 1"}));
}

TEST(ReportLayoutTest, ScriptsExportOnlyTheRowsReadForTheRecordBeingPrinted) {
  // Built here and not through LayOut, since the script engine must be given the same report
  // before the layout starts. In the template, doubled apostrophes stand for one inside the quoted
  // expression.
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
  // ExportSubReportData joins the values with commas. It must keep to these lists: a grave with no
  // rows yields an empty text after the colon, not the names of another grave.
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

// Inside a sub-report, "Fields" means the row of the sub-report, while Field with a pipeline name
// reaches the outer record. The pipelines are not linked, so both occupants appear under both
// graves, and the changing "row 1" and "row 2" show that the outer record is followed as well.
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
  // The pipeline has no rows, yet the error still comes: the link fields are checked by name and
  // not when a row is compared.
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

// The format acts on the type of the value, not on its look: the text "12.5" stays as it is,
// though it reads like a number, and a null prints blank instead of "0.00". The date is a day
// count from 30 December 1899, where 45000 is 15 March 2023.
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
    // Index 0 is the page header's text; the value stands right below it.
    EXPECT_EQ(LayoutTexts(laid_out.pages[0])[1], c.text);
  }
}

// A row with one value for two fields is refused before it is stored, so the count stays 0 and a
// caller can go on using the pipeline. Field names are found without regard to case, and an
// unknown name gives an empty result rather than an error.
TEST(ReportLayoutTest, MemoryPipelineRefusesARowOfTheWrongWidth) {
  MemoryPipeline rows("DBREPORT", {"A", "B"});
  EXPECT_THROW(rows.Append({1}), EReportError);
  EXPECT_EQ(rows.RecordCount(), 0u);
  EXPECT_EQ(rows.FieldIndex("b"), 1u);
  EXPECT_FALSE(rows.FieldIndex("C"));
}

}  // namespace
}  // namespace zin::reports
