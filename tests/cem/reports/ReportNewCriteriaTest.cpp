// New criteria asked from the preview of a run: the executor's filter step
// again, a new load and a new layout handed back to the preview, or nothing
// (and the pages on show stay) when the step is cancelled or finds no rows.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cem/reports/QVRptReportUtils.h"
#include "commons/reports/DataPipeline.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"

namespace cem::reports {
namespace {

// The names each filter step chooses, in order; an empty entry cancels the
// step, and a step that chooses "-" finds no rows.
std::deque<std::vector<std::string>>& Choices() {
  static std::deque<std::vector<std::string>> choices;
  return choices;
}

int& FilterSteps() {
  static int steps = 0;
  return steps;
}

class CriteriaExecutor : public TQVReportExecutor {
 public:
  using TQVReportExecutor::TQVReportExecutor;

  bool AssignReportProperties() override {
    ++FilterSteps();
    if (Choices().empty() || Choices().front().empty()) {
      if (!Choices().empty()) Choices().pop_front();
      return false;
    }
    chosen_ = Choices().front();
    Choices().pop_front();
    return true;
  }

 protected:
  bool LoadReportData(zin::reports::PipelineSet& pipelines) override {
    // A fresh table each load, as the executors empty theirs.
    rows_ = std::make_unique<zin::reports::MemoryPipeline>("DBREPORT",
                                                           std::vector<std::string>{"Name"});
    for (const std::string& name : chosen_)
      if (name != "-") rows_->Append({name});
    pipelines.Add(*rows_);
    return true;
  }
  bool IsEmpty() const override { return rows_ == nullptr || rows_->RecordCount() == 0; }

 private:
  std::vector<std::string> chosen_;
  std::unique_ptr<zin::reports::MemoryPipeline> rows_;
};

std::vector<std::string> PageTexts(const zin::reports::LaidOutReport& report) {
  std::vector<std::string> texts;
  for (const auto& page : report.pages)
    for (const auto& item : page.items)
      if (!item.text.empty()) texts.push_back(item.text);
  return texts;
}

class ReportNewCriteriaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Choices().clear();
    FilterSteps() = 0;
    RegisterReportExecutorClass<CriteriaExecutor>("TQVRptCemPlotExec");
    // No viewer: the run goes to the presenter, as in the desktop.
    previous_viewer_ = SetReportViewer({});
    file_ = sandbox_.Root().Write("criteria.rtm",
                                  "object Report: TRptReport\n"
                                  "  DataPipelineName = 'DBREPORT'\n"
                                  "  ArchiveFileName = 'Graves by Owner'\n"
                                  "  object Detail: TRptDetailBand\n"
                                  "    Height = 8\n"
                                  "    object Key: TRptLabel\n"
                                  "      UserName = 'RTMDMNAME'\n"
                                  "      Visible = False\n"
                                  "      Caption = 'QV_RPT_CEMPLOT_EXEC'\n"
                                  "    end\n"
                                  "    object NameText: TRptDBText\n"
                                  "      DataField = 'Name'\n"
                                  "      Width = 60\n"
                                  "      Height = 5\n"
                                  "    end\n"
                                  "  end\n"
                                  "end\n");
  }
  void TearDown() override {
    SetReportPresenter({});
    SetReportViewer(previous_viewer_);
    RegisterReportExecutor("TQVRptCemPlotExec", nullptr);
  }

  zin::testing::PlatformSandbox sandbox_;
  zin::ScopedRecordingDialogs dialogs_;
  ReportViewer previous_viewer_;
  std::string file_;
};

TEST_F(ReportNewCriteriaTest, ThePreviewRedoesTheRunWithNewCriteriaOrKeepsItsPages) {
  Choices() = {{"Ada Lovelace", "Grace Hopper"}, {"Grace Hopper"}, {}, {"-"}};
  int shown = 0;
  SetReportPresenter([&](const zin::reports::LaidOutReport& report, const ReportShowing& showing) {
    ++shown;
    EXPECT_FALSE(showing.skip_preview);
    EXPECT_TRUE(showing.enable_email);
    EXPECT_EQ(showing.preview.title, "Graves by Owner");
    EXPECT_TRUE(showing.preview.text_search);
    EXPECT_FALSE(showing.preview.outline);
    EXPECT_EQ(PageTexts(report), (std::vector<std::string>{"Ada Lovelace", "Grace Hopper"}));
    ASSERT_TRUE(showing.preview.new_criteria);

    std::optional<zin::reports::RedoneReport> redone = showing.preview.new_criteria();
    ASSERT_TRUE(redone);
    EXPECT_EQ(PageTexts(redone->pages), (std::vector<std::string>{"Grace Hopper"}));
    EXPECT_EQ(redone->pages.report, redone->model.get());
    EXPECT_EQ(dialogs_->Count(), 0);
    // The pages first shown were laid out before and still read as they did.
    EXPECT_EQ(PageTexts(report), (std::vector<std::string>{"Ada Lovelace", "Grace Hopper"}));

    EXPECT_FALSE(showing.preview.new_criteria()) << "a cancelled filter step";
    EXPECT_EQ(dialogs_->Count(), 0);
    EXPECT_FALSE(showing.preview.new_criteria()) << "criteria that find nothing";
    EXPECT_EQ(dialogs_->LastText(), "No records were found that match the specified criteria.");
  });
  RunReport(file_, "VIEW", nullptr, false, false);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(FilterSteps(), 4);
}

TEST_F(ReportNewCriteriaTest, ARunWithoutItsFilterFormOffersNoNewCriteria) {
  Choices() = {{"Ada Lovelace"}};
  int shown = 0;
  SetReportPresenter([&](const zin::reports::LaidOutReport&, const ReportShowing& showing) {
    ++shown;
    EXPECT_FALSE(showing.preview.new_criteria);
  });
  RunReport(file_, "VIEW", nullptr, false, true);
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace cem::reports
