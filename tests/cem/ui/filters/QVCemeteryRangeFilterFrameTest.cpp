/*
 * Tests the frame that picks cemeteries and a range of grave levels and turns them into an SQL
 * condition. The fixture stores two cemeteries, and a test gives the frame its store and options
 * before calling LoadCems, which fills the list. The choice then flows out through GetSQL or into
 * string lines that another frame can read back.
 */
#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/UITestSupport.h"

namespace cem {
namespace {

class QVCemeteryRangeFilterFrameTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // MAIN is primary and active and has no fourth level name; EAST is neither and names all
    // levels. The tests rely on these differences.
    Database().RunSql(
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, "
        "ISPRIMARYCEMETERY, ISACTIVE) values ('MAIN', 'Main Street', 'MAINST', 'Section', 'Lot', "
        "'', 'Y', 'Y');"
        "insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, "
        "ISPRIMARYCEMETERY, ISACTIVE) values ('EAST', 'East Field', 'EASTF', 'Block', 'Row', "
        "'Tier', 'N', 'N');");
    OpenStore();
  }
  template <class T>
  static T* Find(QWidget& frame, const char* name) {
    return frame.findChild<T*>(name);
  }
};

TEST_F(QVCemeteryRangeFilterFrameTest, ThePrimaryCemeteryNamesTheLevelsAndTheText) {
  TQVCemeteryRangeFilterFrame frame;
  frame.SetStore(&Store());
  frame.setObjectName("frameCem");
  frame.SetDefaultToPrimary(true);
  frame.LoadCems();
  ASSERT_EQ(frame.CemList()->count(), 2);  // by name: East Field, Main Street
  EXPECT_EQ(frame.CemCode(), "MAIN");
  EXPECT_EQ(Find<QLabel>(frame, "lblBeginLabel2")->text(), "Section");
  // MAIN's fourth level name is empty, so its box is hidden.
  EXPECT_TRUE(Find<QLineEdit>(frame, "edtBeginLevel4")->isHidden());
  Find<QLineEdit>(frame, "cbBeginLevel2")->setText("A");
  Find<QLineEdit>(frame, "edtEndLevel3")->setText("7");
  EXPECT_EQ(frame.BeginLocation(), "A");
  std::string sql;
  frame.GetSQL("p.", sql);
  // The cemetery is matched by its level 1 name MAINST, not by its code. The bounds are
  // normalised: "A" becomes 'a' and "7" is padded with zeros to 13 characters, so numbers sort
  // correctly as text.
  EXPECT_EQ(sql,
            " (p.Level1 = 'MAINST') and  (p.Level2 >= 'a') and  (p.Level3 <= '0000000000007')");

  rtl::TStringList lines;
  frame.SaveUIToStringHolder(lines);
  // Keys begin with the frame's object name, so the frame that reads them back must bear the same
  // name.
  EXPECT_EQ(lines[0], "frameCemCEMCODES=MAIN");
  EXPECT_EQ(lines.Values("frameCemENDLEVEL3"), "7");

  // All cemeteries: no condition, and the level boxes go blank and dead.
  Find<QRadioButton>(frame, "rbAllCem")->click();
  // Starts as true, so the false below proves that GetSQL wrote it.
  bool do_join = true;
  frame.GetSQL("cemplot.", sql, do_join);
  EXPECT_EQ(sql, "");
  EXPECT_FALSE(do_join);
  EXPECT_FALSE(Find<QLineEdit>(frame, "cbBeginLevel2")->isEnabled());
  EXPECT_TRUE(Find<QLineEdit>(frame, "cbBeginLevel2")->text().isEmpty());

  // The saved lines put the choice back; a code no longer there is skipped.
  TQVCemeteryRangeFilterFrame restored;
  restored.SetStore(&Store());
  restored.setObjectName("frameCem");
  restored.LoadCems();
  lines.SetValues("frameCemCEMCODES", "GONE,MAIN");
  restored.SaveStringHoldertoUI(lines);
  restored.Refresh();
  EXPECT_EQ(restored.CemCode(), "MAIN");
  EXPECT_EQ(Find<QLineEdit>(restored, "edtEndLevel3")->text(), "7");
}

TEST_F(QVCemeteryRangeFilterFrameTest, ActiveOnlyAndSingleCemeteryMode) {
  TQVCemeteryRangeFilterFrame frame;
  frame.SetStore(&Store());
  frame.SetActiveOnly(true);
  frame.LoadCems();
  // EAST is inactive and is left out.
  ASSERT_EQ(frame.CemList()->count(), 1);
  frame.SetAllowOneCemOnly(true);
  EXPECT_EQ(frame.NbrofCems(), 1);
  EXPECT_EQ(frame.Level1Name(), "MAINST");
  EXPECT_TRUE(Find<QRadioButton>(frame, "rbAllCem")->isHidden());
}

}  // namespace
}  // namespace cem
