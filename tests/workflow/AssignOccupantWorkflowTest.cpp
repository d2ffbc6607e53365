// Assigning a grave's owner as its occupant as an office does: open a sold
// grave, click the Assign cell of the owner's row, fill the new occupant
// form that opens, save the grave; the grave keeps its status and the owner
// is its occupant in the database.
#include <QLineEdit>
#include <QTableView>

#include "commons/ddl/ZinBusinessRules.h"
#include "workflow/DemoGraves.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

// The owners grid's Assign column.
constexpr int kOwnerAssignColumn = 9;

class AssignOccupantWorkflowTest : public WorkflowTest {};

TEST_F(AssignOccupantWorkflowTest, AnOwnerAssignedAsOccupantKeepsTheSoldGravesStatus) {
  // The demo's options offer Available as the default status of a grave.
  ASSERT_EQ(Sql("select DEFAULT_GRAVE_STATUS from QV_OPTIONS"), "3");
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "N", kSoldGrave);
  ClickItem("lbSteps", "General");
  auto& owners = Find<QTableView>("cxgvOwners");
  ClickAction("actEdit");
  auto& status = Find<QLineEdit>("cbStatuscode");
  WaitFor([&] { return status.isEnabled() && !status.isReadOnly(); }, "the grave in edit mode");
  WaitFor([&] { return owners.model()->rowCount() > 0; }, "the grave's owner");

  bool filled = false;
  WhenModal("TQVNewOccupantRecordForm", [&](QWidget& form) {
    Type(Find<QLineEdit>("edtOccDodStr", &form), "12/1/2026");
    Click(Find<QWidget>("btnOK", &form));
    filled = true;
  });
  ClickCell(owners, 0, kOwnerAssignColumn);
  WaitFor([&] { return filled && !Shown("btnOK"); }, "the new occupant form to close");
  ClickAction("actSave");
  WaitFor([&] { return !status.isEnabled() || status.isReadOnly(); }, "the grave saved");

  EXPECT_EQ(Sql(std::string("select STATUSCODE from CEMPLOT where ") + kSoldGraveKey), "2");
  EXPECT_EQ(Sql(std::string("select count(*) from CEMOCC where ") + kSoldGraveOccupants), "1");
  // The occupant is the owner of the grave's deed.
  EXPECT_EQ(Sql(std::string("select OCCLNAME from CEMOCC where ") + kSoldGraveOccupants),
            Sql(std::string("select c.LAST_NAME from QV_CONTACTS c join QV_CONTACTS_DEEDS cd on "
                            "cd.CONTACT_ID = c.CONTACT_ID join CEMPLOT on CEMPLOT.CODE = "
                            "cd.DEEDCEMCODE and CEMPLOT.DEEDNBR = cd.DEEDNBR where ") +
                kSoldGraveKey));
}

}  // namespace
}  // namespace workflow
