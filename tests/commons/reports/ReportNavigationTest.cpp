/*
 * Checks the text search and the outline of a laid-out report. The fixture lays out eight graves
 * in two sections over two pages, and both tests run FindReportText or ReportOutline on that
 * layout. Page numbers in the results count from 0, while the outline's texts count from 1.
 */
#include "commons/reports/ReportNavigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SmallReport.h"

namespace zin::reports {
namespace {

// Graves grouped by section, five to a page: section North runs onto the
// second page (its header printed again there), where section South starts.
class ReportNavigationTest : public ::testing::Test {
 protected:
  // The section header takes 10 mm and each grave 15, so a header and five graves fill 85 of the
  // 100 mm of paper; a sixth would use up all 100 and leave nothing for margins. The second page
  // then holds both headers and three graves, 65 mm.
  ReportNavigationTest()
      : small_(smallreport::SmallReportTemplate(
                   {.paper_height = 100,
                    .detail_height = "15",
                    .before_detail = "  object SectionGroup: TRptGroup\n"
                                     "    BreakName = 'Section'\n"
                                     "    ReprintOnSubsequentPage = True\n"
                                     "    object SectionHeader: TRptGroupHeaderBand\n"
                                     "      Height = 10\n"
                                     "      object SectionLabel: TRptLabel\n"
                                     "        Caption = 'Section'\n"
                                     "        Width = 20\n"
                                     "        Height = 6\n"
                                     "      end\n"
                                     "      object SectionText: TRptDBText\n"
                                     "        DataField = 'Section'\n"
                                     "        Left = 25\n"
                                     "        Width = 30\n"
                                     "        Height = 6\n"
                                     "      end\n"
                                     "    end\n"
                                     "  end\n",
                    .after_detail = ""}),
               {"Section", "Name"}, Graves()) {}

  // The values stand in the order of the field names given to the constructor, Section and then
  // Name. The rows of a section must stay together, since a group breaks where the value of
  // Section changes.
  static std::vector<std::vector<rtl::Variant>> Graves() {
    std::vector<std::vector<rtl::Variant>> graves;
    for (int i = 1; i <= 6; ++i) graves.push_back({"North", "Grave N" + std::to_string(i)});
    for (int i = 1; i <= 2; ++i) graves.push_back({"South", "Grave S" + std::to_string(i)});
    return graves;
  }

  // The match must come from a search of small_.laid_out, as its page and item are used as indexes
  // without a check.
  std::string TextOf(const TextMatch& match) const {
    return small_.laid_out.pages[match.page].items[match.item].text;
  }

  smallreport::SmallReport small_;
};

TEST_F(ReportNavigationTest, SearchFindsTextsWithoutRegardToCaseInPageOrder) {
  // The page numbers below only make sense if the sixth grave of North has moved to a second page.
  ASSERT_EQ(small_.laid_out.pages.size(), 2u);
  const std::vector<TextMatch> graves = FindReportText(small_.laid_out, "grave s");
  ASSERT_EQ(graves.size(), 2u);
  EXPECT_EQ(TextOf(graves[0]), "Grave S1");
  EXPECT_EQ(TextOf(graves[1]), "Grave S2");
  EXPECT_EQ(graves[0].page, 1u);

  // The reprinted header is found on both pages.
  const std::vector<TextMatch> north = FindReportText(small_.laid_out, "NORTH");
  ASSERT_EQ(north.size(), 2u);
  EXPECT_EQ(north[0].page, 0u);
  EXPECT_EQ(north[1].page, 1u);
  // Six graves in North and two in South, each found once.
  EXPECT_EQ(FindReportText(small_.laid_out, "Grave").size(), 8u);
  // An empty search finds nothing, although an empty string is contained in every text.
  EXPECT_TRUE(FindReportText(small_.laid_out, "").empty());
  EXPECT_TRUE(FindReportText(small_.laid_out, "East").empty());
}

TEST_F(ReportNavigationTest, OutlineListsEachPageAndEachGroupWhereItStarts) {
  struct Line {
    std::string text;
    std::size_t page;
    int level;
  };
  // Each page comes before the groups that start on it. North has no second entry under Page 2,
  // since a header printed again does not start the group again.
  const std::vector<Line> expected = {
      {"Page 1", 0, 0}, {"North", 0, 1}, {"Page 2", 1, 0}, {"South", 1, 1}};
  const std::vector<OutlineEntry> outline = ReportOutline(small_.laid_out);
  // The loop indexes the outline by the length of the expected list, so a shorter outline has to
  // stop the test here.
  ASSERT_EQ(outline.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(outline[i].text, expected[i].text);
    EXPECT_EQ(outline[i].page, expected[i].page);
    EXPECT_EQ(outline[i].level, expected[i].level);
  }
}

}  // namespace
}  // namespace zin::reports
