// The mass edit's executor: which graves a range or a list of plot ids
// selects (never those without an address below level 1), the review rows,
// the updates of the ticked graves with their last-edit stamps, and the
// wizard's refusal for a user without the rights.
#include "cem/ui/masstools/QVMGWMassEditUnit.h"

#include <gtest/gtest.h>

#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/masstools/QVMGWMassEditToolFrm.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace cem {
namespace mass_edit_test {

using Grid = TQVMassEditGridModel;

class QVMGWMassEditUnitTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    // Graves 1 and 2 are OAK 1/1 and 1/2; grave 3 has no address below
    // level 1; grave 4 lies in another cemetery.
    Database().RunSql(R"SQL(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)
  values ('OAK', 'Oakwood', 'OAKHILL', 'Sec', 'Row', '', '');
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME)
  values ('ELM', 'Elmwood', 'ELMHILL', 'Sec', 'Row', '', '');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER) values (1, 'Sold', 'SOLD');
insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSNAME_UPPER) values (2, 'Vacant', 'VACANT');
insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPENAME_UPPER) values (1, 'Single', 'SINGLE');
insert into CEMSTYPE (SITETYPECODE, SITETYPENAME, SITETYPENAME_UPPER) values (2, 'Double', 'DOUBLE');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, SITETYPECODE,
  STATUSCODE, PURCHASEPRICE, LASTEDITDATE, LASTEDITUSER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000',
  1, 1, 1, 100, '2001-01-01 00:00:00', 'OLDUSER');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, SITETYPECODE,
  STATUSCODE, LASTEDITDATE, LASTEDITUSER)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000',
  2, 0, 2, '2001-01-01 00:00:00', 'OLDUSER');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, SITETYPECODE,
  STATUSCODE, LASTEDITDATE, LASTEDITUSER)
  values ('OAK', 'OAKHILL', '0000000000000', '0000000000000', '0000000000000', '0000000000000',
  3, 1, 1, '2001-01-01 00:00:00', 'OLDUSER');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, PLOT_ID, SITETYPECODE,
  STATUSCODE, LASTEDITDATE, LASTEDITUSER)
  values ('ELM', 'ELMHILL', '0000000000001', '0000000000001', '0000000000000', '0000000000000',
  4, 1, 1, '2001-01-01 00:00:00', 'OLDUSER');
)SQL");
    OpenStore();
  }

  std::string Column(int plot_id, const std::string& column) {
    const auto values =
        Committed("select " + column + " from CEMPLOT where PLOT_ID = " + std::to_string(plot_id));
    return values.empty() ? std::string("<none>") : values[0];
  }
  // The grid row of a grave by its level 3 (unpacked).
  static int RowOf(const Grid& grid, const std::string& level3) {
    for (int row = 0; row < grid.rowCount(); ++row)
      if (grid.Text(row, Grid::cxgvLevel3) == level3) return row;
    return -1;
  }

  zin::ScopedRecordingDialogs dialogs_;
  Grid grid_;
};

TEST_F(QVMGWMassEditUnitTest, GravesWithoutAnAddressAreNeverSelected) {
  TQVMassEditExec exec(&grid_, Store());
  exec.QVMassEditFields().SetNewStatus("Vacant");
  // By plot ids: the blank grave is left out of the rows, though it was given.
  exec.PlotIDs() = {1, 3};
  exec.PrepareRecords();
  ASSERT_EQ(grid_.rowCount(), 1);
  EXPECT_EQ(grid_.Text(0, Grid::cxgvLevel3), "1");
  // By range: the cemetery's two addressed graves, not the blank one nor ELM's.
  exec.PlotIDs().clear();
  exec.SetCemRangeSQL("(p.Level1 = 'OAKHILL')");
  exec.SetCemName("Oakwood");
  EXPECT_EQ(exec.NbrofRecordsInFilter(), 2);
  exec.PrepareRecords();
  EXPECT_EQ(grid_.rowCount(), 2);
  // A range condition written without the alias gets it.
  exec.SetCemRangeSQL("(Level1 = 'OAKHILL')");
  EXPECT_EQ(exec.NbrofRecordsInFilter(), 2);
}

TEST_F(QVMGWMassEditUnitTest, SetGraveTypeToBlankWritesZeroAndStampsTheChangedGraveOnly) {
  TQVMassEditExec exec(&grid_, Store());
  exec.QVMassEditFields().SetSetGraveTypetoBlank(true);
  exec.PlotIDs() = {1, 2};
  ASSERT_TRUE(exec.CanContinue());
  exec.PrepareRecords();
  exec.SelectAllRecords();
  const int first = RowOf(grid_, "1");
  ASSERT_GE(first, 0);
  EXPECT_EQ(grid_.Text(first, Grid::cxgvOldGraveType), "Single");
  EXPECT_EQ(grid_.Text(first, Grid::cxgvNewGraveType), "");
  exec.SaveRecords();

  EXPECT_EQ(Column(1, "SITETYPECODE"), "0");
  // Grave 2 had no type: nothing to change, no new stamp.
  EXPECT_EQ(exec.NbrofRecordsChanged(), "1 record has been changed.");
  EXPECT_NE(Column(1, "LASTEDITUSER"), "OLDUSER");
  EXPECT_NE(Column(1, "extract(year from LASTEDITDATE)"), "2001");
  EXPECT_EQ(Column(2, "LASTEDITUSER"), "OLDUSER");
  EXPECT_EQ(Column(2, "extract(year from LASTEDITDATE)"), "2001");
  EXPECT_EQ(exec.CemCode(), "OAK");
  EXPECT_EQ(exec.Level1(), "OAKHILL");
}

TEST_F(QVMGWMassEditUnitTest, WritesEveryNewValueOfTickedGravesOnly) {
  TQVMassEditExec exec(&grid_, Store());
  TQVMassEditFields& fields = exec.QVMassEditFields();
  fields.SetNewGraveType("double");
  fields.SetNewStatus("Vacant");
  fields.SetNewStatusDate("3/4/2020");
  fields.SetNewStatusDateEst(true);
  fields.SetNewPurchasePrice(rtl::Currency::FromRaw(125000));
  exec.PlotIDs() = {1, 2};
  exec.PrepareRecords();
  exec.SelectNoRecords();
  grid_.SetFlag(RowOf(grid_, "1"), Grid::cxgvSelected, true);
  exec.SaveRecords();

  EXPECT_EQ(Column(1, "SITETYPECODE"), "2");
  EXPECT_EQ(Column(1, "STATUSCODE"), "2");
  EXPECT_EQ(Column(1,
                   "extract(year from DATEOFSTATUS) || '-' || extract(month from DATEOFSTATUS)"
                   " || '-' || extract(day from DATEOFSTATUS)"),
            "2020-3-4");
  EXPECT_EQ(Column(1, "DATEOFSTATUSEST"), "Y");
  EXPECT_EQ(Column(1, "cast(PURCHASEPRICE * 100 as integer)"), "1250");
  // Unticked: untouched.
  EXPECT_EQ(Column(2, "SITETYPECODE"), "0");
  EXPECT_EQ(Column(2, "LASTEDITUSER"), "OLDUSER");
  EXPECT_EQ(exec.NbrofRecordsChanged(), "1 record has been changed.");
}

TEST_F(QVMGWMassEditUnitTest, SkipsUnchangedAndVanishedGravesAndNamesNotInTheList) {
  TQVMassEditExec exec(&grid_, Store());
  exec.QVMassEditFields().SetNewStatus("Vacant");
  exec.PlotIDs() = {1, 2};
  exec.PrepareRecords();
  exec.SelectAllRecords();
  // Another workstation deletes grave 1 after the rows were read; grave 2
  // is "Vacant" already.
  Database().RunSql("delete from CEMPLOT where PLOT_ID = 1;");
  exec.SaveRecords();
  EXPECT_EQ(exec.NbrofRecordsChanged(), "0 records have been changed.");
  EXPECT_EQ(Column(2, "LASTEDITUSER"), "OLDUSER");
  EXPECT_NE(exec.ConflictReport().find(": deleted"), std::string::npos) << exec.ConflictReport();

  // A new name typed into the grid that is no status is never written.
  TQVMassEditExec again(&grid_, Store());
  again.QVMassEditFields().SetNewStatus("Sold");
  again.PlotIDs() = {2};
  again.PrepareRecords();
  again.SelectAllRecords();
  grid_.SetText(0, Grid::cxgvNewStatus, "Nonsense");
  again.SaveRecords();
  EXPECT_EQ(Column(2, "STATUSCODE"), "2");
  EXPECT_EQ(again.ChangedCount(), 0);
}

TEST_F(QVMGWMassEditUnitTest, AnInvalidNewDateIsRefusedNamingItAndNeverWrittenBlank) {
  TQVMassEditExec exec(&grid_, Store());
  exec.QVMassEditFields().SetNewStatusDate("13/45/2020");
  exec.PlotIDs() = {1};
  try {
    exec.PrepareRecords();
    ADD_FAILURE() << "the invalid date was taken";
  } catch (const zin::rules::EValidationException& e) {
    EXPECT_EQ(e.Message(), "Date of Status: '13/45/2020' is not a valid date.");
  }
  EXPECT_EQ(grid_.rowCount(), 0);

  // A new date cell holding only a text is read at the save and refused the
  // same way, before any grave is written.
  exec.QVMassEditFields().SetNewStatusDate("");
  exec.QVMassEditFields().SetNewStatus("Vacant");
  exec.PrepareRecords();
  exec.SelectAllRecords();
  grid_.SetText(0, Grid::cxgvNewDateofStatus, "13/45/2020");
  EXPECT_THROW(exec.SaveRecords(), zin::rules::EValidationException);
  EXPECT_EQ(Column(1, "STATUSCODE"), "1");
  EXPECT_EQ(Column(1, "LASTEDITUSER"), "OLDUSER");
}

TEST_F(QVMGWMassEditUnitTest, APriceAtTheCurrencyLimitIsWrittenExactly) {
  TQVMassEditExec exec(&grid_, Store());
  exec.QVMassEditFields().SetNewPurchasePrice(rtl::Currency::FromRaw(INT64_MAX));
  exec.PlotIDs() = {1};
  exec.PrepareRecords();
  exec.SelectAllRecords();
  EXPECT_EQ(grid_.Text(0, Grid::cxgvOldPurchasePrice), "100.00");
  EXPECT_EQ(grid_.Text(0, Grid::cxgvNewPurchasePrice), "922337203685477.5807");
  exec.SaveRecords();
  EXPECT_EQ(exec.ChangedCount(), 1);
  EXPECT_EQ(Column(1, "PURCHASEPRICE"), "922337203685477.5807");

  // A grid edit beyond what the currency holds is refused with the reason.
  const QModelIndex price = grid_.index(0, Grid::cxgvNewPurchasePrice);
  EXPECT_FALSE(grid_.setData(price, QString("922337203685477.5808")));
  EXPECT_EQ(dialogs_->LastText(),
            "New Purchase Price: '922337203685477.5808' is not an amount between "
            "-922,337,203,685,477.5808 and 922,337,203,685,477.5807.");
  EXPECT_EQ(grid_.Text(0, Grid::cxgvNewPurchasePrice), "922337203685477.5807");
  EXPECT_TRUE(grid_.setData(price, QString("$1,234.56")));
  EXPECT_EQ(grid_.Text(0, Grid::cxgvNewPurchasePrice), "1234.56");
}

TEST_F(QVMGWMassEditUnitTest, AGraveAnotherDeskChangedAfterTheReviewIsLeftAndNamed) {
  TQVMassEditExec exec(&grid_, Store());
  exec.QVMassEditFields().SetNewStatus("Vacant");
  exec.PlotIDs() = {1, 4};
  exec.PrepareRecords();
  exec.SelectAllRecords();
  ASSERT_EQ(grid_.rowCount(), 2);
  const int oak = grid_.Text(0, Grid::cxgvLevel1) == "OAKHILL" ? 0 : 1;
  const std::string location = grid_.Text(oak, Grid::cxgvGraveLocation);
  // Another desk, on a connection of its own, changes grave 1's status
  // after the person reviewed the list.
  Database().RunSql("update CEMPLOT set STATUSCODE = 0 where PLOT_ID = 1;");
  exec.SaveRecords();

  EXPECT_EQ(Column(1, "STATUSCODE"), "0");
  EXPECT_EQ(Column(4, "STATUSCODE"), "2");
  EXPECT_EQ(exec.NbrofRecordsChanged(), "1 record has been changed.");
  EXPECT_EQ(exec.CemCode(), "ELM");
  EXPECT_NE(exec.ConflictReport().find("\n" + location + ": changed by SYSDBA at "),
            std::string::npos)
      << exec.ConflictReport();
}

TEST_F(QVMGWMassEditUnitTest, CanContinueNeedsAValueAndARangeOrPlotIds) {
  TQVMassEditExec exec(&grid_, Store());
  EXPECT_TRUE(exec.QVMassEditFields().AllBlank());
  exec.PlotIDs() = {1};
  EXPECT_FALSE(exec.CanContinue());
  exec.QVMassEditFields().SetSetStatusDateEstToBlank(true);
  EXPECT_TRUE(exec.CanContinue());
  exec.PlotIDs().clear();
  EXPECT_FALSE(exec.CanContinue());
  exec.SetCemRangeSQL("(p.Level1 = 'OAKHILL')");
  EXPECT_FALSE(exec.CanContinue());
  exec.SetCemName("Oakwood");
  EXPECT_TRUE(exec.CanContinue());
}

TEST_F(QVMGWMassEditUnitTest, GridRefusesABlankNewStatusAndABadDate) {
  TQVMassEditExec exec(&grid_, Store());
  exec.QVMassEditFields().SetNewStatus("Vacant");
  exec.PlotIDs() = {1};
  exec.PrepareRecords();
  EXPECT_FALSE(grid_.setData(grid_.index(0, Grid::cxgvNewStatus), QString()));
  EXPECT_EQ(dialogs_->LastText(), "You may not leave the new status blank.");
  EXPECT_EQ(grid_.Text(0, Grid::cxgvNewStatus), "Vacant");
  EXPECT_FALSE(grid_.setData(grid_.index(0, Grid::cxgvNewDateofStatus), QString("13/45/2020")));
  EXPECT_TRUE(grid_.setData(grid_.index(0, Grid::cxgvNewDateofStatus), QString("3/4/2020")));
  EXPECT_EQ(grid_.Text(0, Grid::cxgvNewDateofStatus), "3/4/2020");
}

TEST_F(QVMGWMassEditUnitTest, WizardRefusesAUserWithoutTheRights) {
  // No rights module is in use here, so no right is held.
  TQVMGWMassEditToolForm form(Store());
  EXPECT_TRUE(form.Refused());
  EXPECT_EQ(dialogs_->LastText(), "You do not have the rights needed to use the mass edit tool.");
}

}  // namespace mass_edit_test
}  // namespace cem
