// The code-table lookup lists fill each kind of control from their tables:
// rows with code 0 or an empty code never appear, the where and order texts
// decide what is listed and in which order.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <functional>

#include "cem/ddl/QvRolesStore.h"
#include "cem/rules/QVUtils.h"
#include "cem/ui/lookup/CEMComboUserNames.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/lookup/QVComboCEMBrltp.h"
#include "cem/ui/lookup/QVComboCEMEmply.h"
#include "cem/ui/lookup/QVComboCEMEthBg.h"
#include "cem/ui/lookup/QVComboCEMFaith.h"
#include "cem/ui/lookup/QVComboCEMFnrl.h"
#include "cem/ui/lookup/QVComboCEMSales.h"
#include "cem/ui/lookup/QVComboCemMType.h"
#include "cem/ui/lookup/QVComboCemMemCo.h"
#include "cem/ui/lookup/QVComboCemPCare.h"
#include "cem/ui/lookup/QVComboCemPPlan.h"
#include "cem/ui/lookup/QVComboCemSBrch.h"
#include "cem/ui/lookup/QVComboCemSType.h"
#include "cem/ui/lookup/QVComboCemStat.h"
#include "cem/ui/lookup/QVComboCemcvtp.h"
#include "cem/ui/lookup/QVComboQvEmployeePositions.h"
#include "cem/ui/lookup/QVComboQvRoles.h"
#include "cem/ui/lookup/QVComboQvServiceEras.h"
#include "cem/ui/lookup/QVComboQvSextons.h"
#include "cem/ui/lookup/QvComboQvRelationships.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinGridComboColumn.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace {

using Strings = std::vector<std::string>;

// Fixture for tests that read code tables from a fresh database. The status cache outlives a
// single test, so it is cleared on both sides: before, so that no statuses of an earlier database
// are seen, and after, so that none of this one are left behind.
class CodeTableCombosTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    ClearStatusCache();
  }
  void TearDown() override {
    ClearStatusCache();
    LookupStoreTest::TearDown();
  }
};

// Every simple list: an incremental combo (sorted, choose-only) and the
// filter frame (in the list's own order) over two rows stored out of order
// and the table's code-0 or empty-code row.
struct SimpleCase {
  const char* instance;
  // Holds the accessor, not the list object it returns, so nothing is asked for while this static
  // table is being built; the test calls it once the store is open.
  std::function<SimpleCodeComboConfigure&()> configuration;
  const char* event;
  const char* rows;  // two rows, the first sorting last
  // Expected in the frame's order, which comes from the table query; the combo's order is worked
  // out from it in the test.
  Strings frame_items;
  // Runs parallel to frame_items: the key at an index belongs to the item at the same index.
  Strings frame_keys;
  int width;
};

// In most cases the first row starts with a capital and the second with a small letter that comes
// earlier in the alphabet. Ignoring case, "birch" precedes "Oak"; by character code "Oak" would
// come first. The keys 2, 1 then show that each code moved together with its name. Tables with a
// text code and no name use the code as both item and key.
const SimpleCase kSimpleCases[] = {
    {"ComboCemSales",
     ComboCemSales,
     "cemsales",
     "insert into CEMSALES (SALESAGENTCODE, SALESAGENTNAME) values (1, 'Oak');"
     "insert into CEMSALES (SALESAGENTCODE, SALESAGENTNAME) values (2, 'birch');",
     {"birch", "Oak"},
     {"2", "1"},
     300},
    {"ComboCemEthbg",
     ComboCemEthbg,
     "cemethbg",
     "insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME) values (1, 'Oak');"
     "insert into CEMETHBG (ETHNICBGCODE, ETHNICBGNAME) values (2, 'birch');",
     {"birch", "Oak"},
     {"2", "1"},
     300},
    {"ComboCemSBrch",
     ComboCemSBrch,
     "cemsbrch",
     "insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME) values (1, 'Navy');"
     "insert into CEMSBRCH (SERVICEBRANCHCODE, SERVICEBRANCHNAME) values (2, 'army');",
     {"army", "Navy"},
     {"2", "1"},
     300},
    {"ComboQvServiceEra",
     ComboQvServiceEra,
     "qv_service_eras",
     "insert into QV_SERVICE_ERAS (SERVICE_ERA_CODE) values ('WWII');"
     "insert into QV_SERVICE_ERAS (SERVICE_ERA_CODE) values ('korea');"
     "insert into QV_SERVICE_ERAS (SERVICE_ERA_CODE) values ('');",
     {"korea", "WWII"},
     {"korea", "WWII"},
     300},
    {"ComboCemFaith",
     ComboCemFaith,
     "cemfaith",
     "insert into CEMFAITH (FAITHESTCODE, NAME) values (1, 'St Mark');"
     "insert into CEMFAITH (FAITHESTCODE, NAME) values (2, 'grace');",
     {"grace", "St Mark"},
     {"2", "1"},
     300},
    {"ComboQvSexton",
     ComboQvSexton,
     "qv_sextons",
     "insert into QV_SEXTONS (SEXTON_CODE) values ('Ward');"
     "insert into QV_SEXTONS (SEXTON_CODE) values ('adams');"
     "insert into QV_SEXTONS (SEXTON_CODE) values ('');",
     {"adams", "Ward"},
     {"adams", "Ward"},
     300},
    // Ordered by the name as stored: upper case first.
    {"ComboCemFnrl",
     ComboCemFnrl,
     "cemfnrl",
     "insert into CEMFNRL (FUNERALHOMECODE, NAME) values (1, 'Hill');"
     "insert into CEMFNRL (FUNERALHOMECODE, NAME) values (2, 'abbey');",
     {"Hill", "abbey"},
     {"1", "2"},
     300},
    {"ComboCemCvtp",
     ComboCemCvtp,
     "cemcvtp",
     "insert into CEMCVTP (CVTYPECODE, CVTYPENAME) values (1, 'Vault');"
     "insert into CEMCVTP (CVTYPECODE, CVTYPENAME) values (2, 'casket');",
     {"casket", "Vault"},
     {"2", "1"},
     300},
    {"ComboCemBrltp",
     ComboCemBrltp,
     "cembrltp",
     "insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME) values (1, 'Interment');"
     "insert into CEMBRLTP (BURIALTYPECODE, BURIALTYPENAME) values (2, 'cremation');",
     {"cremation", "Interment"},
     {"2", "1"},
     300},
    {"ComboCemSType",
     ComboCemSType,
     "cemstype",
     "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME) values (1, 'Single');"
     "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME) values (2, 'double');",
     {"double", "Single"},
     {"2", "1"},
     300},
    {"ComboCemPPlan",
     ComboCemPPlan,
     "cempplan",
     "insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME) values (1, 'Yearly');"
     "insert into CEMPPLAN (PURCHASEPLANCODE, PURCHASEPLANNAME) values (2, 'cash');",
     {"cash", "Yearly"},
     {"2", "1"},
     300},
    {"ComboCemMemCo",
     ComboCemMemCo,
     "cemmemco",
     "insert into CEMMEMCO (MEMCOMPANYCODE, NAME) values (1, 'Stone Co');"
     "insert into CEMMEMCO (MEMCOMPANYCODE, NAME) values (2, 'granite');",
     {"granite", "Stone Co"},
     {"2", "1"},
     300},
    {"ComboCemPCare",
     ComboCemPCare,
     "cempcare",
     "insert into CEMPCARE (PERPETUALCARECODE, PERPETUALCARENAME) values (1, 'Full');"
     "insert into CEMPCARE (PERPETUALCARECODE, PERPETUALCARENAME) values (2, 'basic');",
     {"basic", "Full"},
     {"2", "1"},
     300},
    {"ComboCemMType",
     ComboCemMType,
     "cemmtype",
     "insert into CEMMTYPE (MEMTYPECODE, MEMTYPENAME) values (1, 'Upright');"
     "insert into CEMMTYPE (MEMTYPECODE, MEMTYPENAME) values (2, 'flat');",
     {"flat", "Upright"},
     {"2", "1"},
     300},
};

TEST_F(CodeTableCombosTest, SimpleListsFillTheIncrementalComboAndTheFrame) {
  // The rows of every case go in before the store is opened, so one database serves the whole
  // table of cases.
  for (const SimpleCase& c : kSimpleCases) Database().RunSql(c.rows);
  OpenStore();
  for (const SimpleCase& c : kSimpleCases) {
    SCOPED_TRACE(c.instance);
    // The accessor returns a reference, and the same list object fills both controls below.
    SimpleCodeComboConfigure& configuration = c.configuration();
    EXPECT_EQ(configuration.EventName(), c.event);

    zin::TIncCombo combo;
    configuration.Configure(&combo);
    // The combo sorts its items ignoring case and keeps each key beside its item.
    Strings sorted = c.frame_items;
    Strings sorted_keys = c.frame_keys;
    // This matters for the funeral homes, whose frame order is "Hill", "abbey" with keys 1, 2. The
    // combo is expected to hold "abbey", "Hill" with keys 2, 1, so names and keys are swapped
    // together. Lists already in case-blind order are left alone.
    if (rtl::AnsiCompareText(sorted[0], sorted[1]) > 0) {
      std::swap(sorted[0], sorted[1]);
      std::swap(sorted_keys[0], sorted_keys[1]);
    }
    EXPECT_EQ(combo.Items().ToVector(), sorted);
    EXPECT_EQ(combo.KeyValues().ToVector(), sorted_keys);
    EXPECT_EQ(combo.Style(), zin::TComboStyle::csIncSearch);
    EXPECT_TRUE(combo.CanBeBlank());
    EXPECT_TRUE(combo.Sorted());
    EXPECT_EQ(combo.AutoDropDown(), zin::TAutoDropDown::adChanged);
    EXPECT_FALSE(combo.DropDownOptions().Titles);
    EXPECT_EQ(combo.DropDownOptions().ColWidths, "30");
    EXPECT_EQ(combo.DropDownOptions().Width, c.width);
    // The simple lists attach no validation handler to the combo.
    EXPECT_EQ(combo.ZinComboValidate(), nullptr);

    zin::TZinListBoxFilterFrame frame;
    configuration.Configure(&frame);
    EXPECT_EQ(frame.ListItems().ToVector(), c.frame_items);
    EXPECT_EQ(frame.ListKeyValues().ToVector(), c.frame_keys);
    // The count stays at -1 even after two controls have been filled, so it does not tell how many
    // rows are listed.
    EXPECT_EQ(configuration.RecordCount(), -1);
  }
}

TEST_F(CodeTableCombosTest, AnEmptyTableGivesAnEmptyList) {
  OpenStore();
  zin::TIncCombo combo;
  // The old pair has to vanish from both lists; a fill that only appended rows would leave it
  // there when the table gives none.
  combo.AddItemValuePair("stale", "9");
  ComboCemSales().Configure(&combo);
  EXPECT_EQ(combo.Items().Count(), 0);
  EXPECT_EQ(combo.KeyValues().Count(), 0);
  zin::TZinListBoxFilterFrame frame;
  ComboQvSexton().Configure(&frame);
  EXPECT_EQ(frame.ListItems().Count(), 0);
  EXPECT_EQ(frame.ListKeyValues().Count(), 0);
}

TEST_F(CodeTableCombosTest, SiteTypesFillPlainListsAndAGridColumn) {
  Database().RunSql(
      "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME) values (4, 'Single');"
      "insert into CEMSTYPE (SITETYPECODE, SITETYPENAME) values (7, 'double');");
  OpenStore();
  // The old entry shows that the list is emptied before it is filled.
  rtl::TStringList names{"stale"};
  rtl::TStringList codes;
  FillCemSTypeList(Store(), &names, &codes);
  EXPECT_EQ(names.ToVector(), (Strings{"double", "Single"}));
  EXPECT_EQ(codes.ToVector(), (Strings{"7", "4"}));
  // The names may be left out by passing null. The codes already hold two entries from the call
  // before, so a count of 2 also proves that they are replaced, not added to.
  FillCemSTypeList(Store(), nullptr, &codes);
  EXPECT_EQ(codes.Count(), 2);

  QTableView view;
  // The column gets the view as its parent, which is why the test does not delete it.
  auto* column = new zin::GridComboColumn(&view, 1);
  ComboCemSType().Configure(column);
  EXPECT_EQ(column->Items().ToVector(), (Strings{"double", "Single"}));
  EXPECT_FALSE(column->DropDownAutoWidth());
  EXPECT_EQ(column->DropDownWidth(), 230);
  EXPECT_FALSE(column->DropDownSizeable());
  // The cell offers the site types but also takes typed text, unlike the choose-only incremental
  // combo.
  EXPECT_EQ(column->DropDownListStyle(), zin::TDropDownListStyle::lsEditList);
  EXPECT_TRUE(column->ImmediatePopup());
  // The column acts as the view's item delegate for column 1, so the view asks it for that
  // column's cell editors.
  EXPECT_EQ(view.itemDelegateForColumn(1), column);
}

TEST_F(CodeTableCombosTest, StatusesAreListedByNameWithTheirCodes) {
  // The codes run against the order of the names: "Available" has 5 and "sold" has 3, so a list
  // ordered by code would fail.
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (3, 'sold', "
      "'y');"
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (5, "
      "'Available', 'y');");
  OpenStore();
  TQVComboConfigureCemStat& statuses = ComboCemStat();
  EXPECT_EQ(statuses.EventName(), "cemstat");

  zin::TIncCombo combo;
  statuses.Configure(&combo);
  EXPECT_EQ(combo.Items().ToVector(), (Strings{"Available", "sold"}));
  EXPECT_EQ(combo.KeyValues().ToVector(), (Strings{"5", "3"}));
  EXPECT_EQ(combo.DropDownOptions().Width, 150);

  QComboBox box;
  statuses.Configure(&box);
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(1), "sold");
  // A plain combo box keeps the code as item data that reads as a number, whereas the incremental
  // combo keeps its keys as text in a separate list.
  EXPECT_EQ(box.itemData(1).toInt(), 3);
  EXPECT_TRUE(box.isEditable());
  // The width is set on the drop-down view, so the list can be wider than the box itself.
  EXPECT_EQ(box.view()->minimumWidth(), 200);

  QTableView view;
  auto* column = new zin::GridComboColumn(&view, 0);
  statuses.Configure(column);
  EXPECT_EQ(column->Items().ToVector(), (Strings{"Available", "sold"}));

  zin::TZinListBoxFilterFrame frame;
  statuses.Configure(&frame);
  EXPECT_EQ(frame.ListKeyValues().ToVector(), (Strings{"5", "3"}));
}

TEST_F(CodeTableCombosTest, ReloadingAStatusComboKeepsItsStatusWhileItExists) {
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (3, 'Sold', "
      "'y');"
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (5, "
      "'Available', 'y');");
  OpenStore();
  zin::TIncCombo combo;
  ComboCemStat().Configure(&combo);
  // Chooses by code, not by position; the reloads below must hold on to this code.
  combo.SetKeyValue("3");
  ASSERT_EQ(combo.text(), "Sold");

  // Inserted after the combo was filled, so "Held" can appear only if the reload queries the table
  // again.
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (8, 'Held', "
      "'y');");
  ComboCemStat().Reload(&combo);
  EXPECT_EQ(combo.Items().ToVector(), (Strings{"Available", "Held", "Sold"})) << "read again";
  // "Sold" has moved from index 1 to 2 because "Held" sorts before it. Had the reload kept the
  // index, the combo would now show "Held".
  EXPECT_EQ(combo.text(), "Sold");
  EXPECT_EQ(zin::GetComboKeyValue(&combo), "3");

  Database().RunSql("delete from CEMSTAT where STATUSCODE = 3;");
  // Drops the models the store holds, so the reload cannot meet the deleted status in one of them.
  Store().ClearModels();
  ComboCemStat().Reload(&combo);
  EXPECT_EQ(combo.Items().ToVector(), (Strings{"Available", "Held"}));
  // The choice is cleared when its code is gone; keeping the old text would show a status that no
  // longer has a key.
  EXPECT_EQ(combo.text(), "") << "the status is gone";
}

TEST_F(CodeTableCombosTest, ADropDownEditRefusesATextThatIsNotAnItem) {
  Database().RunSql(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, SELECTED_FOR_EXPORT_YN) values (3, 'Sold', "
      "'y');");
  OpenStore();
  zin::ScopedRecordingDialogs dialogs;
  QWidget form;
  auto* box = new QComboBox(&form);
  auto* next = new QLineEdit(&form);
  ComboCemStat().Configure(box);
  // The reload comes before the focus test, so the check set up by Configure has to survive the
  // refilling of the list.
  ComboCemStat().Reload(box);
  // The check runs when the box loses the focus, and Qt moves the focus for real only in an active
  // window, so the test stops here if the window cannot become active.
  ASSERT_TRUE(zin::uitest::ShowActive(form));
  box->setFocus();
  box->setEditText("Buried");
  // Leaving the box sets off the check. The refusal shows the message, empties the text and brings
  // the focus back, as the next three lines expect.
  next->setFocus();
  EXPECT_EQ(dialogs->LastText(), zin::kNotAValidRecordMessage);
  EXPECT_EQ(box->currentText(), "");
  EXPECT_TRUE(box->hasFocus());

  // The box is empty now, so leaving it must raise no message; an empty text counts as no choice.
  next->setFocus();
  box->setFocus();
  box->setEditText("Sold");
  next->setFocus();
  // Still the one message from "Buried": neither leaving the empty box nor leaving it with "Sold"
  // added another.
  EXPECT_EQ(dialogs->Count(), 1);
  EXPECT_EQ(box->currentText(), "Sold");
}

TEST_F(CodeTableCombosTest, OnlyActiveRolesAreListed) {
  // Each row tests one part of the condition. Role 3 is inactive, role 4 has a capital 'Y' and the
  // comparison is case-sensitive, and role 0 fails the id test. "Owner" is listed in general but
  // not among the occupant roles, because its workspace type is 'a'.
  Database().RunSql(
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, WORKSPACE_TYPE) values (1, 'Owner', "
      "'y', 'a');"
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, WORKSPACE_TYPE) values (2, "
      "'Informant', "
      "'y', 'o');"
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, WORKSPACE_TYPE) values (3, 'Retired', "
      "'n', 'o');"
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, WORKSPACE_TYPE) values (4, 'Shouted', "
      "'Y', 'o');"
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN, WORKSPACE_TYPE) values (0, 'None', "
      "'y', 'o');");
  UseContactEntryClasses();
  OpenStore();
  EXPECT_EQ(ComboQvRoles().WhereText(), "Role_ID > 0 and Active_Yn = 'y'");
  EXPECT_EQ(ComboQvRolesOccsOnly().WhereText(),
            "Role_ID > 0 and Active_Yn = 'y' and workspace_type = 'o'");

  zin::TZinListBoxFilterFrame frame;
  ComboQvRoles().Configure(&frame);
  EXPECT_EQ(frame.ListItems().ToVector(), (Strings{"Informant", "Owner"}));
  EXPECT_EQ(frame.ListKeyValues().ToVector(), (Strings{"2", "1"}));
  // Filling the same frame a second time replaces its items, so "Owner" from the wider list is
  // gone.
  ComboQvRolesOccsOnly().Configure(&frame);
  EXPECT_EQ(frame.ListItems().ToVector(), (Strings{"Informant"}));

  // From the working cache: every role read so far, tested the same way.
  TQvRoles_ByCreateFirstPage(Store(), kAllRows, "", "");
  // This role is added to the working cache and not saved, so it tells the two sources apart: a
  // list read from the cache shows "Caretaker", one read from the database does not.
  TCustomQvRole* added = QvRolesCache(Store())->Add();
  added->SetRoleId(9);
  added->SetRoleName("Caretaker");
  added->SetActiveYn("y");
  added->SetWorkspaceType("o");
  zin::TIncCombo combo;
  // The second argument chooses the cache as the source. The rules for active roles hold there
  // too, so "Retired", "Shouted" and "None" stay out.
  ComboQvRoles().Configure(&combo, true);
  EXPECT_EQ(combo.Items().ToVector(), (Strings{"Caretaker", "Informant", "Owner"}));
  EXPECT_EQ(combo.DropDownOptions().Width, 150);
  // A reload goes back to the database even though the combo was filled from the cache, and so the
  // unsaved role disappears.
  ComboQvRoles().Reload(&combo);
  EXPECT_EQ(combo.Items().ToVector(), (Strings{"Informant", "Owner"})) << "not from the cache";

  QComboBox box;
  ComboQvRolesOccsOnly().Configure(&box, true);
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(0), "Informant");
  EXPECT_EQ(box.itemData(0).toInt(), 2);
  // The plain box keeps the order of the cache: "Informant" with 2 comes first, then the added
  // role 9. The incremental combo above sorts its items and puts "Caretaker" first.
  EXPECT_EQ(box.itemData(1).toInt(), 9);
}

TEST_F(CodeTableCombosTest, RoleAndRelationshipColumnsRefuseTextsThatAreNoItems) {
  // The relationship with the empty code must not show up in any list filled below.
  Database().RunSql(
      "insert into QV_ROLES (ROLE_ID, ROLE_NAME, ACTIVE_YN) values (1, 'Owner', 'y');"
      "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('Son');"
      "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE) values ('');");
  UseContactEntryClasses();
  OpenStore();
  zin::ScopedRecordingDialogs dialogs;
  QStandardItemModel model(1, 2);
  QTableView view;
  // The view needs a model with two columns, one for each grid column; its single row provides the
  // cells for the write test further down.
  view.setModel(&model);
  auto* roles = new zin::GridComboColumn(&view, 0);
  auto* relationships = new zin::GridComboColumn(&view, 1);
  ComboQvRoles().Configure(roles);
  ComboQvRelationship().Configure(relationships);
  // Each list object remembers the column it was configured with.
  EXPECT_EQ(ComboQvRoles().GridColumn(), roles);
  EXPECT_EQ(ComboQvRelationship().GridColumn(), relationships);
  EXPECT_EQ(relationships->Items().ToVector(), (Strings{"Son"}));

  // One text put to the validation of one column, with the expected verdict; the expected error
  // text follows from the verdict.
  struct Case {
    zin::GridComboColumn* column;
    const char* text;
    bool valid;
  };
  // An empty text is valid, so a cell can be cleared; any other text has to be one of the column's
  // items.
  const Case cases[] = {{roles, "Owner", true},
                        {roles, "", true},
                        {roles, "Nobody", false},
                        {relationships, "Son", true},
                        {relationships, "Aunt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts empty, so a valid value must leave it untouched, while a refused one must fill in the
    // message.
    std::string error_text;
    EXPECT_EQ(c.column->ValidateValue(c.text, error_text), c.valid);
    EXPECT_EQ(error_text, c.valid ? "" : zin::kNotAValidRecordMessage);
  }

  // A refused value is not written to the cell.
  const QModelIndex cell = model.index(0, 1);
  // The editor is made by calling the delegate directly, so no cell has to be opened for editing
  // in a visible view.
  QWidget* editor = relationships->createEditor(view.viewport(), {}, cell);
  static_cast<QComboBox*>(editor)->setEditText("Aunt");
  // This is the call by which a view writes an editor's text to its model. The refusal therefore
  // has to happen inside it: the cell stays empty and the message is shown.
  relationships->setModelData(editor, &model, cell);
  EXPECT_EQ(model.data(cell).toString(), "");
  EXPECT_EQ(dialogs->LastText(), zin::kNotAValidRecordMessage);
  // The same editor is used again, which shows that a refusal does not block a later valid entry.
  static_cast<QComboBox*>(editor)->setEditText("Son");
  relationships->setModelData(editor, &model, cell);
  EXPECT_EQ(model.data(cell).toString(), "Son");
  // The view did not open this editor and will not close it, so the test deletes it before the
  // view goes out of scope.
  delete editor;

  zin::TIncCombo combo;
  ComboQvRelationship().Configure(&combo, false);
  EXPECT_EQ(combo.Items().ToVector(), (Strings{"Son"}));
  // Relationships have no number; the code itself serves as item and key.
  EXPECT_EQ(combo.KeyValues().ToVector(), (Strings{"Son"}));
}

TEST_F(CodeTableCombosTest, EmployeesAndPositionsFillIncrementalCombos) {
  // "Young" is stored before "Baker", so the expected order proves sorting by last name, and the
  // keys 2, 1 prove that the employee numbers move along.
  Database().RunSql(
      "insert into CEMEMPLY (EMPNBR, EMPLNAME, EMPFNAME) values (1, 'Young', 'Ann');"
      "insert into CEMEMPLY (EMPNBR, EMPLNAME, EMPFNAME) values (2, 'Baker', 'Tom');"
      "insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE) values ('Sexton');"
      "insert into QV_EMPLOYEE_POSITIONS (EMPLOYEE_POSITION_CODE) values ('');");
  OpenStore();
  zin::TIncCombo employees;
  ComboCemEmply().Configure(&employees);
  // Last and first name are joined into one item with a comma and a blank.
  EXPECT_EQ(employees.Items().ToVector(), (Strings{"Baker, Tom", "Young, Ann"}));
  EXPECT_EQ(employees.KeyValues().ToVector(), (Strings{"2", "1"}));
  zin::TIncCombo positions;
  ComboQvEmployeePosition().Configure(&positions);
  EXPECT_EQ(positions.Items().ToVector(), (Strings{"Sexton"}));
  EXPECT_EQ(positions.KeyValues().ToVector(), (Strings{"Sexton"}));
}

TEST_F(CodeTableCombosTest, UserNamesAreTheUsersInAGroupButTheAdministrator) {
  // Two users are there to be left out, each for a different reason: "loner" belongs to no group,
  // and "sysdba" belongs to one but is excluded by name. "zoe" is stored before "adam", so the
  // order is tested as well.
  Database().RunSql(
      "insert into sy_ath_users (user_code) values ('zoe');"
      "insert into sy_ath_users (user_code) values ('adam');"
      "insert into sy_ath_users (user_code) values ('loner');"
      "insert into sy_ath_users (user_code) values ('sysdba');"
      "insert into sy_ath_groups (group_code) values ('qv_staff');"
      "insert into sy_ath_groups_users (group_code, user_code) values ('qv_staff', 'zoe');"
      "insert into sy_ath_groups_users (group_code, user_code) values ('qv_staff', 'adam');"
      "insert into sy_ath_groups_users (group_code, user_code) values ('qv_staff', 'sysdba');");
  OpenStore();
  // The text is compared exactly, including the two blanks before WHERE and the blank at the end,
  // so a change in spacing alone fails the test.
  EXPECT_EQ(TQVComboConfigureUserNames::UserQueryText(),
            "select user_code from sy_ath_users  WHERE user_code <> 'sysdba' and exists (select "
            "* from SY_ATH_ALL_USER_GROUPS where user_code = sy_ath_users.user_code) order by "
            "user_code ");
  zin::TZinListBoxFilterFrame frame;
  ComboUserNames().Configure(&frame);
  EXPECT_EQ(frame.ListItems().ToVector(), (Strings{"adam", "zoe"}));
  // The user code is both the shown name and the key.
  EXPECT_EQ(frame.ListKeyValues().ToVector(), (Strings{"adam", "zoe"}));
  QComboBox box;
  ComboUserNames().Configure(&box);
  EXPECT_EQ(box.count(), 2);
  EXPECT_EQ(ComboUserNames().EventName(), "qv_note_categories");
}

}  // namespace
}  // namespace cem
