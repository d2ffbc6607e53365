/*
 * Checks how user-defined field definitions shape two filter frames: their captions, the SQL
 * comparisons they build, and the lines they save and restore. The fixture changes definitions in
 * SYSFIELD and then opens the store from which the frames read them. A frame's object name becomes
 * the prefix of its saved lines, which keeps frames apart when they share one list.
 */
#include "cem/ui/filters/QVFilterUDFFrame.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "cem/ui/filters/QVOccFilterUDFFrame.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/UITestSupport.h"

namespace cem {
namespace {

class QVFilterUDFFrameTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // The two entry rules differ in the SQL expected below: UDA1 with 'O' is compared with =, UDN2
    // with 'F' by STARTING WITH on the lower-cased column.
    Database().RunSql(
        "update SYSFIELD set FIELDALIAS = 'Stone', FIELDENTRYRULE = 'O' "
        "where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1';"
        "update SYSFIELD set FIELDALIAS = 'Row count', FIELDENTRYRULE = 'F' "
        "where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDN2';"
        "update SYSFIELD set FIELDALIAS = 'Placed' "
        "where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDD1';"
        "update SYSFIELD set FIELDALIAS = 'Tribe', FIELDENTRYRULE = 'O' "
        "where TABLENAME = 'CEMOCC' and FIELDNAME = 'UDA8';");
    OpenStore();
  }
  static QLineEdit* Edit(QWidget& frame, const char* name) {
    auto* edit = frame.findChild<QLineEdit*>(name);
    EXPECT_NE(edit, nullptr) << name;
    return edit;
  }
};

TEST_F(QVFilterUDFFrameTest, DefinitionsDecideCaptionsAndComparisons) {
  TQVFilterUDFFrame frame;
  frame.SetStore(Store());
  frame.setObjectName("frameUDFGeneral");
  // The definitions are looked up under this name, while the name set on the next line is the
  // prefix in the SQL, as in cemplot.UDA1.
  frame.SetTableName("CEMPLOT");
  frame.SetTableNameForSQL("cemplot");
  EXPECT_EQ(frame.findChild<QLabel*>("lblAlpha1")->text(), "Stone");
  EXPECT_EQ(frame.findChild<QLabel*>("lblDate1")->text(), "Placed");
  EXPECT_EQ(frame.GetSQL(), "");
  Edit(frame, "cbAlpha1")->setText("Granite");
  Edit(frame, "cbNumeric2")->setText("12");
  Edit(frame, "edtBeginDate1")->setText("01/01/2000");
  EXPECT_EQ(frame.GetSQL(),
            " cemplot.UDA1 = 'Granite' and  Lower(cemplot.UDN2) STARTING WITH '12' and "
            "cemplot.UDD1 >= '01/01/2000'");

  rtl::TStringList lines;
  frame.SaveUIToStringHolder(lines);
  ASSERT_EQ(lines.Count(), 16);
  EXPECT_EQ(lines[0], "frameUDFGeneralCBALPHA1=Granite");
  EXPECT_EQ(lines[5], "frameUDFGeneralEDTNUMERIC2=12");
  rtl::TStringList labels;
  // The second argument numbers the first label, so the caption of alpha field 1 comes out under
  // UDA5.
  frame.SaveUDFLabels(labels, 5);
  EXPECT_EQ(labels[0], "UDA5=Stone");

  // Lines of another frame leave every control empty.
  TQVOccFilterUDFFrame occupants;
  occupants.SetStore(Store());
  occupants.setObjectName("frameUDFOcc");
  // This text is there to be wiped: the saved lines start with frameUDFGeneral, this frame is
  // frameUDFOcc, so none of them matches.
  Edit(occupants, "cbUDA8")->setText("x");
  occupants.SaveStringHoldertoUI(lines);
  EXPECT_EQ(Edit(occupants, "cbUDA8")->text(), "");
  EXPECT_EQ(occupants.findChild<QLabel*>("lblUDA8")->text(), "Tribe");
  Edit(occupants, "cbUDA8")->setText("Cree");
  Edit(occupants, "edtEndDate8")->setText("12/31/1950");
  // No SQL table name was set on this frame, so the columns appear without a prefix.
  EXPECT_EQ(occupants.GetSQL(), " UDA8 = 'Cree' and UDD8 <= '12/31/1950'");
}

}  // namespace
}  // namespace cem
