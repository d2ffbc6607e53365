// The report preview as a person works it: a report chosen from the Reports
// menu opens in the preview, where its text is searched, its outline jumps
// to a page, new criteria redo it in place, and e-mail says what it needs.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "commons/ddl/ZinBusinessRules.h"
#include "desktop/QVMainFrm.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

class ReportPreviewWorkflowTest : public WorkflowTest {
 protected:
  // Opens the Reports menu from the menu bar and clicks one of its items;
  // returns once what the item opened has been closed again.
  void ChooseFromReportsMenu(const char* action_name) {
    auto* menu = Window().findChild<QMenu*>("ReportsMenu");
    auto* action = Window().findChild<QAction*>(action_name);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(action, nullptr);
    QMenuBar& bar = *Window().menuBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu->menuAction()).center());
    WaitFor([&] { return menu->isVisible(); }, "the Reports menu open");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  }
  // The m of a search's "n of m" answer; 0 for "Not found".
  static int MatchCount(const std::string& answer) {
    const std::size_t of = answer.find(" of ");
    return of == std::string::npos ? 0 : std::stoi(answer.substr(of + 4));
  }
  // The search's "n of m" answer, or "Not found".
  std::string SearchFor(QWidget& preview, const std::string& text) {
    Type(Find<QLineEdit>("edtFindText", &preview), text);
    Click(Find<QToolButton>("btnFindNext", &preview));
    return Find<QLabel>("lblFindResult", &preview).text().toStdString();
  }
};

TEST_F(ReportPreviewWorkflowTest, TheGraveListIsSearchedOutlinedAndRedoneWithNewCriteria) {
  const std::string available = Sql("select count(*) from CEMPLOT where STATUSCODE = 3");
  ASSERT_NE(available, "0");
  LogIn();
  WhenModal("QVReportSelectionForm", [&](QWidget& dialog) {
    Type(Find<QWidget>("cbFindReport", &dialog), "Grave List");
    Click(Find<QPushButton>("btnFind", &dialog));
    Click(Find<QPushButton>("btnOK", &dialog));
  });
  WhenModal("TQVGravesFilterForm",
            [&](QWidget& dialog) { Click(Find<QPushButton>("btnOK", &dialog)); });
  bool previewed = false;
  WhenModal("TZinReportPreviewForm", [&](QWidget& preview) {
    previewed = true;
    // Every grave for sale is found, one status cell each.
    EXPECT_EQ(SearchFor(preview, "available"), "1 of " + available);
    // The template's scripts count the graves printed, per cemetery and in
    // all: as many as the search finds of each cemetery's locations.
    const int oak_hill = MatchCount(SearchFor(preview, "OAKHILL-"));
    const int st_mary = MatchCount(SearchFor(preview, "STMARY-"));
    EXPECT_GT(oak_hill, 0);
    EXPECT_EQ(SearchFor(preview, "Graves in Oak Hill Cemetery: " + std::to_string(oak_hill)),
              "1 of 1");
    EXPECT_EQ(SearchFor(preview, "Total graves: " + std::to_string(oak_hill + st_mary)), "1 of 1");
    const std::string all_pages = Find<QLabel>("lblPageCount", &preview).text().toStdString();

    // The outline lists the pages; a click shows the one chosen.
    Click(Find<QToolButton>("btnOutline", &preview));
    auto& outline = Find<QTreeWidget>("tvOutline", &preview);
    WaitFor([&] { return outline.viewport()->height() > 100; }, "the outline laid out");
    ClickItem("tvOutline", "Page 2");
    EXPECT_EQ(Find<QWidget>("edtPageNo", &preview).property("value").toInt(), 2);

    // New criteria: only the graves for sale, redone in place.
    WhenModal("TQVGravesFilterForm", [&](QWidget& dialog) {
      QWidget& status = Find<QWidget>("frameStatus", &dialog);
      Click(Find<QWidget>("rbSelected", &status));
      ClickItem("frameStatus/lbItems", "Available");
      Click(Find<QPushButton>("btnOK", &dialog));
    });
    Click(Find<QToolButton>("btnNewCriteria", &preview));
    EXPECT_NE(Find<QLabel>("lblPageCount", &preview).text().toStdString(), all_pages);
    EXPECT_EQ(SearchFor(preview, "Occupied"), "Not found");
    EXPECT_EQ(Find<QWidget>("edtPageNo", &preview).property("value").toInt(), 1);

    // E-mail without a mail server in the preferences says what is missing.
    Answer("Enter the SMTP outgoing server", zin::mrOk);
    Click(Find<QToolButton>("btnEmail", &preview));
    Click(Find<QToolButton>("btnClose", &preview));
  });
  ChooseFromReportsMenu("actReportsGraves");
  WaitFor([&] { return previewed; }, "the preview shown and closed");
}

}  // namespace
}  // namespace workflow
