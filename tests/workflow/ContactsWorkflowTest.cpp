// Keeping the address book as an office does: open the contacts workspace,
// list the people, add a new person, save; the form stays on the person
// just saved, without a word, and the person is in the database.
#include <QLineEdit>

#include "commons/ddl/ZinBusinessRules.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

class ContactsWorkflowTest : public WorkflowTest {};

TEST_F(ContactsWorkflowTest, ANewContactStaysShownAfterItsSave) {
  LogIn();
  Key(Qt::Key_F3);
  WaitFor([this] { return Shown("btnSearch"); }, "the contacts workspace and its quick search");
  // The whole address book, more than a page: the new name sorts last.
  Answer("fewer than 3 characters", zin::mrYes);
  Click("btnSearch");
  ClickAction("actNew");
  auto& last_name = Find<QLineEdit>("frameContact/edtLastName");
  WaitFor([&] { return last_name.isEnabled() && !last_name.isReadOnly(); },
          "the new contact in edit mode");
  Type(last_name, "Zimmerman");
  Type("frameContact/edtFirstName", "Ada");
  Type("frameContact/edtCity", "Millbrook");
  ClickAction("actSave");
  WaitFor([&] { return !last_name.isEnabled() || last_name.isReadOnly(); }, "the contact saved");

  EXPECT_EQ(Sql("select count(*) from QV_CONTACTS where LAST_NAME = 'Zimmerman' and "
                "FIRST_NAME = 'Ada' and CITY = 'Millbrook'"),
            "1");
  // The form shows the person just saved, not the first row of its list.
  EXPECT_EQ(last_name.text().toStdString(), "Zimmerman");
  EXPECT_EQ(Find<QLineEdit>("frameContact/edtFirstName").text().toStdString(), "Ada");
  EXPECT_EQ(Find<QLineEdit>("frameContact/edtCity").text().toStdString(), "Millbrook");
}

}  // namespace
}  // namespace workflow
