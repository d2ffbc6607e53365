// Selling a grave as an office does: open a grave that is for sale, make it
// Sold, choose its owner in the owners grid (a person of the address book,
// or a new one through "<Add New>"), give it a deed number and a price and
// save; the grave's row, its deed and the owner's link to the deed are in
// the database. A Sold grave without an owner is refused.
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "commons/ddl/ZinBusinessRules.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

constexpr const char* kMustHaveOwner =
    "To use a status of Sold, there must be at least one owner assigned to the grave.";

// The owners grid's contact id column.
constexpr int kContactIdColumn = 10;

class SellGraveWorkflowTest : public WorkflowTest {
 protected:
  // Opens, in edit mode, the first grave of Oak Hill that is for sale and
  // remembers its key condition.
  void OpenAGraveForSale() {
    Key(Qt::Key_F2);
    WaitFor([this] { return Shown("btnSearch"); }, "the graves workspace and its quick search");
    Choose("cbCemeteryName", "Oak Hill Cemetery");
    Choose("cbStatus", "Available");
    Click("btnSearch");
    auto& graves = Find<QTableView>("cxgvDisplay");
    WaitFor([&] { return graves.model()->rowCount() > 0; }, "the graves for sale");
    ClickCell(graves, 0, 1, /*double_click=*/true);
    ClickItem("lbSteps", "General");
    ClickAction("actEdit");
    auto& status = Find<QLineEdit>("cbStatuscode");
    WaitFor([&] { return status.isEnabled() && !status.isReadOnly(); }, "the grave in edit mode");
    for_sale_ = Sql("select count(*) from CEMPLOT where STATUSCODE = 3");
  }

  // Clicks the owner name cell of row `row` (a new row when the grid has
  // none) and types `text` into it; answers the cell's editor.
  QComboBox& TypeOwnerName(int row, const std::string& text) {
    auto& owners = Find<QTableView>("cxgvOwners");
    // A click into a window makes it the active one, which offscreen clicks
    // do not; entering the grid then gives it a new row to type into.
    owners.window()->activateWindow();
    WaitFor([&] { return owners.window()->isActiveWindow(); }, "the graves window to be active");
    if (owners.model()->rowCount() <= row)
      QTest::mouseClick(owners.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    WaitFor([&] { return owners.model()->rowCount() > row; }, "a row in the owners grid");
    ClickCell(owners, row, 0);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(text));
    QComboBox* editor = nullptr;
    WaitFor(
        [&] {
          editor = owners.findChild<QComboBox*>();
          return editor != nullptr && editor->isVisible();
        },
        "the owner name editor");
    return *editor;
  }

  // Chooses the item `text` in the open list of `editor` with the arrow keys
  // and Enter.
  void ChooseInList(QComboBox& editor, const std::string& text) {
    QAbstractItemView& popup = *editor.view();
    WaitFor([&] { return popup.isVisible(); }, "the owner list to open");
    const int index = editor.findText(QString::fromStdString(text), Qt::MatchStartsWith);
    if (index < 0) {
      std::string offered;
      for (int i = 0; i < editor.count() && i < 8; ++i)
        offered += editor.itemText(i).toStdString() + "; ";
      throw std::runtime_error("The owner list has no " + text + " (it offers " + offered + ")");
    }
    QTest::keyClick(&popup, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(&popup, Qt::Key_Down);
    QTest::keyClick(&popup, Qt::Key_Return);
    QPointer<QAbstractItemView> list(&popup);
    WaitFor([&] { return list == nullptr || !list->isVisible(); }, "the owner list to close");
  }

  // Types the status's name into the incremental status box and leaves it.
  void SetStatus(const std::string& name) {
    Type("cbStatuscode", name);
    Key(Qt::Key_Tab);
  }

  void GiveDeedAndPrice(const std::string& certificate, const std::string& price) {
    ClickItem("lbSteps", "Deed");
    Type("edtCertificateNbrStr", certificate);
    ClickItem("lbSteps", "Care Plan");
    // The price is selected with the keys (Home, Shift+End) and typed over.
    auto& price_edit = Find<QLineEdit>("edtPurchasePrice");
    price_edit.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&price_edit, Qt::Key_Home);
    QTest::keyClick(&price_edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(&price_edit, QString::fromStdString(price));
    Key(Qt::Key_Tab);
  }

  void Save() {
    ClickItem("lbSteps", "General");
    auto& status = Find<QLineEdit>("cbStatuscode");
    ClickAction("actSave");
    WaitFor([&] { return !status.isEnabled() || status.isReadOnly(); }, "the grave saved");
  }

  // The grave saved last (the schema stamps each save), of the row `column`.
  std::string Grave(const std::string& column) const {
    return Sql("select first 1 " + column + " from CEMPLOT p order by LASTEDITDATE desc");
  }
  // The owner ids of the deed `certificate`, through the graves that hold it.
  std::string OwnersOfTheDeed(const std::string& certificate) const {
    return Sql(
        "select list(cd.CONTACT_ID) from CEMPLOT p join CEMDEED d on d.DEEDCEMCODE = "
        "p.CODE and d.DEEDNBR = p.DEEDNBR join QV_CONTACTS_DEEDS cd on cd.DEEDCEMCODE = "
        "d.DEEDCEMCODE and cd.DEEDNBR = d.DEEDNBR and cd.ISOWNER = 'Y' where "
        "d.CERTIFICATENBR = '" +
        certificate + "'");
  }

  std::string for_sale_;
};

TEST_F(SellGraveWorkflowTest, AGraveSoldToAPersonOfTheAddressBookKeepsDeedPriceAndOwner) {
  LogIn();
  OpenAGraveForSale();
  SetStatus("Sold");
  auto& owners = Find<QTableView>("cxgvOwners");
  QComboBox& editor = TypeOwnerName(0, "O");
  // A letter chooses nobody yet.
  EXPECT_EQ(CellText(owners, 0, 1), "");
  EXPECT_EQ(CellText(owners, 0, kContactIdColumn), "");
  QTest::keyClicks(QApplication::focusWidget(), "'Bri");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
  ChooseInList(editor, "O'Brien, Mr. Kevin");
  EXPECT_EQ(CellText(owners, 0, 0), "O'Brien, Mr. Kevin");
  EXPECT_EQ(CellText(owners, 0, 1), "18 Walnut Street");
  EXPECT_EQ(CellText(owners, 0, kContactIdColumn), "1");
  GiveDeedAndPrice("S-9001", "1200.00");
  // The save with the keyboard focus on the Assign button, one Tab from
  // Sq. Ft.
  ClickItem("lbSteps", "General");
  auto& square_feet = Find<QLineEdit>("edtSqFt");
  square_feet.setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &Find<QPushButton>("btnAssign"));
  Save();
  // The saved grave shows its owner from the store.
  WaitFor([&] { return owners.model()->rowCount() == 1; }, "the saved grave's owner");
  EXPECT_EQ(CellText(owners, 0, 0), "O'Brien, Mr. Kevin");

  EXPECT_EQ(Sql("select count(*) from CEMPLOT where STATUSCODE = 3"),
            std::to_string(std::stoi(for_sale_) - 1));
  EXPECT_EQ(Grave("STATUSCODE"), "2");
  EXPECT_EQ(Grave("PURCHASEPRICE"), "1200");
  EXPECT_EQ(OwnersOfTheDeed("S-9001"), "1");
}

TEST_F(SellGraveWorkflowTest, AGraveSoldToANewOwnerAddedThroughAddNewKeepsHimAsOwner) {
  LogIn();
  OpenAGraveForSale();
  SetStatus("Sold");
  auto& owners = Find<QTableView>("cxgvOwners");
  // Cancelled, the record dialog leaves nothing of a person behind.
  int dialogs = 0;
  WhenModal("QVOwnerOccNewRecordForm", [&](QWidget& dialog) {
    ++dialogs;
    Click(Find<QPushButton>("btnCancel", &dialog));
  });
  ChooseInList(TypeOwnerName(0, "Q"), "<Add New>");
  WaitFor([&] { return dialogs == 1; }, "the new owner record dialog");
  for (int column : {0, 1, kContactIdColumn}) EXPECT_EQ(CellText(owners, 0, column), "");

  // Confirmed, it makes the new person the row's owner; one dialog opens.
  WhenModal("QVOwnerOccNewRecordForm", [&](QWidget& dialog) {
    ++dialogs;
    Type(Find<QLineEdit>("edtLastName", &dialog), "Quenneville");
    Type(Find<QLineEdit>("edtFirstName", &dialog), "Maeve");
    Type(Find<QLineEdit>("edtAddress1", &dialog), "5 Elm Row");
    Click(Find<QPushButton>("btnOK", &dialog));
  });
  ChooseInList(TypeOwnerName(0, "Q"), "<Add New>");
  WaitFor([&] { return dialogs == 2; }, "the new owner record dialog");
  WaitFor([&] { return CellText(owners, 0, 1) == "5 Elm Row"; }, "the new owner in the row");
  EXPECT_EQ(CellText(owners, 0, 0), "Quenneville, Maeve");
  GiveDeedAndPrice("S-9002", "950.00");
  Save();

  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(Grave("STATUSCODE"), "2");
  EXPECT_EQ(Grave("PURCHASEPRICE"), "950");
  const std::string added =
      Sql("select CONTACT_ID from QV_CONTACTS where LAST_NAME = 'Quenneville' and "
          "FIRST_NAME = 'Maeve' and ADDRESS1 = '5 Elm Row'");
  EXPECT_EQ(OwnersOfTheDeed("S-9002"), added);
}

TEST_F(SellGraveWorkflowTest, ASoldGraveWithNoOwnerIsRefusedAndStaysInEdit) {
  LogIn();
  OpenAGraveForSale();
  SetStatus("Sold");
  // Entering the owners grid adds an empty row: it is no owner.
  auto& owners = Find<QTableView>("cxgvOwners");
  owners.window()->activateWindow();
  WaitFor([&] { return owners.window()->isActiveWindow(); }, "the graves window to be active");
  QTest::mouseClick(owners.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  WaitFor([&] { return owners.model()->rowCount() == 1; }, "the empty owner row");
  Answer(kMustHaveOwner, zin::mrOk);
  ClickItem("lbSteps", "General");
  ClickAction("actSave");
  WaitFor([this] { return !Messages().empty(); }, "the refusal");

  EXPECT_NE(Messages().front().find(kMustHaveOwner), std::string::npos);
  auto& status = Find<QLineEdit>("cbStatuscode");
  EXPECT_TRUE(status.isEnabled() && !status.isReadOnly());
  EXPECT_EQ(Sql("select count(*) from CEMPLOT where STATUSCODE = 3"), for_sale_);
}

// Esc in an open cell ends the cell's edit, as in any grid; the record and
// its other pending changes stay in edit mode.
TEST_F(SellGraveWorkflowTest, EscInAnOwnerCellEndsTheCellEditNotTheRecordEdit) {
  LogIn();
  OpenAGraveForSale();
  auto& status = Find<QLineEdit>("cbStatuscode");
  QPointer<QComboBox> editor = &TypeOwnerName(0, "O");
  Key(Qt::Key_Escape);
  WaitFor([&] { return editor.isNull() || !editor->isVisible(); },
          "the owner cell's editor closed");
  EXPECT_TRUE(status.isEnabled() && !status.isReadOnly()) << "the grave is still edited";
}

}  // namespace
}  // namespace workflow
