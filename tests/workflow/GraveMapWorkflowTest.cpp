// The road of a grave's place on the map: the graves workspace opens the
// grave's scanned map with the grave marked, locates it from the General
// page, and a place picked on the map after Assign is saved with the grave.
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "WorkflowSession.h"

namespace workflow {
namespace {

class GraveMapWorkflowTest : public WorkflowTest {};

// Oak Hill 1-1-1 lies at 120,80 on the scanned map "Sections 1-2 (1902
// survey)"; Oak Hill has GIS maps, so the grave may be located.
constexpr const char* kGraveKey =
    "CODE = 'OAK' and LEVEL2 = '0000000000001' and LEVEL3 = '0000000000001' and "
    "LEVEL4 = '0000000000001'";
constexpr const char* kGraveMap = "Sections 1-2 (1902 survey)";

TEST_F(GraveMapWorkflowTest, TheGravesMapOpensAtTheGraveAndAPlacePickedAfterAssignIsSaved) {
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");

  ClickItem("lbSteps", "View Map");
  auto& maps = Find<QComboBox>("frameMap/cmbMaps");
  WaitFor([&] { return maps.currentText().toStdString() == kGraveMap; }, "the grave's map shown");
  // The grave is marked by its balloon on the map's status line.
  EXPECT_TRUE(Shown("frameMap/img32"));

  ClickItem("lbSteps", "General");
  auto& locate = Find<QPushButton>("btnLocate");
  WaitFor([&] { return locate.isEnabled(); }, "Locate offered for a grave on a map");
  Click(locate);
  WaitFor([&] { return Shown("frameMap/img32"); }, "the map shown by Locate");
  EXPECT_EQ(maps.currentText().toStdString(), kGraveMap);

  ClickItem("lbSteps", "General");
  ClickAction("actEdit");
  auto& assign = Find<QPushButton>("btnAssign");
  WaitFor([&] { return assign.isEnabled(); }, "the grave in edit mode");
  Click(assign);
  WaitFor([&] { return Shown("frameMap/img32"); }, "the map waiting for the pick");
  QWidget& image = Find("frameMap/img32");
  QTest::mouseClick(&image, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
  WaitFor([&] { return Shown("btnUnAssign") && Find<QPushButton>("btnUnAssign").isEnabled(); },
          "the picked place assigned");
  ClickAction("actSave");
  WaitFor([&] { return !Find<QPushButton>("btnAssign").isEnabled(); }, "the grave saved");

  const std::string where = std::string(" from CEMPLOT where ") + kGraveKey;
  EXPECT_EQ(Sql("select MAPCODE" + where), "2");
  EXPECT_NE(Sql("select XCOORDINATE" + where), "120");
  EXPECT_NE(Sql("select YCOORDINATE" + where), "80");
}

}  // namespace
}  // namespace workflow
