// The graves header over real grave list rows.
#include "cem/ui/graves/QVGravesHeaderFrme.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <string>
#include <vector>

#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/QVWorkspaceViews.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinLinkLabel.h"

namespace cem {
namespace {

using zin::uitest::Child;

// Grave 1 has an alert note and an occupant; grave 2 has neither.
constexpr const char* kGraves = R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', 'Oakwood', 'Oakwood', 'Sec', 'Row');
insert into CEMSTAT (STATUSCODE, STATUSNAME) values (3, 'Sold');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID, STATUSCODE)
  values ('OAK', 'Oakwood', 'a', '0000000000000', '0000000000000', '0000000000000', 5, 1, 3);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, PLOT_ID)
  values ('OAK', 'Oakwood', 'b', '0000000000001', '0000000000000', '0000000000000', 0, 2);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID)
  values ('OAK', 5, 1, 'Smith', 'Ann', 10);
insert into QV_NOTES (QV_NOTE_ID, PLOT_ID, ALERT_YN) values (1, 1, 'y');
)SQL";

// The main window's view steps, written down as they are switched to.
class RecordingViews : public IQVWorkspaceViews {
 public:
  // Keeps a reference, so the log must outlive this object. The test's sort handler writes to the
  // same log, which makes the order of the two steps visible.
  explicit RecordingViews(std::vector<std::string>& log) : log_(log) {}
  std::string StepCaption(int) const override { return {}; }
  void SwitchToView(int index) override { log_.push_back("view " + std::to_string(index)); }
  TMode Mode() const override { return TMode{}; }

 private:
  std::vector<std::string>& log_;
};

class QVGravesHeaderFrmeTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    Database().RunSql(kGraves);
    // Both the plot table and the list view get their row classes before the store opens; the
    // header reads its rows through the list view's class.
    UseEntryClass(kCemplotTable, TCEMGrave::StaticClassInfo());
    UseViewEntryClass("QvListCemplotEntryClass", TQVListQvPlot::StaticClassInfo());
    OpenStore();
  }
  static std::string Text(TQVGravesHeaderFrame& frame, const char* name) {
    return Child<QLabel>(frame, name).text().toStdString();
  }
  static bool AlertShown(TQVGravesHeaderFrame& frame) {
    // Asks isHidden, not isVisible: the frame is never shown in these tests, so isVisible would be
    // false for the link whatever the header did.
    return !Child<zin::TZinLinkLabel>(frame, "lblAlertText").isHidden();
  }
};

TEST_F(QVGravesHeaderFrmeTest, ShowsTheRowAndItsAlertLink) {
  TQVGravesHeaderFrame frame;
  const TQVListQvPlot* row = TQVListQvPlot::FindByPlotID(Store(), 1);
  ASSERT_NE(row, nullptr);
  frame.DisplayData(row);
  EXPECT_EQ(Text(frame, "lblOwnerNameFld"), row->GetOwnernames());
  EXPECT_EQ(Text(frame, "lblStatusFld"), "Sold");
  EXPECT_EQ(Text(frame, "lblOccNameFld"), row->GetOccnames());
  // Guards the comparison above, which would also hold if both sides were empty.
  EXPECT_NE(Text(frame, "lblOccNameFld"), "");
  // Level 2 "a" is shown in upper case, and the all-zero level 3 shows as nothing after its dash.
  // Grave 2 below has level 3 "0000000000001", shown without its leading zeros as "Oakwood-B-1".
  EXPECT_EQ(Text(frame, "lblLocationFld"), "Oakwood-A-");
  EXPECT_TRUE(AlertShown(frame));
  EXPECT_EQ(Child<zin::TZinLinkLabel>(frame, "lblAlertText").palette().color(QPalette::WindowText),
            QColor(Qt::red));

  frame.DisplayData(TQVListQvPlot::FindByPlotID(Store(), 2));
  EXPECT_EQ(Text(frame, "lblLocationFld"), "Oakwood-B-1");
  EXPECT_FALSE(AlertShown(frame));

  // Grave 1 is shown again first, so that the null row has filled labels and a visible alert to
  // clear.
  frame.DisplayData(row);
  frame.DisplayData(nullptr);
  for (const char* name : {"lblOwnerNameFld", "lblStatusFld", "lblOccNameFld", "lblLocationFld"}) {
    EXPECT_EQ(Text(frame, name), "") << name;
  }
  EXPECT_FALSE(AlertShown(frame));
}

TEST_F(QVGravesHeaderFrmeTest, AGraveBeingAddedShowsTheGivenTextsWithoutAlert) {
  TQVGravesHeaderFrame frame;
  // Showing grave 1 first turns the alert on and fills the occupant, so the texts given next must
  // hide the one and blank the other.
  frame.DisplayData(TQVListQvPlot::FindByPlotID(Store(), 1));
  frame.DisplayData("Brown, Tom", "Available", "", "Oakwood-C-");
  EXPECT_EQ(Text(frame, "lblOwnerNameFld"), "Brown, Tom");
  EXPECT_EQ(Text(frame, "lblStatusFld"), "Available");
  EXPECT_EQ(Text(frame, "lblOccNameFld"), "");
  EXPECT_EQ(Text(frame, "lblLocationFld"), "Oakwood-C-");
  EXPECT_FALSE(AlertShown(frame));
}

TEST_F(QVGravesHeaderFrmeTest, TheAlertLinkSortsTheNotesThenShowsTheNotesView) {
  std::vector<std::string> log;
  RecordingViews views(log);
  // The workspace views are global, so the previous ones are kept and put back before the local
  // recorder goes out of scope.
  IQVWorkspaceViews* previous = SetWorkspaceViews(&views);
  TQVGravesHeaderFrame frame;
  frame.SetOnChangeNoteSort([&log](QObject*) { log.push_back("sort"); });
  frame.DisplayData(TQVListQvPlot::FindByPlotID(Store(), 1));
  auto& link = Child<zin::TZinLinkLabel>(frame, "lblAlertText");
  emit link.clicked();
  SetWorkspaceViews(previous);
  // The sort has to come first, so that the notes view opens with its notes already in order.
  EXPECT_EQ(log, (std::vector<std::string>{"sort", "view 3"}));

  // The hover handlers are called directly, with no mouse event sent. Only the underline follows
  // the mouse; the bold face stays after it leaves.
  frame.lblAlertTextMouseEnter();
  EXPECT_TRUE(link.font().bold());
  EXPECT_TRUE(link.font().underline());
  frame.lblAlertTextMouseLeave();
  EXPECT_TRUE(link.font().bold());
  EXPECT_FALSE(link.font().underline());
}

}  // namespace
}  // namespace cem
